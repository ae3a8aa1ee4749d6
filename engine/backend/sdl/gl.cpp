/*
 * Fills the shared table of GL entry points in list order, stopping at the first name SDL cannot
 * resolve and handing that name back as a string literal the caller must not free.
 */
#include "engine/backend/sdl/gl.h"

#include <SDL2/SDL_video.h>

namespace engine::sdl {

GlApi gl;

bool GlApi::Load(const char** missing) {
#define ORVEX_GL_LOAD(ret, name, args)                                               \
    name = reinterpret_cast<ret(APIENTRY*) args>(SDL_GL_GetProcAddress("gl" #name)); \
    if (name == nullptr) {                                                           \
        if (missing != nullptr) *missing = "gl" #name;                               \
        return false;                                                                \
    }
    ORVEX_GL_FUNCTIONS(ORVEX_GL_LOAD)
#undef ORVEX_GL_LOAD
    return true;
}

}  // namespace engine::sdl
