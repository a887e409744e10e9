/*
 * Decides whether a video address may be fetched, by finding out whether it leads back to this
 * machine and, if so, whose sockets listen there. checkVideoSource splits the address into host
 * and port, resolves the host and gathers the interface addresses and the kernel's socket list.
 * judgeSource then decides from its arguments alone, without touching the system. Addresses from
 * the resolver, the interfaces and the socket list all pass through v4() or v6(), so that they can
 * be compared with ==.
 */
#include "platform/media/video/video_source_check.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>

namespace plat {

namespace {

constexpr std::uint8_t kMappedPrefix[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};

// The other 12 bytes stay zero; == compares all 16, so leftovers there would make equal addresses
// differ.
IpAddress v4(const void* fourBytes) {
  IpAddress a;
  std::memcpy(a.bytes.data(), fourBytes, 4);
  return a;
}

IpAddress v6(const void* sixteenBytes) {
  if (std::memcmp(sixteenBytes, kMappedPrefix, sizeof kMappedPrefix) == 0)
    return v4(static_cast<const std::uint8_t*>(sixteenBytes) + sizeof kMappedPrefix);
  IpAddress a;
  a.v6 = true;
  std::memcpy(a.bytes.data(), sixteenBytes, 16);
  return a;
}

std::optional<IpAddress> fromSockaddr(const sockaddr* sa) {
  // getifaddrs leaves the address null for an interface that has none.
  if (!sa) return std::nullopt;
  if (sa->sa_family == AF_INET) return v4(&reinterpret_cast<const sockaddr_in*>(sa)->sin_addr);
  if (sa->sa_family == AF_INET6) return v6(&reinterpret_cast<const sockaddr_in6*>(sa)->sin6_addr);
  return std::nullopt;
}

bool isAny(const IpAddress& a) {
  for (std::size_t i = 0; i < (a.v6 ? 16u : 4u); ++i)
    if (a.bytes[i]) return false;
  return true;
}

IpAddress loopbackOf(bool isV6) {
  IpAddress a;
  a.v6 = isV6;
  if (isV6) {
    a.bytes[15] = 1;
  } else {
    a.bytes = {127, 0, 0, 1};
  }
  return a;
}

// A mapped address connects to its IPv4 one, and an unspecified address to the loopback one.
IpAddress whereItLeads(const IpAddress& a) {
  if (a.v6) {
    const IpAddress plain = v6(a.bytes.data());
    if (!plain.v6) return whereItLeads(plain);
  }
  return isAny(a) ? loopbackOf(a.v6) : a;
}

bool isLoopback(const IpAddress& a) { return a.v6 ? a == loopbackOf(true) : a.bytes[0] == 127; }

std::string addressText(const IpAddress& a) {
  char text[INET6_ADDRSTRLEN] = "";
  inet_ntop(a.v6 ? AF_INET6 : AF_INET, a.bytes.data(), text, sizeof text);
  // The brackets keep the port apart from the address when the caller appends it, as in [::1]:80.
  return a.v6 ? "[" + std::string(text) + "]" : std::string(text);
}

// Whether a socket listening at l takes a connection to target (already where it leads).
bool takes(const Listener& l, const IpAddress& target) {
  if (l.address == target) return true;
  if (!isAny(l.address)) return false;
  // The IPv4 wildcard takes every IPv4 address here; the IPv6 one every IPv6 address and, unless
  // the socket is IPv6-only (which the kernel's list does not say), every IPv4 one too.
  return l.address.v6 || !target.v6;
}

// Hex digits as the kernel prints them: each 32-bit word of the address as it lies in memory.
bool parseHexWords(std::string_view hex, std::uint8_t* out, std::size_t words) {
  // The exact length keeps the fixed eight-digit reads below inside the text.
  if (hex.size() != words * 8) return false;
  for (std::size_t w = 0; w < words; ++w) {
    std::uint32_t value = 0;
    auto [end, ec] = std::from_chars(hex.data() + w * 8, hex.data() + w * 8 + 8, value, 16);
    // from_chars stops quietly at the first character that is not a hex digit, so the end position
    // is checked as well.
    if (ec != std::errc() || end != hex.data() + w * 8 + 8) return false;
    // Copied in memory order, undoing the kernel's printing: on a little-endian machine "0100007F"
    // is the value 0x0100007F, whose bytes lie as 7F 00 00 01, that is 127.0.0.1.
    std::memcpy(out + w * 4, &value, 4);
  }
  return true;
}

std::optional<std::string> readWhole(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  // Read to the end of the stream, as files under /proc report a size of 0.
  text << in.rdbuf();
  return text.str();
}

std::vector<IpAddress> interfaceAddresses() {
  std::vector<IpAddress> out;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return out;
  for (ifaddrs* i = list; i; i = i->ifa_next)
    if (auto a = fromSockaddr(i->ifa_addr)) out.push_back(*a);
  freeifaddrs(list);
  return out;
}

std::optional<std::vector<Listener>> machineListeners() {
  const std::optional<std::string> tcp = readWhole("/proc/net/tcp");
  // Not the same as an empty list: judgeSource takes nullopt to mean that the owner of a local
  // port cannot be told, and refuses.
  if (!tcp) return std::nullopt;
  std::vector<Listener> all = parseListeners(*tcp, false);
  // Absent when the kernel has no IPv6.
  if (const std::optional<std::string> tcp6 = readWhole("/proc/net/tcp6")) {
    const std::vector<Listener> more = parseListeners(*tcp6, true);
    all.insert(all.end(), more.begin(), more.end());
  }
  return all;
}

Failure refuse(std::string why) { return {std::move(why), EACCES}; }

}  // namespace

std::vector<Listener> parseListeners(std::string_view procText, bool isV6) {
  std::vector<Listener> out;
  std::istringstream lines{std::string(procText)};
  std::string line;
  std::getline(lines, line);  // the column names
  while (std::getline(lines, line)) {
    // sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid ...
    std::istringstream fields(line);
    std::string slot, local, remote, state, queues, timer, retransmits;
    long uid = -1;
    // The owner is the eighth column, so the seven before it are read only to get there. A line
    // that is too short or malformed is skipped, not fatal.
    if (!(fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid)) continue;
    if (state != "0A" || uid < 0) continue;  // 0A: listening
    const std::size_t colon = local.find(':');
    if (colon == std::string::npos) continue;
    std::uint8_t bytes[16] = {};
    if (!parseHexWords(std::string_view(local).substr(0, colon), bytes, isV6 ? 4 : 1)) continue;
    unsigned port = 0;
    // For "0100007F:1F90" this is "1F90", port 8080. Unlike the address, the port is printed as an
    // ordinary number and needs no byte reordering.
    const std::string_view portHex = std::string_view(local).substr(colon + 1);
    auto [end, ec] = std::from_chars(portHex.data(), portHex.data() + portHex.size(), port, 16);
    if (ec != std::errc() || end != portHex.data() + portHex.size() || port > 0xffff) continue;
    out.push_back({isV6 ? v6(bytes) : v4(bytes), static_cast<std::uint16_t>(port), static_cast<uid_t>(uid)});
  }
  return out;
}

Result<> judgeSource(const std::vector<IpAddress>& targets, std::uint16_t port,
                     const std::vector<IpAddress>& ownInterfaces, const std::optional<std::vector<Listener>>& listeners,
                     uid_t self) {
  std::optional<IpAddress> firstHere;
  bool oursListens = false;
  for (const IpAddress& answer : targets) {
    const IpAddress target = whereItLeads(answer);
    bool here = isLoopback(target);
    for (const IpAddress& own : ownInterfaces) here = here || own == target;
    // An address elsewhere is passed over before the listeners are consulted, so an unreadable
    // list refuses local targets only.
    if (!here) continue;
    const std::string where = addressText(target) + ":" + std::to_string(port);
    if (!listeners) return refuse("who listens at " + where + " cannot be told (/proc/net/tcp is unreadable)");
    if (!firstHere) firstHere = target;
    for (const Listener& l : *listeners) {
      // The loop does not stop at our own socket: a wildcard listener and one bound to the exact
      // address can share a port, and a single one with another owner refuses the whole source.
      if (l.port != port || !takes(l, target)) continue;
      if (l.uid != self)
        return refuse("the server at " + where + " is another user's (uid " + std::to_string(l.uid) + ")");
      oursListens = true;
    }
  }
  if (firstHere && !oursListens)
    return refuse("no server of this user listens at " + addressText(*firstHere) + ":" + std::to_string(port));
  return {};
}

Result<> checkVideoSource(const std::string& url) {
  const std::size_t schemeEnd = url.find("://");
  if (schemeEnd == std::string::npos) return refuse("it is not an http or https address");
  const std::string scheme = url.substr(0, schemeEnd);
  const std::size_t hostStart = schemeEnd + 3;
  // Without a slash after the host, find gives npos; the length is then huge and substr cuts it at
  // the end of the text.
  const std::string authority = url.substr(hostStart, url.find('/', hostStart) - hostStart);
  std::string host = authority, port = scheme == "https" ? "443" : "80";
  const std::size_t colon = authority.rfind(':');
  // A colon with a ']' after it belongs to an IPv6 address: "[::1]" keeps the default port, while
  // "[::1]:8080" splits at its last colon into "[::1]" and "8080".
  if (colon != std::string::npos && authority.find(']', colon) == std::string::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
  }
  // getaddrinfo takes an IPv6 address without its brackets.
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  unsigned portNumber = 0;
  auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), portNumber);
  if (ec != std::errc() || end != port.data() + port.size() || portNumber == 0 || portNumber > 0xffff)
    return refuse("its port is not a number from 1 to 65535");

  // Resolved as the player's network layer resolves it, so that what is judged is where it goes.
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  // One socket type, or the resolver would list each address once per type.
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* answers = nullptr;
  if (const int error = getaddrinfo(host.c_str(), nullptr, &hints, &answers); error != 0)
    return refuse("its host " + host + " does not resolve (" + gai_strerror(error) + ")");
  std::vector<IpAddress> targets;
  for (addrinfo* a = answers; a; a = a->ai_next)
    if (auto address = fromSockaddr(a->ai_addr)) targets.push_back(*address);
  freeaddrinfo(answers);
  return judgeSource(targets, static_cast<std::uint16_t>(portNumber), interfaceAddresses(), machineListeners(),
                     geteuid());
}

}  // namespace plat
