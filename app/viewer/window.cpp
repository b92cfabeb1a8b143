/*
 * Brings up SDL, a window, an OpenGL 3.3 core context and ImGui with its two back-ends, each stage
 * resting on the one before. Open marks a stage as up once it succeeds and stops at the first
 * failure; the destructor undoes the marked stages in reverse. A failed Open therefore needs no
 * cleanup by the caller, while size and Swap need one that succeeded.
 */
#include "viewer/window.h"

#include <SDL2/SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "viewer/gl_api.h"

namespace sc::view {

namespace {

// A font with real outlines reads better than the overlay's small built-in one at game sizes.
constexpr const char* kGameFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr float kGameFontPixels = 48;

}  // namespace

Window::~Window() {
  // The back-ends go first: they use the ImGui context, and the OpenGL one frees its objects while
  // the OpenGL context is still alive.
  if (glBackendUp_) ImGui_ImplOpenGL3_Shutdown();
  if (sdlBackendUp_) ImGui_ImplSDL2_Shutdown();
  if (imguiUp_) ImGui::DestroyContext();
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (sdlUp_) SDL_Quit();
}

bool Window::Open(const std::string& title, bool hidden, std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = what;
    return false;
  };
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as no display.
  if (!(x11 && *x11) && !(wayland && *wayland)) {
    if (!hidden) return fail("no display ($DISPLAY and $WAYLAND_DISPLAY are not set)");
    // Pictures need no screen: SDL draws them off the screen, without probing for one.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
    return fail(std::string("no display: ") + SDL_GetError());
  }
  sdlUp_ = true;
  // SDL falls back to drivers that draw nowhere; a person would face an invisible game.
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (!hidden && (driver == "offscreen" || driver == "dummy" || driver.empty())) {
    return fail("no display (only SDL's " + (driver.empty() ? "unnamed" : driver) +
                " video driver, which shows nothing)");
  }
  // SDL reads these attributes when it creates the window and context, so they must be set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI |
                 (hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                             kHeight, flags);
  if (!window_) return fail(std::string("cannot open a window: ") + SDL_GetError());
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) return fail(std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
  SDL_GL_MakeCurrent(window_, context_);
  // A person's window waits for the display's refresh; a hidden one doesn't, so pictures aren't
  // slowed.
  SDL_GL_SetSwapInterval(hidden ? 0 : 1);
  const char* missing = nullptr;
  // Looked up only now because the functions need a current context.
  if (!gl::Load(&missing)) return fail(std::string("OpenGL lacks ") + missing);

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  imguiUp_ = true;
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // the viewer leaves no files behind in the folder it runs in
  io.Fonts->AddFontDefault();
  std::error_code ec;
  if (std::filesystem::exists(kGameFont, ec)) {
    gameFont_ = io.Fonts->AddFontFromFileTTF(kGameFont, kGameFontPixels);
  }
  if (!gameFont_) gameFont_ = io.Fonts->Fonts[0];
  ImGui::StyleColorsDark();
  if (!ImGui_ImplSDL2_InitForOpenGL(window_, context_)) return fail("the overlay cannot start");
  sdlBackendUp_ = true;
  if (!ImGui_ImplOpenGL3_Init("#version 330")) return fail("the overlay cannot draw");
  glBackendUp_ = true;
  return true;
}

WindowSize Window::size() const {
  WindowSize s;
  // Window units and pixels differ on high-density screens; mouse positions are in the former,
  // OpenGL sizes in the latter.
  SDL_GetWindowSize(window_, &s.width, &s.height);
  SDL_GL_GetDrawableSize(window_, &s.pixelWidth, &s.pixelHeight);
  return s;
}

void Window::Swap() {
  SDL_GL_SwapWindow(window_);
}

}  // namespace sc::view
