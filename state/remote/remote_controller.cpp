/*
 * Copies settings from the remote settings service into the live battery, reward and game profiles
 * whenever the service reports an update. The constructor subscribes and the destructor
 * unsubscribes. Numbers below their allowed minimum are logged and the current value stays,
 * setting by setting, so one bad entry does not hold up the rest. Subscribers of
 * remoteResponseAction are told last.
 */
#include "state/remote/remote_controller.h"

#include <fmt/format.h>

#include <cmath>

#include "data/battery/battery_profile.h"
#include "data/run/game_settings.h"
#include "data/run/reward_profile.h"
#include "engine/core/debug.h"
#include "engine/platform/remote_settings.h"
#include "state/battery/battery_controller.h"

namespace Quorvin::Orvex::Core::Remote {
namespace {

void Refuse(std::string_view key, std::string_view value, std::string_view kept) {
    engine::Debug::LogWarning(
        fmt::format("Remote setting \"{0}\" = {1} is out of range; keeping {2}.\n", key, value, kept));
}

}  // namespace

Controller::Controller() : Controller(engine::RemoteSettings::Service()) {}

Controller::Controller(engine::RemoteSettingsService& service) : service_(service) {
    ActionsSetActive(true);
}

Controller::~Controller() {
    // The update handler captures this controller, so it must be gone from the service before the
    // object is.
    ActionsSetActive(false);
}

void Controller::ActionsSetActive(bool isActive) {
    if (isActive) {
        // updated_ doubles as the "subscribed" mark, with 0 for none, so a repeated call in either
        // direction does nothing.
        if (updated_ != 0) return;
        beforeFetch_ = service_.beforeFetchFromServer.Add([] {});
        completed_ = service_.completed.Add([](bool, bool, int32_t) {});
        updated_ = service_.updated.Add([this] { UpdateDataFromRemote(); });
    } else {
        if (updated_ == 0) return;
        service_.beforeFetchFromServer.Remove(beforeFetch_);
        service_.completed.Remove(completed_);
        service_.updated.Remove(updated_);
        beforeFetch_ = completed_ = updated_ = 0;
    }
}

// A server that sends nonsense must not break the game for the session: no refill time, a checkpoint
// at every metre, or payouts that take currency away.
int32_t Controller::Int(std::string_view key, int32_t current, int32_t least) {
    // The current value is also the fallback, so a setting the server does not send stays as it
    // is. For example, with 20 held and a least of 1, a received 0 is refused and 20 stays.
    const int32_t value = service_.GetInt(key, current);
    if (value >= least) return value;
    Refuse(key, fmt::format("{}", value), fmt::format("{}", current));
    return current;
}

void Controller::UpdateDataFromRemote() {
    if (Battery::Controller* battery = data.battery ? data.battery() : nullptr) {
        Battery::BatteryProfile& profile = *battery->data;
        profile.chargesOnWatchingAd = Int("chargesOnWatchingAd", profile.chargesOnWatchingAd, 0);
        profile.chargesOn50Badges = Int("chargesOn50Badges", profile.chargesOn50Badges, 0);
        profile.minutesBeforeCharge = Int("minutesBeforeCharge", profile.minutesBeforeCharge, 1);
        // Derived from chargesOn50Badges, so it has to follow that update: 2 charges of a maximum
        // of 10 make a pack of 0.2.
        profile.storeRechargePack1 = battery->ChargeToPercentage(profile.chargesOn50Badges);
    }
    if (Game::RewardProfile* reward = data.reward) {
        reward->checkpointDistance = Int("checkpointDistance", reward->checkpointDistance, 1);
        reward->checkpointGlimcoins = Int("checkpointGlimcoins", reward->checkpointGlimcoins, 0);
        reward->checkpointBadges = Int("checkpointBadges", reward->checkpointBadges, 0);
        reward->freeGlimcoinsFromVictories =
            Int("freeGlimcoinsFromVictories", reward->freeGlimcoinsFromVictories, 0);
    }
    if (Game::GameSettings* settings = data.gameSettings) {
        settings->helpTextFailAmount = Int("helpTextFailAmount", settings->helpTextFailAmount, 0);
        const float current = settings->dailySpeedIncrease;
        const float value = service_.GetFloat("dailySpeedIncrease", current);
        // The comparison alone would turn away NaN and negatives but let positive infinity
        // through.
        if (std::isfinite(value) && value >= 0.0f) {
            settings->dailySpeedIncrease = value;
        } else {
            Refuse("dailySpeedIncrease", fmt::format("{}", value), fmt::format("{}", current));
        }
    }
    // Both links are needed: the getter supplies the fallback and the setter takes the result.
    if (data.teaserIndex && data.setTeaserIndex) {
        data.setTeaserIndex(service_.GetInt("videoTeaserIndex", data.teaserIndex()));
    }
    // Comes last so that subscribers find the new values already in place.
    if (remoteResponseAction.HasSubscribers()) remoteResponseAction.Invoke();
}

}  // namespace Quorvin::Orvex::Core::Remote
