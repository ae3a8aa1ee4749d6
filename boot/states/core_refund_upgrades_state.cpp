/*
 * Prices the player's upgrade tiers under the table they were bought from and pays that energy
 * back. OnEnter finds the old table by its stored version number and sums the costs, then either
 * shows the amount and waits for the button or calls OnOk directly when nothing is due. OnOk pays,
 * records the current table version and goes home, and OnLeave clears the pending flag.
 */
#include "boot/states/core_refund_upgrades_state.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "boot/states/core_scene_states.h"
#include "boot/views/view_refund_energy.h"
#include "engine/core/debug.h"
#include "engine/storage/prefs.h"
#include "engine/ui/graphic.h"
#include "framework/time/time_provider.h"
#include "state/upgrades/i_upgrade.h"
#include "state/upgrades/upgrade_context.h"
#include "state/upgrades/upgrades.h"

namespace Quorvin::Orvex::Core {

void CoreRefundUpgradesState::OnEnter() {
    TimeProvider::timeScale = 1.0f;
    const int32_t previous = engine::Prefs::GetInt(Upgrades::Upgrades::versionKey, 0);
    ViewRefundEnergy* view = View::Get<ViewRefundEnergy>();
    Upgrades::Upgrades* old = nullptr;
    for (const engine::Ref<Upgrades::Upgrades>& version : view->versions)
        if (version && version->versionNumber == previous) {
            old = version.Get();
            break;
        }
    // Without a matching table the tiers cannot be priced, so the total stays 0. OnOk then pays
    // nothing and keeps the tiers, clamped to the new table.
    if (old == nullptr) {
        engine::Debug::Log(fmt::format("missing upgrade version {0}, keeping old stats", previous));
        totalRefund = 0;
        OnOk();
        return;
    }

    totalRefund = 0;
    for (Upgrades::IUpgrade* line : old->CollectLines()) {
        // The tiers were bought under the old table; a stored tier beyond it is priced at its last tier
        // rather than read out of range.
        const int32_t tier = std::min(line->GetTier(), line->GetTierCount() - 1);
        int32_t refund = 0;
        // Tiers count from 0 and the bound is inclusive. With costs 10, 20 and 30, a stored tier
        // of 5 is cut to 2 and refunds 60, while a tier of -1 refunds 0.
        for (int32_t k = 0; k <= tier; ++k) refund += line->GetCost(k);
        engine::Debug::Log(fmt::format("refunded {0} from upgrade {1}", refund, line->GetTitle(0)));
        totalRefund += refund;
    }

    if (totalRefund > 0) {
        if (engine::Text* amount = view->refundAmount.Get()) amount->SetText(std::to_string(totalRefund));
        view->ok->onClick.Add([this] { OnOk(); });
        view->Show();
        context->SetClearCamera(true);
        return;
    }
    engine::Debug::Log("had no previous upgrades");
    totalRefund = 0;
    OnOk();
}

void CoreRefundUpgradesState::OnOk() {
    // Payment and reset go together: resetting without paying loses the energy, and paying without
    // resetting leaves the player with both.
    if (totalRefund > 0) {
        CoreContext::AddEnergy(totalRefund);
        Upgrades::UpgradeContext::ResetAll();
    }
    // Tiers kept against the new table must lie within its lines.
    Upgrades::Upgrades::ClampTiers();
    engine::Prefs::SetInt(Upgrades::Upgrades::versionKey, Upgrades::Upgrades::version());
    engine::Prefs::Save();
    machine->ActivateBehaviour<CoreHomeState>();
}

void CoreRefundUpgradesState::OnLeave() {
    ViewRefundEnergy* view = View::Get<ViewRefundEnergy>();
    view->ok->onClick.RemoveAllListeners();
    view->Hide();
    context->SetClearCamera(false);
    // CoreHomeState diverts here while this flag is set, so leaving it set would send the game
    // back instead of loading home.
    Upgrades::Upgrades::needsRefund = false;
}

}  // namespace Quorvin::Orvex::Core
