// GlRenderer: draws the engine's scene data with OpenGL 3.3 core: cameras in depth order into the
// screen or their render textures, mesh, line and trail renderers, particles, bloom and glitch as post
// passes, then the UI canvases in their order. It reads the engine's objects and never changes them,
// except that a camera drawn through Camera::Render copies its render texture's pixels back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL2/SDL_opengl.h>
#include <glm/mat4x4.hpp>

#include "engine/backend/sdl/font.h"
#include "engine/math/rect.h"
#include "engine/math/vector.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace engine {
class Camera;
class Canvas;
class Mesh;
class ParticleSystem;
class TextMesh;
class RenderTexture;
class Texture;
class Transform;
}  // namespace engine

namespace engine::sdl {

struct SceneContents;

// Where the phone's screen sits in the window's drawable, in pixels from the bottom left.
struct Viewport {
    int x = 0, y = 0, width = 0, height = 0;
};

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // With the GL context current and the functions loaded; false with a reason.
    bool Init(std::string& error);
    // Frees every GL object; the context must still be current.
    void Release();

    // The whole frame into a drawable of that size: black bars, every camera, every canvas.
    void DrawFrame(const SceneContents& scene, int drawableWidth, int drawableHeight, const Viewport& screen);
    // One camera now (Camera::Render); a render texture target gets its pixels read back.
    void DrawSingleCamera(Camera& camera, const SceneContents& scene, const Viewport& screen);
    // A video picture (RGBA rows from the top) over the whole screen, fitted inside it with black around,
    // at `alpha`.
    void DrawVideoFrame(const uint8_t* rgba, int width, int height, const Viewport& screen, float alpha);
    // The screen's pixels as RGBA rows from the top.
    void ReadScreen(const Viewport& screen, std::vector<uint8_t>& rgba);

private:
    struct GpuMesh;
    struct GpuTexture;
    struct SpriteVertex {
        float x, y, z, u, v;
        uint8_t r, g, b, a;
    };
    struct DrawItem {
        const GpuMesh* mesh;
        glm::mat4 model;
        Color color;
        glm::vec4 st;  // texture scale (xy) and offset (zw)
        GLuint texture;
        bool lit;
        float distance;
    };
    struct PostTarget {
        GLuint fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0;
    };
    struct BurstClock {
        int count = 0;
        float start = 0.0f;
        int seen = 0;
    };

    struct SpriteTexture {
        GLuint texture = 0;  // 0: the sprite could not be drawn
        float aspect = 1.0f;
    };
    // The named content sprite, drawn on first use; null for none or a bad one.
    const SpriteTexture* SpriteFor(const std::string& name);
    GpuMesh* MeshFor(const std::shared_ptr<Mesh>& mesh);
    GLuint TextureFor(const Texture* texture);
    GpuTexture* TargetFor(RenderTexture& texture);
    void EnsurePost(PostTarget& target, int width, int height, bool depth);
    void Sweep();

    void DrawCamera(Camera& camera, const SceneContents& scene, const Viewport& screen);
    void DrawMeshes(const Camera& camera, const SceneContents& scene, const glm::mat4& viewProj, Vector3 eye);
    void DrawLinesAndParticles(const Camera& camera, const SceneContents& scene, const glm::mat4& viewProj,
                               Vector3 eye);
    void Strip(const Vector3* points, size_t count, bool loop, float startWidth, float endWidth,
               const Color& startColor, const Color& endColor, const Camera& camera, Vector3 eye);
    void DrawParticles(ParticleSystem& system, const Camera& camera);
    void DrawTextMesh(const TextMesh& text);
    void PostProcess(const Camera& camera, GLuint targetFbo, int x, int y, int w, int h);

    void DrawCanvases(const Viewport& screen);
    // The camera canvases of a camera that draws into a texture: into that texture, under its models.
    void DrawCameraCanvases(const Camera& camera, int x, int y, int width, int height);
    void DrawUiTree(const Transform& t, const Canvas& root, const RectTransform::Resolved& here,
                    ui::GroupState group);
    void DrawGraphics(const Transform& t, const RectTransform::Resolved& here, float alpha);

    void Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, const Color& c,
              GLuint texture);
    void Vertex(Vector3 p, Vector2 uv, const Color& c);
    void UseBatchTexture(GLuint texture);
    void FlushBatch();

    bool ready_ = false;
    GLuint mesh_program_ = 0, sprite_program_ = 0, sky_program_ = 0, bright_program_ = 0, blur_program_ = 0,
           composite_program_ = 0;
    struct {
        GLint mvp, model, color, st, lit, tex;
    } mesh_u_{};
    struct {
        GLint mvp, tex;
    } sprite_u_{};
    struct {
        GLint top, bottom;
    } sky_u_{};
    struct {
        GLint tex, threshold, knee;
    } bright_u_{};
    struct {
        GLint tex, dir;
    } blur_u_{};
    struct {
        GLint scene, bloom, intensity, glitch, seed, bands, shift, tearY, tearShift;
    } comp_u_{};
    GLuint video_texture_ = 0;
    int video_w_ = 0, video_h_ = 0;
    GLuint empty_vao_ = 0, sprite_vao_ = 0, sprite_vbo_ = 0, white_ = 0, font_texture_ = 0;

    std::unordered_map<const Mesh*, std::unique_ptr<GpuMesh>> meshes_;
    std::unordered_map<const Texture*, std::unique_ptr<GpuTexture>> textures_;
    std::unordered_map<const ParticleSystem*, BurstClock> bursts_;
    std::unordered_map<std::string, SpriteTexture> sprites_;
    PostTarget post_scene_, post_a_, post_b_;
    Font font_;
    int frame_ = 0;

    // Per-frame scratch, kept for its capacity.
    std::vector<DrawItem> opaque_, transparent_;
    std::vector<SpriteVertex> batch_;
    GLuint batch_texture_ = 0;
    std::vector<Vector3> points_;
    std::vector<Font::Quad> glyphs_;
    std::vector<Canvas*> canvases_;
    std::vector<Camera*> cameras_;
    std::vector<Vector2> fan_;
};

}  // namespace engine::sdl
