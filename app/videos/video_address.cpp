/*
 * Turns the raw server setting into a normalised base and joins that base with video paths.
 * Validation narrows the text step by step, from its characters to scheme, authority, port, host
 * and path, and the first failure writes its reason and ends the check. Joining does not check the
 * base again, so it must be given one that passed.
 */
#include "app/videos/video_address.h"

#include <cctype>
#include <charconv>

namespace app {

namespace {

bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isUnreserved(char c) { return isAlpha(c) || isDigit(c) || c == '-' || c == '.' || c == '_' || c == '~'; }
bool isSubDelim(char c) { return std::string_view("!$&'()*+,;=").find(c) != std::string_view::npos; }

std::string lower(std::string_view s) {
  std::string out(s);
  // The cast matters where char is signed: std::tolower has undefined behaviour for a negative
  // value other than EOF.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Fills error and returns nullopt together, so each failed check can leave in one return
// statement.
std::optional<std::string> refuse(std::string& error, std::string_view raw, std::string_view why) {
  error = "video server address '" + std::string(raw) + "' refused: " + std::string(why);
  return std::nullopt;
}

// A DNS name: dot-separated labels of letters, digits and inner hyphens.
bool isHostName(std::string_view host) {
  if (host.empty() || host.size() > 253) return false;
  std::size_t start = 0;
  // The <= gives a trailing dot one more pass: for "a." start reaches 2, the size, and the empty
  // label found there is refused.
  while (start <= host.size()) {
    std::size_t end = host.find('.', start);
    if (end == std::string_view::npos) end = host.size();
    std::string_view label = host.substr(start, end - start);
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
    for (char c : label)
      if (!isAlpha(c) && !isDigit(c) && c != '-') return false;
    start = end + 1;
  }
  return true;
}

// "[...]" holding hex digits, colons and (for a mapped IPv4 tail) dots.
bool isIpv6Literal(std::string_view host) {
  // Four characters is the shortest form that can pass, "[::]".
  if (host.size() < 4 || host.front() != '[' || host.back() != ']') return false;
  std::string_view inner = host.substr(1, host.size() - 2);
  if (inner.find(':') == std::string_view::npos) return false;
  for (char c : inner)
    if (!isHex(c) && c != ':' && c != '.') return false;
  return true;
}

}  // namespace

std::string chooseVideoBase(const std::optional<std::string>& option, const char* environment) {
  // An option that was given but is empty is returned as it is and then refused by validation,
  // whereas an empty environment value falls through to the default.
  if (option) return *option;
  if (environment && *environment) return environment;
  return std::string(kDefaultVideoServer);
}

std::optional<std::string> validateVideoBase(std::string_view raw, std::string& error) {
  if (raw.empty()) return refuse(error, raw, "it is empty");
  // After this loop only printable ASCII is left, so the later steps can work byte by byte.
  for (char c : raw) {
    auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7f)
      return refuse(error, raw, "it holds a space, a control or a non-ASCII character");
  }
  std::size_t schemeEnd = raw.find("://");
  if (schemeEnd == std::string_view::npos || schemeEnd == 0)
    return refuse(error, raw, "it must start with http:// or https://");
  std::string scheme = lower(raw.substr(0, schemeEnd));
  if (scheme != "http" && scheme != "https")
    return refuse(error, raw, "the scheme '" + scheme + "' is not http or https");

  std::string_view rest = raw.substr(schemeEnd + 3);
  std::size_t authorityEnd = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, authorityEnd);
  std::string_view path = authorityEnd == std::string_view::npos ? std::string_view() : rest.substr(authorityEnd);
  if (authority.find('@') != std::string_view::npos)
    return refuse(error, raw, "user names and passwords do not belong in the address");
  if (path.find_first_of("?#") != std::string_view::npos)
    return refuse(error, raw, "a base address takes no query or fragment");

  std::string_view host = authority, port;
  std::size_t colon = authority.rfind(':');
  // A colon with a bracket after it belongs to an IPv6 literal: "[::1]" has no port, while
  // "[::1]:80" splits at its last colon into host "[::1]" and port "80".
  if (colon != std::string_view::npos && authority.find(']', colon) == std::string_view::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
    int value = 0;
    // Parsing stops at the first non-digit without an error, so "80a" is caught only by comparing
    // end with the end of the port.
    auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
    if (port.empty() || port.size() > 5 || ec != std::errc() || end != port.data() + port.size() ||
        value < 1 || value > 65535)
      return refuse(error, raw, "the port must be a number from 1 to 65535");
  }
  if (host.empty()) return refuse(error, raw, "it names no host");
  if (!isHostName(host) && !isIpv6Literal(host)) return refuse(error, raw, "the host name is malformed");

  for (std::size_t i = 0; i < path.size(); ++i) {
    char c = path[i];
    if (c == '%') {
      // Both digits must lie inside the path: in "/%4" i is 1 and i + 2 equals the size 3, so the
      // escape is refused before any read past the end.
      if (i + 2 >= path.size() || !isHex(path[i + 1]) || !isHex(path[i + 2]))
        return refuse(error, raw, "the path holds a broken %-escape");
      i += 2;
    } else if (!isUnreserved(c) && !isSubDelim(c) && c != ':' && c != '@' && c != '/') {
      return refuse(error, raw, std::string("the path holds the character '") + c + "'");
    }
  }

  error.clear();
  // Only scheme and host ignore case, so the path keeps its own; the port stays as written, even
  // when it is the scheme's default.
  std::string normal = scheme + "://" + lower(host);
  if (!port.empty()) normal += ":" + std::string(port);
  normal += path;
  return normal;
}

// Slashes are trimmed on both sides of the join, so exactly one remains there. The path is taken
// as plain text: a '%' in it becomes "%25", so a path that is already escaped would be escaped
// twice.
std::string videoAddress(const std::string& base, std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = base;
  while (!out.empty() && out.back() == '/') out.pop_back();
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  out += '/';
  for (char c : path) {
    if (isUnreserved(c) || c == '/') {
      out += c;
    } else {
      // Unsigned, so that bytes from 0x80 up give table indexes from 0 to 15; a space, 0x20,
      // becomes "%20".
      auto u = static_cast<unsigned char>(c);
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 0xF];
    }
  }
  return out;
}

}  // namespace app
