// orvex_make_clips: renders the game's intro and teaser clips with the engine's own renderer, offscreen,
// and encodes them as H.264 MP4 into content/video/ (or the folder given as the first argument).
//   SDL_VIDEODRIVER=offscreen ./build/release/app/orvex_make_clips [folder]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/backend/sdl/sdl_backend.h"
#include "engine/core/game_object.h"
#include "engine/loop/engine.h"
#include "engine/media/media.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/testing/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace {

using namespace engine;

// One clip to render. The frame count comes from seconds times kFps, file is joined to the output
// folder, and sky is the camera's clear colour.
struct ClipSpec {
    const char* file;
    const char* title;
    const char* subtitle;
    float seconds;
    Color sky, drone;
};

// The frame has the 9:16 shape of the canvas's 1080 x 1920 reference, so both axes scale the
// labels by one third. kFps sets the sampling times, the engine's step and the encoder's rate
// alike, which makes 24 frames one second in all three.
constexpr int kWidth = 360, kHeight = 640, kFps = 24;

// A drone (a flattened cube) sweeping over a course of blocks, under a title.
void Build(const ClipSpec& spec, Transform*& drone, std::vector<Transform*>& blocks) {
    GameObject* cam = GameObject::Create("Camera");
    Camera* camera = cam->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = spec.sky;
    cam->transform()->SetPosition({0, 2.0f, -6});
    cam->transform()->SetRotation(glm::quat(glm::radians(Vector3(15.0f, 0.0f, 0.0f))));

    GameObject* body = GameObject::Create("Drone");
    body->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::CreateCube());
    auto paint = std::make_shared<Material>("Drone");
    paint->SetColor(spec.drone);
    body->AddComponent<MeshRenderer>()->SetSharedMaterial(paint);
    body->transform()->SetLocalScale({1.2f, 0.3f, 1.2f});
    // Build leaves the drone and the blocks unplaced and hands their transforms back; Place must
    // run before a frame is drawn.
    drone = body->transform();

    auto rock = std::make_shared<Material>("Rock");
    rock->SetColor(Color(0.55f, 0.35f, 0.25f, 1.0f));
    for (int i = 0; i < 12; ++i) {
        GameObject* block = GameObject::Create("Block");
        block->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::CreateCube());
        block->AddComponent<MeshRenderer>()->SetSharedMaterial(rock);
        // Heights repeat 1.5, 2.5, 3.5 along the course, so neighbouring blocks differ.
        block->transform()->SetLocalScale({0.8f, 1.5f + static_cast<float>(i % 3), 0.8f});
        blocks.push_back(block->transform());
    }

    GameObject* canvasObject = GameObject::Create("Canvas");
    ui::RequireRect(*canvasObject);
    Canvas* canvas = canvasObject->AddComponent<Canvas>();
    canvas->SetScaleMode(Canvas::ScaleMode::ScaleWithScreenSize);
    canvas->SetReferenceResolution({1080, 1920});
    const auto label = [&](const char* name, const char* value, float y, int size) {
        GameObject* go = GameObject::Create(name, canvasObject->transform());
        ui::RequireRect(*go)->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, y}, {0, 260});
        Text* text = go->AddComponent<Text>();
        text->SetText(value);
        text->SetFontSize(size);
        text->SetAlignment(TextAnchor::MiddleCenter);
    };
    label("Title", spec.title, -220, 160);
    label("Subtitle", spec.subtitle, -420, 80);
}

// The pose depends on t alone, with nothing carried over from the previous frame. The drone never
// moves along z: the blocks run towards the camera instead, which gives the impression of flight.
void Place(float t, Transform* drone, const std::vector<Transform*>& blocks) {
    drone->SetPosition({1.6f * std::sin(t * 2.2f), 0.6f + 0.15f * std::sin(t * 5.0f), 0});
    // The roll uses the cosine of the sideways sine's phase: it reaches 20 degrees as the drone
    // crosses the middle, where it moves fastest, and falls to 0 at the ends of the sweep. Keep
    // the two 2.2 factors equal.
    drone->SetRotation(glm::quat(glm::radians(Vector3(0.0f, t * 40.0f, -20.0f * std::cos(t * 2.2f)))));
    for (size_t i = 0; i < blocks.size(); ++i) {
        // Twelve blocks 3 apart make a loop of 36, so 36 must follow any change of count or
        // spacing. fmod keeps the sign of its first argument, hence the lift of negative results
        // below: at t = 1 block 5 is at 15 - 9 = 6, while block 0 gets -9 and moves to 27.
        const float z = std::fmod(static_cast<float>(i) * 3.0f - t * 9.0f, 36.0f);
        blocks[i]->SetPosition({(i % 2 == 0 ? -3.2f : 3.2f), -0.5f, z < 0 ? z + 36.0f : z});
    }
}

// Renders one clip from an empty path to a finished file. The backend is set before the scene is
// built, and the first failure is printed to stderr and ends the clip with false.
bool Render(const ClipSpec& spec, const std::string& folder) {
    testing::World world;
    sdl::SdlBackend::Config config;
    config.width = kWidth;
    config.height = kHeight;
    config.vsync = false;
    config.audio = false;
    sdl::SdlBackend backend(config);
    if (!backend.Open()) {
        std::fprintf(stderr, "no window: %s\n", backend.error().c_str());
        return false;
    }
    Engine::Instance().SetBackend(&backend);
    Transform* drone = nullptr;
    std::vector<Transform*> blocks;
    Build(spec, drone, blocks);
    const std::string path = folder + "/" + spec.file;
    media::MediaEncoder encoder;
    if (!encoder.Open(path, kWidth, kHeight, kFps, 300'000, kFps)) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), encoder.error().c_str());
        return false;
    }
    std::vector<uint8_t> pixels;
    // A fraction of a frame is dropped; 3.0 seconds give 72 frames, the last one posed at 71/24
    // seconds.
    const int frames = static_cast<int>(spec.seconds * kFps);
    for (int f = 0; f < frames; ++f) {
        // Posing comes before the step, so that the pixels read back show time f / kFps.
        Place(static_cast<float>(f) / kFps, drone, blocks);
        world.Step(1, 1.0f / kFps);
        int w = 0, h = 0;
        // The order matters: PushFrame gets a bare pointer without a size, so the dimensions are
        // compared first and a frame of another size never reaches the encoder.
        if (!backend.ReadPixels(pixels, w, h) || w != kWidth || h != kHeight ||
            !encoder.PushFrame(pixels.data())) {
            std::fprintf(stderr, "%s: frame %d: %s\n", path.c_str(), f, encoder.error().c_str());
            return false;
        }
    }
    // A clip counts as done only once Finish succeeds, even if every frame was accepted.
    if (!encoder.Finish()) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), encoder.error().c_str());
        return false;
    }
    std::printf("%s: %d frames, %s\n", path.c_str(), frames, encoder.codecName().c_str());
    // Runs while the local backend handed to SetBackend still exists, and before the next clip
    // builds its own scene.
    Engine::ResetAll();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // A driver chosen by the caller wins. The variable has to be set before Render opens a
    // backend, since SDL reads it when its video starts.
    if (std::getenv("SDL_VIDEODRIVER") == nullptr) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const std::string folder = argc > 1 ? argv[1] : std::string(ORVEX_SOURCE_CONTENT_DIR) + "/video";
    const ClipSpec clips[] = {
        {"intro.mp4", "ORVEX", "fly fast, fly far", 3.0f, Color(0.12f, 0.16f, 0.3f, 1),
         Color(0.95f, 0.5f, 0.15f, 1)},
        {"teaser_daily.mp4", "DAILY", "a new course every day", 2.0f, Color(0.3f, 0.12f, 0.2f, 1),
         Color(0.2f, 0.85f, 0.9f, 1)},
        {"teaser_endless.mp4", "ENDLESS", "how far can you go?", 2.0f, Color(0.1f, 0.25f, 0.15f, 1),
         Color(0.95f, 0.85f, 0.2f, 1)},
    };
    // Stops at the first clip that fails; those finished before it stay in the folder.
    for (const ClipSpec& clip : clips)
        if (!Render(clip, folder)) return 1;
    return 0;
}
