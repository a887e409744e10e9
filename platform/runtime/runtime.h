#pragma once
// The platform's one event thread: owns every service, runs the frame loop, delivers
// lifecycle events, replays --events scripts. Backends are chosen here, once.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/automation/event_script.h"
#include "platform/display/geometry.h"
#include "platform/media/photos/pixel_image.h"
#include "platform/render/viewport.h"
#include "platform/system/result.h"
#include "platform/system/system.h"

namespace plat {

class Clock;
class Group;
class Input;
class SceneManager;
class Timers;
class Animator;
class Audio;
class VideoPlayer;
class Recorder;
class Camera;
class PhotoLibrary;
class Renderer;
enum class SuspendCause;

struct RuntimeConfig {
  bool headless = false;       // offscreen, simulated mixer, virtual clock stepped 1/60 s a frame
  bool fullscreen = false;
  Viewport viewport;           // content area, scaling and window pixels (computed by the app's config)
  Folders folders;
  bool recording = true;       // false when the temporary folder could not be made safe: no recorder
  DeviceInfo device;
  double videoTimeoutS = 10;
  std::function<double(const std::string& url)> clipLengthMs;  // how long the stand-in player shows a clip
  std::vector<ScriptCommand> script;  // replayed in order, through the same path as real input
};

// Readies what the first window needs, first thing in main while no other thread runs (it sets
// the environment): llvmpipe's thread count, and X's input method opened without the locale's
// compose table. No screen takes typed text, and parsing that table took a tenth of the time to
// the first frame.
void prepareFirstWindow(bool headless);

class Runtime {
 public:
  // Starts SDL's video, opens the window (an offscreen target when headless) and makes every
  // service, backends chosen here; fails with the reason when video does not start or no window
  // or renderer can be made. One runtime at a time: opening a second one is a fault of the caller.
  static Result<std::unique_ptr<Runtime>> open(RuntimeConfig config);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;
  // The runtime in force (exactly one exists at a time; asking with none is a fault of the caller).
  static Runtime& get();
  // The runtime in force, or none yet (a page's hooks may be called before the app has started).
  static Runtime* running();

  const RuntimeConfig& config() const { return config_; }
  // The app's time (timers, animations and the simulated mixer keep to it): it stands still while
  // the app is suspended; --events scripts keep to real time.
  const Clock& clock() const;
  Group& stage();
  Input& input();
  SceneManager& scenes();
  Timers& timers();
  Animator& animator();
  Audio& audio();
  VideoPlayer& video();
  Recorder& recorder();
  Camera& camera();
  PhotoLibrary& photos();
  Renderer& renderer();
  const Folders& folders() const { return config_.folders; }
  const DeviceInfo& device() const { return config_.device; }

  // Receives start, suspend, resume and exit; the start event comes first in run(). A window
  // minimised or hidden suspends the app as the platform does, and shown again resumes it, once
  // nothing else holds it suspended.
  void setLifecycleHandler(std::function<bool(LifecycleEvent)> handler);
  // Thread-safe: queues f to run on the event thread (library callbacks use it).
  void post(std::function<void()> f);

  // Runs until exit or quit; returns the process exit code.
  int run();
  // Delivers the start event without entering the loop (tests then step the clock).
  void start();
  // Tests and headless: advances the virtual clock by ms in frames of 1/60 s, handling
  // timers, tweens, audio, posted work and script commands, drawing dirty frames.
  void step(double ms);
  // A tap as a finger makes it: touch began and ended at (x, y) as finger 1, then the tap.
  void tap(float x, float y);
  // The platform's exit event (save and end), as on a window close, SIGINT, SIGTERM or SIGHUP.
  void requestExit();
  bool ended() const { return ended_; }

  // Writes the current scene's dump, or a screenshot of the last frame (drawn first if dirty);
  // fails with the reason it could not be read or written.
  Result<> writeDump(const std::string& path);
  Result<> writeScreenshot(const std::string& path);
  // The screen inside a content rectangle as it stands now (drawn first if dirty), at pixel density.
  Result<PixelImage> capture(Bounds contentRect);
  // Carries out one script command at once, through the same path as real input (soak drivers use it).
  void runCommand(const ScriptCommand& c);
  // Frames drawn so far; a still screen draws none.
  unsigned long framesDrawn() const { return framesDrawn_; }

 private:
  struct Impl;
  explicit Runtime(RuntimeConfig config);
  Result<> startUp();
  void frame();
  void drawFrame();
  bool holdingFirstFrame();
  void handOverRenderer();
  void handleEvent(const void* sdlEvent);
  void runDueCommands();
  void runPosted();
  void waitForWork();
  void deliver(LifecycleEvent e);
  void suspend(SuspendCause cause);
  void resume(SuspendCause cause);
  bool animating() const;  // an animation under way, in an app not suspended
  RuntimeConfig config_;
  std::unique_ptr<Impl> impl_;
  std::function<bool(LifecycleEvent)> lifecycle_;
  std::mutex postMutex_;
  std::vector<std::function<void()>> posted_;
  bool ended_ = false;
  unsigned long framesDrawn_ = 0;
};

}  // namespace plat
