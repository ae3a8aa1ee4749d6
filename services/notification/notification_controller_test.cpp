// The reminders scheduled on a trip to the background, on a fixed clock in several time zones: which of
// the three are sent, with which texts and fire times; cancelling on return; and the data faults that
// skip one reminder and keep the others.
#include "services/notification/notification_controller.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "data/battery/battery_profile.h"
#include "engine/assets/assets.h"
#include "engine/core/debug.h"
#include "engine/platform/clock.h"
#include "engine/platform/local_notifications.h"
#include "engine/storage/prefs.h"
#include "engine/testing/world.h"
#include "state/battery/battery_controller.h"
#include "state/save/save_controller.h"

namespace Quorvin::Orvex::Core::Notification {
namespace {

using engine::Clock;
using engine::LocalNotifications;
using engine::Prefs;

// Three entries whose title, text and large icon end in their id, so that a title alone tells
// which reminder was sent. The day and hour settings are left at their defaults, on which the
// expected times below rest.
NotificationData Data() {
    NotificationData d;
    // The list is optional and has to exist before entries can be added.
    d.unifiedNotifications.emplace();
    for (int id = 1; id <= 3; ++id)
        d.unifiedNotifications->push_back({"title" + std::to_string(id), "text" + std::to_string(id),
                                           static_cast<NotificationId>(id), "small",
                                           "large" + std::to_string(id), "#FFFFFF", true, false, true});
    return d;
}

// Gives each test its own preferences, an empty notification service and, through At, a fixed
// clock with a battery and a save controller on it. A test calls At first, then Start, because
// Start takes the addresses of both services.
class Reminders : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::ResetForTests();
        Prefs::Open(world.dataDir() + "/prefs.json");
        // The notification service is static state, so it is reset before and after each test.
        LocalNotifications::Reset();
    }
    void TearDown() override {
        // The controller goes first: its destructor schedules, which reads the save, the battery
        // and the clock. The Reset further down then removes what it has just scheduled.
        controller.reset();
        save.reset();
        battery.reset();
        LocalNotifications::Reset();
        Clock::UseSystem();
        Prefs::ResetForTests();
    }
    // The clock at a local wall-clock time in a zone of `offsetMinutes`, and the services on it.
    void At(int year, int month, int day, int hour, int minute, int offsetMinutes) {
        // The fixed time is in UTC, so the offset is taken off the local time: 12:00 at 60 minutes
        // is fixed as 11:00. The clock is set before the services are built, so they start on it.
        Clock::SetOffset(offsetMinutes);
        Clock::SetFixed(Clock::FromDate(year, month, day, hour, minute) -
                        offsetMinutes * Clock::TicksPerMinute);
        // A second call to At replaces both services, so whatever a test set through the first
        // pair has to survive outside those objects.
        battery.emplace(&profile);
        Save::Controller::Links links;
        // Looks the battery up when called, not when the link is made.
        links.battery = [this] { return &*battery; };
        save.emplace(links);
    }
    // The new controller is built before the old one is destroyed. An old one still held here
    // would schedule after the new one had cancelled, which is why the loops below reset it at the
    // end of each case.
    void Start() { controller = std::make_unique<Controller>(&data, &*battery, &*save); }
    static std::vector<std::string> Titles() {
        std::vector<std::string> out;
        for (const auto& n : LocalNotifications::Scheduled()) out.push_back(n.notification.title);
        return out;
    }
    // Gives -1 for a title that was not sent, which matches none of the expected dates.
    static int64_t FireOf(const std::string& title) {
        for (const auto& n : LocalNotifications::Scheduled())
            if (n.notification.title == title) return n.notification.fireTimeLocal;
        return -1;
    }
    // No offset is applied, because fire times are compared as local ticks.
    static int64_t Local(int year, int month, int day, int hour, int minute) {
        return Clock::FromDate(year, month, day, hour, minute);
    }

    // Members are destroyed in reverse order, so the world, the profile and the data outlive the
    // services that point to them.
    engine::testing::World world;
    Battery::BatteryProfile profile;
    NotificationData data = Data();
    std::optional<Battery::Controller> battery;
    std::optional<Save::Controller> save;
    std::unique_ptr<Controller> controller;
};

TEST_F(Reminders, TheChannelIsRegisteredOnceAndAnEarlierRunsRemindersAreCancelled) {
    At(2026, 3, 2, 12, 0, 0);
    // Registered beforehand with the controller's own id, so that Start finds the channel and must
    // not add a second one.
    LocalNotifications::RegisterChannel({"channel_id", "Default Channel", "Generic notifications", 4});
    engine::LocalNotification leftOver;
    leftOver.title = "left over";
    LocalNotifications::Send(leftOver, "channel_id");
    Start();
    ASSERT_EQ(LocalNotifications::Channels().size(), 1u);
    EXPECT_EQ(LocalNotifications::Channels()[0].name, "Default Channel");
    EXPECT_EQ(LocalNotifications::Channels()[0].description, "Generic notifications");
    EXPECT_EQ(LocalNotifications::Channels()[0].importance, 4);
    // Start alone has removed the leftover; nothing was switched off explicitly.
    EXPECT_TRUE(LocalNotifications::Scheduled().empty());
}

TEST_F(Reminders, BatteryReminderFiresWhenTheLastChargeIsBack) {
    struct Case {
        const char* name;
        int charge;
        int64_t overchargeTicks;
        bool expected;
    };
    // The second case has charges missing, so only the running overcharge can hold its reminder
    // back.
    for (const Case c : {Case{"full", 10, 0, false}, Case{"unlimited play", 3, Clock::TicksPerHour, false},
                         Case{"7 of 10", 7, 0, true}, Case{"empty", 0, 0, true}}) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's reminders and stored values, including what its controller
        // scheduled on being destroyed.
        LocalNotifications::Reset();
        Prefs::DeleteAll();
        At(2026, 3, 2, 12, 0, 60);
        battery->SetCharge(c.charge);
        // The last charge came 90 minutes ago: with 7 of 10 at 20 minutes each, the battery was due full
        // 30 minutes ago; that time is scheduled as it is.
        const int64_t lastCharge = Clock::UtcNowTicks() - 90 * Clock::TicksPerMinute;
        battery->SetChargeTime(lastCharge);
        battery->SetOvercharge(c.overchargeTicks);
        Start();
        controller->SetNotificationActive(true);
        EXPECT_EQ(Titles(), c.expected ? std::vector<std::string>{"title1"} : std::vector<std::string>{});
        if (c.expected) {
            const auto& n = LocalNotifications::Scheduled()[0].notification;
            // The last charge came at 10:30 local time. Seven of ten are full at 11:30, before the
            // current 12:00; an empty battery needs 200 minutes and is full at 13:50.
            EXPECT_EQ(n.fireTimeLocal,
                      Clock::ToLocal(lastCharge) + 20LL * (10 - c.charge) * Clock::TicksPerMinute);
            EXPECT_EQ(n.text, "text1");
            EXPECT_EQ(n.largeIcon, "large1");
            EXPECT_TRUE(n.autoCancel);
            EXPECT_TRUE(n.showTimestamp);
            EXPECT_FALSE(n.usesStopwatch);
            EXPECT_EQ(LocalNotifications::Scheduled()[0].channel, "channel_id");
        }
        controller.reset();
    }
}

TEST_F(Reminders, ComeBackAndStreakRemindersAcrossTimeZones) {
    // The daily challenge changes at 07:00 UTC: 08:00 in UTC+1, 02:00 in UTC-5, 16:30 in UTC+9:30.
    struct Case {
        const char* name;
        int offsetMinutes;
        int hour, minute;  // local time of going to the background, on 2026-03-10
        int64_t streakFire;
    };
    // Each time is one hour before the change. At 06:00 UTC that is exactly now and stays today,
    // while at 16:00 in UTC+9:30 the 15:30 of today has passed and becomes tomorrow's. In UTC-5 at
    // 23:30 the next change already falls on the 11th.
    const Case cases[] = {
        {"UTC+1 at 06:30", 60, 6, 30, Local(2026, 3, 10, 7, 0)},
        {"UTC+1 at 07:30", 60, 7, 30, Local(2026, 3, 11, 7, 0)},
        {"UTC at 05:59", 0, 5, 59, Local(2026, 3, 10, 6, 0)},
        {"UTC at 06:00", 0, 6, 0, Local(2026, 3, 10, 6, 0)},
        {"UTC-5 at 00:30", -300, 0, 30, Local(2026, 3, 10, 1, 0)},
        {"UTC-5 at 23:30", -300, 23, 30, Local(2026, 3, 11, 1, 0)},
        {"UTC+9:30 at 16:00", 570, 16, 0, Local(2026, 3, 11, 15, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalNotifications::Reset();
        Prefs::DeleteAll();
        At(2026, 3, 10, c.hour, c.minute, c.offsetMinutes);
        battery->SetCharge(10);  // full: no battery reminder
        save->SetHasDailyEverBeenCompleted(true);
        // Three victories are enough for the streak reminder; the next test shows that two are
        // not.
        for (int i = 0; i < 3; ++i) save->AddDailyVictory();
        Start();
        controller->SetNotificationActive(true);
        ASSERT_EQ(Titles(), (std::vector<std::string>{"title2", "title3"}));
        // The same date in every zone, because it counts from local midnight and not from the
        // change of the challenge.
        EXPECT_EQ(FireOf("title2"), Local(2026, 3, 19, 0, 0));  // today's midnight + 8 + 1 days
        EXPECT_EQ(FireOf("title3"), c.streakFire);
        // Coming back cancels everything.
        controller->SetNotificationActive(false);
        EXPECT_TRUE(LocalNotifications::Scheduled().empty());
        controller.reset();
    }
}

TEST_F(Reminders, OnlyPlayersWhoWonGetTheDailyReminders) {
    struct Case {
        const char* name;
        bool everWon;
        int victories;
        int daysAgo;  // of the victories
        std::vector<std::string> expected;
    };
    // The battery reminder is expected throughout, so only the daily ones vary. The last two rows
    // mark the edge of the streak window: victories of 6 March still count on the 10th, those of 5
    // March do not.
    const Case cases[] = {
        {"never won", false, 0, 0, {"title1"}},
        {"won, no streak", true, 2, 0, {"title1", "title2"}},
        {"streak of three", true, 3, 4, {"title1", "title2", "title3"}},
        {"streak too old", true, 3, 5, {"title1", "title2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalNotifications::Reset();
        Prefs::DeleteAll();
        // Victories take their day from the clock, so it is set back to record them and brought
        // forward again before the controller starts.
        At(2026, 3, 10 - c.daysAgo, 12, 0, 0);
        battery->SetCharge(5);
        save->SetHasDailyEverBeenCompleted(c.everWon);
        for (int i = 0; i < c.victories; ++i) save->AddDailyVictory();
        At(2026, 3, 10, 12, 0, 0);
        Start();
        controller->SetNotificationActive(true);
        EXPECT_EQ(Titles(), c.expected);
        controller.reset();
    }
}

TEST_F(Reminders, DataFaultsSkipOnlyTheirReminder) {
    At(2026, 3, 10, 12, 0, 0);
    struct Case {
        const char* name;
        std::optional<std::vector<UnifiedNotification>> list;
        const char* log;
        std::vector<std::string> expected;
    };
    // Taking out the middle entry leaves ids 1 and 3, which shows that entries are found by id and
    // not by position.
    std::vector<UnifiedNotification> withoutTwo = *Data().unifiedNotifications;
    withoutTwo.erase(withoutTwo.begin() + 1);
    // A list that is absent or empty stops all three reminders, since each takes its text from it;
    // a single missing entry stops just its own.
    const Case cases[] = {
        {"no list", std::nullopt, "UnifiedNotifications in data is null.\n", {}},
        {"empty list", std::vector<UnifiedNotification>{}, "UnifiedNotifications in data is empty.\n", {}},
        {"no entry 2",
         withoutTwo,
         "No mathching UnifiedNotification found in data asset.\n",
         {"title1", "title3"}},
    };
    battery->SetCharge(5);
    save->SetHasDailyEverBeenCompleted(true);
    for (int i = 0; i < 3; ++i) save->AddDailyVictory();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalNotifications::Reset();
        data.unifiedNotifications = c.list;
        // A new capture for each case, opened before Start, so a message from an earlier case
        // cannot satisfy the check.
        engine::LogCapture log;
        Start();
        controller->SetNotificationActive(true);
        EXPECT_EQ(Titles(), c.expected);
        EXPECT_TRUE(log.Contains(c.log));
        controller.reset();
    }
}

TEST_F(Reminders, LeavingTheAppSchedulesAsGoingToTheBackgroundDoes) {
    At(2026, 3, 10, 12, 0, 0);
    battery->SetCharge(5);
    Start();
    // Starting schedules nothing by itself, so the title found below comes from the destructor.
    EXPECT_TRUE(LocalNotifications::Scheduled().empty());
    controller.reset();
    EXPECT_EQ(Titles(), std::vector<std::string>{"title1"});
}

// The shipped data: three reminders with their ids, texts and icons; the ring rules 3 in 5 days.
TEST(ReminderContent, TheShippedDataHasEveryReminder) {
    // The loader has to be registered before the asset can be loaded by type. Clearing before and
    // after keeps this test's assets apart from those of other tests.
    RegisterLoaders();
    engine::Assets::Clear();
    const NotificationData* d = engine::Assets::Load<NotificationData>("NotificationData");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->dailyChallengeReminderDays, 8);
    EXPECT_EQ(d->hoursBeforeDailyChallenge, 1);
    EXPECT_EQ(d->dailyChallengeStreak, 3);
    EXPECT_EQ(d->daysDailyStreakIsCounted, 5);
    ASSERT_TRUE(d->unifiedNotifications);
    ASSERT_EQ(d->unifiedNotifications->size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const UnifiedNotification& n = (*d->unifiedNotifications)[static_cast<size_t>(i)];
        // The shipped list is in id order, starting at 1.
        EXPECT_EQ(static_cast<int>(n.gameId), i + 1);
        EXPECT_FALSE(n.label.empty());
        EXPECT_FALSE(n.text.empty());
        EXPECT_FALSE(n.smallIcon.empty());
    }
    engine::Assets::Clear();
}

}  // namespace
}  // namespace Quorvin::Orvex::Core::Notification
