#pragma once
// Whether the player may fetch from a video address. A server on this machine (a loopback or
// unspecified address, or one of its own interfaces) is used only while every socket listening
// where the address leads belongs to this user: any other account on the computer can listen
// on a free port and serve its own files. Addresses elsewhere are the user's choice.

#include <sys/types.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/result.h"

namespace plat {

// An IPv4 or IPv6 address; an IPv4-mapped IPv6 address is kept as the IPv4 one it stands for.
struct IpAddress {
  bool v6 = false;
  std::array<std::uint8_t, 16> bytes{};  // the first 4 for IPv4
  bool operator==(const IpAddress&) const = default;
};

// A listening TCP socket as the kernel lists it.
struct Listener {
  IpAddress address;
  std::uint16_t port = 0;
  uid_t uid = 0;
};

// The listening sockets in the text of /proc/net/tcp (v6 false) or /proc/net/tcp6 (v6 true).
std::vector<Listener> parseListeners(std::string_view procText, bool v6);
// Judges a connection to port at any of targets (the resolver's answers), given the addresses of
// this machine's interfaces, what listens here (nullopt when that cannot be read) and who we are:
// a refusal (EACCES) says why, as a clause for the console.
Result<> judgeSource(const std::vector<IpAddress>& targets, std::uint16_t port,
                     const std::vector<IpAddress>& ownInterfaces, const std::optional<std::vector<Listener>>& listeners,
                     uid_t self);
// The verdict for an http or https address as it stands now: resolves its host as the player
// would and reads the machine's listening sockets. May block on the resolver: not for the event thread.
Result<> checkVideoSource(const std::string& url);

}  // namespace plat
