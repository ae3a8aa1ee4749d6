// The OpenGL 3.3 core functions the desktop renderer uses, loaded through SDL's GL context. Only the
// functions listed here exist; add one to the list to use it.
#pragma once

#include <SDL2/SDL_opengl.h>

namespace engine::sdl {

// X(return type, name without the gl prefix, parameter list)
#define ORVEX_GL_FUNCTIONS(X)                                                                            \
    X(const GLubyte*, GetString, (GLenum name))                                                          \
    X(GLenum, GetError, (void))                                                                          \
    X(void, Viewport, (GLint x, GLint y, GLsizei w, GLsizei h))                                          \
    X(void, Scissor, (GLint x, GLint y, GLsizei w, GLsizei h))                                           \
    X(void, Enable, (GLenum cap))                                                                        \
    X(void, Disable, (GLenum cap))                                                                       \
    X(void, ClearColor, (GLfloat r, GLfloat g, GLfloat b, GLfloat a))                                    \
    X(void, ClearDepth, (GLdouble d))                                                                    \
    X(void, Clear, (GLbitfield mask))                                                                    \
    X(void, DepthMask, (GLboolean flag))                                                                 \
    X(void, DepthFunc, (GLenum func))                                                                    \
    X(void, BlendFunc, (GLenum s, GLenum d))                                                             \
    X(void, BlendFuncSeparate, (GLenum sc, GLenum dc, GLenum sa, GLenum da))                             \
    X(void, CullFace, (GLenum mode))                                                                     \
    X(void, FrontFace, (GLenum mode))                                                                    \
    X(void, ReadPixels, (GLint x, GLint y, GLsizei w, GLsizei h, GLenum f, GLenum t, void* p))           \
    X(void, PixelStorei, (GLenum p, GLint v))                                                            \
    X(void, GenTextures, (GLsizei n, GLuint * t))                                                        \
    X(void, DeleteTextures, (GLsizei n, const GLuint* t))                                                \
    X(void, BindTexture, (GLenum target, GLuint t))                                                      \
    X(void, ActiveTexture, (GLenum unit))                                                                \
    X(void, TexImage2D,                                                                                  \
      (GLenum t, GLint l, GLint fmt, GLsizei w, GLsizei h, GLint b, GLenum f, GLenum ty, const void* p)) \
    X(void, TexParameteri, (GLenum t, GLenum p, GLint v))                                                \
    X(void, GenerateMipmap, (GLenum t))                                                                  \
    X(void, GenFramebuffers, (GLsizei n, GLuint * f))                                                    \
    X(void, DeleteFramebuffers, (GLsizei n, const GLuint* f))                                            \
    X(void, BindFramebuffer, (GLenum target, GLuint f))                                                  \
    X(void, FramebufferTexture2D, (GLenum t, GLenum a, GLenum tt, GLuint tex, GLint l))                  \
    X(void, FramebufferRenderbuffer, (GLenum t, GLenum a, GLenum rt, GLuint rb))                         \
    X(GLenum, CheckFramebufferStatus, (GLenum t))                                                        \
    X(void, GenRenderbuffers, (GLsizei n, GLuint * r))                                                   \
    X(void, DeleteRenderbuffers, (GLsizei n, const GLuint* r))                                           \
    X(void, BindRenderbuffer, (GLenum t, GLuint r))                                                      \
    X(void, RenderbufferStorage, (GLenum t, GLenum f, GLsizei w, GLsizei h))                             \
    X(void, BlitFramebuffer,                                                                             \
      (GLint a, GLint b, GLint c, GLint d, GLint e, GLint f, GLint g, GLint h, GLbitfield m, GLenum fl)) \
    X(GLuint, CreateShader, (GLenum type))                                                               \
    X(void, ShaderSource, (GLuint s, GLsizei n, const GLchar* const* src, const GLint* len))             \
    X(void, CompileShader, (GLuint s))                                                                   \
    X(void, GetShaderiv, (GLuint s, GLenum p, GLint * v))                                                \
    X(void, GetShaderInfoLog, (GLuint s, GLsizei n, GLsizei * len, GLchar * log))                        \
    X(void, DeleteShader, (GLuint s))                                                                    \
    X(GLuint, CreateProgram, (void))                                                                     \
    X(void, AttachShader, (GLuint p, GLuint s))                                                          \
    X(void, BindAttribLocation, (GLuint p, GLuint i, const GLchar* name))                                \
    X(void, LinkProgram, (GLuint p))                                                                     \
    X(void, GetProgramiv, (GLuint p, GLenum n, GLint * v))                                               \
    X(void, GetProgramInfoLog, (GLuint p, GLsizei n, GLsizei * len, GLchar * log))                       \
    X(void, DeleteProgram, (GLuint p))                                                                   \
    X(void, UseProgram, (GLuint p))                                                                      \
    X(GLint, GetUniformLocation, (GLuint p, const GLchar* name))                                         \
    X(void, Uniform1i, (GLint l, GLint v))                                                               \
    X(void, Uniform1f, (GLint l, GLfloat v))                                                             \
    X(void, Uniform2f, (GLint l, GLfloat a, GLfloat b))                                                  \
    X(void, Uniform3f, (GLint l, GLfloat a, GLfloat b, GLfloat c))                                       \
    X(void, Uniform4f, (GLint l, GLfloat a, GLfloat b, GLfloat c, GLfloat d))                            \
    X(void, UniformMatrix4fv, (GLint l, GLsizei n, GLboolean tr, const GLfloat* v))                      \
    X(void, GenVertexArrays, (GLsizei n, GLuint * a))                                                    \
    X(void, DeleteVertexArrays, (GLsizei n, const GLuint* a))                                            \
    X(void, BindVertexArray, (GLuint a))                                                                 \
    X(void, GenBuffers, (GLsizei n, GLuint * b))                                                         \
    X(void, DeleteBuffers, (GLsizei n, const GLuint* b))                                                 \
    X(void, BindBuffer, (GLenum t, GLuint b))                                                            \
    X(void, BufferData, (GLenum t, GLsizeiptr size, const void* data, GLenum usage))                     \
    X(void, BufferSubData, (GLenum t, GLintptr off, GLsizeiptr size, const void* data))                  \
    X(void, EnableVertexAttribArray, (GLuint i))                                                         \
    X(void, VertexAttribPointer,                                                                         \
      (GLuint i, GLint n, GLenum t, GLboolean norm, GLsizei stride, const void* p))                      \
    X(void, DrawArrays, (GLenum mode, GLint first, GLsizei count))                                       \
    X(void, DrawElements, (GLenum mode, GLsizei count, GLenum type, const void* indices))

// A table of function pointers, one member for each name in the list, so a call reads
// gl.Clear(mask) where C code would write glClear(mask). The members are null until Load has run
// with a context current, and calling through a null pointer is undefined behaviour, so Load must
// succeed before anything draws. Load goes down the list and stops at the first failure: the
// members before it are then set, the failing one is null and the later ones keep what they had. A
// table that failed to load is therefore only partly filled.
struct GlApi {
// Turns one list entry into a member: X(GLenum, GetError, (void)) becomes GLenum(APIENTRY*
// GetError)(void) = nullptr. The parameter list brings its own parentheses, which is why its
// commas do not split the macro's arguments; a return type with a bare comma would. APIENTRY is
// the calling convention GL uses, which differs from the default on 32-bit Windows, so it has to
// be part of the pointer type. Load casts the address it gets to this same type, so the compiler
// cannot catch a wrong parameter type in the list; check new entries against the GL reference.
#define ORVEX_GL_DECLARE(ret, name, args) ret(APIENTRY* name) args = nullptr;
    // Expands the whole list into members, in list order. Load expands the same list with its own
    // macro, so a name added there is both declared and looked up, and the two cannot drift apart.
    // Names are written without the gl prefix and Load adds it back when it builds the string, so
    // Viewport is looked up as glViewport. A misspelt name still compiles; it shows up only when
    // the program runs and the lookup is made. The macro ends in its own semicolon and is
    // undefined straight after, so it does not reach files that include this header.
    ORVEX_GL_FUNCTIONS(ORVEX_GL_DECLARE)
#undef ORVEX_GL_DECLARE

    // Needs a current context; false names the first function that is missing.
    bool Load(const char** missing);
};

// The one table the renderer calls through, defined in gl.cpp. Its members start as constants, so
// it is already filled with nulls before other globals are constructed. The addresses come from
// the context current during Load, and on some platforms they are good only for that context, so a
// new context calls for a new Load. Nothing here locks: Load has to finish before another thread
// reads the table, and GL calls act on the context current in the calling thread. GlRenderer::Init
// uses the table from its first line and so has to come after Load.
extern GlApi gl;

}  // namespace engine::sdl
