/*
 * Puts the screen and the active render texture back to their defaults and hooks one per-frame
 * step that advances particle systems, then trails; while that hook stands, another call resets
 * nothing.
 */
#include "engine/render/render.h"

#include "engine/loop/engine.h"
#include "engine/loop/time.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"

namespace engine::render {

void Install() {
    static int hook = 0;
    if (Engine::Instance().HasHook(hook)) return;
    Screen::Reset();
    RenderTexture::SetActive(nullptr);
    Engine::Instance().AddHookOnce(hook, FramePhase::AfterLateUpdate, [](float) {
        ParticleSystem::AdvanceAll(Time::deltaTime(), Time::unscaledDeltaTime());
        TrailRenderer::AdvanceAll();
    });
}

}  // namespace engine::render
