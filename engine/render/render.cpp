#include "engine/render/render.h"

#include "engine/loop/engine.h"
#include "engine/loop/time.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"

namespace engine::render {

void Install() {
    Screen::Reset();
    RenderTexture::SetActive(nullptr);
    Engine::Instance().AddHook(FramePhase::AfterLateUpdate, [](float) {
        ParticleSystem::AdvanceAll(Time::deltaTime(), Time::unscaledDeltaTime());
        TrailRenderer::AdvanceAll();
    });
}

}  // namespace engine::render
