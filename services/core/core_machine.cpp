// Sections: controllers | accessors | loaders | start-up | frame and app hooks
#include "services/core/core_machine.h"

#include "engine/platform/permissions.h"

#include <string>

#include "data/daily/daily_definition.h"
#include "data/levels/level_list.h"
#include "data/run/game_settings.h"
#include "data/run/reward_profile.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/loop/application.h"
#include "engine/platform/clock.h"
#include "engine/routine/scheduler.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/prefs.h"
#include "framework/localisation/localized.h"
#include "services/ads/ads.h"
#include "services/core/core_data.h"
#include "services/iap/iap.h"
#include "services/leaderboard/leaderboard_controller.h"
#include "services/music/music_controller.h"
#include "services/notification/notification_controller.h"
#include "services/pilots/pilots_controller.h"
#include "services/rewards/reward_controller.h"
#include "services/vanity/vanity_controller.h"
#include "services/video/video_controller.h"
#include "services/video/video_data.h"
#include "state/battery/battery_controller.h"
#include "state/remote/remote_controller.h"
#include "state/save/save_controller.h"
#include "state/settings/settings_controller.h"
#include "state/state_helper/state_helper.h"
#include "state/upgrades/upgrades.h"

namespace Quorvin::Orvex::Core {

// ---- controllers ----

namespace {

// Owned for the life of the process; the core's destruction drops only the four its text names.
struct Controllers {
    std::unique_ptr<Notification::Controller> notification;
    std::unique_ptr<Leaderboard::Controller> leaderboard;
    std::unique_ptr<Game::RewardController> reward;
    std::unique_ptr<Settings::Controller> settings;
    std::unique_ptr<Battery::Controller> battery;
    std::unique_ptr<Remote::Controller> remote;
    std::unique_ptr<StateHelper::Controller> stateHelper;
    std::unique_ptr<Vanity::Controller> vanity;
    std::unique_ptr<Video::Controller> video;
    std::unique_ptr<Save::Controller> save;
    std::unique_ptr<Audio::Music::Controller> music;
    std::unique_ptr<Pilots::Controller> pilots;
};

Controllers& Owned() {
    static Controllers controllers;
    return controllers;
}

bool PermissionGranted(const char* permission) {
    return engine::Permissions::Service().HasUserAuthorizedPermission(permission);
}

// The built controller while a core runs; null before the boot and after the core is gone.
template <class T>
T* Built(const std::unique_ptr<T>& slot) {
    return CoreMachine::Initiated() ? slot.get() : nullptr;
}

}  // namespace

// ---- accessors ----

bool CoreMachine::Initiated() {
    if (instance_.Get() != nullptr) return true;
    engine::Debug::Log("Core not initiated.\n");
    return false;
}

CoreData* CoreMachine::Data() {
    if (!Initiated()) return nullptr;
    CoreData* linked = instance_->data;
    if (linked == nullptr) engine::Debug::LogError("Cantralized data not linked in core.\n");
    return linked;
}

// clang-format off
Audio::Music::Controller* CoreMachine::Music() { return Built(Owned().music); }
StateHelper::Controller* CoreMachine::StateHelper() { return Built(Owned().stateHelper); }
Video::Controller* CoreMachine::Video() { return Built(Owned().video); }
Leaderboard::Controller* CoreMachine::Leaderboard() { return Built(Owned().leaderboard); }
Vanity::Controller* CoreMachine::Vanity() { return Built(Owned().vanity); }
Notification::Controller* CoreMachine::Notification() { return Built(Owned().notification); }
Pilots::Controller* CoreMachine::Pilots() { return Built(Owned().pilots); }
Remote::Controller* CoreMachine::Remote() { return Built(Owned().remote); }
Save::Controller* CoreMachine::Save() { return Built(Owned().save); }
Settings::Controller* CoreMachine::Settings() { return Built(Owned().settings); }
Game::RewardController* CoreMachine::Reward() { return Built(Owned().reward); }
Battery::Controller* CoreMachine::Battery() { return Built(Owned().battery); }
// clang-format on

// Each controller after those it links to; one the last core's destruction dropped is built again, the
// rest live on from the first boot.
void CoreMachine::BuildControllers() {
    Controllers& c = Owned();
    CoreData* d = Data();
    if (!c.stateHelper) c.stateHelper = std::make_unique<StateHelper::Controller>();
    if (!c.settings) {
        Settings::Controller::Links links;
        if (d != nullptr && d->gameSettings != nullptr) links.gameMode = &d->gameSettings->gameMode;
        links.switchBloom = switchBloom;
        links.switchGlitch = switchGlitch;
        // An unlinked performance asset was reported by Verified; the settings then run on its defaults.
        static Settings::PerformanceData defaults;
        Settings::PerformanceData* performance = d != nullptr ? d->Performance() : nullptr;
        c.settings =
            std::make_unique<Settings::Controller>(performance != nullptr ? performance : &defaults, links);
    }
    if (!c.reward) c.reward = std::make_unique<Game::RewardController>(d ? d->Reward() : nullptr);
    // Without its profile the battery has no capacity to work with; the missing link is logged.
    Battery::BatteryProfile* profile = d ? d->Battery() : nullptr;
    if (!c.battery && profile != nullptr) {
        Battery::Controller::Links links;
        links.stateHelper = [] { return CoreMachine::StateHelper(); };
        links.badges = [] {
            Save::Controller* save = CoreMachine::Save();
            return save ? save->Badges() : 0;
        };
        links.setBadges = [](int32_t value) {
            if (Save::Controller* save = CoreMachine::Save()) save->SetBadges(value);
        };
        links.walletCoinsChanged = [](int32_t value) { CoreContext::walletCoins = value; };
        c.battery = std::make_unique<Battery::Controller>(profile, std::move(links));
    }
    if (!c.save) {
        Save::Controller::Links links;
        // The save tells the battery at once whether a daily was ever won, so the battery comes first;
        // the battery finds the save when it asks.
        links.battery = [] { return CoreMachine::Battery(); };
        links.walletCoinsChanged = [](int32_t value) { CoreContext::walletCoins = value; };
        if (d != nullptr) {
            links.reward = d->Reward();
            // The daily-victory ring's size and day window are the reminders' streak rules.
            if (Notification::NotificationData* n = d->Notification()) {
                links.dailyChallengeStreak = n->dailyChallengeStreak;
                links.daysDailyStreakIsCounted = n->daysDailyStreakIsCounted;
            }
        }
        c.save = std::make_unique<Save::Controller>(std::move(links));
    }
    // Every remote value lands in the core's own data: the battery's profile, the reward profile, the
    // game settings and the teaser index of the video data.
    if (!c.remote) {
        c.remote = std::make_unique<Remote::Controller>();
        Remote::Controller::Targets& targets = c.remote->data;
        targets.battery = [] { return CoreMachine::Battery(); };
        if (d != nullptr) {
            targets.reward = d->Reward();
            targets.gameSettings = d->Settings();
            if (Video::VideoData* video = d->Video()) {
                targets.teaserIndex = [video] { return video->TeaserIndex(); };
                targets.setTeaserIndex = [video](int32_t index) { video->SetTeaserIndex(index); };
            }
        }
    }
    if (!c.video) c.video = std::make_unique<Video::Controller>(d ? d->Video() : nullptr, c.save.get());
    if (!c.music) c.music = std::make_unique<Audio::Music::Controller>(d ? d->Music() : nullptr);
    if (!c.notification)
        c.notification = std::make_unique<Notification::Controller>(d ? d->Notification() : nullptr,
                                                                    c.battery.get(), c.save.get());
    if (!c.leaderboard)
        c.leaderboard = std::make_unique<Leaderboard::Controller>(d ? d->Leaderboard() : nullptr);
    if (!c.vanity) c.vanity = std::make_unique<Vanity::Controller>(d ? d->Vanity() : nullptr, c.save.get());
    if (!c.pilots) c.pilots = std::make_unique<Pilots::Controller>(d ? d->Pilots() : nullptr);
}

bool CoreMachine::GetDrone(Game::Drone*& result) {
    result = nullptr;
    if (!Initiated()) return false;
    result = instance_->drone.Get();
    if (result == nullptr) {
        engine::Debug::Log("Drone not linked.\n");
        return false;
    }
    return true;
}

// ---- loaders ----

void CoreMachine::Load(State state) {
    if (!Initiated()) return;
    instance_->Activate(state);
}

void CoreMachine::Activate(State state) {
    if (Activation activate = activations[static_cast<size_t>(state)]) activate(*this);
}

// clang-format off
void CoreMachine::LoadHome() { Load(State::Home); }
void CoreMachine::LoadChallenges() { Load(State::Challenges); }
void CoreMachine::LoadMap() { Load(State::Map); }
void CoreMachine::LoadDefined() { Load(State::Defined); }
void CoreMachine::LoadDaily() { Load(State::Daily); }
void CoreMachine::LoadScan() { Load(State::Scan); }
void CoreMachine::LoadTutorial() { Load(State::Tutorial); }
void CoreMachine::LoadEndless() { Load(State::Endless); }
// clang-format on

// ---- start-up ----

// The first half. The base's creation step waits for the second half: no core state may run before the
// intro videos have finished.
void CoreMachine::Awake() {
    instance_ = this;
    BuildControllers();
    Notification()->Inject();
    Remote()->Inject();
    Video::Controller* video = Video();
    awakeContinuedToken_ = video->introVideosFinishedAction.Add([this] { AwakeContinued(); });
    StartCoroutine(video->PlayVideos());
}

void CoreMachine::AwakeContinued() {
    Leaderboard()->Inject();

    CoreContext::mixer = mixer;
    CoreContext::UpdateAudio();

    // The old high score moves aside once, so the endless mode's best starts again from 0.
    if (!engine::Prefs::HasKey("LegacyHighscore")) {
        engine::Prefs::SetInt("LegacyHighscore", engine::Prefs::GetInt("Highscore", 0));
        engine::Prefs::SetInt("Highscore", 0);
        engine::Prefs::Save();
    }

    IAP::Initialize();
    if (Upgrades::Upgrades* table = upgrades.Get()) table->Initialize();
    engine::SceneManager::DontDestroyOnLoad(gameObject());
    Initialize();

    CoreContext::day = static_cast<int32_t>(engine::Clock::LocalMidnightTicks() / engine::Clock::TicksPerDay);
    if (levelList != nullptr)
        for (Game::LevelDefinition* level : levelList->levels)
            if (level != nullptr) level->Load();
    if (daily != nullptr) daily->Load(CoreContext::day);
    CoreContext::daily = daily;

    if (data != nullptr) {
        data->Verified();
        if (Game::RewardProfile* reward = data->rewardData)
            CoreContext::maxTickets = reward->definedTokensMax;
    }
    CoreContext::ticketEnergyCost = ticketEnergyCost;
    CoreContext::LoadEnergy();
    CoreContext::distanceTraveled = static_cast<float>(engine::Prefs::GetInt("distanceTraveled", 0));
    CoreContext::walletCoins = engine::Prefs::GetInt("walletCoins", 0);
    Settings()->ApplyPerformancePreferences();
    Ads::personalizedAds = engine::Prefs::GetInt("personalizedAds", 0) == 1;

    ActivateFirstState();
}

void CoreMachine::ActivateFirstState() {
    const std::string language = engine::Prefs::GetString("languageSelected", "english");
    const int32_t playedTutorial = engine::Prefs::GetInt("PlayedTutorial", 0);

    if (CoreContext::preloadedLevel != nullptr) {
        StateHelper()->levelToPlay = CoreContext::preloadedLevel;
        Activate(State::Defined);
        return;
    }
    if (language.empty()) {
        Activate(State::SelectLanguage);
        return;
    }
    Localized::LoadLanguage(language);
    if (engine::Prefs::GetInt("privacyVersion", 0) != CoreContext::privacyVersion) {
        Activate(State::Privacy);
        return;
    }
    // Consent is settled, so the advertising SDK starts on every road from here: the tutorial leads on
    // to screens that show ads, and nothing later would start it.
    Ads::Initialize();
    if (playedTutorial == 1 || engine::Application::isEditor())
        Activate(State::Home);
    else
        Activate(State::Tutorial);
}

// ---- frame and app hooks ----

void CoreMachine::Update() {
    BehaviourMachine::Update();
    Save()->Iterate();
}

void CoreMachine::LateUpdate() {
    BehaviourMachine::LateUpdate();
    Save()->WriteToStorage();
    Vanity()->WriteToStorage();
}

void CoreMachine::OnApplicationFocus(bool isInFocus) {
    Video::Controller* video = Video();
    if (video != nullptr && video->applicationFocusAction.HasSubscribers())
        video->applicationFocusAction.Invoke(isInFocus);

    // Back from the system's permission dialog: the home screen goes on into the AR scan.
    StateHelper::Controller* helper = StateHelper();
    if (!isInFocus || helper == nullptr || !helper->IsHome()) return;
    if (!helper->IsCameraPermissionAsked() && !helper->IsMicPermissionAsked()) return;
    helper->SetIsCameraPermissionAsked(false);
    helper->SetIsMicPermissionAsked(false);
    if ((PermissionGranted("android.permission.CAMERA") ||
         PermissionGranted("android.permission.RECORD_AUDIO")) &&
        helper->enterArStateAction.HasSubscribers())
        helper->enterArStateAction.Invoke();
}

void CoreMachine::OnApplicationPause(bool isInBackground) {
    if (Notification::Controller* notification = Notification())
        notification->SetNotificationActive(isInBackground);
}

void CoreMachine::OnDestroy() {
    Controllers& owned = Owned();
    if (owned.video) owned.video->introVideosFinishedAction.Remove(awakeContinuedToken_);
    owned.notification.reset();
    owned.video.reset();
    owned.battery.reset();
    owned.remote.reset();
}

void CoreMachine::ResetStatics() {
    Owned() = Controllers{};
    instance_.Reset();
}

}  // namespace Quorvin::Orvex::Core
