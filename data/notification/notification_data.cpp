/*
 * Reads the reminder settings and the optional list of notifications from JSON into a
 * NotificationData. Load starts from a default object and passes each default as the fallback, so
 * an absent key changes nothing. RegisterLoaders hands Load to engine::Assets and must run before
 * the asset is requested.
 */
#include "data/notification/notification_data.h"

#include <memory>

#include "engine/assets/assets.h"
#include "engine/storage/json.h"

namespace Quorvin::Orvex::Core::Notification {

namespace {

std::unique_ptr<NotificationData> Load(const nlohmann::json& data, const std::string& source) {
    engine::JsonView v(data, source);
    auto p = std::make_unique<NotificationData>();
    p->dailyChallengeReminderDays = v.Int("dailyChallengeReminderDays", p->dailyChallengeReminderDays);
    p->hoursBeforeDailyChallenge = v.Int("hoursBeforeDailyChallenge", p->hoursBeforeDailyChallenge);
    p->dailyChallengeStreak = v.Int("dailyChallengeStreak", p->dailyChallengeStreak);
    p->daysDailyStreakIsCounted = v.Int("daysDailyStreakIsCounted", p->daysDailyStreakIsCounted);
    // The default is 3, so a negative value can only have come from the file, and the key named in
    // the message is there. 0 is allowed.
    if (p->dailyChallengeStreak < 0) v.Member("dailyChallengeStreak").Fail("expected 0 or more victories");
    if (v.Has("unifiedNotifications")) {
        engine::JsonView list = v.Member("unifiedNotifications");
        // Created before the loop, so an empty list in the file gives an empty vector, which
        // readers can tell from an absent list.
        auto& out = p->unifiedNotifications.emplace();
        for (size_t i = 0; i < list.Size(); ++i) {
            engine::JsonView e = list.Element(i);
            UnifiedNotification n;
            n.label = e.String("label", n.label);
            n.text = e.String("text", n.text);
            // The range is checked before the cast because the enum has values for 0 to 5 only: 6
            // is rejected, and an absent key gives 0, which is None.
            const int32_t id = e.Int("gameId", 0);
            if (id < 0 || id > 5) e.Member("gameId").Fail("expected 0 to 5");
            n.gameId = static_cast<NotificationId>(id);
            n.smallIcon = e.String("smallIcon", n.smallIcon);
            n.largeIcon = e.String("largeIcon", n.largeIcon);
            n.color = e.String("color", n.color);
            n.shouldAutoCancel = e.Bool("shouldAutoCancel", n.shouldAutoCancel);
            n.usesStopwatch = e.Bool("usesStopwatch", n.usesStopwatch);
            n.showTimestamp = e.Bool("showTimestamp", n.showTimestamp);
            out.push_back(std::move(n));
        }
    }
    return p;
}

}  // namespace

void RegisterLoaders() {
    engine::Assets::RegisterLoader<NotificationData>(std::string(NotificationData::Folder), Load);
}

}  // namespace Quorvin::Orvex::Core::Notification
