#include "app/videos/video_address.h"

#include <gtest/gtest.h>

namespace {

struct BaseCase {
  const char* raw;
  const char* normal;  // nullptr: refused
  const char* errorPart = "";
};

TEST(VideoAddress, BasesAreAcceptedOrRefusedWithAReason) {
  const BaseCase cases[] = {
      {"http://127.0.0.1:8765/", "http://127.0.0.1:8765/"},
      {"https://cdn.example.org", "https://cdn.example.org"},
      {"HTTPS://CDN.Example.ORG/Media/", "https://cdn.example.org/Media/"},
      {"http://videos.example.org:8080/a/b", "http://videos.example.org:8080/a/b"},
      {"http://[::1]:8765/", "http://[::1]:8765/"},
      {"http://[::1]/clips", "http://[::1]/clips"},
      {"http://host/with%20escape/", "http://host/with%20escape/"},
      {"http://localhost", "http://localhost"},
      {"", nullptr, "empty"},
      {"ftp://example.org/", nullptr, "scheme 'ftp'"},
      {"file:///etc/passwd", nullptr, "scheme 'file'"},
      {"javascript:alert(1)", nullptr, "http:// or https://"},
      {"example.org/videos", nullptr, "http:// or https://"},
      {"://example.org", nullptr, "http:// or https://"},
      {"http://", nullptr, "no host"},
      {"http:///videos", nullptr, "no host"},
      {"http://:8765/", nullptr, "no host"},
      {"http://user:secret@example.org/", nullptr, "passwords"},
      {"http://example.org:0/", nullptr, "port"},
      {"http://example.org:65536/", nullptr, "port"},
      {"http://example.org:/", nullptr, "port"},
      {"http://example.org:80x/", nullptr, "port"},
      {"http://example.org:80:90/", nullptr, "host"},
      {"http://exa_mple.org/", nullptr, "host"},
      {"http://-bad.org/", nullptr, "host"},
      {"http://a..b/", nullptr, "host"},
      {"http://[zz::1]/", nullptr, "host"},
      {"http://exa mple.org/", nullptr, "space"},
      {" http://example.org/", nullptr, "space"},
      {"http://example.org/\n", nullptr, "control"},
      {"http://example.org/\x7f", nullptr, "control"},
      {"http://ex\xc3\xa4mple.org/", nullptr, "non-ASCII"},
      {"http://example.org/?q=1", nullptr, "query"},
      {"http://example.org/#top", nullptr, "query or fragment"},
      {"http://example.org/a%2", nullptr, "%-escape"},
      {"http://example.org/a%zz", nullptr, "%-escape"},
      {"http://example.org/a\\b", nullptr, "'\\'"},
      {"http://example.org/<x>", nullptr, "'<'"},
  };
  for (const BaseCase& c : cases) {
    SCOPED_TRACE(c.raw);
    std::string error = "stale";
    auto base = app::validateVideoBase(c.raw, error);
    if (c.normal) {
      ASSERT_TRUE(base.has_value()) << error;
      EXPECT_EQ(*base, c.normal);
      EXPECT_EQ(error, "");
    } else {
      EXPECT_FALSE(base.has_value()) << *base;
      EXPECT_NE(error.find("refused"), std::string::npos) << error;
      EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    }
  }
}

TEST(VideoAddress, JoinsBaseAndPathWithExactlyOneSlash) {
  struct Case {
    const char* base;
    const char* path;
    const char* address;
  };
  const Case cases[] = {
      {"http://127.0.0.1:8765/", "Books/Assets/Pebbleby/1.m4v", "http://127.0.0.1:8765/Books/Assets/Pebbleby/1.m4v"},
      {"http://127.0.0.1:8765", "Books/Assets/Pebbleby/14.m4v", "http://127.0.0.1:8765/Books/Assets/Pebbleby/14.m4v"},
      {"https://cdn.example.org/media//", "/Books/Assets/Pebbleby/hero1.m4v",
       "https://cdn.example.org/media/Books/Assets/Pebbleby/hero1.m4v"},
      {"https://cdn.example.org/media", "//cook2.m4v", "https://cdn.example.org/media/cook2.m4v"},
      {"http://h", "", "http://h/"},
      {"http://h/", "a b/c#d?e%f.m4v", "http://h/a%20b/c%23d%3Fe%25f.m4v"},
      {"http://h/", "x~y_z-1.m4v", "http://h/x~y_z-1.m4v"},
      {"http://h/", "\xc3\xa9t\xc3\xa9.m4v", "http://h/%C3%A9t%C3%A9.m4v"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.base) + " + " + c.path);
    EXPECT_EQ(app::videoAddress(c.base, c.path), c.address);
  }
}

TEST(VideoAddress, OptionWinsOverEnvironmentWhichWinsOverTheDefault) {
  EXPECT_EQ(app::chooseVideoBase(std::string("https://a.org/"), "https://b.org/"), "https://a.org/");
  // An option given empty is still the child's setting, and is refused later as empty.
  EXPECT_EQ(app::chooseVideoBase(std::string(""), "https://b.org/"), "");
  EXPECT_EQ(app::chooseVideoBase(std::nullopt, "https://b.org/"), "https://b.org/");
  EXPECT_EQ(app::chooseVideoBase(std::nullopt, ""), app::kDefaultVideoServer);
  EXPECT_EQ(app::chooseVideoBase(std::nullopt, nullptr), app::kDefaultVideoServer);
  std::string error;
  EXPECT_TRUE(app::validateVideoBase(app::kDefaultVideoServer, error).has_value()) << error;
}

}  // namespace
