#include "platform/runtime/runtime.h"

#include <SDL.h>
#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "platform/audio/audio.h"
#include "platform/automation/dump.h"
#include "platform/display/group.h"
#include "platform/display/image_sampler.h"
#include "platform/display/shapes.h"
#include "platform/input/input.h"
#include "platform/media/camera/camera.h"
#include "platform/media/photos/photo_library.h"
#include "platform/media/recorder/recorder.h"
#include "platform/media/video/video_player.h"
#include "platform/render/sdl/fonts.h"
#include "platform/render/sdl/image_decoder.h"
#include "platform/render/renderer.h"
#include "platform/render/sdl/sdl_image_sampler.h"
#include "platform/render/sdl/software_gl.h"
#include "platform/runtime/main_loop.h"
#include "platform/runtime/mirrored_mouse.h"
#include "platform/runtime/pointer_tracker.h"
#include "platform/runtime/suspension.h"
#include "platform/scene/scene_manager.h"
#include "platform/system/atomic_file.h"
#include "platform/system/file_offer.h"
#include "platform/system/heap.h"
#include "platform/time/animator.h"
#include "platform/time/clock.h"
#include "platform/time/timers.h"

namespace plat {

namespace {

constexpr double kFrameMs = 1000.0 / 60.0;
// Library threads (mixer, mpv) hand their callbacks over through pump(): a still screen still
// looks at them this often, which costs next to nothing.
constexpr double kMaxSleepMs = 30;
// A window's first frame waits for the images it shows (never a black or half-built first
// screen), looking for them this often, but no longer than the cap: then it shows what is there.
constexpr double kFirstFramePollMs = 2;
constexpr double kFirstFrameWaitMs = 1000;

Runtime* current = nullptr;
Uint32 wakeEvent = 0;

// SDL turns SIGINT and SIGTERM into its quit event; a closed terminal (SIGHUP) must save and end
// the same way. The handler only raises a flag, which the next frame (at most kMaxSleepMs away)
// sees. SIGQUIT keeps its default meaning: end at once, with a core dump.
volatile std::sig_atomic_t hangupSeen = 0;
struct sigaction previousHangup {};

void onHangup(int) { hangupSeen = 1; }

}  // namespace

struct Runtime::Impl {
  std::unique_ptr<Clock> clock;  // real time (or the virtual one): frames and scripts keep to it
  VirtualClock* virtualClock = nullptr;
  std::unique_ptr<PausableClock> appClock;  // the app's time, standing still while it is suspended
  std::unique_ptr<TtfTextMeasurer> measurer;
  std::unique_ptr<SdlImageSampler> sampler;
  std::unique_ptr<Renderer> renderer;
  Group stage;
  std::unique_ptr<Timers> timers;
  std::unique_ptr<Animator> animator;
  std::unique_ptr<Input> input;
  std::unique_ptr<PointerTracker> pointers;
  std::unique_ptr<MirroredMouse> mouse;  // Shift or Ctrl held: a mirrored second finger
  std::unique_ptr<SceneManager> scenes;
  std::unique_ptr<Audio> audio;
  std::unique_ptr<VideoPlayer> video;
  std::unique_ptr<Recorder> recorder;
  std::unique_ptr<Camera> camera;
  std::unique_ptr<PhotoLibrary> photos;
  std::unique_ptr<Suspension> suspension;
  std::size_t nextCommand = 0;
  bool started = false;
  bool failed = false;  // a scripted screenshot or dump could not be written
  double lastFrameMs = -1e9;
  double firstFrameDueMs = 0;
  bool paced = false;  // frames drawn at most once a display refresh, however fast input comes
  bool handOverDue = false;  // the first frame is drawn: its renderer may hand over
};

void prepareFirstWindow(bool headless) {
  limitSoftwareGlThreads();
  // Xlib reads the compose table named here instead of the locale's: an empty one.
  if (!headless) setenv("XCOMPOSEFILE", "/dev/null", 1);
}

Runtime::Runtime(RuntimeConfig config) : config_(std::move(config)), impl_(std::make_unique<Impl>()) {}

Result<std::unique_ptr<Runtime>> Runtime::open(RuntimeConfig config) {
  if (current) {
    std::fprintf(stderr, "pebblelite: a second runtime was opened while one runs\n");
    std::abort();
  }
  std::unique_ptr<Runtime> runtime(new Runtime(std::move(config)));
  if (Result<> started = runtime->startUp(); !started) return started.failure();
  return runtime;
}

// Undoes what it began when it fails, so that the runtime it leaves is destroyed as if never started.
Result<> Runtime::startUp() {
  // Console lines must reach a pipe as they are printed, not when the buffer fills.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  keepHeapCompact();
  if (config_.headless) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    const Failure refused{std::string("cannot start SDL video: ") + SDL_GetError(), ENODEV};
    if (config_.headless) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    return refused;
  }
  if (wakeEvent == 0) wakeEvent = SDL_RegisterEvents(1);

  Impl& m = *impl_;
  if (config_.headless) {
    auto vc = std::make_unique<VirtualClock>();
    m.virtualClock = vc.get();
    m.clock = std::move(vc);
  } else {
    m.clock = std::make_unique<RealClock>();
  }
  m.appClock = std::make_unique<PausableClock>(*m.clock);
  m.measurer = std::make_unique<TtfTextMeasurer>(config_.folders.content);
  setTextMeasurer(m.measurer.get());
  m.sampler = std::make_unique<SdlImageSampler>(config_.folders.content);
  setImageSampler(m.sampler.get());

  RendererOptions ro;
  ro.headless = config_.headless;
  ro.fullscreen = config_.fullscreen;
  ro.contentDir = config_.folders.content;
  ro.viewport = config_.viewport;
  Result<std::unique_ptr<Renderer>> renderer = makeSdlRenderer(ro);
  if (!renderer) {
    setTextMeasurer(nullptr);
    setImageSampler(nullptr);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (config_.headless) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    return renderer.failure();
  }
  m.renderer = std::move(renderer).value();

  m.timers = std::make_unique<Timers>(*m.appClock);
  m.animator = std::make_unique<Animator>(*m.appClock);
  m.input = std::make_unique<Input>(m.stage);
  m.input->onUnhandledBack([this] { requestExit(); });
  m.pointers = std::make_unique<PointerTracker>(*m.input);
  m.mouse = std::make_unique<MirroredMouse>(*m.pointers, *m.input);
  m.scenes = std::make_unique<SceneManager>(m.stage, *m.input, *m.animator,
                                            [impl = &m] { return impl->renderer->viewport().visibleContent(); });

  // In a browser the page's own player; else libmpv, opened with the first video. The recorder
  // and the camera are made when a screen first asks for them.
  if (config_.headless) {
    m.audio = makeSimulatedAudio(*m.appClock, config_.folders.content);
    m.video = makeStandInPlayer(*m.appClock, config_.clipLengthMs);
  } else {
    m.audio = makeSdlMixerAudio(config_.folders.content);
    m.video = makePageVideoPlayer(config_.videoTimeoutS);
    if (!m.video) m.video = makeMpvPlayer(config_.videoTimeoutS);
    if (!m.video) m.video = makeStandInPlayer(*m.appClock, config_.clipLengthMs);
  }
  m.suspension = std::make_unique<Suspension>(*m.audio, *m.appClock);
  m.photos = std::make_unique<PhotoLibrary>(config_.folders.pictures, config_.folders.cache);
  hangupSeen = 0;
  struct sigaction hangup {};
  hangup.sa_handler = &onHangup;
  sigemptyset(&hangup.sa_mask);
  sigaction(SIGHUP, &hangup, &previousHangup);
  current = this;
  return {};
}

Runtime::~Runtime() {
  if (current != this) return;  // never started: its start-up undid what it began
  Impl& m = *impl_;
  // Screens go first, while the services that watch their objects are still there to let go.
  m.scenes.reset();
  m.stage.removeAll();
  m.photos.reset();
  m.camera.reset();
  m.recorder.reset();
  m.video.reset();
  m.suspension.reset();
  m.audio.reset();
  m.mouse.reset();
  m.pointers.reset();
  m.input.reset();
  m.animator.reset();
  m.timers.reset();
  m.renderer.reset();
  setImageSampler(nullptr);
  setTextMeasurer(nullptr);
  m.sampler.reset();
  m.measurer.reset();
  impl_.reset();
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  if (config_.headless) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  sigaction(SIGHUP, &previousHangup, nullptr);
  current = nullptr;
}

Runtime* Runtime::running() { return current; }

Runtime& Runtime::get() {
  if (!current) {
    std::fprintf(stderr, "pebblelite: the runtime was asked for while none runs\n");
    std::abort();
  }
  return *current;
}

const Clock& Runtime::clock() const { return *impl_->appClock; }
Group& Runtime::stage() { return impl_->stage; }
Input& Runtime::input() { return *impl_->input; }
SceneManager& Runtime::scenes() { return *impl_->scenes; }
Timers& Runtime::timers() { return *impl_->timers; }
Animator& Runtime::animator() { return *impl_->animator; }
Audio& Runtime::audio() { return *impl_->audio; }
VideoPlayer& Runtime::video() { return *impl_->video; }
Recorder& Runtime::recorder() {
  Impl& m = *impl_;
  if (!m.recorder && !config_.headless && config_.recording) m.recorder = makePageRecorder();
  if (!m.recorder && !config_.headless && config_.recording) m.recorder = makeSdlRecorder();
  if (!m.recorder) m.recorder = makeNullRecorder();
  return *m.recorder;
}

Camera& Runtime::camera() {
  Impl& m = *impl_;
  if (!m.camera && !config_.headless) m.camera = makePageCamera();
  if (!m.camera && !config_.headless) m.camera = makeV4l2Camera();
  if (!m.camera) m.camera = makeNoCamera();
  return *m.camera;
}
PhotoLibrary& Runtime::photos() { return *impl_->photos; }
Renderer& Runtime::renderer() { return *impl_->renderer; }

void Runtime::setLifecycleHandler(std::function<bool(LifecycleEvent)> handler) { lifecycle_ = std::move(handler); }

void Runtime::post(std::function<void()> f) {
  {
    std::lock_guard<std::mutex> lock(postMutex_);
    posted_.push_back(std::move(f));
  }
  // Wakes the loop if it sleeps; SDL_PushEvent may be called from any thread.
  SDL_Event e{};
  e.type = wakeEvent;
  SDL_PushEvent(&e);
}

void Runtime::deliver(LifecycleEvent e) {
  if (lifecycle_) lifecycle_(e);
}

void Runtime::suspend(SuspendCause cause) {
  if (impl_->suspension->begin(cause)) deliver(LifecycleEvent::Suspend);
}

void Runtime::resume(SuspendCause cause) {
  if (impl_->suspension->end(cause)) deliver(LifecycleEvent::Resume);
}

bool Runtime::animating() const { return impl_->animator->busy() && !impl_->suspension->active(); }

void Runtime::start() {
  if (impl_->started) return;
  impl_->started = true;
  impl_->firstFrameDueMs = impl_->clock->nowMs() + kFirstFrameWaitMs;
  deliver(LifecycleEvent::Start);
}

void Runtime::tap(float x, float y) {
  impl_->pointers->down(PointerTracker::kMouse, x, y);
  impl_->pointers->up(PointerTracker::kMouse, x, y);
}

void Runtime::requestExit() {
  if (ended_) return;
  deliver(LifecycleEvent::Exit);
  ended_ = true;
}

int Runtime::run() {
  start();
  Impl& m = *impl_;
  if (config_.headless) {
    while (!ended_) {
      frame();
      // Without a script the run is the start and one frame; with one it ends after its last command.
      if (config_.script.empty() || m.nextCommand >= config_.script.size()) ended_ = true;
      if (!ended_) m.virtualClock->advance(kFrameMs);
    }
  } else {
    m.paced = true;
    runMainLoop(
        [this] {
          frame();
          return !ended_;
        },
        [this] { waitForWork(); });
  }
  return m.failed ? 1 : 0;
}

void Runtime::step(double ms) {
  do {
    double dt = std::min(kFrameMs, std::max(ms, 0.0));
    if (impl_->virtualClock) impl_->virtualClock->advance(dt);
    ms -= dt;
    frame();
  } while (ms > 1e-9 && !ended_);
}

void Runtime::frame() {
  Impl& m = *impl_;
  SDL_Event e;
  while (!ended_ && SDL_PollEvent(&e)) handleEvent(&e);
  if (hangupSeen) requestExit();
  if (ended_) return;
  if (m.handOverDue) handOverRenderer();
  m.timers->update();
  m.animator->update();
  m.audio->pump();
  m.video->pump();
  runPosted();
  runDueCommands();
  m.suspension->holdNewSounds();
  // A finger moving sends more events than the screen shows frames: the changes of the events
  // between two refreshes are drawn once, in the frame waitForWork wakes for.
  constexpr double kWakeSlackMs = 1;  // the wait is rounded to whole milliseconds
  const bool due = !m.paced || m.clock->nowMs() >= m.lastFrameMs + kFrameMs - kWakeSlackMs;
  if (!ended_ && due && (frameDirty() || animating()) && !holdingFirstFrame()) drawFrame();
}

bool Runtime::holdingFirstFrame() {
  Impl& m = *impl_;
  return framesDrawn_ == 0 && !config_.headless && m.clock->nowMs() < m.firstFrameDueMs && m.renderer->decodingImages();
}

void Runtime::drawFrame() {
  Impl& m = *impl_;
  m.renderer->draw(m.stage);
  // What was decoded ahead for the first screen and not asked for is of no further use.
  if (framesDrawn_ == 0) ImageDecoder::dropPrefetched();
  m.lastFrameMs = m.clock->nowMs();
  // The renderer that drew the first frame may hand over to another; in the next frame, so the
  // first is on the screen and its events are seen before that work.
  if (++framesDrawn_ == 1) m.handOverDue = true;
}

void Runtime::handOverRenderer() {
  Impl& m = *impl_;
  m.handOverDue = false;
  if (std::unique_ptr<Renderer> next = m.renderer->handOver()) {
    m.renderer = std::move(next);
    markFrameDirty();  // its first frame is drawn whole, over the one on the screen
  }
}

void Runtime::runPosted() {
  std::vector<std::function<void()>> work;
  {
    std::lock_guard<std::mutex> lock(postMutex_);
    work.swap(posted_);
  }
  for (auto& f : work) f();
}

void Runtime::runDueCommands() {
  Impl& m = *impl_;
  const double now = m.clock->nowMs() + 1e-6;  // frames of 1/60 s do not add up exactly
  while (!ended_ && m.nextCommand < config_.script.size() && config_.script[m.nextCommand].atMs <= now)
    runCommand(config_.script[m.nextCommand++]);
}

void Runtime::runCommand(const ScriptCommand& c) {
  Impl& m = *impl_;
  using T = ScriptCommand::Type;
  switch (c.type) {
    case T::Tap: tap(c.x, c.y); break;
    case T::Touch: m.input->touch(c.phase, c.id, c.x, c.y); break;
    case T::Key:
      if (c.key != ScriptCommand::KeyMotion::Up) m.input->key({c.arg, true});
      if (c.key != ScriptCommand::KeyMotion::Down && !ended_) m.input->key({c.arg, false});
      break;
    case T::Suspend: suspend(SuspendCause::Background); break;
    case T::Resume: resume(SuspendCause::Background); break;
    case T::Exit: requestExit(); break;
    case T::Quit: ended_ = true; break;
    case T::VideoClose:
      if (m.video->isShowing()) m.video->close();
      break;
    case T::Screenshot:
    case T::Dump: {
      const bool shot = c.type == T::Screenshot;
      Result<> written = shot ? writeScreenshot(c.arg) : writeDump(c.arg);
      if (written) written = offerResult(c.arg);
      if (!written) {
        std::fprintf(stderr, "pebblelite: line %d: cannot write the %s %s (%s)\n", c.line, shot ? "screenshot" : "dump",
                     c.arg.c_str(), written.reason().c_str());
        m.failed = true;
      }
      break;
    }
  }
}

void Runtime::handleEvent(const void* raw) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
  Impl& m = *impl_;
  const Viewport& vp = m.renderer->viewport();
  // Window coordinates to content units (window and drawable sizes differ on high-density screens).
  auto content = [&](Uint32 windowId, float wx, float wy) {
    int ww = vp.pixelWidth, wh = vp.pixelHeight;
    if (SDL_Window* w = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(w, &ww, &wh);
    float kx = ww > 0 ? static_cast<float>(vp.pixelWidth) / static_cast<float>(ww) : 1;
    float ky = wh > 0 ? static_cast<float>(vp.pixelHeight) / static_cast<float>(wh) : 1;
    return vp.toContent(wx * kx, wy * ky);
  };
  switch (e.type) {
    case SDL_QUIT: requestExit(); break;
    case SDL_APP_WILLENTERBACKGROUND: suspend(SuspendCause::Background); break;
    case SDL_APP_DIDENTERFOREGROUND: resume(SuspendCause::Background); break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: requestExit(); break;
        // A window out of sight is a suspended app, as on a device: nobody watches or listens.
        // X sends both of a pair (hidden and minimised, shown and restored) for one change.
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED: suspend(SuspendCause::WindowHidden); break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED: resume(SuspendCause::WindowHidden); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          if (SDL_Window* w = SDL_GetWindowFromID(e.window.windowID)) {
            int pw = 0, ph = 0;
            if (SDL_Renderer* r = SDL_GetRenderer(w); r && SDL_GetRendererOutputSize(r, &pw, &ph) == 0)
              m.renderer->resize(pw, ph);
          }
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          // What the window showed may be gone: only changed parts would be sent otherwise.
          m.renderer->redrawWhole();
          markFrameDirty();
          break;
        default: break;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touch screens also send mouse events; the finger events below carry them.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      if (Point p = content(e.button.windowID, static_cast<float>(e.button.x), static_cast<float>(e.button.y)); e.type == SDL_MOUSEBUTTONDOWN)
        m.mouse->down(p.x, p.y, (SDL_GetModState() & (KMOD_SHIFT | KMOD_CTRL)) != 0);
      else
        m.mouse->up(p.x, p.y);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || !m.pointers->isDown(PointerTracker::kMouse)) break;
      {
        Point p = content(e.motion.windowID, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        m.mouse->move(p.x, p.y, (SDL_GetModState() & (KMOD_SHIFT | KMOD_CTRL)) != 0);
      }
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      Point p = vp.toContent(e.tfinger.x * static_cast<float>(vp.pixelWidth), e.tfinger.y * static_cast<float>(vp.pixelHeight));
      // Finger ids stay clear of the mouse's: they are SDL's, offset into the non-negative range.
      std::int64_t id = static_cast<std::int64_t>(e.tfinger.fingerId & 0x3FFFFFFFFFFFFFFF);
      if (e.type == SDL_FINGERDOWN) m.pointers->down(id, p.x, p.y);
      else if (e.type == SDL_FINGERMOTION) m.pointers->move(id, p.x, p.y);
      else m.pointers->up(id, p.x, p.y);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) break;
      SDL_Keycode k = e.key.keysym.sym;
      std::string name = (k == SDLK_ESCAPE || k == SDLK_AC_BACK) ? "back" : SDL_GetKeyName(k);
      m.input->key({name, e.type == SDL_KEYDOWN});
      break;
    }
    default: break;
  }
}

void Runtime::waitForWork() {
  Impl& m = *impl_;
  if (m.handOverDue) return;
  double now = m.clock->nowMs();
  double next = now + kMaxSleepMs;
  if (frameDirty() || animating()) next = std::min(next, m.lastFrameMs + kFrameMs);
  if (framesDrawn_ == 0 && !config_.headless) next = std::min(next, now + kFirstFramePollMs);
  // Timers keep the app's time, which stands still while it is suspended.
  if (auto due = m.timers->nextDueMs(); due && !m.appClock->paused())
    next = std::min(next, now + (*due - m.appClock->nowMs()));
  if (m.nextCommand < config_.script.size()) next = std::min(next, config_.script[m.nextCommand].atMs);
  {
    std::lock_guard<std::mutex> lock(postMutex_);
    if (!posted_.empty()) return;
  }
  int timeout = static_cast<int>(std::ceil(next - now));
  if (timeout > 0) SDL_WaitEventTimeout(nullptr, timeout);
}

Result<> Runtime::writeScreenshot(const std::string& path) {
  if (frameDirty() || framesDrawn_ == 0) drawFrame();
  const Result<PixelImage> img = impl_->renderer->readPixels();
  if (!img) return img.failure();
  return savePngAtomically(*img, path);
}

Result<PixelImage> Runtime::capture(Bounds contentRect) {
  if (frameDirty() || framesDrawn_ == 0) drawFrame();
  return impl_->renderer->capture(contentRect);
}

Result<> Runtime::writeDump(const std::string& path) {
  Json j = dumpScene(impl_->scenes->currentName(), impl_->stage, impl_->video.get(), impl_->audio.get(),
                     &impl_->renderer->viewport());
  if (const Scene* scene = impl_->scenes->current())
    if (Json state = scene->dumpState(); !state.is_null()) j["state"] = std::move(state);
  return writeFileAtomically(path, j.dump(2, ' ', false, Json::error_handler_t::replace) + "\n");
}

}  // namespace plat
