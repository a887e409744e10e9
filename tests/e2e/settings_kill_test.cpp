// A save killed at any moment leaves the settings file either the old or the new record.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "app/shell/settings.h"
#include "platform/system/json_store.h"

namespace {

// A file that cannot be opened reads as empty text, not as an error.
std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

app::AppRecord record(int page) {
  app::AppRecord r;
  r.setBookMark(page);
  return r;
}

TEST(SettingsKill, SigkillDuringSavesNeverLeavesABrokenFile) {
  // The process id keeps simultaneous runs in separate folders.
  const auto dir = std::filesystem::temp_directory_path() / ("pebble-kill-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(app::writeSettings(dir.string(), record(1)));
  const std::string oldText = slurp(dir / app::kSettingsFile);

  // The two records the child alternates between, as the writer spells them.
  ASSERT_TRUE(app::writeSettings(dir.string(), record(2)));
  const std::string newText = slurp(dir / app::kSettingsFile);
  // With equal texts the child's saves would change nothing, and the rounds below would prove
  // nothing.
  ASSERT_NE(oldText, newText);

  // The fixed seed repeats the same delays, 0 to 4000 microseconds, though scheduling still shifts
  // where each kill lands.
  std::mt19937 rng(20261222);
  std::uniform_int_distribution<int> waitUs(0, 4000);
  int kills = 0;
  for (int round = 0; round < 500; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Endless, so the child never returns into the test framework: i = 0 saves page 1, i = 1
      // page 2, and so on until the signal.
      for (int i = 0;; ++i) app::writeSettings(dir.string(), record(i % 2 ? 2 : 1));
    }
    std::this_thread::sleep_for(std::chrono::microseconds(waitUs(rng)));
    kill(child, SIGKILL);
    int status = 0;
    // Reaping the child first means no writer is still running when the file is read.
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) ++kills;
    const std::string now = slurp(dir / app::kSettingsFile);
    ASSERT_TRUE(now == oldText || now == newText) << "round " << round << " left: '" << now << "'";
    ASSERT_TRUE(app::readSettings(dir.string()).has_value()) << "round " << round;
  }
  // A child that exited by itself would leave this count short.
  EXPECT_EQ(kills, 500);
  std::filesystem::remove_all(dir);
}

}  // namespace
