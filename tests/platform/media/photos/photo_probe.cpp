// What the photo tests run in a process of their own:
//   photo_probe decode FILE BOX_WIDTH BOX_HEIGHT KEEP_ASPECT HEADROOM_MB
//     decodes one photo held to an address space, printing its peak memory and time (decode_probe.h);
//   photo_probe exit-while-busy
//     ends the process while a photo job that never looks at its cancel is running.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/media/photos/decode_probe.h"
#include "platform/media/photos/photo_workers.h"

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "decode" && argc == 7) {
    const plat::PhotoBox box{std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]) != 0};
    return mediatest::runDecodeProbe(argv[2], box, std::atol(argv[6]));
  }
  if (mode == "exit-while-busy") {
    static std::atomic<bool> started{false};
    plat::PhotoJobs jobs([](plat::PhotoJobs::Answer) {});
    jobs.run([](const std::atomic<bool>&) {
      started = true;
      std::this_thread::sleep_for(std::chrono::seconds(5));  // as a decode in one library call would
      return plat::PhotoJobs::Answer{};
    });
    while (!started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 0;
  }
  return 2;
}
