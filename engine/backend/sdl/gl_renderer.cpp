// Sections: shaders · caches (meshes, textures, targets) · frame and cameras · meshes · lines, trails
// and particles · post passes · UI · batching and read-back
#include "engine/backend/sdl/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/backend/sdl/gl.h"
#include "engine/backend/sdl/scene_walk.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/loop/time.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "engine/render/image_effects.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/text_mesh.h"
#include "engine/render/texture.h"
#include "engine/render/vector_sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/screen_size.h"
#include "engine/ui/selectable.h"

namespace engine::sdl {

// One mesh's buffers on the GPU, kept in meshes_ under the mesh's address. The weak owner tells
// whether that address still belongs to the same mesh, since a freed mesh's address can be given
// to a new one. MeshFor fills it, DrawMeshes holds raw pointers to it during a pass, and Sweep
// frees it once the owner has expired.
struct GlRenderer::GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
    uint64_t hash = 0;
    // Frame in which the contents were last hashed; -1 stands for not hashed yet.
    int hashedFrame = -1;
    int lastUsed = 0;
    // True only when the mesh has one normal per vertex. Without that DrawMeshes leaves the mesh
    // unlit, as the filler normal says nothing of its shape.
    bool hasNormals = false;
    std::weak_ptr<Mesh> owner;

    // Deletes the GL objects but keeps the names in the fields, so the entry must be dropped right
    // after, as Sweep and Release do. GL ignores a name of 0.
    void Free() {
        gl.DeleteVertexArrays(1, &vao);
        gl.DeleteBuffers(1, &vbo);
        gl.DeleteBuffers(1, &ibo);
    }
};

// A texture's GPU copy: for a Texture2D just the texture, for a RenderTexture also the framebuffer
// and depth buffer that let a camera draw into it. Entries sit in textures_ under the texture's
// address with no hold on the owner, so Sweep goes by lastUsed.
struct GlRenderer::GpuTexture {
    GLuint texture = 0, fbo = 0, depth = 0;
    int width = 0, height = 0;
    // The texture's applyCount at the last upload. TextureFor uploads again when the count has
    // moved.
    int applied = -1;
    const void* data =
        nullptr;  // the pixel store it was made from, to tell a new texture at the same address
    TextureWrapMode wrap = TextureWrapMode::Repeat;
    FilterMode filter = FilterMode::Bilinear;
    int lastUsed = 0;

    void Free() {
        if (texture) gl.DeleteTextures(1, &texture);
        if (fbo) gl.DeleteFramebuffers(1, &fbo);
        if (depth) gl.DeleteRenderbuffers(1, &depth);
    }
    // Follows the texture's wrap and filter modes when the game changes them.
    void Sample(const Texture& t);
};

// --- shaders -----------------------------------------------------------------------------------------

namespace {

// The locations match the pointers set in MeshFor. uST carries the material's tiling in xy and its
// offset in zw: a uv of 0.5 with scale 2 and offset 0.25 samples at 1.25. mat3 drops the
// translation, which must not move a normal.
constexpr const char* kMeshVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform mat4 uMVP;
uniform mat4 uModel;
uniform vec4 uST;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
void main() {
    gl_Position = uMVP * vec4(aPos, 1.0);
    vNormal = mat3(uModel) * aNormal;
    vUV = aUV * uST.xy + uST.zw;
    vColor = aColor;
})";

// Material tint, vertex colour and texture are multiplied, so white in one of them changes
// nothing. With uLit at 1 the light runs from 0.45 on a face turned from the sun to 1.05 on one
// facing it; with uLit at 0 it is exactly 1. Alpha is not lit.
constexpr const char* kMeshFs = R"(#version 330 core
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
uniform vec4 uColor;
uniform float uLit;
uniform sampler2D uTex;
out vec4 oColor;
void main() {
    vec4 c = uColor * vColor * texture(uTex, vUV);
    // One sun from above and behind the viewer, and a sky fill so that no face goes black.
    float d = max(dot(normalize(vNormal), normalize(vec3(0.35, 0.8, -0.5))), 0.0);
    float light = mix(1.0, 0.45 + 0.6 * d, uLit);
    oColor = vec4(c.rgb * light, c.a);
})";

// Serves what goes through the vertex batch: lines, particles, text, UI and video. Positions
// arrive already in world or screen space, so one matrix is enough. Location 1 is left out because
// batch vertices have no normal.
constexpr const char* kSpriteVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform mat4 uMVP;
out vec2 vUV;
out vec4 vColor;
void main() {
    gl_Position = uMVP * vec4(aPos, 1.0);
    vUV = aUV;
    vColor = aColor;
})";

// With the white texture this draws flat colour; with the font texture the swizzle set in Init
// gives white whose alpha is the glyph's coverage.
constexpr const char* kSpriteFs = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 oColor;
void main() { oColor = vColor * texture(uTex, vUV); })";

// A triangle that covers the viewport, from the vertex index alone.
constexpr const char* kFullVs = R"(#version 330 core
out vec2 vUV;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vUV = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
})";

// A vertical gradient: vUV.y is 0 at the bottom of the viewport and 1 at the top. It depends on
// the screen position alone, so the sky does not move when the camera turns.
constexpr const char* kSkyFs = R"(#version 330 core
in vec2 vUV;
uniform vec3 uTop;
uniform vec3 uBottom;
out vec4 oColor;
void main() { oColor = vec4(mix(uBottom, uTop, clamp(vUV.y, 0.0, 1.0)), 1.0); })";

// Keeps what is brighter than the bloom threshold, with a soft start. With threshold 0.8 and knee
// 0.4, a pixel of brightness 0.4 gives 0, while one of 0.8 gives soft = 0.4 * 0.4 / 1.6 = 0.1 and
// a weight of 0.1 / 0.8 = 0.125. The small constants prevent a division by zero for black pixels
// and a zero knee.
constexpr const char* kBrightFs = R"(#version 330 core
in vec2 vUV;
uniform sampler2D uTex;
uniform float uThreshold;
uniform float uKnee;
out vec4 oColor;
void main() {
    vec3 c = texture(uTex, vUV).rgb;
    float b = max(c.r, max(c.g, c.b));
    float soft = clamp(b - uThreshold + uKnee, 0.0, 2.0 * uKnee);
    soft = soft * soft / (4.0 * uKnee + 1e-4);
    float w = max(soft, b - uThreshold) / max(b, 1e-4);
    oColor = vec4(c * w, 1.0);
})";

// One direction of a blur, which PostProcess runs across and then down. The weights add up to
// 0.227 + 2 * 0.316 + 2 * 0.070 = 0.999, so brightness is kept. The offsets fall between texels
// when uDir is one texel long, where linear filtering blends two texels in one fetch; EnsurePost
// sets that filter.
constexpr const char* kBlurFs = R"(#version 330 core
in vec2 vUV;
uniform sampler2D uTex;
uniform vec2 uDir;
out vec4 oColor;
void main() {
    vec3 c = texture(uTex, vUV).rgb * 0.227;
    c += (texture(uTex, vUV + uDir * 1.385).rgb + texture(uTex, vUV - uDir * 1.385).rgb) * 0.316;
    c += (texture(uTex, vUV + uDir * 3.231).rgb + texture(uTex, vUV - uDir * 3.231).rgb) * 0.070;
    oColor = vec4(c, 1.0);
})";

// Joins scene and bloom. During a glitch the picture is cut into uBands strips: a strip whose hash
// is above 0.7 moves sideways by up to uShift either way, and rows within 0.04 of uTearY move by
// uTearShift. Red and blue are then fetched 0.006 of the width to either side. Bloom is read at
// the unmoved vUV, so the glow stays in place.
constexpr const char* kCompositeFs = R"(#version 330 core
in vec2 vUV;
uniform sampler2D uScene;
uniform sampler2D uBloom;
uniform float uIntensity;
uniform float uGlitch;
uniform float uSeed;
uniform float uBands;
uniform float uShift;
uniform float uTearY;
uniform float uTearShift;
out vec4 oColor;
float hash(float n) { return fract(sin(n * 12.9898 + uSeed * 78.233) * 43758.5453); }
void main() {
    vec2 uv = vUV;
    float split = 0.0;
    if (uGlitch > 0.0) {
        float band = floor(uv.y * uBands);
        if (hash(band) > 0.7) uv.x += (hash(band + 17.0) - 0.5) * 2.0 * uShift;
        if (abs(uv.y - uTearY) < 0.04) uv.x += uTearShift;
        split = 0.006;
    }
    // One fetch of the scene unless a glitch splits its colours; the bloom only when it shows.
    vec4 c = texture(uScene, uv);
    if (uGlitch > 0.0) {
        c.r = texture(uScene, uv + vec2(split, 0.0)).r;
        c.b = texture(uScene, uv - vec2(split, 0.0)).b;
    }
    if (uIntensity > 0.0) c.rgb += texture(uBloom, vUV).rgb * uIntensity;
    oColor = vec4(c.rgb, 1.0);
})";

// Returns 0 on failure, with the driver's log in error and the shader already deleted. On success
// the caller owns the shader and error is untouched.
GLuint Compile(GLenum type, const char* source, std::string& error) {
    const GLuint s = gl.CreateShader(type);
    gl.ShaderSource(s, 1, &source, nullptr);
    gl.CompileShader(s);
    GLint ok = 0;
    gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        gl.GetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader: ") + log;
        gl.DeleteShader(s);
        return 0;
    }
    return s;
}

GLuint Link(const char* vs, const char* fs, std::string& error) {
    const GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    if (v == 0) return 0;
    const GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (f == 0) {
        // The vertex shader has compiled and no program holds it yet, so it must be deleted here.
        gl.DeleteShader(v);
        return 0;
    }
    const GLuint p = gl.CreateProgram();
    gl.AttachShader(p, v);
    gl.AttachShader(p, f);
    gl.LinkProgram(p);
    // GL only marks an attached shader for deletion, so the program keeps both until it is deleted
    // itself.
    gl.DeleteShader(v);
    gl.DeleteShader(f);
    GLint ok = 0;
    gl.GetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        gl.GetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("program: ") + log;
        gl.DeleteProgram(p);
        return 0;
    }
    return p;
}

// Clamps first, so a colour above 1 cannot wrap round in the byte. 0.5 becomes 127.5 and rounds to
// 128.
uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// FNV-1a over raw bytes: tells a mesh whose contents changed in place.
uint64_t Hash(uint64_t h, const void* data, size_t bytes) {
    const auto* p = static_cast<const uint8_t*>(data);
    // An empty stream leaves h as it came in, which lets MeshFor chain streams that may be absent.
    for (size_t i = 0; i < bytes; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

// The colour a material tints with; white when it names none (an unset colour reads as clear black,
// which would hide the object).
Color MaterialColor(const Material* m) {
    if (m == nullptr) return Color(1.0f);
    // The first property the material has wins, so the order of the names matters.
    for (const char* name : {"_Color", "_BaseColor", "_TintColor"})
        if (m->HasProperty(name)) return m->GetColor(name);
    return Color(1.0f);
}

// Moves the eye to the origin, then undoes its rotation. Only position and rotation are used, so a
// scale on the camera's own object does not stretch the view.
glm::mat4 ViewMatrix(const Camera& camera) {
    const Transform* t = camera.transform();
    return glm::mat4_cast(glm::inverse(t->rotation())) * glm::translate(glm::mat4(1.0f), -t->position());
}

// Left-handed, with depth from -1 to 1 as GL expects by default. An orthographic camera of size 5
// and aspect 2 shows 20 units across and 10 up.
glm::mat4 Projection(const Camera& camera) {
    const float a = camera.aspect();
    // Far is kept at least 0.001 beyond near, as equal planes would divide by zero in the
    // projection.
    const float n = camera.nearClipPlane, f = std::max(camera.farClipPlane, camera.nearClipPlane + 1e-3f);
    if (camera.orthographic) {
        const float h = camera.orthographicSize;
        return glm::orthoLH_NO(-h * a, h * a, -h, h, n, f);
    }
    return glm::perspectiveLH_NO(glm::radians(std::clamp(camera.fieldOfView, 0.01f, 179.0f)), a, n, f);
}

// The six planes of a view-projection, for culling bounds.
struct Frustum {
    // In world space, with xyz a normal pointing inward: a point p is inside when dot(n, p) + w >=
    // 0. The normals are not of unit length, which does no harm because only the sign is used.
    glm::vec4 planes[6];
    explicit Frustum(const glm::mat4& m) {
        // Transposing makes the rows of the matrix available as t[0] to t[3]. The clip test -w <=
        // x is then row 3 + row 0 >= 0. For an identity matrix planes[0] is (1, 0, 0, 1), which
        // means x >= -1.
        const glm::mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
    }
    // r is how far the box reaches along the plane's normal, so a box is rejected only when it
    // lies wholly behind a plane. With plane (1, 0, 0, 1), centre x -2 and extent 0.5, the sum is
    // -2 + 1 + 0.5 = -0.5 and the box is culled. A box just outside a corner of the frustum may
    // still pass, which costs a draw but loses nothing.
    bool Sees(const Bounds& b) const {
        for (const glm::vec4& p : planes) {
            const glm::vec3 n(p);
            const float r =
                std::abs(n.x) * b.extents.x + std::abs(n.y) * b.extents.y + std::abs(n.z) * b.extents.z;
            if (glm::dot(n, b.center) + p.w + r < 0.0f) return false;
        }
        return true;
    }
};

// The object must be active along with its parents, and its layer's bit must be set in the
// camera's mask: layer 5 tests the bit of value 32. The & 31 keeps the shift within an int.
bool Visible(const GameObject* go, const Camera& camera) {
    return go != nullptr && go->activeInHierarchy() && (camera.cullingMask & (1 << (go->layer() & 31))) != 0;
}

template <class T>
T* ActiveOn(const GameObject& go) {
    T* c = go.GetComponent<T>();
    return c != nullptr && c->isActiveAndEnabled() ? c : nullptr;
}

}  // namespace

// Defined here, where GpuMesh and GpuTexture are complete, as the unique_ptrs in the maps need.
GlRenderer::GlRenderer() = default;
// GL objects are freed by Release while the context lives; the maps hold only names by then.
GlRenderer::~GlRenderer() = default;

// Needs a current context and a loaded gl table. Returns false with error set when a program does
// not build. ready_ is set last, and the public drawing calls do nothing before that.
bool GlRenderer::Init(std::string& error) {
    mesh_program_ = Link(kMeshVs, kMeshFs, error);
    // A link runs only if the one before it worked, so error keeps the first failure and the last
    // program alone tells whether all six exist.
    sprite_program_ = mesh_program_ ? Link(kSpriteVs, kSpriteFs, error) : 0;
    sky_program_ = sprite_program_ ? Link(kFullVs, kSkyFs, error) : 0;
    bright_program_ = sky_program_ ? Link(kFullVs, kBrightFs, error) : 0;
    blur_program_ = bright_program_ ? Link(kFullVs, kBlurFs, error) : 0;
    composite_program_ = blur_program_ ? Link(kFullVs, kCompositeFs, error) : 0;
    if (composite_program_ == 0) return false;
    auto u = [](GLuint p, const char* n) { return gl.GetUniformLocation(p, n); };
    // Filled by position, so the names must stay in the order of the struct's fields. A uniform
    // the GLSL compiler removed gives -1, which the glUniform calls ignore.
    mesh_u_ = {u(mesh_program_, "uMVP"), u(mesh_program_, "uModel"), u(mesh_program_, "uColor"),
               u(mesh_program_, "uST"),  u(mesh_program_, "uLit"),   u(mesh_program_, "uTex")};
    sprite_u_ = {u(sprite_program_, "uMVP"), u(sprite_program_, "uTex")};
    sky_u_ = {u(sky_program_, "uTop"), u(sky_program_, "uBottom")};
    bright_u_ = {u(bright_program_, "uTex"), u(bright_program_, "uThreshold"), u(bright_program_, "uKnee")};
    blur_u_ = {u(blur_program_, "uTex"), u(blur_program_, "uDir")};
    comp_u_ = {u(composite_program_, "uScene"),     u(composite_program_, "uBloom"),
               u(composite_program_, "uIntensity"), u(composite_program_, "uGlitch"),
               u(composite_program_, "uSeed"),      u(composite_program_, "uBands"),
               u(composite_program_, "uShift"),     u(composite_program_, "uTearY"),
               u(composite_program_, "uTearShift")};

    // A core profile cannot draw without a vertex array bound, even when the shader reads only
    // gl_VertexID as the full-screen triangle does. This one has no attributes.
    gl.GenVertexArrays(1, &empty_vao_);
    gl.GenVertexArrays(1, &sprite_vao_);
    gl.GenBuffers(1, &sprite_vbo_);
    // The vertex array records the layout together with the buffer bound at the time of
    // VertexAttribPointer, so both binds come first. FlushBatch then only binds the array and
    // refills the buffer.
    gl.BindVertexArray(sprite_vao_);
    gl.BindBuffer(GL_ARRAY_BUFFER, sprite_vbo_);
    const GLsizei stride = sizeof(SpriteVertex);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    gl.EnableVertexAttribArray(2);
    gl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
    gl.EnableVertexAttribArray(3);
    // The offsets must match SpriteVertex: three floats of position, two of uv at byte 12, four
    // colour bytes at 20. GL_TRUE scales the bytes to 0..1, so 255 reaches the shader as 1.0.
    gl.VertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(20));
    gl.BindVertexArray(0);

    // One white texel lets untextured drawing share the textured shaders, since multiplying by it
    // changes nothing.
    const uint8_t white[4] = {255, 255, 255, 255};
    gl.GenTextures(1, &white_);
    gl.BindTexture(GL_TEXTURE_2D, white_);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter wants mipmaps, and a texture without them counts as incomplete
    // and does not sample properly.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // A font that fails to load does not fail Init; the text code checks font_texture_ for 0 and
    // skips its work.
    if (font_.Load(kDefaultFontPath)) {
        gl.GenTextures(1, &font_texture_);
        gl.BindTexture(GL_TEXTURE_2D, font_texture_);
        // Rows of one-byte texels need not be a multiple of four bytes long, which the default
        // alignment assumes. The default is put back for the RGBA uploads.
        gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, font_.atlasSize(), font_.atlasSize(), 0, GL_RED,
                      GL_UNSIGNED_BYTE, font_.atlas().data());
        gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // Text on a small window is drawn well under the baked size: mipmaps keep thin strokes from
        // falling between the samples.
        gl.GenerateMipmap(GL_TEXTURE_2D);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Coverage becomes alpha over white, so text takes its colour from the vertices.
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    }
    batch_.reserve(16384);
    opaque_.reserve(1024);
    transparent_.reserve(256);
    ready_ = true;
    return true;
}

// Must run while the context is current. A second call returns at once, because ready_ is false by
// then.
void GlRenderer::Release() {
    if (!ready_) return;
    for (auto& [key, m] : meshes_) m->Free();
    meshes_.clear();
    for (auto& [key, t] : textures_) t->Free();
    textures_.clear();
    if (video_texture_ != 0) gl.DeleteTextures(1, &video_texture_);
    video_texture_ = 0;
    // DrawVideoFrame sets the sampling modes only when the size changes, so the remembered size
    // must go together with the texture.
    video_w_ = video_h_ = 0;
    for (PostTarget* p : {&post_scene_, &post_a_, &post_b_}) {
        if (p->fbo) gl.DeleteFramebuffers(1, &p->fbo);
        if (p->color) gl.DeleteTextures(1, &p->color);
        if (p->depth) gl.DeleteRenderbuffers(1, &p->depth);
        *p = PostTarget{};
    }
    for (GLuint* p : {&mesh_program_, &sprite_program_, &sky_program_, &bright_program_, &blur_program_,
                      &composite_program_}) {
        gl.DeleteProgram(*p);
        *p = 0;
    }
    gl.DeleteVertexArrays(1, &empty_vao_);
    gl.DeleteVertexArrays(1, &sprite_vao_);
    gl.DeleteBuffers(1, &sprite_vbo_);
    gl.DeleteTextures(1, &white_);
    if (font_texture_) gl.DeleteTextures(1, &font_texture_);
    // An entry with texture 0 records a sprite that failed to load and has nothing to delete.
    for (auto& [name, texture] : sprites_)
        if (texture.texture != 0) gl.DeleteTextures(1, &texture.texture);
    sprites_.clear();
    ready_ = false;
}

// --- caches (meshes, textures, targets) ----------------------------------------------------------------

GlRenderer::GpuMesh* GlRenderer::MeshFor(const std::shared_ptr<Mesh>& mesh) {
    // Returns the mesh's GPU copy, uploading only when the contents differ from last time. The map
    // holds the copy through a unique_ptr, so the returned pointer stays good while the map grows.
    auto& slot = meshes_[mesh.get()];
    // lock() gives null for a dead owner, so a new mesh at a reused address does not match. The GL
    // names are kept and refilled, while the hash state is reset so that the old contents are not
    // taken for the new.
    if (!slot || slot->owner.lock() != mesh) {
        if (!slot) slot = std::make_unique<GpuMesh>();
        if (slot->vao == 0) {
            gl.GenVertexArrays(1, &slot->vao);
            gl.GenBuffers(1, &slot->vbo);
            gl.GenBuffers(1, &slot->ibo);
        }
        slot->owner = mesh;
        slot->hashedFrame = -1;
        slot->hash = 0;
    }
    GpuMesh& g = *slot;
    g.lastUsed = frame_;
    // The contents are hashed at most once per value of frame_, however many renderers and cameras
    // share the mesh. A change made after that shows once frame_ has moved on.
    if (g.hashedFrame == frame_) return &g;
    g.hashedFrame = frame_;
    const Mesh& m = *mesh;
    uint64_t h = 1469598103934665603ull;
    h = Hash(h, m.vertices().data(), m.vertices().size() * sizeof(Vector3));
    h = Hash(h, m.normals().data(), m.normals().size() * sizeof(Vector3));
    h = Hash(h, m.colors().data(), m.colors().size() * sizeof(Color));
    h = Hash(h, m.uv().data(), m.uv().size() * sizeof(Vector2));
    h = Hash(h, m.triangles().data(), m.triangles().size() * sizeof(int));
    if (h == g.hash && g.indexCount > 0) return &g;
    g.hash = h;

    // Interleaved position, normal, uv, colour; missing streams get neutral values.
    const size_t n = m.vertices().size();
    // Twelve floats a vertex: 3 position, 3 normal, 2 uv, 4 colour, or 48 bytes.
    std::vector<float> data(n * 12);
    // A stream counts only when it has exactly one entry per vertex; a shorter one would be read
    // past its end, so it is treated as absent.
    const bool normals = m.normals().size() == n, uvs = m.uv().size() == n, colors = m.colors().size() == n;
    for (size_t i = 0; i < n; ++i) {
        float* d = &data[i * 12];
        const Vector3 p = m.vertices()[i];
        const Vector3 nr = normals ? m.normals()[i] : Vector3(0, 0, -1);
        const Vector2 uv = uvs ? m.uv()[i] : Vector2(0);
        const Color c = colors ? m.colors()[i] : Color(1);
        const float v[12] = {p.x, p.y, p.z, nr.x, nr.y, nr.z, uv.x, uv.y, c.r, c.g, c.b, c.a};
        std::memcpy(d, v, sizeof v);
    }
    // Triangles naming vertices the mesh lacks are dropped, never handed to the GPU.
    std::vector<GLuint> indices;
    indices.reserve(m.triangles().size());
    const auto& tri = m.triangles();
    // The condition leaves out one or two indices left over after the last full triangle: of 7
    // indices, only those at 0 to 5 are read.
    for (size_t i = 0; i + 2 < tri.size(); i += 3) {
        bool ok = true;
        // Both ends are checked: with 4 vertices, indices 0 to 3 pass, while a -1 or a 4 drops the
        // whole triangle.
        for (size_t k = 0; k < 3; ++k) ok = ok && tri[i + k] >= 0 && static_cast<size_t>(tri[i + k]) < n;
        if (!ok) continue;
        for (size_t k = 0; k < 3; ++k) indices.push_back(static_cast<GLuint>(tri[i + k]));
    }
    g.indexCount = static_cast<int>(indices.size());
    g.hasNormals = normals;
    // The vertex array must be bound before the index buffer, since it stores that binding. This
    // is what lets DrawMeshes draw after binding the vao alone.
    gl.BindVertexArray(g.vao);
    gl.BindBuffer(GL_ARRAY_BUFFER, g.vbo);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                  GL_STATIC_DRAW);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
                  indices.data(), GL_STATIC_DRAW);
    // Offsets follow the twelve floats: normal at 3 * 4 = 12, uv at 6 * 4 = 24, colour at 8 * 4 =
    // 32.
    const GLsizei stride = 12 * sizeof(float);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
    gl.EnableVertexAttribArray(2);
    gl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(24));
    gl.EnableVertexAttribArray(3);
    gl.VertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(32));
    gl.BindVertexArray(0);
    return &g;
}

namespace {
// Acts on the texture bound to GL_TEXTURE_2D, so callers bind first. Wrap modes other than Repeat
// clamp, and filters other than Point are linear; no mipmap filter is used because these textures
// have one level.
void ApplySampling(const Texture& t) {
    const GLint wrap = t.wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    const GLint filter = t.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}
}  // namespace

void GlRenderer::GpuTexture::Sample(const Texture& t) {
    if (wrap == t.wrapMode && filter == t.filterMode) return;
    gl.BindTexture(GL_TEXTURE_2D, texture);
    ApplySampling(t);
    wrap = t.wrapMode;
    filter = t.filterMode;
}

// Gives a render texture GPU storage of its current size. A new size keeps the GL names but
// replaces the storage, so the earlier picture is lost.
GlRenderer::GpuTexture* GlRenderer::TargetFor(RenderTexture& rt) {
    auto& slot = textures_[&rt];
    if (!slot) slot = std::make_unique<GpuTexture>();
    GpuTexture& g = *slot;
    g.lastUsed = frame_;
    // A size of zero or less still gets one texel, since a framebuffer attachment must have some
    // area.
    const int w = std::max(1, rt.width()), h = std::max(1, rt.height());
    if (g.fbo != 0 && g.width == w && g.height == h) {
        g.Sample(rt);
        return &g;
    }
    if (g.texture == 0) gl.GenTextures(1, &g.texture);
    if (g.fbo == 0) gl.GenFramebuffers(1, &g.fbo);
    if (g.depth == 0) gl.GenRenderbuffers(1, &g.depth);
    gl.BindTexture(GL_TEXTURE_2D, g.texture);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Sample would not do here: a texture just made has GL's default modes, which the stored wrap
    // and filter do not describe.
    ApplySampling(rt);
    g.wrap = rt.wrapMode;
    g.filter = rt.filterMode;
    gl.BindRenderbuffer(GL_RENDERBUFFER, g.depth);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    gl.BindFramebuffer(GL_FRAMEBUFFER, g.fbo);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.texture, 0);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.depth);
    gl.ClearColor(0, 0, 0, 0);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    g.width = w;
    g.height = h;
    return &g;
}

// Loads a sprite at first use. Null means there is no picture, because the name is empty or the
// load failed. Sprites are not swept; they stay until Release.
const GlRenderer::SpriteTexture* GlRenderer::SpriteFor(const std::string& name) {
    if (name.empty()) return nullptr;
    if (auto it = sprites_.find(name); it != sprites_.end())
        return it->second.texture != 0 ? &it->second : nullptr;
    // The slot is made before loading, so a failure is remembered by its texture of 0 and the load
    // is not tried again.
    SpriteTexture& slot = sprites_[name];
    SpritePixels pixels;
    std::string error;
    if (!LoadSprite(name, pixels, error)) {
        // Said once; the picture draws as its plain colour.
        Debug::LogWarning(error);
        return nullptr;
    }
    gl.GenTextures(1, &slot.texture);
    gl.BindTexture(GL_TEXTURE_2D, slot.texture);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pixels.width, pixels.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                  pixels.pixels.data());
    gl.GenerateMipmap(GL_TEXTURE_2D);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Width over height, so 200 by 100 gives 2. DrawGraphics uses it to keep the picture's shape.
    slot.aspect = static_cast<float>(pixels.width) / static_cast<float>(pixels.height);
    return &slot;
}

// Gives the GL name to sample, falling back to white for null, for an empty texture and for kinds
// other than the two handled here. The cache owns the name, so callers must not delete it.
GLuint GlRenderer::TextureFor(const Texture* texture) {
    if (texture == nullptr) return white_;
    if (auto* rt = dynamic_cast<const RenderTexture*>(texture)) {
        return TargetFor(const_cast<RenderTexture&>(*rt))->texture;
    }
    const auto* t2 = dynamic_cast<const Texture2D*>(texture);
    if (t2 == nullptr || t2->width() <= 0 || t2->height() <= 0) return white_;
    auto& slot = textures_[texture];
    if (!slot) slot = std::make_unique<GpuTexture>();
    GpuTexture& g = *slot;
    g.lastUsed = frame_;
    const void* data = t2->pixels().data();
    // An equal apply count is not proof enough: a new texture at the same address can have the
    // same count, so the pixel store's address and the size are compared too.
    if (g.texture != 0 && g.applied == t2->applyCount() && g.data == data && g.width == t2->width() &&
        g.height == t2->height()) {
        g.Sample(*t2);
        return g.texture;
    }
    if (g.texture == 0) gl.GenTextures(1, &g.texture);
    gl.BindTexture(GL_TEXTURE_2D, g.texture);
    // GL reads four bytes a pixel with no gaps, so Color32 must have no padding.
    static_assert(sizeof(Color32) == 4);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t2->width(), t2->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
    ApplySampling(*t2);
    g.wrap = t2->wrapMode;
    g.filter = t2->filterMode;
    g.applied = t2->applyCount();
    g.data = data;
    g.width = t2->width();
    g.height = t2->height();
    return g.texture;
}

// Gives a post target the wanted size, reusing its GL names. The targets are shared, so cameras of
// different sizes make them reallocate as they take turns. An allocation leaves p.fbo bound, which
// is why callers bind their framebuffer after this call.
void GlRenderer::EnsurePost(PostTarget& p, int width, int height, bool depth) {
    if (p.fbo != 0 && p.width == width && p.height == height) return;
    if (p.fbo == 0) gl.GenFramebuffers(1, &p.fbo);
    if (p.color == 0) gl.GenTextures(1, &p.color);
    gl.BindTexture(GL_TEXTURE_2D, p.color);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping keeps the blur and the glitch from pulling in colour from the opposite edge.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.BindFramebuffer(GL_FRAMEBUFFER, p.fbo);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, p.color, 0);
    // Only the scene target asks for depth; the bloom targets are filled with the depth test off.
    if (depth) {
        if (p.depth == 0) gl.GenRenderbuffers(1, &p.depth);
        gl.BindRenderbuffer(GL_RENDERBUFFER, p.depth);
        gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, p.depth);
    }
    p.width = width;
    p.height = height;
}

// DrawFrame calls this before drawing, so entries are not erased while a pass holds pointers to
// them.
void GlRenderer::Sweep() {
    // Meshes whose owner is gone go at once; textures (held by raw pointer) once unused for a while.
    std::erase_if(meshes_, [](auto& e) {
        if (!e.second->owner.expired()) return false;
        e.second->Free();
        return true;
    });
    const int frame = frame_;
    std::erase_if(textures_, [frame](auto& e) {
        // Sweep runs every 120 frames, so the limit is not exact: a texture last used in frame 100
        // is 260 old in frame 360 and stays, then 380 old in frame 480 and goes. A Texture2D used
        // again later is uploaded anew.
        if (frame - e.second->lastUsed < 300) return false;
        e.second->Free();
        return true;
    });
    std::erase_if(bursts_, [frame](const auto& e) { return frame - e.second.seen > 300; });
}

// --- frame and cameras ---------------------------------------------------------------------------------

void GlRenderer::DrawFrame(const SceneContents& scene, int drawableWidth, int drawableHeight,
                           const Viewport& screen) {
    if (!ready_) return;
    // The caches compare against this number, so it must move before anything is drawn; otherwise
    // meshes changed since the last frame would not be hashed again.
    ++frame_;
    if (frame_ % 120 == 0) Sweep();
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    // glClear obeys the scissor box and the depth mask, so both are opened first. The clear then
    // covers the whole window, with the bars around the letterbox.
    gl.Disable(GL_SCISSOR_TEST);
    gl.Viewport(0, 0, drawableWidth, drawableHeight);
    gl.DepthMask(GL_TRUE);
    gl.ClearColor(0, 0, 0, 1);
    gl.ClearDepth(1.0);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Cameras by depth; equal depths keep their creation order.
    std::vector<Camera*>& order = cameras_;
    order.clear();
    for (Camera* c : Camera::allCameras())
        if (c->gameObject() != nullptr && c->isActiveAndEnabled() && !c->IsDestroyRequested())
            order.push_back(c);
    std::stable_sort(order.begin(), order.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    for (size_t i = 0; i < order.size(); ++i) DrawCamera(*order[i], scene, screen);
    DrawCanvases(screen);
}

void GlRenderer::DrawVideoFrame(const uint8_t* rgba, int width, int height, const Viewport& screen,
                                float alpha) {
    if (!ready_ || rgba == nullptr || width <= 0 || height <= 0 || screen.width <= 0 || screen.height <= 0)
        return;
    if (video_texture_ == 0) gl.GenTextures(1, &video_texture_);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, video_texture_);
    // The pixels are uploaded at each call; only the sampling setup below is skipped while the
    // size stays the same.
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    if (video_w_ != width || video_h_ != height) {
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        video_w_ = width;
        video_h_ = height;
    }
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.Viewport(screen.x, screen.y, screen.width, screen.height);
    gl.Disable(GL_SCISSOR_TEST);
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_CULL_FACE);
    gl.Enable(GL_BLEND);
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.UseProgram(sprite_program_);
    const float sw = static_cast<float>(screen.width), sh = static_cast<float>(screen.height);
    const glm::mat4 proj = glm::ortho(0.0f, sw, 0.0f, sh, -1.0f, 1.0f);
    gl.UniformMatrix4fv(sprite_u_.mvp, 1, GL_FALSE, glm::value_ptr(proj));
    gl.Uniform1i(sprite_u_.tex, 0);
    // The camera behind the video clears to black; the picture keeps its shape inside the screen.
    const Color black(0.0f, 0.0f, 0.0f, alpha);
    // Covers the whole screen and shows as bars beside the picture; it fades with the same alpha.
    Quad(0.0f, 0.0f, sw, sh, 0.0f, 0.0f, 1.0f, 1.0f, black, white_);
    // The smaller ratio makes the whole picture fit. A 1920 by 800 video on a 1280 by 720 screen
    // gives min(0.667, 0.9) = 0.667, so it is 1280 by 533 with bars of about 93 above and below.
    const float scale = std::min(sw / static_cast<float>(width), sh / static_cast<float>(height));
    const float w = static_cast<float>(width) * scale, h = static_cast<float>(height) * scale;
    const float x0 = (sw - w) * 0.5f, y0 = (sh - h) * 0.5f;
    // v runs from 1 at the bottom to 0 at the top, so the first row of rgba, which GL places at v
    // = 0, ends up at the top.
    Quad(x0, y0, x0 + w, y0 + h, 0.0f, 1.0f, 1.0f, 0.0f, Color(1.0f, 1.0f, 1.0f, alpha), video_texture_);
    FlushBatch();
    batch_texture_ = 0;
}

void GlRenderer::DrawSingleCamera(Camera& camera, const SceneContents& scene, const Viewport& screen) {
    // Draws one camera outside the frame loop and copies the result into its target texture's
    // pixels on the CPU, if it has one. frame_ does not advance here, so meshes already hashed
    // under this number are not hashed again.
    if (!ready_) return;
    DrawCamera(camera, scene, screen);
    RenderTexture* rt = camera.targetTexture().get();
    if (rt == nullptr) return;
    GpuTexture* g = TargetFor(*rt);
    std::vector<Color32>& px = rt->pixels();
    // ReadPixels writes width * height * 4 bytes without knowing the vector's length, so a store
    // of another size is left alone rather than overrun.
    if (px.size() != static_cast<size_t>(g->width) * static_cast<size_t>(g->height)) return;
    gl.BindFramebuffer(GL_FRAMEBUFFER, g->fbo);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    // Waits for the GPU to finish the drawing. Rows come bottom first and, unlike in ReadScreen,
    // are kept that way.
    gl.ReadPixels(0, 0, g->width, g->height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::DrawCamera(Camera& camera, const SceneContents& scene, const Viewport& screen) {
    // Draws what one camera sees into its texture, or into its part of the screen when it has
    // none. With a bloom or glitch effect the scene goes to post_scene_ first, and PostProcess
    // brings it to the target.
    RenderTexture* rt = camera.targetTexture().get();
    GLuint fbo = 0;
    int ox = screen.x, oy = screen.y;
    if (rt != nullptr) {
        if (!rt->IsCreated()) rt->Create();
        fbo = TargetFor(*rt)->fbo;
        ox = oy = 0;
    }
    // Screen cameras: the engine's screen is the letterbox, pixel for pixel.
    const Rect pr = camera.pixelRect();
    // The rect is relative to the camera's target, so a screen camera adds the letterbox's corner:
    // a letterbox at x 160 and a rect at x 640 give 800.
    const int vx = ox + static_cast<int>(std::lround(pr.x)), vy = oy + static_cast<int>(std::lround(pr.y));
    const int vw = static_cast<int>(std::lround(pr.width)), vh = static_cast<int>(std::lround(pr.height));
    // A rect that rounds to nothing has no pixels to draw, and the post targets need a size above
    // 0.
    if (vw <= 0 || vh <= 0) return;

    const GameObject& go = *camera.gameObject();
    const bool post = ActiveOn<BloomEffect>(go) != nullptr || ActiveOn<GlitchEffect>(go) != nullptr;
    if (post) {
        EnsurePost(post_scene_, vw, vh, true);
        if (camera.clearFlags == CameraClearFlags::Depth || camera.clearFlags == CameraClearFlags::Nothing) {
            // Drawing over what is there: the effect works on the picture so far.
            gl.BindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
            gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, post_scene_.fbo);
            // Copies the camera's rect to the origin of the post target. The sizes are equal, so
            // GL_NEAREST loses nothing.
            gl.BlitFramebuffer(vx, vy, vx + vw, vy + vh, 0, 0, vw, vh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        // GL_FRAMEBUFFER sets both the read and the draw binding, which also undoes the split made
        // for the copy.
        gl.BindFramebuffer(GL_FRAMEBUFFER, post_scene_.fbo);
        gl.Viewport(0, 0, vw, vh);
        gl.Disable(GL_SCISSOR_TEST);
    } else {
        gl.BindFramebuffer(GL_FRAMEBUFFER, fbo);
        gl.Viewport(vx, vy, vw, vh);
        // The viewport does not limit glClear but the scissor does, so this camera's clear leaves
        // the rest of the window alone.
        gl.Scissor(vx, vy, vw, vh);
        gl.Enable(GL_SCISSOR_TEST);
    }
    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_BLEND);
    switch (camera.clearFlags) {
        case CameraClearFlags::SolidColor: {
            const Color& c = camera.backgroundColor;
            gl.ClearColor(c.r, c.g, c.b, c.a);
            gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::Skybox:
            gl.Clear(GL_DEPTH_BUFFER_BIT);
            // With the depth test off no depth is written either, so the scene covers the sky at
            // whatever distance it lies.
            gl.Disable(GL_DEPTH_TEST);
            gl.UseProgram(sky_program_);
            gl.Uniform3f(sky_u_.top, 0.30f, 0.48f, 0.74f);
            gl.Uniform3f(sky_u_.bottom, 0.72f, 0.82f, 0.93f);
            gl.BindVertexArray(empty_vao_);
            gl.DrawArrays(GL_TRIANGLES, 0, 3);
            break;
        case CameraClearFlags::Depth:
            gl.Clear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }

    if (rt != nullptr && !post) DrawCameraCanvases(camera, vx, vy, vw, vh);
    const glm::mat4 viewProj = Projection(camera) * ViewMatrix(camera);
    const Vector3 eye = camera.transform()->position();
    DrawMeshes(camera, scene, viewProj, eye);
    // Comes after the meshes, so that blended things are tested against their finished depth.
    DrawLinesAndParticles(camera, scene, viewProj, eye);
    // Left on, the box would also cut the clears and copies of later cameras.
    gl.Disable(GL_SCISSOR_TEST);
    if (post) PostProcess(camera, fbo, vx, vy, vw, vh);
}

// --- meshes --------------------------------------------------------------------------------------------

void GlRenderer::DrawMeshes(const Camera& camera, const SceneContents& scene, const glm::mat4& viewProj,
                            Vector3 eye) {
    // Works in two steps. First it collects a DrawItem for each mesh that may show, split into
    // solid and see-through; then it draws the solid ones with depth writes and the others back to
    // front with blending.
    const Frustum frustum(viewProj);
    opaque_.clear();
    transparent_.clear();
    auto add = [&](const Renderer& r, const std::shared_ptr<Mesh>& mesh) {
        if (!mesh || mesh->vertexCount() == 0 || !r.enabled() || !Visible(r.gameObject(), camera)) return;
        // Culling comes before MeshFor, which hashes the mesh and may upload it.
        if (!frustum.Sees(r.bounds())) return;
        GpuMesh* g = MeshFor(mesh);
        if (g->indexCount == 0) return;
        const Material* mat = r.sharedMaterial().get();
        DrawItem item;
        item.mesh = g;
        item.model = r.transform()->localToWorldMatrix();
        item.color = MaterialColor(mat);
        item.texture = white_;
        item.st = glm::vec4(1, 1, 0, 0);
        if (mat != nullptr && mat->mainTexture()) {
            item.texture = TextureFor(mat->mainTexture().get());
            item.st = glm::vec4(mat->mainTextureScale(), mat->mainTextureOffset());
        }
        // Shading goes by the shader's name: one containing Unlit draws at full brightness. Having
        // no material counts as lit.
        item.lit = g->hasNormals && (mat == nullptr || mat->shader.find("Unlit") == std::string::npos);
        // Measured from the object's origin, the fourth column of its matrix, not from the nearest
        // point of the mesh.
        item.distance = glm::distance(Vector3(item.model[3]), eye);
        // A fully clear object is dropped. Only the tint's alpha decides which list an item joins;
        // the texture's alpha is not looked at.
        if (item.color.a <= 0.0f) return;
        (item.color.a < 0.999f ? transparent_ : opaque_).push_back(item);
    };
    for (MeshRenderer* r : scene.meshes) {
        const MeshFilter* f = r->gameObject()->GetComponent<MeshFilter>();
        if (f != nullptr) add(*r, f->sharedMesh());
    }
    for (SkinnedMeshRenderer* r : scene.skinned) add(*r, r->sharedMesh);
    // Farthest first, since blending needs what lies behind to be drawn already. Solid items need
    // no order, as the depth test settles them.
    std::sort(transparent_.begin(), transparent_.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });

    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LEQUAL);
    gl.Enable(GL_CULL_FACE);
    gl.CullFace(GL_BACK);
    // Front faces wind clockwise in the engine's left-handed frame, and stay so on screen.
    gl.FrontFace(GL_CW);
    gl.UseProgram(mesh_program_);
    gl.Uniform1i(mesh_u_.tex, 0);
    gl.ActiveTexture(GL_TEXTURE0);
    auto draw = [&](const DrawItem& d) {
        const glm::mat4 mvp = viewProj * d.model;
        gl.UniformMatrix4fv(mesh_u_.mvp, 1, GL_FALSE, glm::value_ptr(mvp));
        gl.UniformMatrix4fv(mesh_u_.model, 1, GL_FALSE, glm::value_ptr(d.model));
        gl.Uniform4f(mesh_u_.color, d.color.r, d.color.g, d.color.b, d.color.a);
        gl.Uniform4f(mesh_u_.st, d.st.x, d.st.y, d.st.z, d.st.w);
        gl.Uniform1f(mesh_u_.lit, d.lit ? 1.0f : 0.0f);
        gl.BindTexture(GL_TEXTURE_2D, d.texture);
        gl.BindVertexArray(d.mesh->vao);
        gl.DrawElements(GL_TRIANGLES, d.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    };
    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_BLEND);
    for (const DrawItem& d : opaque_) draw(d);
    // See-through surfaces test depth but do not write it, so one does not hide another drawn
    // after it.
    gl.DepthMask(GL_FALSE);
    gl.Enable(GL_BLEND);
    // Colour is weighted by alpha, while alpha itself builds up as a + dst * (1 - a): 0.5 over 0.5
    // gives 0.75, which matters when the target is a texture that is blended later.
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const DrawItem& d : transparent_) draw(d);
    // Put back because the mask also governs clearing depth.
    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_CULL_FACE);
    gl.BindVertexArray(0);
}

// --- lines, trails and particles -------------------------------------------------------------------------

void GlRenderer::Strip(const Vector3* p, size_t count, bool loop, float startWidth, float endWidth,
                       const Color& startColor, const Color& endColor, const Camera& camera, Vector3 eye) {
    // Turns world-space points into a ribbon that faces the camera, adding two triangles a segment
    // to the current batch. Width and colour change evenly by point number, not by length along
    // the line.
    if (count < 2) return;
    // A loop has one more segment, from the last point back to the first: 4 points make 4
    // segments, against 3 for an open line.
    const size_t segments = loop ? count : count - 1;
    const Vector3 forward = camera.transform()->forward();
    // Gives the direction across the ribbon at a point, square to both line and view. The tangent
    // runs from the neighbour before to the one after, so two segments that meet share an edge. An
    // open end uses the point itself in place of the missing neighbour.
    auto side = [&](size_t i) {
        const Vector3 a = p[i == 0 ? (loop ? count - 1 : 0) : i - 1];
        const Vector3 b = p[i + 1 < count ? i + 1 : (loop ? 0 : i)];
        const Vector3 tangent = b - a;
        // An orthographic camera looks along one direction everywhere; in perspective it is the
        // ray from the eye to the point.
        const Vector3 view = camera.orthographic ? forward : p[i] - eye;
        const Vector3 s = glm::cross(tangent, view);
        const float len = glm::length(s);
        // Points on top of each other, or a line aimed at the eye, have no side. The ribbon
        // shrinks to no width there instead of dividing by zero.
        return len > 1e-6f ? s / len : Vector3(0.0f);
    };
    for (size_t i = 0; i < segments; ++i) {
        const size_t j = (i + 1) % count;
        const float t0 = static_cast<float>(i) / static_cast<float>(segments);
        const float t1 = static_cast<float>(i + 1) / static_cast<float>(segments);
        // Half the width goes to each side. From width 1 to 0 over 4 segments, the second runs
        // from 0.75 to 0.5, halved to 0.375 and 0.25.
        const float w0 = Mathf::Lerp(startWidth, endWidth, t0) * 0.5f,
                    w1 = Mathf::Lerp(startWidth, endWidth, t1) * 0.5f;
        const Color c0 = glm::mix(startColor, endColor, t0), c1 = glm::mix(startColor, endColor, t1);
        const Vector3 s0 = side(i) * w0, s1 = side(j) * w1;
        const Vector3 a = p[i] - s0, b = p[i] + s0, c = p[j] + s1, d = p[j] - s1;
        Vertex(a, {0, 0}, c0);
        Vertex(b, {0, 1}, c0);
        Vertex(c, {1, 1}, c1);
        Vertex(a, {0, 0}, c0);
        Vertex(c, {1, 1}, c1);
        Vertex(d, {1, 0}, c1);
    }
}

namespace {
// Scrambles the bits so that neighbouring inputs, such as particle numbers, give unlike outputs.
// Equal inputs give equal outputs, which keeps the pattern steady.
uint32_t Mix32(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}
// Maps the low 24 bits to 0..1 with both ends included; a float holds a 24-bit whole number
// exactly.
float Unit(uint32_t h) {
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}
}  // namespace

void GlRenderer::DrawParticles(ParticleSystem& ps, const Camera& camera) {
    // The engine keeps no particles, only the system's clock and bursts: particles are drawn from a
    // pattern of directions fixed by the system's seed, moving with that clock: the same every run.
    const auto& m = ps.main;
    const float life = std::max(0.05f, m.startLifetime);
    BurstClock& clock = bursts_[&ps];
    clock.seen = frame_;
    const int burst = ps.particleCount();
    // A count that has grown means a new burst, so its clock starts now. An equal or smaller count
    // leaves the running one alone.
    if (burst > clock.count) clock.start = static_cast<float>(Time::time());
    clock.count = burst;
    // Ten streaming particles for each unit of lifetime, at most 64: a life of 2 gives 20, a life
    // of 10 is held to 64.
    const int flow = ps.isEmitting() ? std::min(64, static_cast<int>(std::ceil(life * 10.0f))) : 0;
    // Streaming particles are numbered first, so the limit of 256 cuts only burst particles.
    const int total = std::min(256, flow + burst);
    if (total == 0) return;
    const Vector3 origin = ps.transform()->position();
    const Vector3 right = camera.transform()->right(), up = camera.transform()->up();
    const uint32_t seed = Mix32(ps.randomSeed);
    for (int i = 0; i < total; ++i) {
        float age;
        if (i < flow) {
            // Spreads the ages evenly over the lifetime and wraps them, so a particle starts again
            // as it ends. With life 2, flow 20 and time 0.5, particle 10 has age 0.5 + 1.0 = 1.5.
            age = std::fmod(ps.time() + life * static_cast<float>(i) / static_cast<float>(flow), life);
        } else {
            age = static_cast<float>(Time::time()) - clock.start;
            if (age > life) continue;
        }
        // Depends on the seed and the number only, so a particle keeps its direction from frame to
        // frame. The unsigned product wraps round, which is well defined.
        const uint32_t h = Mix32(seed ^ static_cast<uint32_t>(i * 2654435761u));
        // An even height z from -1 to 1 and an even angle about the axis spread directions evenly
        // over the sphere. r is the circle's radius at that height: z = 0.6 gives r = 0.8.
        const float z = Unit(h) * 2.0f - 1.0f, a = Unit(Mix32(h)) * 6.2831853f;
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        const Vector3 dir(r * std::cos(a), r * std::sin(a), z);
        const Vector3 p = origin + dir * (m.startSpeed * age);
        const float half = m.startSize * 0.5f;
        Color c = m.startColor;
        c.a *= 1.0f - age / life;
        // Built from the camera's own axes, so the square faces the camera.
        const Vector3 rx = right * half, uy = up * half;
        Vertex(p - rx - uy, {0, 0}, c);
        Vertex(p - rx + uy, {0, 1}, c);
        Vertex(p + rx + uy, {1, 1}, c);
        Vertex(p - rx - uy, {0, 0}, c);
        Vertex(p + rx + uy, {1, 1}, c);
        Vertex(p + rx - uy, {1, 0}, c);
    }
}

void GlRenderer::DrawLinesAndParticles(const Camera& camera, const SceneContents& scene,
                                       const glm::mat4& viewProj, Vector3 eye) {
    gl.UseProgram(sprite_program_);
    gl.UniformMatrix4fv(sprite_u_.mvp, 1, GL_FALSE, glm::value_ptr(viewProj));
    gl.Uniform1i(sprite_u_.tex, 0);
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthMask(GL_FALSE);
    gl.Enable(GL_BLEND);
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.Disable(GL_CULL_FACE);
    // Strip and DrawParticles add vertices without choosing a texture, so the white one is set
    // here. Text switches to the font and so comes after them.
    UseBatchTexture(white_);
    for (LineRenderer* l : scene.lines) {
        if (!l->enabled() || !Visible(l->gameObject(), camera) || l->positionCount() < 2) continue;
        // Copied, because local points are moved to world space below and the renderer's own must
        // not change.
        points_.assign(l->positions().begin(), l->positions().end());
        if (!l->useWorldSpace) {
            const glm::mat4 m = l->transform()->localToWorldMatrix();
            for (Vector3& p : points_) p = Vector3(m * glm::vec4(p, 1.0f));
        }
        const Color tint = MaterialColor(l->sharedMaterial().get());
        Strip(points_.data(), points_.size(), l->loop, l->startWidth * l->widthMultiplier,
              l->endWidth * l->widthMultiplier, l->startColor * tint, l->endColor * tint, camera, eye);
    }
    for (TrailRenderer* t : scene.trails) {
        if (!t->enabled() || !Visible(t->gameObject(), camera) || t->positionCount() < 2) continue;
        // Newest point first: the trail starts at the object.
        points_.clear();
        for (int i = t->positionCount() - 1; i >= 0; --i) points_.push_back(t->GetPosition(i));
        const Color tint = MaterialColor(t->sharedMaterial().get());
        Strip(points_.data(), points_.size(), false, t->startWidth, t->endWidth, t->startColor * tint,
              t->endColor * tint, camera, eye);
    }
    for (ParticleSystem* p : scene.particles)
        if (p->isActiveAndEnabled() && Visible(p->gameObject(), camera)) DrawParticles(*p, camera);
    for (const TextMesh* t : scene.texts)
        if (Visible(t->gameObject(), camera)) DrawTextMesh(*t);
    // Draws what is left while the program, matrix and blending set above still hold.
    FlushBatch();
    gl.DepthMask(GL_TRUE);
}

void GlRenderer::DrawTextMesh(const TextMesh& t) {
    if (font_texture_ == 0 || t.text.empty() || t.characterSize <= 0.0f || t.color.a <= 0.0f) return;
    // Laid out as the UI lays out a line, in pixels around the origin, then carried onto the object's
    // plane: a pixel is characterSize / kPixels of the object's units.
    constexpr float kPixels = 64.0f;
    const float width = font_.LineWidth(t.text, kPixels) + kPixels;
    glyphs_.clear();
    font_.Layout(t.text, kPixels, Rect::MinMaxRect(-width * 0.5f, -kPixels, width * 0.5f, kPixels),
                 TextAnchor::MiddleCenter, glyphs_);
    const glm::mat4 m = t.transform()->localToWorldMatrix();
    // With characterSize 0.5 a pixel is 0.5 / 64 = 0.0078 units, so a glyph edge at x = 32 lands
    // 0.25 units from the origin.
    const float unit = t.characterSize / kPixels;
    auto at = [&](float x, float y) { return Vector3(m * glm::vec4(x * unit, y * unit, 0.0f, 1.0f)); };
    UseBatchTexture(font_texture_);
    for (const Font::Quad& q : glyphs_) {
        const Vector3 a = at(q.x0, q.y0), b = at(q.x0, q.y1), c = at(q.x1, q.y1), d = at(q.x1, q.y0);
        Vertex(a, {q.u0, q.v0}, t.color);
        Vertex(b, {q.u0, q.v1}, t.color);
        Vertex(c, {q.u1, q.v1}, t.color);
        Vertex(a, {q.u0, q.v0}, t.color);
        Vertex(c, {q.u1, q.v1}, t.color);
        Vertex(d, {q.u1, q.v0}, t.color);
    }
}

// --- post passes -----------------------------------------------------------------------------------------

void GlRenderer::PostProcess(const Camera& camera, GLuint targetFbo, int x, int y, int w, int h) {
    // Reads the finished scene from post_scene_ and writes the result to the camera's rect in
    // targetFbo. Bloom goes from the scene to post_a_ (bright parts), to post_b_ (blur across) and
    // back to post_a_ (blur down), so no pass reads the texture it draws into.
    const GameObject& go = *camera.gameObject();
    const BloomEffect* bloom = ActiveOn<BloomEffect>(go);
    const GlitchEffect* glitch = ActiveOn<GlitchEffect>(go);
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_BLEND);
    gl.BindVertexArray(empty_vao_);
    gl.ActiveTexture(GL_TEXTURE0);
    GLuint bloomTexture = white_;
    float intensity = 0.0f;
    if (bloom != nullptr && bloom->intensity > 0.0f) {
        // At a quarter of the picture each way: the blur hides the rest.
        const int hw = std::max(1, w / 4), hh = std::max(1, h / 4);
        // A 1280 by 720 picture is blurred at 320 by 180.
        EnsurePost(post_a_, hw, hh, false);
        EnsurePost(post_b_, hw, hh, false);
        gl.Viewport(0, 0, hw, hh);
        gl.BindFramebuffer(GL_FRAMEBUFFER, post_a_.fbo);
        gl.UseProgram(bright_program_);
        gl.Uniform1i(bright_u_.tex, 0);
        gl.Uniform1f(bright_u_.threshold, bloom->threshold);
        // The knee is a share of the threshold: 0.8 with softKnee 0.5 gives 0.4.
        gl.Uniform1f(bright_u_.knee, std::max(1e-3f, bloom->threshold * bloom->softKnee));
        gl.BindTexture(GL_TEXTURE_2D, post_scene_.color);
        gl.DrawArrays(GL_TRIANGLES, 0, 3);
        gl.UseProgram(blur_program_);
        gl.Uniform1i(blur_u_.tex, 0);
        // Counted in texels of the small target; dividing by its width or height gives texture
        // coordinates. Radius 4 means 2 texels, or 2 / 320 on a target 320 wide.
        const float spread = std::max(0.5f, bloom->radius * 0.5f);
        gl.BindFramebuffer(GL_FRAMEBUFFER, post_b_.fbo);
        gl.Uniform2f(blur_u_.dir, spread / static_cast<float>(hw), 0.0f);
        gl.BindTexture(GL_TEXTURE_2D, post_a_.color);
        gl.DrawArrays(GL_TRIANGLES, 0, 3);
        gl.BindFramebuffer(GL_FRAMEBUFFER, post_a_.fbo);
        gl.Uniform2f(blur_u_.dir, 0.0f, spread / static_cast<float>(hh));
        gl.BindTexture(GL_TEXTURE_2D, post_b_.color);
        gl.DrawArrays(GL_TRIANGLES, 0, 3);
        bloomTexture = post_a_.color;
        intensity = bloom->intensity;
    }
    gl.BindFramebuffer(GL_FRAMEBUFFER, targetFbo);
    gl.Viewport(x, y, w, h);
    gl.UseProgram(composite_program_);
    gl.Uniform1i(comp_u_.scene, 0);
    gl.Uniform1i(comp_u_.bloom, 1);
    gl.Uniform1f(comp_u_.intensity, intensity);
    const bool glitching = glitch != nullptr && glitch->isGlitching();
    gl.Uniform1f(comp_u_.glitch, glitching ? 1.0f : 0.0f);
    if (glitching) {
        // Changes from frame to frame, so the strips jump about; the remainder keeps the number
        // small for the shader's float hash.
        const float seed = static_cast<float>(Time::frameCount() % 997);
        gl.Uniform1f(comp_u_.seed, seed);
        gl.Uniform1f(comp_u_.bands, std::max(1.0f, glitch->interferenceDensity));
        // From pixels to texture coordinates: 64 on a picture 1280 wide is 0.05.
        gl.Uniform1f(comp_u_.shift, glitch->interferenceMaxDisplacement / static_cast<float>(std::max(1, w)));
        // With a positive speed the tear climbs the picture and starts again at the bottom. Speed
        // 0.5 at time 3 gives fmod(1.5, 1) = 0.5, half way up.
        const float tearY = std::fmod(static_cast<float>(Time::time()) * glitch->tearingSpeed, 1.0f);
        gl.Uniform1f(comp_u_.tearY, tearY);
        gl.Uniform1f(comp_u_.tearShift, glitch->tearingIntensity * glitch->tearingMaxDisplacement * 0.25f);
    }
    // The bloom sits on unit 1. Unit 0 is made active again straight after, since the texture
    // uploads bind without choosing a unit.
    gl.ActiveTexture(GL_TEXTURE1);
    gl.BindTexture(GL_TEXTURE_2D, intensity > 0.0f ? bloomTexture : white_);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, post_scene_.color);
    gl.DrawArrays(GL_TRIANGLES, 0, 3);
    gl.BindVertexArray(0);
}

// --- UI ------------------------------------------------------------------------------------------------

namespace {
// Bottom first: camera canvases under overlays, then by sorting order, then older under newer.
bool DrawnBefore(const Canvas* a, const Canvas* b) {
    const bool aOverlay = a->renderMode() == Canvas::RenderMode::ScreenSpaceOverlay;
    const bool bOverlay = b->renderMode() == Canvas::RenderMode::ScreenSpaceOverlay;
    // When just one is an overlay, a comes first exactly if b is that one.
    if (aOverlay != bOverlay) return bOverlay;
    if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() < b->sortingOrder();
    return a->creationIndex() < b->creationIndex();
}

// The tint a button (any selectable) puts on its own graphic for its state.
Color SelectionTint(const GameObject& go) {
    const Selectable* s = go.GetComponent<Selectable>();
    if (s == nullptr || !s->isActiveAndEnabled()) return Color(1.0f);
    switch (s->currentSelectionState()) {
        case Selectable::SelectionState::Normal:
            return Color(1.0f);
        case Selectable::SelectionState::Highlighted:
            return Color(0.96f, 0.96f, 0.96f, 1.0f);
        case Selectable::SelectionState::Pressed:
            return Color(0.78f, 0.78f, 0.78f, 1.0f);
        case Selectable::SelectionState::Disabled:
            return Color(0.78f, 0.78f, 0.78f, 0.5f);
    }
    return Color(1.0f);
}
}  // namespace

namespace {

// A camera canvas whose camera draws into a texture belongs to that texture, not to the screen.
bool DrawnOffscreen(const Canvas& c) {
    // All three must hold. A camera canvas whose camera draws to the screen, or which has no
    // camera, is left to DrawCanvases.
    return c.renderMode() == Canvas::RenderMode::ScreenSpaceCamera && c.worldCamera() != nullptr &&
           c.worldCamera()->targetTexture() != nullptr;
}

}  // namespace

void GlRenderer::DrawCameraCanvases(const Camera& camera, int x, int y, int width, int height) {
    canvases_.clear();
    for (Canvas* c : Canvas::All()) {
        if (c->IsDestroyRequested() || !c->enabled() || !c->gameObject()->activeInHierarchy()) continue;
        // Nested canvases are not collected, since DrawUiTree reaches them through their parents.
        if (c->isRootCanvas() && c->renderMode() == Canvas::RenderMode::ScreenSpaceCamera &&
            c->worldCamera() == &camera)
            canvases_.push_back(c);
    }
    if (canvases_.empty()) return;
    std::stable_sort(canvases_.begin(), canvases_.end(), DrawnBefore);
    gl.Viewport(x, y, width, height);
    gl.Scissor(x, y, width, height);
    gl.Enable(GL_SCISSOR_TEST);
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_CULL_FACE);
    gl.Enable(GL_BLEND);
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.UseProgram(sprite_program_);
    // Makes the texture's size count as the screen size while these canvases are laid out. It is
    // reset after the loop, so that the screen's own canvases do not use it.
    ui::screenSizeOverride = Vector2(static_cast<float>(width), static_cast<float>(height));
    const glm::mat4 proj =
        glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
    gl.UniformMatrix4fv(sprite_u_.mvp, 1, GL_FALSE, glm::value_ptr(proj));
    gl.Uniform1i(sprite_u_.tex, 0);
    for (Canvas* canvas : canvases_) {
        const Transform& t = *canvas->transform();
        // A canvas can sit below objects with group settings of their own, so the state from above
        // is gathered before the walk starts.
        const Transform* parent = t.parent();
        const ui::GroupState above =
            parent != nullptr ? ui::EffectiveGroupState(*parent->gameObject()) : ui::GroupState{};
        DrawUiTree(t, *canvas, ui::ResolveRect(t), above);
    }
    FlushBatch();
    ui::screenSizeOverride = Vector2(0.0f, 0.0f);
    gl.Disable(GL_BLEND);
    gl.DepthMask(GL_TRUE);
}

void GlRenderer::DrawCanvases(const Viewport& screen) {
    canvases_.clear();
    for (Canvas* c : Canvas::All()) {
        if (c->IsDestroyRequested() || !c->enabled() || !c->gameObject()->activeInHierarchy()) continue;
        if (c->isRootCanvas() && !DrawnOffscreen(*c)) canvases_.push_back(c);
    }
    std::stable_sort(canvases_.begin(), canvases_.end(), DrawnBefore);
    if (canvases_.empty()) return;

    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.Viewport(screen.x, screen.y, screen.width, screen.height);
    gl.Scissor(screen.x, screen.y, screen.width, screen.height);
    gl.Enable(GL_SCISSOR_TEST);
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_CULL_FACE);
    gl.Enable(GL_BLEND);
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.UseProgram(sprite_program_);
    // The projection uses the UI's screen size while the viewport is the letterbox in window
    // pixels, so the UI is scaled to fit if the two differ.
    const Vector2 size = ui::ScreenSize();
    const glm::mat4 proj = glm::ortho(0.0f, size.x, 0.0f, size.y, -1.0f, 1.0f);
    gl.UniformMatrix4fv(sprite_u_.mvp, 1, GL_FALSE, glm::value_ptr(proj));
    gl.Uniform1i(sprite_u_.tex, 0);
    for (Canvas* canvas : canvases_) {
        const Transform& t = *canvas->transform();
        const Transform* parent = t.parent();
        const ui::GroupState above =
            parent != nullptr ? ui::EffectiveGroupState(*parent->gameObject()) : ui::GroupState{};
        DrawUiTree(t, *canvas, ui::ResolveRect(t), above);
    }
    FlushBatch();
    gl.Disable(GL_SCISSOR_TEST);
}

void GlRenderer::DrawUiTree(const Transform& t, const Canvas& root, const RectTransform::Resolved& here,
                            ui::GroupState group) {
    // Draws an object's own graphics, then its children in order, so children cover parents and
    // later siblings cover earlier ones. group is passed by value, so what one child inherits does
    // not reach its siblings.
    const GameObject& go = *t.gameObject();
    group.Inherit(go);
    if (group.alpha <= 0.0f) return;
    DrawGraphics(t, here, group.alpha);
    for (int i = 0; i < t.childCount(); ++i) {
        const Transform& child = *t.GetChild(i);
        const GameObject& cgo = *child.gameObject();
        // activeSelf is enough, as the walk gets here only through active parents.
        if (!cgo.activeSelf() || cgo.IsDestroyRequested()) continue;
        if (const Canvas* nested = cgo.GetComponent<Canvas>(); nested != nullptr && !nested->enabled())
            continue;
        const RectTransform* rt = cgo.GetComponent<RectTransform>();
        // A child without a RectTransform takes over its parent's rectangle and hands it on to its
        // own children.
        DrawUiTree(child, root, rt != nullptr ? rt->ResolveIn(here.map, here.local) : here, group);
    }
}

void GlRenderer::DrawGraphics(const Transform& t, const RectTransform::Resolved& here, float alpha) {
    const GameObject& go = *t.gameObject();
    const Rect r = here.ScreenRect();
    for (const auto& c : go.components()) {
        const auto* graphic = dynamic_cast<const Graphic*>(c.get());
        if (graphic == nullptr || !graphic->enabled() || graphic->IsDestroyRequested()) continue;
        Color color = graphic->color() * SelectionTint(go);
        color.a *= alpha;
        if (color.a <= 0.0f) continue;
        if (const auto* text = dynamic_cast<const Text*>(graphic)) {
            if (font_texture_ == 0 || text->text().empty()) continue;
            glyphs_.clear();
            // The font size follows the canvas scale: size 20 at scale 1.5 is laid out at 30
            // pixels. abs keeps it positive for a mirrored object.
            font_.Layout(text->text(), static_cast<float>(text->fontSize()) * std::abs(here.map.scale.y), r,
                         text->alignment(), glyphs_);
            for (const Font::Quad& q : glyphs_)
                Quad(q.x0, q.y0, q.x1, q.y1, q.u0, q.v0, q.u1, q.v1, color, font_texture_);
        } else if (const auto* raw = dynamic_cast<const RawImage*>(graphic)) {
            Quad(r.x, r.y, r.x + r.width, r.y + r.height, 0, 0, 1, 1, color, TextureFor(raw->texture()));
        } else if (const auto* image = dynamic_cast<const Image*>(graphic)) {
            const float amount = image->type() == Image::Type::Filled ? image->fillAmount() : 1.0f;
            if (amount <= 0.0f) continue;
            const SpriteTexture* sprite = SpriteFor(image->sprite());
            const GLuint texture = sprite != nullptr ? sprite->texture : white_;
            Rect box = r;
            if (sprite != nullptr && image->preserveAspect() && box.height > 0.0f) {
                // The largest box of the sprite's shape, centred in the rectangle.
                if (box.width / box.height > sprite->aspect) {
                    // Too wide, so the height stays: 300 by 100 with a square sprite becomes 100
                    // by 100, moved right by 100.
                    const float w = box.height * sprite->aspect;
                    box.x += (box.width - w) * 0.5f;
                    box.width = w;
                } else {
                    // Too tall, so the width stays: 100 by 300 with aspect 2 becomes 100 by 50,
                    // moved up by 125.
                    const float h = box.width / sprite->aspect;
                    box.y += (box.height - h) * 0.5f;
                    box.height = h;
                }
            }
            if (amount >= 1.0f) {
                Quad(box.x, box.y, box.x + box.width, box.y + box.height, 0, 0, 1, 1, color, texture);
                continue;
            }
            switch (image->fillMethod()) {
                // The uv is cut by the same share as the box, so the picture is uncovered, not
                // squeezed: 0.25 of a box 200 wide is 50 pixels showing u from 0 to 0.25.
                case Image::FillMethod::Horizontal:
                    Quad(box.x, box.y, box.x + box.width * amount, box.y + box.height, 0, 0, amount, 1, color,
                         texture);
                    break;
                case Image::FillMethod::Vertical:
                    Quad(box.x, box.y, box.x + box.width, box.y + box.height * amount, 0, 0, 1, amount, color,
                         texture);
                    break;
                default: {
                    // A fan from the fill's centre, clockwise from its origin, cut by the rectangle.
                    Vector2 centre{box.x + box.width * 0.5f, box.y + box.height * 0.5f};
                    // Degrees, anticlockwise from the right with y up; the fan counts down from
                    // start. The full circle begins at the bottom, the half circle goes from left
                    // over the top to right about the bottom edge's middle, and the quarter goes
                    // from up to right about the bottom-left corner.
                    float start = -90.0f, sweep = 360.0f;
                    if (image->fillMethod() == Image::FillMethod::Radial180) {
                        centre = {box.x + box.width * 0.5f, box.y};
                        start = 180.0f;
                        sweep = 180.0f;
                    } else if (image->fillMethod() == Image::FillMethod::Radial90) {
                        centre = {box.x, box.y};
                        start = 90.0f;
                        sweep = 90.0f;
                    }
                    // 48 slices to a full circle, about 7.5 degrees each, so half of a 360 sweep
                    // takes 24.
                    const int steps =
                        std::max(2, static_cast<int>(std::ceil(48.0f * amount * sweep / 360.0f)));
                    fan_.clear();
                    for (int i = 0; i <= steps; ++i) {
                        const float a =
                            (start - sweep * amount * static_cast<float>(i) / static_cast<float>(steps)) *
                            Mathf::Deg2Rad;
                        const Vector2 d{std::cos(a), std::sin(a)};
                        // Distance from the centre to the rectangle's edge along d.
                        float reach = 1e9f;
                        // Each edge the ray heads for gives a distance, and the smallest is where
                        // it leaves the box. From the middle of a 100 by 50 box at the origin, 45
                        // degrees gives 70.7 to the right edge and 35.4 to the top, so the point
                        // is (75, 50). Components near zero are left out to avoid dividing by
                        // them.
                        if (d.x > 1e-6f) reach = std::min(reach, (box.x + box.width - centre.x) / d.x);
                        if (d.x < -1e-6f) reach = std::min(reach, (box.x - centre.x) / d.x);
                        if (d.y > 1e-6f) reach = std::min(reach, (box.y + box.height - centre.y) / d.y);
                        if (d.y < -1e-6f) reach = std::min(reach, (box.y - centre.y) / d.y);
                        fan_.push_back(centre + d * std::max(0.0f, reach));
                    }
                    UseBatchTexture(texture);
                    // Maps a point to its share of the box, so the picture lies still as the fan
                    // opens. A box without width or height gives 0.5 instead of a division by
                    // zero.
                    const auto uv = [&box](Vector2 p) {
                        return Vector2{box.width > 0.0f ? (p.x - box.x) / box.width : 0.5f,
                                       box.height > 0.0f ? (p.y - box.y) / box.height : 0.5f};
                    };
                    for (size_t i = 0; i + 1 < fan_.size(); ++i) {
                        Vertex({centre, 0.0f}, uv(centre), color);
                        Vertex({fan_[i], 0.0f}, uv(fan_[i]), color);
                        Vertex({fan_[i + 1], 0.0f}, uv(fan_[i + 1]), color);
                    }
                }
            }
        }
    }
}

// --- batching and read-back --------------------------------------------------------------------------------

void GlRenderer::UseBatchTexture(GLuint texture) {
    // One draw call has one texture, so a change first sends out what was collected. That also
    // keeps the drawing order, which blending depends on.
    if (texture != batch_texture_) {
        FlushBatch();
        batch_texture_ = texture;
    }
}

void GlRenderer::Vertex(Vector3 p, Vector2 uv, const Color& c) {
    // Only collects; nothing is drawn until FlushBatch, and the vertex gets whatever texture the
    // batch has by then.
    batch_.push_back({p.x, p.y, p.z, uv.x, uv.y, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)});
}

void GlRenderer::Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                      const Color& c, GLuint texture) {
    UseBatchTexture(texture);
    Vertex({x0, y0, 0}, {u0, v0}, c);
    Vertex({x0, y1, 0}, {u0, v1}, c);
    Vertex({x1, y1, 0}, {u1, v1}, c);
    Vertex({x0, y0, 0}, {u0, v0}, c);
    Vertex({x1, y1, 0}, {u1, v1}, c);
    Vertex({x1, y0, 0}, {u1, v0}, c);
}

void GlRenderer::FlushBatch() {
    // Draws with the program, matrix, blending and viewport current now, not those at the time of
    // Vertex, so callers flush before changing them.
    if (batch_.empty()) return;
    gl.ActiveTexture(GL_TEXTURE0);
    // Bound here rather than in UseBatchTexture, since an upload in TextureFor or SpriteFor may
    // have bound another texture meanwhile.
    gl.BindTexture(GL_TEXTURE_2D, batch_texture_ != 0 ? batch_texture_ : white_);
    gl.BindVertexArray(sprite_vao_);
    gl.BindBuffer(GL_ARRAY_BUFFER, sprite_vbo_);
    // Replaces the storage each time, so the driver need not wait for an earlier draw that still
    // reads the old one.
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.size() * sizeof(SpriteVertex)),
                  batch_.data(), GL_STREAM_DRAW);
    gl.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch_.size()));
    gl.BindVertexArray(0);
    batch_.clear();
}

void GlRenderer::ReadScreen(const Viewport& screen, std::vector<uint8_t>& rgba) {
    const size_t w = static_cast<size_t>(std::max(0, screen.width)),
                 h = static_cast<size_t>(std::max(0, screen.height));
    // Sized and zeroed first, so the caller gets a buffer of the expected length even when nothing
    // can be read.
    rgba.assign(w * h * 4, 0);
    if (!ready_ || w == 0 || h == 0) return;
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<uint8_t> rows(rgba.size());
    gl.ReadPixels(screen.x, screen.y, screen.width, screen.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL gives the bottom row first and the result starts with the top one: of 3 rows, output row
    // 0 comes from row 2 and row 2 from row 0.
    for (size_t y = 0; y < h; ++y) std::memcpy(&rgba[y * w * 4], &rows[(h - 1 - y) * w * 4], w * 4);
    // The window has no alpha to speak of: pictures are opaque.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
}

}  // namespace engine::sdl
