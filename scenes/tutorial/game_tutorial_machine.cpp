// Sections: the render target · machine start
#include "scenes/tutorial/game_tutorial_machine.h"

#include <algorithm>
#include <cmath>

#include "data/run/game_settings.h"
#include "engine/render/camera.h"
#include "engine/render/image_effects.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/prefs.h"
#include "engine/ui/graphic.h"
#include "framework/sound/sounds.h"
#include "run/player/player_entity.h"
#include "run/streaming/course_streaming.h"
#include "scenes/tutorial/game_tutorial_states.h"
#include "services/core/core_context.h"
#include "services/core/core_machine.h"
#include "state/settings/settings_controller.h"

namespace Quorvin::Orvex::Game::Tutorial {

// --- the render target -------------------------------------------------------------------------------

void GameTutorialContext::UpdateRenderTexture() {
    // The first call has no texture yet. Later calls release the old one before the pointer to it
    // is replaced.
    if (renderTexture) renderTexture->Release();
    // Never more pixels than the screen shows: a scale above 1 only costs drawing time.
    const float scale = std::min(renderTextureScale, 1.0f);
    // Rounds up and never goes below one pixel: a base of 1081 at scale 0.5 gives 540.5, so 541,
    // and a base of 0 gives 1.
    renderTextureDescriptor.width = std::max(1, static_cast<int>(std::ceil(renderTextureBaseSize.x * scale)));
    renderTextureDescriptor.height =
        std::max(1, static_cast<int>(std::ceil(renderTextureBaseSize.y * scale)));
    // The texture takes its size from the descriptor, so both sides must be set before this.
    renderTexture = std::make_shared<engine::RenderTexture>(renderTextureDescriptor);
    renderTexture->Create();
    if (player != nullptr) {
        if (player->cameraPlayer != nullptr) player->cameraPlayer->SetTargetTexture(renderTexture);
        if (player->cameraWorld != nullptr) player->cameraWorld->SetTargetTexture(renderTexture);
        // Texture pixels per screen pixel on each axis: a texture 540 wide on a screen 1080 wide
        // gives 0.5.
        player->SetInputScale(
            {static_cast<float>(renderTextureDescriptor.width) / static_cast<float>(engine::Screen::width()),
             static_cast<float>(renderTextureDescriptor.height) /
                 static_cast<float>(engine::Screen::height())});
    }
    // The image gets a bare pointer while the context holds the owning one, so it has to be
    // pointed at the new texture on each remake.
    if (renderTextureTarget != nullptr) renderTextureTarget->SetTexture(renderTexture.get());
}

// --- machine start -----------------------------------------------------------------------------------

void GameTutorialMachine::Start() {
    // Played without the core behind it (the scene opened on its own), the game starts from the boot.
    if (!Core::CoreMachine::Initiated()) {
        engine::SceneManager::LoadSceneAsync(0, engine::LoadSceneMode::Single);
        // Nothing below may run without the core, which supplies the settings and the drone's
        // looks.
        return;
    }
    // The code below dereferences settings and player without null checks of its own, so this gate
    // has to stay ahead of it.
    if (!StartsWithLinks()) return;
    Core::Settings::Controller* gameSettings = Core::CoreMachine::Settings();
    gameSettings->SetGameMode(Core::Settings::GameMode::Defined);

    // The states reach the scene's objects through the context, which holds them as plain pointers
    // and does not own them.
    context.player = player;
    context.tutorialTriggerSteering = tutorialTriggerSteering;
    context.settings = settings;
    context.renderTextureTarget = renderTextureTarget;
    // A copy, so resizing the texture later leaves the template in the settings unchanged.
    context.renderTextureDescriptor = settings->renderTextureTemplate;
    context.renderTextureDescriptor.width =
        engine::Prefs::GetInt("renderTextureWidth", engine::Screen::width());
    context.renderTextureDescriptor.height =
        engine::Prefs::GetInt("renderTextureHeight", engine::Screen::height());
    context.renderTextureBaseSize = {static_cast<float>(engine::Screen::width()),
                                     static_cast<float>(engine::Screen::height())};
    context.renderTextureScale = gameSettings->RenderTextureScaleGameMode();
    // Reads the player, the target image, the base size and the scale, so it comes after all of
    // them are filled in.
    context.UpdateRenderTexture();

    // Scenery and the lesson pieces, one of each; the deck of scenery names is dealt unseeded.
    CoursePieces pieces;
    pieces.theme = worldTheme;
    pieces.tutorialChunks = tutorialChunks;
    StartCourse(context.course, CourseMode::Tutorial, transform(), *settings, pieces);
    // A hit plays its sounds on every frame of contact.
    Sounds::Prewarm();
    Sounds::PrewarmEveryFrame("TakeDamage");
    Sounds::PrewarmEveryFrame("ObstacleDestroyed");

    // The two effects are optional parts of the player, unlike the player itself.
    if (player->bloom != nullptr) player->bloom->SetEnabled(gameSettings->Bloom());
    if (player->glitch != nullptr) player->glitch->SetEnabled(gameSettings->Glitch());
    player->droneDefinition = Core::CoreContext::droneDefinition;
    player->droneSkin = Core::CoreContext::skinDefinition;
    player->droneTrail = Core::CoreContext::trailDefinition;

    // Comes last because the reset state works on the player, settings and course prepared above.
    ActivateBehaviour<GameTutorialResetState>();
}

void GameTutorialMachine::DeclareLinks(BehaviourMachines::MachineLinks& links) {
    links.Add("player", player)
        .Add("settings", settings)
        .Add("tutorialTriggerSteering", tutorialTriggerSteering)
        .Add("renderTextureTarget", renderTextureTarget)
        .Add("tutorialChunks", tutorialChunks);
}

}  // namespace Quorvin::Orvex::Game::Tutorial
