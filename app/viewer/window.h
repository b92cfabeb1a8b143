#pragma once
// The window: SDL with an OpenGL 3.3 core context and the overlay's back-ends, made and
// taken down in one place.
#include <string>

struct SDL_Window;
struct ImFont;

namespace sc::view {

struct WindowSize {
  int width = 0, height = 0;            // in window units (mouse and overlay)
  int pixelWidth = 0, pixelHeight = 0;  // the drawable's pixels
};

class Window {
 public:
  // A landscape window: the farm is laid out wide, its fields either side of the player.
  static constexpr int kWidth = 960, kHeight = 540;

  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // False with `error` set when there is no display or no OpenGL 3.3. `hidden` for pictures
  // only: nothing shows on the screen.
  bool Open(const std::string& title, bool hidden, std::string* error);
  WindowSize size() const;
  SDL_Window* sdl() const { return window_; }
  ImFont* gameFont() const { return gameFont_; }
  void Swap();

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool sdlUp_ = false, imguiUp_ = false, sdlBackendUp_ = false, glBackendUp_ = false;
  ImFont* gameFont_ = nullptr;
};

}  // namespace sc::view
