/*
 * Defines a null pointer for each entry of SC_GL_FUNCTIONS and fills them in list order, stopping
 * at the first name SDL can't find.
 */
#include "viewer/gl_api.h"

#include <SDL2/SDL.h>

namespace sc::view::gl {

#define SC_GL_DEFINE(type, name) type name = nullptr;
SC_GL_FUNCTIONS(SC_GL_DEFINE)
#undef SC_GL_DEFINE

bool Load(const char** missing) {
// The prefix is joined to the entry, so Clear is looked up as "glClear".
#define SC_GL_LOAD(type, name)                                      \
  name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name)); \
  if (!(name)) {                                                    \
    if (missing) *missing = "gl" #name;                             \
    return false;                                                   \
  }
  SC_GL_FUNCTIONS(SC_GL_LOAD)
#undef SC_GL_LOAD
  return true;
}

}  // namespace sc::view::gl
