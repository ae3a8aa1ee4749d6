#include "boot/process_state.h"

#include "engine/assets/assets.h"
#include "engine/loop/engine.h"
#include "engine/math/random.h"
#include "engine/video/video_player.h"
#include "framework/process_state.h"
#include "run/process_state.h"
#include "scenes/process_state.h"
#include "services/core/core_context.h"
#include "services/core/core_machine.h"
#include "services/process_state.h"
#include "state/upgrades/upgrade_context.h"
#include "state/upgrades/upgrades.h"

namespace Quorvin::Orvex {

namespace Core {

void ResetProcessState() {
    CoreMachine::ResetStatics();
    CoreContext::ResetStatics();
    Upgrades::Upgrades::ResetStatics();
    Upgrades::UpgradeContext::ResetStatics();
}

}  // namespace Core

void ResetProcessState() {
    engine::Engine::ResetAll();
    engine::Assets::Clear();
    engine::VideoClip::ClearRegistry();
    // The generator's state at start-up.
    engine::Random::InitState(0);
    // Top down: a layer's reset may still reach the layers below it.
    Menus::ResetProcessState();
    Game::ResetProcessState();
    Services::ResetProcessState();
    Core::ResetProcessState();
    Framework::ResetProcessState();
}

}  // namespace Quorvin::Orvex
