// The overlay bar: opening pages from a scene state and closing them returns to that state with the top
// bars bound only by it (also over a seeded random walk of opens, switches and closes), pages not built
// yet are a clear error, every scene change leaves the bar idle with no back actions, and the selected
// cosmetics come back at creation.
//
// Sections: fixture (top bars, test pages, a scene machine) | protocol | random walk | errors |
// scene changes | cosmetics
#include <array>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/run/cosmetics.h"
#include "data/run/game_settings.h"
#include "engine/core/debug.h"
#include "engine/core/exceptions.h"
#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/prefs.h"
#include "engine/testing/world.h"
#include "overlay/bar_machine.h"
#include "overlay/view_global_bars.h"
#include "services/core/core_context.h"

namespace Quorvin::Orvex::Bar {
namespace {

// ---- fixture ----

ViewGlobalBars* Bars() {
    return View::Get<ViewGlobalBars>();
}

engine::Button* Button(int which) {
    ViewGlobalBars* bars = Bars();
    engine::Ref<engine::Button>* buttons[] = {&bars->back, &bars->btnCoins, &bars->profile, &bars->upgrades,
                                              &bars->settings};
    return buttons[which]->Get();
}
constexpr int BackButton = 0, CoinsButton = 1, ProfileButton = 2, UpgradesButton = 3, SettingsButton = 4;

std::array<int, 5> ListenerCounts() {
    std::array<int, 5> counts{};
    for (int i = 0; i < 5; ++i) counts[i] = Button(i)->onClick.Count();
    return counts;
}

// Who holds the top bars now, and what each owner bound: a leak or a missing release shows as a mismatch.
std::string owner;
std::array<int, 5> ownerBindings{};

// A scene state or a page while it holds the top bars.
class BarsOwner {
public:
    void Claim(std::string name, std::array<int, 5> bindings) {
        Bars()->Show();
        owner = std::move(name);
        ownerBindings = bindings;
    }
    void Release() {
        listeners.Release();
        Bars()->Hide();
        owner.clear();
        ownerBindings = {};
    }
    TopBarListeners listeners;
};

// A page as the table gives it: back closes, coins opens the coin page over this page's return, the
// other three switch pages. The coin page binds no coins button.
template <BarPage Page>
class TestPage : public BarBehaviour, BarsOwner {
public:
    inline static int entries = 0;
    void OnEnter() override {
        ++entries;
        BarMachine* bar = BarMachine::Instance();
        ViewGlobalBars* bars = Bars();
        listeners.Bind(bars->back.Get(), [bar] { bar->Close(); });
        if (Page != BarPage::BuyCoins)
            listeners.Bind(bars->btnCoins.Get(), [bar] {
                bar->ActivateBehaviour<BarIdleState>();
                BarMachine::ShowBuyCoins(BackAction::Activate<TestPage>(bar));
            });
        listeners.Bind(bars->profile.Get(), [bar] { bar->ActivateBehaviour<TestPage<BarPage::Profile>>(); });
        listeners.Bind(bars->upgrades.Get(),
                       [bar] { bar->ActivateBehaviour<TestPage<BarPage::Upgrades>>(); });
        listeners.Bind(bars->settings.Get(),
                       [bar] { bar->ActivateBehaviour<TestPage<BarPage::Settings>>(); });
        bars->WriteCounters();
        Claim(std::string(BarPageName(Page)), {1, Page != BarPage::BuyCoins ? 1 : 0, 1, 1, 1});
    }
    void OnLeave() override { Release(); }
};

using CoinsPage = TestPage<BarPage::BuyCoins>;
using ProfilePage = TestPage<BarPage::Profile>;
using UpgradesPage = TestPage<BarPage::Upgrades>;
using SettingsPage = TestPage<BarPage::Settings>;

class RechargePage : public BarBehaviour, public BarNextLevelPage {
public:
    bool flagAtEntry = true;
    void OnEnter() override { flagAtEntry = isNextLevel; }
};

// A scene machine with a main state that owns the top bars and the wait state it parks in.
struct SceneContext {};
class SceneMainState;
// Like every scene machine, it enters its first state when the scene starts.
class SceneMachine : public BehaviourMachines::BehaviourMachine<SceneContext> {
public:
    void Start() override;
};
class SceneWaitState : public SceneMachine::Behaviour {};
class SceneMainState : public SceneMachine::Behaviour, BarsOwner {
public:
    inline static int entries = 0;
    void OnEnter() override {
        ++entries;
        auto* scene = static_cast<SceneMachine*>(machine);
        ViewGlobalBars* bars = Bars();
        auto open = [scene](void (*show)(BackAction)) {
            return [scene, show] {
                scene->ActivateBehaviour<SceneWaitState>();
                show(BackAction::Activate<SceneMainState>(scene));
            };
        };
        listeners.Bind(bars->btnCoins.Get(), open(&BarMachine::ShowBuyCoins));
        listeners.Bind(bars->profile.Get(), [scene] {
            scene->ActivateBehaviour<SceneWaitState>();
            BarMachine::ShowProfile(BackAction::Activate<SceneMainState>(scene), true);
        });
        listeners.Bind(bars->upgrades.Get(), open(&BarMachine::ShowUpgrades));
        listeners.Bind(bars->settings.Get(), open(&BarMachine::ShowSettings));
        Claim("scene", {0, 1, 1, 1, 1});
    }
    void OnLeave() override { Release(); }
};

void SceneMachine::Start() {
    ActivateBehaviour<SceneMainState>();
}

void BuildBar(engine::Scene&) {
    engine::GameObject* view = engine::GameObject::Create("Bars");
    engine::SceneManager::DontDestroyOnLoad(view);
    ViewGlobalBars* bars = view->AddComponent<ViewGlobalBars>();
    bars->canvasGroup = view->AddComponent<engine::CanvasGroup>();
    bars->canvasAnim = view->AddComponent<engine::Animator>();
    const char* names[] = {"Back", "Coins", "Profile", "Upgrades", "Settings"};
    std::vector<engine::Button*> buttons;
    for (const char* name : names)
        buttons.push_back(
            engine::GameObject::Create(name, view->transform())->AddComponent<engine::Button>());
    bars->back = buttons[0];
    bars->btnCoins = buttons[1];
    bars->profile = buttons[2];
    bars->upgrades = buttons[3];
    bars->settings = buttons[4];
    bars->coins = engine::GameObject::Create("CoinsText", view->transform())->AddComponent<engine::Text>();
    engine::GameObject::Create("Bar")->AddComponent<BarMachine>();
}

void BuildScene(engine::Scene&) {
    engine::GameObject::Create("SceneMachine")->AddComponent<SceneMachine>();
}

class Overlay : public ::testing::Test {
protected:
    Overlay() {
        engine::Prefs::ResetForTests();
        engine::SceneRegistry::Clear();
        engine::SceneRegistry::Register("boot", BuildBar);
        engine::SceneRegistry::Register("scene", BuildScene);
        engine::SceneRegistry::Register("other", BuildScene);
        BarMachine::ResetPagesForTests();
        BarMachine::RegisterPage<CoinsPage>(BarPage::BuyCoins);
        BarMachine::RegisterPage<ProfilePage>(BarPage::Profile);
        BarMachine::RegisterPage<UpgradesPage>(BarPage::Upgrades);
        BarMachine::RegisterPage<SettingsPage>(BarPage::Settings);
        BarMachine::RegisterPage<RechargePage>(BarPage::BuyRecharge);
        SceneMainState::entries = 0;
        world.Boot("boot");
        engine::SceneManager::LoadSceneImmediate("scene");
        world.Step(1);
        SceneMainState::entries = 0;
    }
    ~Overlay() override {
        BarMachine::ResetPagesForTests();
        engine::SceneRegistry::Clear();
        engine::Prefs::ResetForTests();
    }

    static BarMachine* Bar() { return BarMachine::Instance(); }
    static SceneMachine* Scene() {
        return engine::GameObject::Find("SceneMachine")->GetComponent<SceneMachine>();
    }
    static void Press(int which) { Button(which)->onClick.Invoke(); }

    // Back in the scene: the bar rests, the stack is empty, the scene state holds exactly its own listeners.
    void ExpectBackInScene() {
        EXPECT_TRUE(Bar()->IsInForeground<BarIdleState>());
        EXPECT_TRUE(Bar()->context.onBack.empty());
        EXPECT_TRUE(Scene()->IsInForeground<SceneMainState>());
        EXPECT_EQ(owner, "scene");
        EXPECT_EQ(ListenerCounts(), (std::array<int, 5>{0, 1, 1, 1, 1}));
    }

    engine::testing::World world;
};

// ---- protocol ----

TEST_F(Overlay, APageSwitchedTwiceAndClosedReturnsToTheSceneOnce) {
    Press(SettingsButton);
    EXPECT_TRUE(Bar()->IsInForeground<SettingsPage>());
    EXPECT_TRUE(Scene()->IsInForeground<SceneWaitState>());
    EXPECT_EQ(ListenerCounts(), ownerBindings);
    Press(ProfileButton);
    Press(UpgradesButton);
    EXPECT_EQ(Bar()->context.onBack.size(), 1u);
    Press(BackButton);
    EXPECT_EQ(SceneMainState::entries, 1);
    ExpectBackInScene();
}

TEST_F(Overlay, TheCoinPageOverAPageReturnsToThatPageThenToTheScene) {
    Press(SettingsButton);
    Press(CoinsButton);
    EXPECT_TRUE(Bar()->IsInForeground<CoinsPage>());
    EXPECT_EQ(Bar()->context.onBack.size(), 2u);
    EXPECT_EQ(ListenerCounts(), (std::array<int, 5>{1, 0, 1, 1, 1}));
    Press(BackButton);
    EXPECT_TRUE(Bar()->IsInForeground<SettingsPage>());
    EXPECT_EQ(ListenerCounts(), ownerBindings);
    Press(BackButton);
    ExpectBackInScene();
}

TEST_F(Overlay, ClosingWithAnEmptyStackOnlyGoesIdle) {
    Bar()->Close();
    EXPECT_TRUE(Bar()->IsInForeground<BarIdleState>());
    EXPECT_TRUE(Scene()->IsInForeground<SceneMainState>());
}

TEST_F(Overlay, TheRechargePageLearnsTheNextLevelAfterItsEntry) {
    Scene()->ActivateBehaviour<SceneWaitState>();
    BarMachine::ShowBuyRecharge(BackAction::Activate<SceneMainState>(Scene()), true);
    auto* page = static_cast<RechargePage*>(Bar()->GetCurrentBehaviour());
    EXPECT_FALSE(page->flagAtEntry);
    EXPECT_TRUE(page->isNextLevel);
}

TEST_F(Overlay, ShowingTheCoinPageResetsWhereItReturnsTo) {
    Bar()->context.storeReturnsTo = BarContext::StoreReturnsTo::Tickets;
    Press(CoinsButton);
    EXPECT_EQ(Bar()->context.storeReturnsTo, BarContext::StoreReturnsTo::None);
}

TEST_F(Overlay, LeavingACoreStateKeepsOnlyTheGlimcoinCounterListeners) {
    ViewGlobalBars* bars = Bars();
    bars->ReleaseSceneButtons();
    EXPECT_EQ(ListenerCounts(), (std::array<int, 5>{0, 1, 0, 0, 0}));
    EXPECT_FALSE(bars->canvasGroup->interactable());
}

TEST_F(Overlay, TheBarsShowThePilotAndTheCounterAnimationsLeaveTheText) {
    ViewGlobalBars* bars = Bars();
    bars->Show();
    EXPECT_TRUE(bars->canvasAnim->GetBool("showPilot"));
    bars->ShowBackButton(true);
    EXPECT_TRUE(bars->canvasAnim->GetBool("showBack"));
    bars->SetCoins(42);
    bars->CoinsAdd();
    EXPECT_EQ(bars->coins->text(), "42");
}

// ---- random walk ----

TEST_F(Overlay, ASeededWalkOfOpensSwitchesAndClosesAlwaysComesBackClean) {
    std::mt19937 random(6107);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        const int opener[] = {CoinsButton, ProfileButton, UpgradesButton, SettingsButton};
        Press(opener[random() % 4]);
        // Inside the bar: switch, open the coin page over a page, or close, until back in the scene.
        for (int step = 0; owner != "scene" && step < 400; ++step) {
            ASSERT_EQ(ListenerCounts(), ownerBindings) << owner;
            const bool mustClose = step > 40;
            const int choice = mustClose ? BackButton : static_cast<int>(random() % 5);
            if (choice == CoinsButton && owner == "coin packs") continue;
            Press(choice);
        }
        ExpectBackInScene();
        if (HasFailure()) return;
    }
    EXPECT_EQ(SceneMainState::entries, 200);
}

// ---- errors ----

// A screen that asks for a page not built yet is told so in the log and sent back at the next frame, so
// it is never left in its wait state with nothing to return it, nor entered again from inside the entry
// that asked.
TEST_F(Overlay, APageNotBuiltYetIsAClearErrorAndReturnsAtTheNextFrame) {
    BarMachine::ResetPagesForTests();
    for (BarPage page : {BarPage::Tickets, BarPage::StoreError, BarPage::Privacy}) {
        world.log().Clear();
        const std::string expected = std::string(BarPageName(page)) + " page is not built yet";
        const int entries = SceneMainState::entries;
        BackAction back = BackAction::Activate<SceneMainState>(Scene());
        if (page == BarPage::Tickets) BarMachine::ShowTickets(back);
        if (page == BarPage::StoreError) BarMachine::ShowStoreError(back);
        if (page == BarPage::Privacy) BarMachine::ShowPrivacy(back);
        EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, expected));
        EXPECT_EQ(SceneMainState::entries, entries) << expected;
        world.Step(1);
        EXPECT_EQ(SceneMainState::entries, entries + 1) << expected;
        EXPECT_TRUE(Bar()->context.onBack.empty());
    }
    EXPECT_EQ(BarPageName(BarPage::Tickets), "tickets");
}

TEST(OverlayInstance, BeforeTheBarExistsTheInstanceIsNoneAndLogged) {
    engine::testing::World world;
    EXPECT_EQ(BarMachine::Instance(), nullptr);
    EXPECT_TRUE(world.log().Contains("<color=red>Bar was not instantiated yet, call me later.</color>\n"));
}

// ---- scene changes ----

TEST_F(Overlay, ASceneChangeLeavesTheBarIdleWithNoBackActions) {
    Press(SettingsButton);
    Press(CoinsButton);
    ASSERT_EQ(Bar()->context.onBack.size(), 2u);
    engine::SceneManager::LoadSceneAsync("other");
    world.Step(2);
    EXPECT_TRUE(Bar()->IsInForeground<BarIdleState>());
    EXPECT_TRUE(Bar()->context.onBack.empty());
    // The new scene's state owns the bars alone; a close now reaches nothing of the old scene.
    EXPECT_EQ(owner, "scene");
    EXPECT_EQ(ListenerCounts(), (std::array<int, 5>{0, 1, 1, 1, 1}));
    const int entries = SceneMainState::entries;
    Bar()->Close();
    EXPECT_EQ(SceneMainState::entries, entries);
}

TEST_F(Overlay, AnAdditiveLoadKeepsThePage) {
    Press(SettingsButton);
    engine::SceneManager::LoadSceneAsync("other", engine::LoadSceneMode::Additive);
    world.Step(2);
    EXPECT_TRUE(Bar()->IsInForeground<SettingsPage>());
    EXPECT_EQ(Bar()->context.onBack.size(), 1u);
}

TEST_F(Overlay, ABackActionWhoseOwnerIsGoneIsSkipped) {
    SceneMachine* scene = Scene();
    int calls = 0;
    Bar()->context.AddBackAction(BackAction(scene, [&calls] { ++calls; }));
    engine::Object::DestroyImmediate(scene->gameObject());
    Bar()->context.GoBack();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(Bar()->context.onBack.empty());
    EXPECT_FALSE(BackAction().IsLive());
}

// ---- cosmetics ----

TEST(OverlayCosmetics, TheSelectionComesBackAndUnknownIdsFallBackToTheFirst) {
    engine::testing::World world;
    engine::Prefs::ResetForTests();
    Core::CoreContext::ResetStatics();
    Game::DroneDefinition droneA, droneB, droneB2;
    droneA.id = "a";
    droneB.id = "b";
    droneB2.id = "b";
    Game::SkinDefinition skinA, skinB;
    skinA.id = "skinA";
    skinB.id = "skinB";
    Game::TrailDefinition trailA;
    trailA.id = "trailA";
    Game::GameSettings settings;
    settings.droneDefinitions = {&droneA, &droneB, &droneB2};
    settings.skinDefinitions = {&skinA, &skinB};
    settings.trailDefinitions = {&trailA};
    engine::Prefs::SetString("SelectedDrone", "b");
    engine::Prefs::SetString("SelectedSkin", "gone");
    {
        engine::DeferAwakeScope defer;
        BarMachine* bar = engine::GameObject::Create("Bar")->AddComponent<BarMachine>();
        bar->context.gameSettings = &settings;
    }
    EXPECT_EQ(Core::CoreContext::droneDefinition, &droneB2);  // the last equal entry wins
    EXPECT_EQ(Core::CoreContext::skinDefinition, &skinA);
    EXPECT_EQ(Core::CoreContext::trailDefinition, &trailA);
    Core::CoreContext::ResetStatics();
    engine::Prefs::ResetForTests();
}

}  // namespace
}  // namespace Quorvin::Orvex::Bar
