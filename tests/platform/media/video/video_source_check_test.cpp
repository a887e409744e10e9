// Who may serve the videos: the kernel's list of listening sockets read as it prints it, and the
// judgement of an address on this machine against it.

#include <gtest/gtest.h>
#include <arpa/inet.h>

#include <string>
#include <vector>

#include "platform/media/video/video_source_check.h"

namespace plat {
namespace {

IpAddress ip(const std::string& text) {
  IpAddress a;
  if (inet_pton(AF_INET, text.c_str(), a.bytes.data()) == 1) return a;
  unsigned char six[16];
  EXPECT_EQ(inet_pton(AF_INET6, text.c_str(), six), 1) << text;
  a.v6 = true;
  std::copy(six, six + 16, a.bytes.begin());
  return a;
}

// Rows as a little-endian kernel prints them (each 32-bit word of the address as it lies in memory).
constexpr const char* kTcp =
    "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
    "   0: 0100007F:223D 00000000:0000 0A 00000000:00000000 00:00000000 00000000 65534        0 2001 1 0 100 0 0 10 0\n"
    "   1: 00000000:1F90 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1000        0 2002 1 0 100 0 0 10 0\n"
    "   2: 0100007F:223D 0100007F:9C40 01 00000000:00000000 00:00000000 00000000  1000        0 2003 1 0 20 4 30 10 -1\n"
    "   3: 0101007F:0050 00000000:0000 0A 00000000:00000000 00:00000000 00000000     0        0 2004 1 0 100 0 0 10 0\n";
// Each group of eight hex digits is one word with its bytes reversed: the last word of row 0,
// 01000000, is bytes 00 00 00 01, giving ::1. In row 1, FFFF0000 and 0100007F become 00 00 FF FF
// and 7F 00 00 01, giving ::ffff:127.0.0.1.
constexpr const char* kTcp6 =
    "  sl  local_address                         remote_address                        st tx_queue rx_queue tr tm->when "
    "retrnsmt   uid  timeout inode\n"
    "   0: 00000000000000000000000001000000:1F91 00000000000000000000000000000000:0000 0A 00000000:00000000 00:00000000 "
    "00000000  1000        0 3001 1 0 100 0 0 10 0\n"
    "   1: 0000000000000000FFFF00000100007F:1F92 00000000000000000000000000000000:0000 0A 00000000:00000000 00:00000000 "
    "00000000    33        0 3002 1 0 100 0 0 10 0\n";

TEST(VideoSourceCheck, ReadsTheListeningSocketsAsTheKernelListsThem) {
  const std::vector<Listener> v4 = parseListeners(kTcp, false);
  ASSERT_EQ(v4.size(), 3u) << "the connected row is not a listener";
  EXPECT_EQ(v4[0].address, ip("127.0.0.1"));
  // Unlike the address, the port is printed as a plain hex number: 223D is 0x223D, or 8765, with
  // no bytes swapped.
  EXPECT_EQ(v4[0].port, 8765);
  EXPECT_EQ(v4[0].uid, 65534u);
  EXPECT_EQ(v4[1].address, ip("0.0.0.0"));
  EXPECT_EQ(v4[1].port, 8080);
  // Dropping the connected row moves table row 3 to index 2; its 0101007F reversed is 7F 00 01 01.
  EXPECT_EQ(v4[2].address, ip("127.0.1.1"));

  const std::vector<Listener> v6 = parseListeners(kTcp6, true);
  ASSERT_EQ(v6.size(), 2u);
  EXPECT_EQ(v6[0].address, ip("::1"));
  EXPECT_EQ(v6[0].port, 8081);
  EXPECT_EQ(v6[1].address, ip("127.0.0.1")) << "an IPv4-mapped socket takes IPv4 connections";
  EXPECT_EQ(v6[1].uid, 33u);
  // A table with a header and no rows gives an empty list.
  EXPECT_TRUE(parseListeners("header only\n", false).empty());
}

TEST(VideoSourceCheck, AServerOnThisMachineIsUsedOnlyWhenAllThatListensThereIsOurs) {
  constexpr uid_t self = 1000, other = 65534;
  const IpAddress lan = ip("192.168.1.20");
  struct Case {
    const char* what;
    // The addresses one host name resolved to, judged together: a foreign listener on one of them
    // refuses the whole name.
    std::vector<std::string> targets;
    std::uint16_t port;
    std::vector<Listener> listeners;
    bool allowed;
    const char* why;  // a part of the refusal
  };
  const Case cases[] = {
      {"our own server on loopback", {"127.0.0.1"}, 8765, {{ip("127.0.0.1"), 8765, self}}, true, ""},
      {"another user's server on loopback", {"127.0.0.1"}, 8765, {{ip("127.0.0.1"), 8765, other}}, false,
       "127.0.0.1:8765 is another user's (uid 65534)"},
      {"nothing listening", {"127.0.0.1"}, 8765, {{ip("127.0.0.1"), 8766, self}}, false,
       "no server of this user listens at 127.0.0.1:8765"},
      {"another user's wildcard socket takes loopback", {"127.0.0.1"}, 8765, {{ip("0.0.0.0"), 8765, other}}, false,
       "another user's"},
      {"another user's IPv6 wildcard may take IPv4 too", {"127.0.0.1"}, 8765, {{ip("::"), 8765, other}}, false,
       "another user's"},
      {"an IPv4 wildcard does not take IPv6", {"::1"}, 8765,
       {{ip("0.0.0.0"), 8765, other}, {ip("::1"), 8765, self}}, true, ""},
      {"the whole of 127/8 is loopback", {"127.0.1.1"}, 80, {{ip("127.0.1.1"), 80, other}}, false, "another user's"},
      {"the unspecified address leads to loopback", {"0.0.0.0"}, 8765, {{ip("127.0.0.1"), 8765, other}}, false,
       "127.0.0.1:8765 is another user's"},
      {"a mapped address is the IPv4 one", {"::ffff:127.0.0.1"}, 8765, {{ip("127.0.0.1"), 8765, other}}, false,
       "another user's"},
      {"a name with two loopback answers, one of them taken by another user", {"::1", "127.0.0.1"}, 8765,
       {{ip("127.0.0.1"), 8765, self}, {ip("::1"), 8765, other}}, false, "[::1]:8765 is another user's"},
      {"a name with two loopback answers, ours on one, nothing on the other", {"::1", "127.0.0.1"}, 8765,
       {{ip("127.0.0.1"), 8765, self}}, true, ""},
      {"this machine's own interface", {"192.168.1.20"}, 8765, {{ip("0.0.0.0"), 8765, other}}, false,
       "192.168.1.20:8765 is another user's"},
      {"a server elsewhere is the user's choice", {"203.0.113.7"}, 8765, {{ip("0.0.0.0"), 8765, other}}, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<IpAddress> targets;
    for (const std::string& t : c.targets) targets.push_back(ip(t));
    const Result<> v = judgeSource(targets, c.port, {lan}, c.listeners, self);
    // A wrong verdict ends the whole test here, so later cases don't run; the trace names the case
    // that stopped it.
    ASSERT_EQ(v.ok(), c.allowed) << (v ? "" : v.reason());
    if (!v) {
      EXPECT_NE(v.reason().find(c.why), std::string::npos) << v.reason();
    }
  }
  // When the kernel's list cannot be read, only a server elsewhere is used.
  EXPECT_FALSE(judgeSource({ip("127.0.0.1")}, 8765, {}, std::nullopt, self));
  // The address is neither loopback nor among the interfaces given, so the verdict does not depend
  // on the listener list.
  EXPECT_TRUE(judgeSource({ip("203.0.113.7")}, 443, {}, std::nullopt, self));
}

}  // namespace
}  // namespace plat
