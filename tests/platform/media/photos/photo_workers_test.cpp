#include "platform/media/photos/photo_workers.h"

#include <gtest/gtest.h>

#include <chrono>

#include "tests/e2e/child_run.h"
#include "platform/media/media_fixtures.h"

namespace plat {
namespace {

// A job in a library call that cannot stop (libheif's decode) is told to and given 100 ms; the
// process then ends without it, cleanly, rather than waiting out its five seconds.
TEST(PhotoWorkers, TheEndOfTheProcessDoesNotWaitForAJobThatCannotStop) {
  mediatest::TempDir dir;
  const e2e::ChildResult r = e2e::runChild({PEBBLE_PHOTO_PROBE, "exit-while-busy"}, {}, {}, dir.file("out"), dir.file("err"),
                                           std::chrono::seconds(30));
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, 0) << mediatest::bytesOf(dir.file("err"));
  EXPECT_LT(r.seconds, 2.5);
}

}  // namespace
}  // namespace plat
