/*
 * Sets up the engine's subsystems in one fixed sequence, so that a freshly reset engine gets them
 * all from a single call.
 */
#include "engine/loop/subsystems.h"

#include "engine/animation/animator.h"
#include "engine/audio/audio.h"
#include "engine/physics/physics.h"
#include "engine/platform/ad_sdk.h"
#include "engine/platform/ar_framework.h"
#include "engine/platform/game_services.h"
#include "engine/platform/intents.h"
#include "engine/platform/mp4_recorder.h"
#include "engine/platform/permissions.h"
#include "engine/platform/reachability.h"
#include "engine/platform/remote_settings.h"
#include "engine/platform/share_sheet.h"
#include "engine/platform/social_sdk.h"
#include "engine/platform/store.h"
#include "engine/render/render.h"
#include "engine/ui/event_system.h"
#include "engine/video/video_player.h"

namespace engine {

void InstallSubsystems() {
    // Render first: it resets the screen to the default phone shape.
    render::Install();
    // RunHooks calls the hooks of a phase in the order they were added. Where two subsystems hook
    // the same phase, the one installed earlier here runs first, so reordering these lines can
    // change what happens within a frame.
    physics::Install();
    audio::Install();
    video::Install();
    ui::Install();
    animation::Install();
    Reachability::Install();
    RemoteSettings::Install();
    Advertising::Install();
    SocialNetwork::Install();
    GameServicesPlatform::Install();
    Permissions::Install();
    Store::Install();
    ShareSheet::Install();
    Mp4Recorders::Install();
    ARFramework::Install();
    Intents::Reset();
}

}  // namespace engine
