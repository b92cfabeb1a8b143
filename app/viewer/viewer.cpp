#include "viewer/viewer.h"

// What is where:
//   RunView                 checks the options, opens the window, runs one of the two loops
//   Session                 the run, its hands, the picture and what draws it
//   Session::Interactive    a person plays: real-time frames, input, overlay, record
//   Session::Pictures       screenshots: unseen, as fast as it goes, pictures at set times

#include <SDL2/SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <numeric>
#include <sstream>

#include "edit/scene_edit.h"
#include "platform/core/scene.h"
#include "platform/core/scene.h"
#include "platform/files/scene_file_text.h"
#include "platform/files/scene_file_text.h"
#include "platform/files/scene_includes.h"
#include "platform/files/scene_loader.h"
#include "platform/files/scene_loader.h"
#include "run/runner.h"
#include "run/whole_file.h"
#include "viewer/display_loss.h"
#include "viewer/file_watch.h"
#include "viewer/game_ui.h"
#include "viewer/gl_api.h"
#include "viewer/gl_scene.h"
#include "viewer/hands.h"
#include "viewer/inspector.h"
#include "viewer/key_map.h"
#include "viewer/picture.h"
#include "viewer/png_file.h"
#include "viewer/record_file.h"
#include "viewer/stop_signals.h"
#include "viewer/window.h"

namespace sc {

namespace {

namespace fs = std::filesystem;
using namespace sc::view;

constexpr double kClockSlack = 1e-9;
constexpr int kMaxFramesPerShow = 8;  // a slow machine drops time rather than falling behind
constexpr float kClickSlop = 6;       // pixels a click may wander and stay a click
constexpr double kRecordFlush = 0.5;  // seconds of real time between writes of the record
constexpr double kWatchEvery = 0.25;  // seconds of real time between looks at the scene file

// Compares the files themselves and not their spelling, so a link or a relative path to the same
// file matches. An empty path, a missing file or a file system error counts as different.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return !a.empty() && !b.empty() && fs::exists(a, ec) && fs::equivalent(a, b, ec);
}

class Session {
 public:
  Session(const Registry& registry, const ViewOptions& options, std::ostream& err)
      : registry_(registry), options_(options), err_(err) {}

  int Run(Window& window);

 private:
  RunOptions RunOptionsFor() const;
  void Draw(Window& window, bool overlay, Viewport vp, int pixelWidth, int pixelHeight);
  int Interactive(Window& window);
  int Pictures(Window& window);
  bool TakePicture(Window& window, const std::string& file);
  void Events(Window& window, bool& running);
  Vec2 StickNow(Viewport vp) const;
  void LetGoOfKeys();
  bool OpenRecord();
  bool FlushRecord();
  void Shortcut(SDL_Scancode code, Uint16 mod);
  void Reload();
  void Save();
  int EndRun();

  const Registry& registry_;
  const ViewOptions& options_;
  std::ostream& err_;
  std::unique_ptr<Runner> runner_;
  std::unique_ptr<Hands> hands_;
  SceneRenderer renderer_;
  PictureMaker maker_;
  Picture picture_;
  Inspector inspector_;
  RunControls controls_;
  RecordFile record_;
  bool recordFailed_ = false;
  FileWatch watch_{options_.scene};
  bool toldNoReload_ = false;
  bool overlay_ = true;

  // The person's hands
  bool dragging_ = false, dragMoved_ = false;
  // Both are in window coordinates with y down; StickNow flips y.
  Vec2 dragOrigin_, dragNow_;
  // Keys held now, by Key value. StickNow reads this for the joystick, apart from the key events
  // passed to hands_.
  std::array<bool, static_cast<size_t>(Key::Count)> down_{};
  StickShown stickShown_;
};

RunOptions Session::RunOptionsFor() const {
  RunOptions run;
  run.scene = options_.scene;
  run.script = options_.script;
  run.trace = options_.trace;
  run.seconds = options_.seconds;
  // What a person does in the viewer is theirs to repeat, not to keep: a store that starts
  // empty makes every record replay the same.
  run.settings = ":memory:";
  run.fallbackSeconds = 0;
  if (!options_.at.empty()) {
    // The times may come in any order, so the largest counts: {3, 1} gives 3. A lone 0 gives
    // 0.001, which keeps it apart from the 0 used when there are no pictures.
    run.fallbackSeconds = std::max(*std::max_element(options_.at.begin(), options_.at.end()), 1e-3);
  }
  return run;
}

int Session::Run(Window& window) {
  std::string error;
  // Needs a current OpenGL context, so the window must have been opened before.
  if (!renderer_.Init(&error)) {
    err_ << "sugarcorn view: " << error << "\n";
    return 2;
  }
  runner_ = std::make_unique<Runner>(registry_, RunOptionsFor(), err_);
  if (!runner_->Start()) return runner_->Finish();
  hands_ = std::make_unique<Hands>(*runner_, registry_, !options_.record.empty());
  return options_.screenshots.empty() ? Interactive(window) : Pictures(window);
}

// Rebuilds picture_ from the current scene, then draws the world, the game's own UI and, if asked,
// the overlay. It draws into the framebuffer the caller has bound, which lets TakePicture use it
// off the screen. `vp` is in window units, as the mouse is; the pixel sizes are for OpenGL.
void Session::Draw(Window& window, bool overlay, Viewport vp, int pixelWidth, int pixelHeight) {
  maker_.Make(*runner_->scene(), picture_);
  // The picked object glows, so the overlay's fields can be matched to what is seen.
  if (const GameObject* picked = overlay ? inspector_.picked() : nullptr) {
    for (DrawItem& d : picture_.items) {
      // Taking the larger value keeps a stronger rim the object already has: 2 stays 2, 0.3
      // becomes 1.5.
      if (d.object == picked) d.rim = std::max(d.rim, 1.5f);
    }
  }
  renderer_.Draw(picture_, {static_cast<float>(pixelWidth), static_cast<float>(pixelHeight)});
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGuiIO& io = ImGui::GetIO();
  // The back-end reads the mouse only while the window has the keyboard; a window without it
  // (no window manager, a test's virtual display) still knows where the mouse is over it.
  int mx = 0, my = 0;
  if (SDL_GetMouseFocus() == window.sdl()) {
    SDL_GetMouseState(&mx, &my);
    io.MousePos = {static_cast<float>(mx), static_cast<float>(my)};
  }
  // Set after the SDL back-end's NewFrame, which writes its own sizes from the window, and before
  // ImGui::NewFrame, which reads them. An 800-unit window with 1600 pixels gets a scale of 2; an
  // off-screen picture gets 1.
  io.DisplaySize = {vp.width, vp.height};
  io.DisplayFramebufferScale = {static_cast<float>(pixelWidth) / vp.width,
                                static_cast<float>(pixelHeight) / vp.height};
  ImGui::NewFrame();
  // The background list lies beneath ImGui's windows, so the overlay covers the game's UI.
  DrawGameUi(*ImGui::GetBackgroundDrawList(), window.gameFont(), picture_,
             renderer_.viewProjection(), vp, stickShown_);
  if (overlay) inspector_.Draw(*runner_, *hands_, controls_);
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

// ---- A person plays

Vec2 Session::StickNow(Viewport vp) const {
  // A drag that has moved wins over the keys. With a radius of 100 and a canvas scale of 1,
  // dragging 50 to the right gives (0.5, 0), and 200 is cut to (1, 0). The 100 stands in when the
  // picture has no joystick.
  if (dragging_ && dragMoved_) {
    float radius = 100;
    if (!picture_.joysticks.empty()) radius = picture_.joysticks.front().radius;
    radius *= CanvasScale(vp);
    Vec2 d{(dragNow_.x - dragOrigin_.x) / radius, -(dragNow_.y - dragOrigin_.y) / radius};
    float length = d.Length();
    return length > 1 ? d * (1 / length) : d;
  }
  auto held = [&](Key a, Key b) {
    return down_[static_cast<size_t>(a)] || down_[static_cast<size_t>(b)];
  };
  // Opposite keys cancel out. W with D gives (1, 1), which is cut to length 1, about (0.71, 0.71),
  // so a diagonal is no stronger than a straight push.
  Vec2 d{static_cast<float>(held(Key::D, Key::Right)) - static_cast<float>(held(Key::A, Key::Left)),
         static_cast<float>(held(Key::W, Key::Up)) - static_cast<float>(held(Key::S, Key::Down))};
  float length = d.Length();
  return length > 1 ? d * (1 / length) : d;
}

void Session::Events(Window& window, bool& running) {
  WindowSize ws = window.size();
  Viewport vp{static_cast<float>(ws.width), static_cast<float>(ws.height)};
  ImGuiIO& io = ImGui::GetIO();
  // Keys held when the overlay takes the keyboard are let go: their key-up goes to the overlay.
  if (io.WantCaptureKeyboard) LetGoOfKeys();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    ImGui_ImplSDL2_ProcessEvent(&e);
    switch (e.type) {
      case SDL_QUIT:
        running = false;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          hands_->ReleaseAll();
          down_.fill(false);
          dragging_ = false;
        }
        break;
      case SDL_KEYDOWN: {
        if (e.key.repeat) break;
        SDL_Scancode code = e.key.keysym.scancode;
        if (code == SDL_SCANCODE_F1) overlay_ = !overlay_;
        if (code == SDL_SCANCODE_F5) controls_.paused = !controls_.paused;
        if (code == SDL_SCANCODE_F6) controls_.paused = controls_.stepOnce = true;
        if ((e.key.keysym.mod & KMOD_CTRL) != 0 && !io.WantTextInput)
          Shortcut(code, e.key.keysym.mod);
        auto key = GameKey(code);
        // What is typed into the overlay, and shortcuts (Ctrl+A is not A), stay out of the game.
        bool shortcut = (e.key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) != 0;
        if (!key || io.WantCaptureKeyboard || shortcut) break;
        down_[static_cast<size_t>(*key)] = true;
        hands_->KeyDown(*key);
        break;
      }
      case SDL_KEYUP:
        if (auto key = GameKey(e.key.keysym.scancode)) {
          down_[static_cast<size_t>(*key)] = false;
          hands_->KeyUp(*key);
        }
        break;
      case SDL_MOUSEBUTTONDOWN: {
        if (io.WantCaptureMouse) break;
        float x = static_cast<float>(e.button.x), y = static_cast<float>(e.button.y);
        if (e.button.button == SDL_BUTTON_RIGHT) {
          inspector_.Pick(PickObject(picture_, vp, x, y));
        } else if (e.button.button == SDL_BUTTON_LEFT) {
          if (const GameObject* button = ButtonAt(picture_, vp, x, y)) {
            hands_->Click(*button);
          } else {
            dragging_ = true;
            dragMoved_ = false;
            dragOrigin_ = dragNow_ = {x, y};
          }
        }
        break;
      }
      case SDL_MOUSEMOTION:
        if (dragging_) {
          dragNow_ = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
          if ((dragNow_ - dragOrigin_).Length() > kClickSlop) dragMoved_ = true;
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && dragging_) {
          // A click that did not move picks what is under it; a drag was the joystick.
          if (!dragMoved_) inspector_.Pick(PickObject(picture_, vp, dragOrigin_.x, dragOrigin_.y));
          dragging_ = false;
        }
        break;
      default:
        break;
    }
  }
  Vec2 stick = StickNow(vp);
  hands_->Stick(stick);
  stickShown_ = {dragging_ && dragMoved_, dragOrigin_, RoundStick(stick)};
}

// Ctrl+Z, Ctrl+Y (or Ctrl+Shift+Z) and Ctrl+S, unless a field is being typed in: there they
// are the field's own.
void Session::Shortcut(SDL_Scancode code, Uint16 mod) {
  if (code == SDL_SCANCODE_Z && (mod & KMOD_SHIFT) == 0) inspector_.Undo(*hands_);
  if (code == SDL_SCANCODE_Y || (code == SDL_SCANCODE_Z && (mod & KMOD_SHIFT) != 0))
    inspector_.Redo(*hands_);
  if (code == SDL_SCANCODE_S) inspector_.wantsSave = true;
}

// The edits (never what the play changed) go into the scene file's text, each value in its
// place, written whole.
void Session::Save() {
  inspector_.wantsSave = false;
  std::vector<SceneEdit> edits = inspector_.history().ToSave();
  if (edits.empty()) {
    inspector_.Say("no edits to save");
    return;
  }
  std::vector<FileProblem> problems;
  std::string text, error;
  if (ReadSceneFile(options_.scene, problems, &text) &&
      EditSceneText(registry_, text, options_.scene, edits, problems)) {
    if (WriteWholeFile(options_.scene, text, &error)) {
      watch_.Accept();  // the play goes on: what was saved is what it shows
      inspector_.history().Saved();
      inspector_.Say("saved " + std::to_string(edits.size()) + " field(s) to " + options_.scene);
      err_ << "sugarcorn view: saved " << edits.size() << " field(s) to " << options_.scene << "\n";
      return;
    }
    problems.push_back({options_.scene, "", error});
  }
  std::string said = "not saved: " + problems.front().Text();
  if (problems.size() > 1) said += " (and " + std::to_string(problems.size() - 1) + " more)";
  inspector_.Say(said);
}

// The scene file changed on disk: a new run of it replaces this one, with the overlay, the
// picked object and the pause kept; a file that does not load leaves this run playing and its
// problems in the overlay. A record or a trace is of one run of one file: with either, the
// file is not loaded again.
void Session::Reload() {
  if (!options_.record.empty() || !options_.trace.empty()) {
    if (!toldNoReload_) {
      inspector_.Say("the scene file changed; not loaded again while recording or tracing");
    }
    toldNoReload_ = true;
    return;
  }
  std::vector<FileProblem> problems = ValidateSceneFile(registry_, options_.scene);
  std::vector<std::string> lines;
  for (const FileProblem& p : problems) lines.push_back(p.Text());
  inspector_.ShowProblems(lines);
  if (!problems.empty()) {
    err_ << "sugarcorn view: " << options_.scene << " does not load; the last good scene plays:\n";
    for (const std::string& l : lines) err_ << l << "\n";
    return;
  }
  // Its messages go where this run's go: the stream lasts as long as the viewer.
  auto next = std::make_unique<Runner>(registry_, RunOptionsFor(), err_);
  if (!next->Start()) {
    next->Finish();
    inspector_.ShowProblems({options_.scene + " does not start; the terminal says why"});
    return;
  }
  std::string picked = inspector_.Forget();
  LetGoOfKeys();
  hands_->ReleaseAll();
  runner_->Stop();
  runner_->Finish();
  hands_.reset();
  runner_ = std::move(next);
  hands_ = std::make_unique<Hands>(*runner_, registry_, false);
  maker_ = PictureMaker();
  inspector_.PickPath(*runner_->scene(), picked);
  inspector_.Say("loaded " + options_.scene + " again");
  err_ << "sugarcorn view: loaded " << options_.scene << " again\n";
}

void Session::LetGoOfKeys() {
  for (size_t k = 0; k < down_.size(); ++k) {
    if (!down_[k]) continue;
    down_[k] = false;
    hands_->KeyUp(static_cast<Key>(k));
  }
}

int Session::Interactive(Window& window) {
  double dt = runner_->dt();
  Uint64 frequency = SDL_GetPerformanceFrequency(), last = SDL_GetPerformanceCounter();
  double pending = 0, rateClock = 0;
  int64_t rateFrames = runner_->frame();
  if (!OpenRecord()) {
    runner_->Stop();
    runner_->Finish();
    return 2;
  }
  StopSignals signals;
  // Xlib ends the program when the display goes; the run and the record are closed first.
  DisplayLoss loss([this] {
    int status = EndRun();
    err_ << "sugarcorn view: the display went away; the run ended at frame " << runner_->frame()
         << "\n";
    err_.flush();
    std::_Exit(status);
  });
  double flushClock = 0, watchClock = 0;
  bool running = true;
  while (running) {
    Events(window, running);
    if (signals.raised() != 0) running = false;
    Uint64 now = SDL_GetPerformanceCounter();
    double elapsed = static_cast<double>(now - last) / static_cast<double>(frequency);
    last = now;
    controls_.displayMs = elapsed * 1000;
    if (!controls_.paused) {
      pending += std::min(elapsed, 0.25);
      int n = 0;
      while (pending >= dt && n < kMaxFramesPerShow && !runner_->finished()) {
        runner_->Advance();
        pending -= dt;
        ++n;
      }
      if (n == kMaxFramesPerShow) pending = 0;
    } else {
      pending = 0;
      if (controls_.stepOnce && !runner_->finished()) runner_->Advance();
      controls_.stepOnce = false;
    }
    if (inspector_.wantsSave) Save();
    watchClock += elapsed;
    if (watchClock >= kWatchEvery) {
      watchClock = 0;
      if (watch_.Changed()) Reload();
    }
    flushClock += elapsed;
    if (flushClock >= kRecordFlush) {
      flushClock = 0;
      if (!FlushRecord()) running = false;
    }
    rateClock += elapsed;
    if (rateClock >= 0.5) {
      controls_.gameFramesPerSecond =
          static_cast<double>(runner_->frame() - rateFrames) / rateClock;
      rateFrames = runner_->frame();
      rateClock = 0;
    }
    // The run's end (its duration, a quit step) closes the window, as closing it ends the run.
    if (runner_->finished()) running = false;
    WindowSize ws = window.size();
    Draw(window, overlay_, {static_cast<float>(ws.width), static_cast<float>(ws.height)},
         ws.pixelWidth, ws.pixelHeight);
    window.Swap();
    double spent =
        static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(frequency);
    if (spent < dt) SDL_Delay(static_cast<Uint32>((dt - spent) * 1000));
  }
  return EndRun();
}

int Session::EndRun() {
  runner_->Stop();
  int status = runner_->Finish();
  const Recorder* recorder = hands_->recorder();
  if (!recorder || !record_.open()) return recordFailed_ ? 2 : status;
  std::string error;
  if (!record_.Close(*recorder, runner_->frame(), &error)) {
    err_ << "sugarcorn view: " << error << "\n";
    return 2;
  }
  err_ << "sugarcorn view: recorded " << options_.record << "\n";
  return recordFailed_ ? 2 : status;
}

bool Session::FlushRecord() {
  const Recorder* recorder = hands_->recorder();
  if (!recorder || !record_.open()) return true;
  std::string error;
  if (record_.Flush(*recorder, runner_->frame(), &error)) return true;
  err_ << "sugarcorn view: " << error << "\n";
  recordFailed_ = true;
  return false;
}

bool Session::OpenRecord() {
  const Recorder* recorder = hands_->recorder();
  if (!recorder) return true;
  Json base;
  bool hasBase = false;
  std::string baseFolder;
  if (!options_.script.empty()) {
    std::vector<FileProblem> problems;
    if (auto doc = ReadJsonFile(options_.script, kScriptLimits, problems)) {
      base = std::move(*doc);
      hasBase = true;
    }
    baseFolder = fs::path(options_.script).parent_path().string();
  }
  std::string recordFolder = fs::path(options_.record).parent_path().string();
  std::string note = "recorded by sugarcorn view from " + options_.scene +
                     "; replay: sugarcorn run " + options_.scene + " --script " + options_.record +
                     " --settings :memory:";
  OrderedJson head = recorder->Head(hasBase ? &base : nullptr, baseFolder, recordFolder, note);
  std::string error;
  if (!record_.Open(options_.record, head, &error)) {
    err_ << "sugarcorn view: " << error << "\n";
    return false;
  }
  return true;
}

// ---- Pictures

bool Session::TakePicture(Window& window, const std::string& file) {
  WindowSize ws = window.size();
  // Window units, not drawable pixels, set the picture's size, so a high-density screen doesn't
  // enlarge it.
  int w = ws.width, h = ws.height;
  unsigned fbo = 0, color = 0, depth = 0;
  gl::GenFramebuffers(1, &fbo);
  gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
  gl::GenRenderbuffers(1, &color);
  gl::BindRenderbuffer(GL_RENDERBUFFER, color);
  gl::RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
  gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
  gl::GenRenderbuffers(1, &depth);
  gl::BindRenderbuffer(GL_RENDERBUFFER, depth);
  gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
  gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  bool ok = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  Image image;
  if (ok) {
    // The picture is the game as a player sees it: no overlay.
    Draw(window, false, {static_cast<float>(w), static_cast<float>(h)}, w, h);
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    // Rows must follow each other without padding, as the buffer's size and the index arithmetic
    // below assume.
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    image.width = w;
    image.height = h;
    image.rgb.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
    for (int y = 0; y < h; ++y) {
      // OpenGL's first row is the bottom one and the image's is the top, so rows are flipped: with
      // h = 600, y = 0 reads row 599. Alpha is dropped.
      const uint8_t* src = &rgba[static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) * 4];
      uint8_t* dst = &image.rgb[static_cast<size_t>(y) * static_cast<size_t>(w) * 3];
      for (size_t x = 0; x < static_cast<size_t>(w); ++x) {
        dst[x * 3] = src[x * 4];
        dst[x * 3 + 1] = src[x * 4 + 1];
        dst[x * 3 + 2] = src[x * 4 + 2];
      }
    }
  }
  // Released before `ok` is checked, so the failing path frees them too.
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl::DeleteRenderbuffers(1, &depth);
  gl::DeleteRenderbuffers(1, &color);
  gl::DeleteFramebuffers(1, &fbo);
  if (!ok) {
    err_ << "sugarcorn view: OpenGL cannot draw off the screen here\n";
    return false;
  }
  std::string error;
  if (!WritePng(file, image, &error)) {
    err_ << "sugarcorn view: " << error << "\n";
    return false;
  }
  return true;
}

// Takes the pictures in one forward run. Times are sorted through their indices, so each stays
// paired with its file name: times {2, 1} give the order {1, 0}.
int Session::Pictures(Window& window) {
  double dt = runner_->dt();
  std::vector<size_t> order(options_.at.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return options_.at[a] < options_.at[b]; });
  // Draining the queue keeps the window system from taking a long run for a hung program. These
  // events never reach hands_, so input can't change the pictures.
  auto keepAlive = [&] {
    SDL_Event e;
    while (SDL_PollEvent(&e)) ImGui_ImplSDL2_ProcessEvent(&e);
  };
  bool failed = false;
  std::string missed;
  for (size_t i : order) {
    double at = options_.at[i];
    // Stops at the first frame at or after the time: with a dt of 0.02, 0.05 is taken at frame 3.
    // A time of 0 is taken before any step, and equal times share a frame.
    while (!runner_->finished() && static_cast<double>(runner_->frame()) * dt < at - kClockSlack) {
      runner_->Advance();
      if (runner_->frame() % 60 == 0) keepAlive();
    }
    // Still short here means the run has finished. The times are sorted, so the pictures left
    // would be missed as well.
    if (static_cast<double>(runner_->frame()) * dt < at - kClockSlack) {
      missed = options_.screenshots[i];
      break;
    }
    if (!TakePicture(window, options_.screenshots[i])) {
      failed = true;
      break;
    }
  }
  // With the pictures done, the run goes on to its own end, so its trace and status cover all of
  // it.
  while (!failed && missed.empty() && !runner_->finished()) {
    runner_->Advance();
    if (runner_->frame() % 60 == 0) keepAlive();
  }
  runner_->Stop();
  int status = runner_->Finish();
  if (!missed.empty()) {
    err_ << "sugarcorn view: the run ended at " << static_cast<double>(runner_->frame()) * dt
         << " s, before the picture " << missed << " was due\n";
    return 2;
  }
  return failed ? 2 : status;
}

}  // namespace

namespace {

// The prefab files the scene includes: the view writes over none of them.
std::vector<std::string> SceneIncludedFiles(const std::string& scene) {
  std::vector<FileProblem> ignored;  // the run reports them
  std::optional<Json> doc = ReadSceneFile(scene, ignored);
  return doc ? IncludedFiles(*doc, scene) : std::vector<std::string>{};
}

}  // namespace

// The signature is the view hook's; the viewer writes to `err` only.
int RunView(const Registry& registry, const ViewOptions& options, std::ostream& /*out*/,
            std::ostream& err) {
  if (options.screenshots.size() != options.at.size()) {
    err << "sugarcorn view: each --screenshot needs its --at (" << options.screenshots.size()
        << " screenshot(s), " << options.at.size() << " time(s))\n";
    return 2;
  }
  for (double at : options.at) {
    if (!(at >= 0 && at <= kMaxDuration)) {
      err << "sugarcorn view: --at must be a time from 0 to 1000000 seconds, not " << at << "\n";
      return 2;
    }
  }
  if (!options.record.empty() && !options.screenshots.empty()) {
    err << "sugarcorn view: --record records a person's play; pictures are taken without one\n";
    return 2;
  }
  std::vector<std::string> included = SceneIncludedFiles(options.scene);
  std::vector<std::string> inputs = {options.scene, options.script, options.trace};
  inputs.insert(inputs.end(), included.begin(), included.end());
  for (const std::string& input : inputs) {
    if (!options.record.empty() && SameFile(options.record, input)) {
      err << "sugarcorn view: --record " << options.record
          << " is one of the run's own files; recording would overwrite it\n";
      return 2;
    }
  }
  inputs.erase(inputs.begin() + 2);  // a picture may replace the trace
  for (const std::string& shot : options.screenshots) {
    if (std::any_of(inputs.begin(), inputs.end(),
                    [&](const std::string& input) { return SameFile(shot, input); })) {
      err << "sugarcorn view: --screenshot " << shot << " is one of the run's own files\n";
      return 2;
    }
  }
  Window window;
  std::string error;
  if (!window.Open("sugarcorn: " + options.scene, !options.screenshots.empty(), &error)) {
    err << "sugarcorn view: " << error << "\n";
    return kNoWindow;
  }
  Session session(registry, options, err);
  return session.Run(window);
}

}  // namespace sc
