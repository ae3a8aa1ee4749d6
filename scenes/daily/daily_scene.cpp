// Sections: the screens | the scene
#include "scenes/daily/daily_scene.h"
#include "run/views/create_share_image.h"

#include <memory>

#include "data/run/game_settings.h"
#include "data/run/object_template.h"
#include "data/run/run_content.h"
#include "data/run/world_chunk.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/assets/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "framework/ui_kit/ui_kit.h"
#include "run/views/run_scene_kit.h"
#include "run/views/view_game_header.h"
#include "run/views/view_game_pause.h"
#include "scenes/daily/game_daily_machine.h"
#include "scenes/daily/game_daily_states.h"
#include "scenes/daily/game_daily_views.h"
#include "services/leaderboard/leaderboard_widgets.h"

namespace Quorvin::Orvex::Game::Daily {

namespace {

namespace Kit = RunSceneKit;
namespace Palette = UiKit::Palette;
namespace FontSize = UiKit::FontSize;
using UiKit::Box;

// --- the screens -------------------------------------------------------------------------------------

// The distance toward the next checkpoint on the left, the jet button on the right with its cooldown.
ViewGameHeader* BuildHeader(engine::Transform* canvas) {
    ViewGameHeader* header = Kit::BuildHeader(canvas, "Score", false);
    engine::Transform* t = header->transform();
    header->scoreTarget = Kit::Label(t, "ScoreTarget", Box(0.04f, 0.855f, 0.3f, 0.885f), nullptr,
                                     {FontSize::Small, Palette::TextMuted});
    // The names "Powerup" and "Jet" are part of the path in DailyScene::JetButton, so renaming or
    // reparenting either object breaks that lookup. Boxes are fractions of the parent, given as
    // left, bottom, right, top: this one covers x 0.8 to 0.95 and y 0.3 to 0.4, and the button and
    // its cooldown shade both fill it.
    header->powerupGroup = UiKit::Node(t, "Powerup", Box(0.8f, 0.3f, 0.95f, 0.4f));
    engine::Transform* p = header->powerupGroup->transform();
    header->powerupAnimator = header->powerupGroup->AddComponent<engine::Animator>();
    header->powerup = Kit::Button(p, "Jet", UiKit::Fill, "daily.jet", Palette::Energy);
    header->powerupFill = Kit::Picture(p, "Cooldown", UiKit::Fill, Palette::Shade);
    header->powerupFill->SetType(engine::Image::Type::Filled);
    header->powerupFill->SetFillMethod(engine::Image::FillMethod::Vertical);
    // An amount of zero leaves the shade empty, so the jet button starts uncovered.
    header->powerupFill->SetFillAmount(0.0f);
    header->goldenTicketGrp = UiKit::Node(t, "GoldenTicket", Box(0.74f, 0.885f, 0.84f, 0.915f));
    Kit::Label(header->goldenTicketGrp->transform(), "Text", UiKit::Fill, "daily.goldenTicket",
               {FontSize::Small, Palette::Glimcoin});
    header->goldenTicketGrp->SetActive(false);
    return header;
}

// A caption over its value, as the story result lays out its score.
engine::Text* Figure(engine::Transform* t, const char* name, const char* key, float left, float right,
                     float bottom, engine::Color color) {
    // The value takes 0.045 of the height and the caption the 0.03 above it. With bottom 0.74 the
    // value spans 0.74 to 0.785 and the caption 0.785 to 0.815. The result rows at 0.74, 0.64 and
    // 0.54 therefore keep a gap of 0.025. The joined name is a temporary that lives only until
    // this statement ends.
    Kit::Label(t, (std::string(name) + "Caption").c_str(), Box(left, bottom + 0.045f, right, bottom + 0.075f),
               key, {FontSize::Small, Palette::TextMuted});
    // Only the value label is returned for the view to keep. It gets no text key, unlike the
    // caption, which is complete once built.
    return Kit::Label(t, name, Box(left, bottom, right, bottom + 0.045f), nullptr,
                      {FontSize::Heading, color});
}

void BuildResult(engine::Transform* canvas) {
    auto* view = Kit::View<ViewGameDailyResult>(canvas, "ViewGameDailyResult", Kit::Backdrop::Shade);
    engine::Transform* t = view->transform();
    // The widgets below are parented to the view itself and not to this node, which keeps button
    // paths such as DailyUI/ViewGameDailyResult/Restart free of a "Canvas" step.
    view->canvasAnim = Kit::AnimatorNode(t, "Canvas");
    Kit::Card(t, Box(0.06f, 0.1f, 0.94f, 0.93f), "daily.result.title");
    view->score = Figure(t, "Score", "daily.result.score", 0.1f, 0.5f, 0.74f, Palette::Energy);
    view->scoreGoal = Figure(t, "ScoreGoal", "daily.result.target", 0.5f, 0.9f, 0.74f, Palette::Text);
    view->distanceAccumulated =
        Figure(t, "DistanceAccumulated", "daily.result.distance", 0.1f, 0.5f, 0.64f, Palette::Text);
    view->scoreAccumulated =
        Figure(t, "ScoreAccumulated", "daily.result.bestToday", 0.5f, 0.9f, 0.64f, Palette::Text);
    view->nextDailyDistance =
        Figure(t, "NextDailyDistance", "daily.result.nextCheckpoint", 0.1f, 0.5f, 0.54f, Palette::Text);
    view->reward = Figure(t, "Reward", "daily.result.reward", 0.5f, 0.9f, 0.54f, Palette::Glimcoin);
    // Both markers lie in the caption strip of the reward figure, which runs from 0.585 to 0.615
    // for its bottom of 0.54. They stand side by side at the right end, meeting at x 0.88. Moving
    // the reward row means moving them too.
    view->rewardMarker0 =
        Kit::Picture(t, "RewardMarker0", Box(0.84f, 0.595f, 0.88f, 0.615f), Palette::Positive);
    view->rewardMarker1 =
        Kit::Picture(t, "RewardMarker1", Box(0.88f, 0.595f, 0.92f, 0.615f), Palette::Glimcoin);
    // The label sits in a group node of its own, and the view keeps only the label, so the group
    // is reached as the label's parent. The multiplier group beside it works the same way; both
    // end at 0.53, just under the reward row.
    engine::GameObject* withTicket = UiKit::Node(t, "RewardWithTicketGroup", Box(0.5f, 0.49f, 0.9f, 0.53f));
    view->rewardWithTicket = Kit::Label(withTicket->transform(), "RewardWithTicket", UiKit::Fill, nullptr,
                                        {FontSize::Small, Palette::Glimcoin});
    engine::GameObject* multiplier = UiKit::Node(t, "RewardMultiplierGroup", Box(0.1f, 0.49f, 0.5f, 0.53f));
    view->rewardMultiplier = Kit::Label(multiplier->transform(), "RewardMultiplier", UiKit::Fill, nullptr,
                                        {FontSize::Small, Palette::Glimcoin});
    // Fills the same box as the label before it, with the same size and colour, so the two texts
    // lie exactly on each other when they hold the same string.
    view->rewardMultiplierOverlay = Kit::Label(multiplier->transform(), "RewardMultiplierOverlay",
                                               UiKit::Fill, nullptr, {FontSize::Small, Palette::Glimcoin});
    view->challengeComplete = Kit::Label(t, "ChallengeComplete", Box(0.1f, 0.45f, 0.9f, 0.49f),
                                         "daily.result.complete", {FontSize::Body, Palette::Positive});
    // The timer figure ends at 0.37 + 0.075 = 0.445, just below the completion line that starts at
    // 0.45.
    view->timer = Figure(t, "Timer", "daily.result.timer", 0.1f, 0.9f, 0.37f, Palette::Text);
    // The names of the four buttons from here on are the last steps of the ResultRestart,
    // ResultShare, ResultTicket and ResultChallenges paths in DailyScene and have to change
    // together with them.
    view->restart = Kit::Button(t, "Restart", Box(0.12f, 0.26f, 0.62f, 0.33f), "daily.result.replay");
    view->share =
        Kit::Button(t, "Share", Box(0.64f, 0.26f, 0.88f, 0.33f), "defined.share", Palette::SurfaceRaised);
    view->dailyTicket = Kit::Button(t, "DailyTicket", Box(0.12f, 0.18f, 0.62f, 0.24f), "daily.result.ticket",
                                    Palette::Glimcoin);
    view->ticketCount =
        Kit::Label(t, "TicketCount", Box(0.64f, 0.18f, 0.88f, 0.24f), nullptr, {FontSize::Body});
    view->challenges = Kit::Button(t, "Challenges", Box(0.12f, 0.115f, 0.88f, 0.165f),
                                   "daily.result.challenges", Palette::SurfaceRaised);
    view->shareImage = BuildShareImage();
}

// The pop-up of a board player just passed: hidden until "Show", then shown for two seconds.
const engine::AnimatorController* RankPopUpMotion() {
    // Built on the first call and kept until the program ends, so the raw pointer handed to an
    // animator stays valid when the scene is built again. "Card" names the child of the pop-up
    // that the motion works on.
    static const std::unique_ptr<engine::AnimatorController> controller =
        Kit::PopUpMotion({"Card"}, 2.0f, "DailyRankPopUp");
    return controller.get();
}

// The day's board in the run: the next player ahead under the score, the names of the board down the
// left side with the player's own marked, and a pop-up naming each board player the drone passes.
void BuildBoardWidgets(engine::Transform* canvas, ViewGameHeader* header) {
    // Parented to the header, so it moves and hides with it. Its top edge at 0.855 meets the
    // bottom of the ScoreTarget label.
    engine::GameObject* ahead =
        UiKit::Node(header->transform(), "NextAhead", Box(0.04f, 0.825f, 0.6f, 0.855f));
    auto* preview = ahead->AddComponent<Core::Leaderboard::LeaderboardPreview>();
    preview->isListeningToPassing = true;
    preview->rank1 = Kit::Label(ahead->transform(), "Rank1", UiKit::Fill, nullptr,
                                {FontSize::Small, Palette::Text, engine::TextAnchor::MiddleLeft});

    engine::GameObject* list = UiKit::Node(canvas, "LeaderboardOverlay", Box(0.05f, 0.5f, 0.35f, 0.8f));
    auto* overlay = list->AddComponent<Core::Leaderboard::LeaderboardOverlay>();
    overlay->listTransform = list->transform();
    // This label is the list's first child and takes the same top tenth as the first row. The row
    // arithmetic below counts on it being there.
    overlay->noEntries =
        Kit::Label(list->transform(), "NoEntries", Box(0.0f, 0.9f, 1.0f, 1.0f), "daily.board.noEntries",
                   {FontSize::Small, Palette::TextMuted, engine::TextAnchor::MiddleLeft});
    overlay->noEntries->gameObject()->SetActive(false);
    // Rows stack from the top, a tenth of the column each.
    overlay->entryTemplate = [](engine::Transform* parent) {
        // The minus one discounts the NoEntries label, and the count is read before the new row is
        // added. The first row sees one child and gets top 1.0, the second sees two and gets 0.9,
        // the tenth sees ten and gets 0.1. An eleventh would start at 0.0 and lie below the
        // column. Another child placed in the list would push every later row down by one slot.
        const float top = 1.0f - static_cast<float>(parent->childCount() - 1) / 10.0f;
        engine::GameObject* row = UiKit::Node(parent, "Entry", Box(0.0f, top - 0.1f, 1.0f, top));
        Kit::Label(row->transform(), "Name", UiKit::Fill, nullptr,
                   {FontSize::Small, Palette::Text, engine::TextAnchor::MiddleLeft});
        return row;
    };

    engine::GameObject* popUp = UiKit::Node(canvas, "LeaderboardRankOverlay", Box(0.15f, 0.7f, 0.85f, 0.77f));
    auto* rank = popUp->AddComponent<Core::Leaderboard::LeaderboardRankOverlay>();
    // The name has to match the one given to RankPopUpMotion. Both labels are children of the
    // card, so they follow whatever the motion does to it.
    engine::Image* card = Kit::Picture(popUp->transform(), "Card", UiKit::Fill, Palette::Shade);
    rank->label = Kit::Label(card->transform(), "Label", Box(0.0f, 0.55f, 1.0f, 1.0f), "daily.passed",
                             {FontSize::Small, Palette::TextMuted});
    rank->nameLabel = Kit::Label(card->transform(), "Name", Box(0.0f, 0.0f, 1.0f, 0.6f), nullptr,
                                 {FontSize::Body, Palette::Energy});
    rank->anim = popUp->AddComponent<engine::Animator>();
    rank->anim->SetRuntimeAnimatorController(RankPopUpMotion());
}

ViewGameHeader* BuildScreens(engine::Transform* t) {
    // The header comes first because the board widgets hang their preview on it. It is also what
    // this function returns to the run scene kit.
    ViewGameHeader* header = BuildHeader(t);
    BuildBoardWidgets(t, header);
    BuildResult(t);
    Kit::BuildSharing(t);
    Kit::BuildLowPerformance(t);
    ViewGamePause* pause = Kit::BuildPause(t, "pause.quitToHome");
    pause->canvasAnim = Kit::AnimatorNode(pause->transform(), "Canvas");
    pause->batteryGrp = pause->gameObject()->AddComponent<engine::CanvasGroup>();
    // The same key is passed to BuildPause above; the view keeps its own copy of the key in this
    // field, so the two should be changed together.
    pause->quitToHomeString = "pause.quitToHome";
    return header;
}

}  // namespace

// --- the scene ---------------------------------------------------------------------------------------

void DailyScene::Build(engine::Scene&) {
    // BuildScreens is handed over as a callback that fills the canvas. "DailyUI" is the first step
    // of every object path in DailyScene.
    GameDailyMachine* machine =
        Kit::BuildRunScene<GameDailyMachine>({"DailyUI", "DailyMachine"}, BuildScreens);
    // The theme and the power-ups are filled in here because the machine's Start passes both to
    // StartCourse; they must be in place before it runs.
    machine->worldTheme = engine::Assets::Load<WorldTheme>("City");
    // Start turns each template's name into a trigger type and leaves a name it can't convert out
    // of powerupTypes.
    for (const char* name : {"Shield", "Star", "Life"})
        machine->powerups.push_back(engine::Assets::Load<PieceTemplate>(name));
}

}  // namespace Quorvin::Orvex::Game::Daily
