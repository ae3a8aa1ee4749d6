// Sections: ui helpers | the screens | the scene
#include "scenes/defined/defined_scene.h"
#include "run/views/create_share_image.h"

#include <string>

#include "data/run/object_template.h"
#include "data/run/run_content.h"
#include "data/run/world_chunk.h"
#include "engine/animation/animator.h"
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
#include "run/views/view_game_sharing.h"
#include "run/views/view_low_performance.h"
#include "scenes/defined/game_defined_machine.h"
#include "scenes/defined/game_defined_states.h"
#include "scenes/defined/game_defined_views.h"

namespace Quorvin::Orvex::Game::Defined {

namespace {

// --- ui helpers --------------------------------------------------------------------------------------

namespace Kit = RunSceneKit;
namespace Palette = UiKit::Palette;
namespace FontSize = UiKit::FontSize;
using UiKit::Box;

// The battery widget at the bottom of a result screen: the button, the charge and the refill timer.
BatteryDisplay MakeBattery(engine::Transform* parent) {
    // Boxes are left, bottom, right, top as fractions of the parent, with y rising from the
    // bottom. The children below are laid out inside this group, so moving or resizing this one
    // box carries the button, cells and labels along, on the pause screen as well as both result
    // screens.
    engine::GameObject* group = UiKit::Node(parent, "Battery", Box(0.25f, 0.03f, 0.75f, 0.09f));
    engine::Transform* t = group->transform();
    BatteryDisplay widget;
    widget.batteryAnim = group->AddComponent<engine::Animator>();
    // Later siblings draw over earlier ones, so the backing has to be created before the parts
    // that sit on it.
    Kit::Picture(t, "Back", UiKit::Fill, Palette::Surface);
    widget.batteryButton =
        Kit::Button(t, "BatteryButton", Box(0.0f, 0.0f, 0.28f, 1.0f), nullptr, Palette::SurfaceRaised);
    // The track is made first and is slightly larger than the cells: 0.7 to 0.96 against 0.71 to
    // 0.95 across. A thin dark rim therefore stays visible around a full charge.
    Kit::Picture(t, "CellsTrack", Box(0.7f, 0.25f, 0.96f, 0.75f), Palette::Background);
    widget.batteryCells = Kit::Picture(t, "Cells", Box(0.71f, 0.3f, 0.95f, 0.7f), Palette::Energy);
    // A filled image shows its charge by drawing part of itself, so the box can stay fixed while
    // the level changes.
    widget.batteryCells->SetType(engine::Image::Type::Filled);
    widget.batteryCells->SetFillMethod(engine::Image::FillMethod::Horizontal);
    // A null text key marks a label whose words are not fixed here; captions that never change get
    // a key instead.
    widget.batteryValue =
        Kit::Label(t, "Value", Box(0.3f, 0.45f, 0.68f, 1.0f), nullptr, {FontSize::Body, Palette::Energy});
    widget.batteryTimer =
        Kit::Label(t, "Timer", Box(0.3f, 0.0f, 0.68f, 0.5f), nullptr, {FontSize::Small, Palette::TextMuted});
    return widget;
}

// The level's name on a result screen.
engine::Text* LevelName(engine::Transform* t) {
    return Kit::Label(t, "LevelName", Box(0.1f, 0.8f, 0.9f, 0.86f), nullptr, {FontSize::Title});
}

// --- the screens -------------------------------------------------------------------------------------

void BuildPause(engine::Transform* canvas) {
    // The shared pause screen comes from the kit; this scene passes it the same text key its
    // result screens use for LevelSelect, then adds the animator node and battery the story levels
    // need.
    ViewGamePause* view = Kit::BuildPause(canvas, "pause.levelSelect");
    engine::Transform* t = view->transform();
    view->canvasAnim = Kit::AnimatorNode(t, "Canvas");
    view->batteryGrp = view->gameObject()->AddComponent<engine::CanvasGroup>();
    view->battery = MakeBattery(t);
}

// Builds the screen for a reached goal. Creation order is draw order, and the node names are part
// of the click paths in DefinedScene, so renaming a button here means changing its constant too.
void BuildResult(engine::Transform* canvas) {
    auto* view = Kit::View<ViewGameDefinedResult>(canvas, "ViewGameDefinedResult", Kit::Backdrop::Shade);
    engine::Transform* t = view->transform();
    view->canvasAnim = Kit::AnimatorNode(t, "Canvas");
    Kit::Card(t, Box(0.06f, 0.12f, 0.94f, 0.93f), "defined.result.title");
    view->levelName = LevelName(t);
    // The table holds the addresses of the view's fields, so the loop can fill them by index:
    // column 0 is the star, column 1 its glow.
    engine::Image** stars[3][2] = {{&view->starImage1, &view->starImage1Glow},
                                   {&view->starImage2, &view->starImage2Glow},
                                   {&view->starImage3, &view->starImage3Glow}};
    // Columns here follow draw order (slot, glow, star), not the column order of the field table.
    // That is why the loop pairs field 0 with name 2.
    const char* names[3][3] = {{"Star1Slot", "Star1Glow", "Star1"},
                               {"Star2Slot", "Star2Glow", "Star2"},
                               {"Star3Slot", "Star3Glow", "Star3"}};
    // The coin colour at 30% opacity, so the slot still shows through the halo.
    const engine::Color glow{Palette::Glimcoin.x, Palette::Glimcoin.y, Palette::Glimcoin.z, 0.3f};
    // The left edges come out at 0.24, 0.43 and 0.62. With slots 0.14 wide the row runs from 0.24
    // to 0.76, centred on the screen. Glows reach 0.015 past their slot, so the first ends at
    // 0.395 and the second starts at 0.415: a step below 0.17 would make them overlap.
    for (int k = 0; k < 3; ++k) {
        // A slot shows the stars not earned; earned ones light over it.
        const float left = 0.24f + 0.19f * static_cast<float>(k);
        // The slot's icon is not kept in the view, since only the glow and the star have fields to
        // be switched through. The star is inset by 0.01 at the sides, leaving a rim of the slot
        // around it.
        UiKit::Icon(t, names[k][0], Box(left, 0.67f, left + 0.14f, 0.75f), UiKit::Sprites::Star,
                    Palette::Background);
        *stars[k][1] = UiKit::Icon(t, names[k][1], Box(left - 0.015f, 0.66f, left + 0.155f, 0.76f),
                                   UiKit::Sprites::Star, glow);
        *stars[k][0] = UiKit::Icon(t, names[k][2], Box(left + 0.01f, 0.675f, left + 0.13f, 0.745f),
                                   UiKit::Sprites::Star, Palette::Glimcoin);
    }
    Kit::Label(t, "ScoreCaption", Box(0.1f, 0.6f, 0.9f, 0.64f), "defined.result.score",
               {FontSize::Small, Palette::TextMuted});
    view->score =
        Kit::Label(t, "Score", Box(0.1f, 0.54f, 0.9f, 0.6f), nullptr, {FontSize::Title, Palette::Energy});
    // The caption is right-aligned up to 0.5 and the value left-aligned from 0.52, so the two stay
    // side by side whatever the length of the number or the translation.
    Kit::Label(t, "HighScoreCaption", Box(0.1f, 0.5f, 0.5f, 0.535f), "defined.result.best",
               {FontSize::Small, Palette::TextMuted, engine::TextAnchor::MiddleRight});
    view->highScore = Kit::Label(t, "HighScore", Box(0.52f, 0.5f, 0.9f, 0.535f), nullptr,
                                 {FontSize::Small, Palette::Text, engine::TextAnchor::MiddleLeft});
    view->bonusGlimcoinsText = Kit::Label(t, "Bonus", Box(0.3f, 0.43f, 0.7f, 0.48f), nullptr,
                                          {FontSize::Heading, Palette::Glimcoin});
    // Same box and style as the label before it, so the two coincide exactly; move or restyle both
    // together.
    view->bonusGlimcoinsTextOverlay = Kit::Label(t, "BonusOverlay", Box(0.3f, 0.43f, 0.7f, 0.48f), nullptr,
                                                 {FontSize::Heading, Palette::Glimcoin});
    // Takes no parent, unlike the widgets around it: the view only gets a pointer to it.
    view->shareImage = BuildShareImage();
    // No colour is passed, so this button takes the kit's default, while the others on this card
    // are given the raised surface colour to stand back from it.
    view->nextLevel = Kit::Button(t, "NextLevel", Box(0.12f, 0.31f, 0.88f, 0.39f), "defined.nextLevel");
    view->restart =
        Kit::Button(t, "Restart", Box(0.12f, 0.22f, 0.49f, 0.29f), "run.restart", Palette::SurfaceRaised);
    view->levelSelect = Kit::Button(t, "LevelSelect", Box(0.51f, 0.22f, 0.88f, 0.29f), "pause.levelSelect",
                                    Palette::SurfaceRaised);
    view->share =
        Kit::Button(t, "Share", Box(0.12f, 0.145f, 0.36f, 0.2f), "defined.share", Palette::SurfaceRaised);
    // On the card, clear of the top bars.
    view->skip =
        Kit::Button(t, "Skip", Box(0.64f, 0.145f, 0.88f, 0.2f), "defined.skip", Palette::SurfaceRaised);
    // The battery ends at 0.09, below the card's lower edge at 0.12, so it lies on the shade and
    // not on the card.
    view->battery = MakeBattery(t);
}

// Builds the screen for a run that missed the goal. It has no stars, bonus, next level or sharing;
// a help text and button take their room.
void BuildResultFailed(engine::Transform* canvas) {
    auto* view =
        Kit::View<ViewGameDefinedResultFailed>(canvas, "ViewGameDefinedResultFailed", Kit::Backdrop::Shade);
    engine::Transform* t = view->transform();
    view->canvasAnim = Kit::AnimatorNode(t, "Canvas");
    Kit::Card(t, Box(0.06f, 0.2f, 0.94f, 0.85f), "defined.failed.title");
    // Runs along the card's top edge, 0.835 to 0.85, and must follow the card or it would be
    // hidden behind it.
    Kit::Picture(t, "Stripe", Box(0.06f, 0.835f, 0.94f, 0.85f), Palette::Danger);
    // Not made with LevelName: that box reaches 0.86, past the top of this shorter card at 0.85.
    view->levelName = Kit::Label(t, "LevelName", Box(0.1f, 0.72f, 0.9f, 0.78f), nullptr, {FontSize::Title});
    // The run's figures side by side: distance on the left, score on the right.
    UiKit::Icon(t, "DistanceIcon", Box(0.16f, 0.655f, 0.22f, 0.69f), UiKit::Sprites::Distance,
                Palette::TextMuted);
    Kit::Label(t, "DistanceCaption", Box(0.23f, 0.655f, 0.5f, 0.69f), "defined.failed.distance",
               {FontSize::Small, Palette::TextMuted, engine::TextAnchor::MiddleLeft});
    view->distance =
        Kit::Label(t, "Distance", Box(0.12f, 0.6f, 0.5f, 0.655f), nullptr, {FontSize::Title, Palette::Text});
    UiKit::Icon(t, "ScoreIcon", Box(0.56f, 0.655f, 0.62f, 0.69f), UiKit::Sprites::Energy);
    Kit::Label(t, "ScoreCaption", Box(0.63f, 0.655f, 0.9f, 0.69f), "defined.result.score",
               {FontSize::Small, Palette::TextMuted, engine::TextAnchor::MiddleLeft});
    // Mirrors the distance box: 0.12 to 0.5 and 0.5 to 0.88 are both 0.38 wide and meet at the
    // middle.
    view->score =
        Kit::Label(t, "Score", Box(0.5f, 0.6f, 0.88f, 0.655f), nullptr, {FontSize::Title, Palette::Energy});
    view->helpText = Kit::Label(t, "HelpText", Box(0.1f, 0.52f, 0.9f, 0.62f), "defined.failed.help",
                                {FontSize::Body, Palette::TextMuted});
    view->helpButton = Kit::Button(t, "Help", Box(0.25f, 0.44f, 0.75f, 0.5f), "defined.failed.helpButton",
                                   Palette::Positive);
    // Sits in the box NextLevel has on the victory screen, so the main action stays in the same
    // place after either outcome.
    view->restart =
        Kit::Button(t, "Restart", Box(0.12f, 0.31f, 0.88f, 0.39f), "run.restart", Palette::Primary);
    view->levelSelect = Kit::Button(t, "LevelSelect", Box(0.12f, 0.23f, 0.88f, 0.29f), "pause.levelSelect",
                                    Palette::SurfaceRaised);
    view->battery = MakeBattery(t);
}

// The local pointers serve only to fill the views' fields; the screens themselves stay in the tree
// under the canvas.
void BuildSideScreens(engine::Transform* canvas) {
    Kit::BuildSharing(canvas);

    auto* stars =
        Kit::View<ViewGameDefinedStarTutorial>(canvas, "ViewGameDefinedStarTutorial", Kit::Backdrop::Shade);
    Kit::Card(stars->transform(), Box(0.08f, 0.1f, 0.92f, 0.6f), "defined.stars.title");
    Kit::Label(stars->transform(), "Text", Box(0.12f, 0.28f, 0.88f, 0.48f), "defined.stars.text");
    stars->buttonOk = Kit::Button(stars->transform(), "Ok", Box(0.25f, 0.14f, 0.75f, 0.22f), "tutorial.ok");

    auto* coins =
        Kit::View<ViewGameDefinedFreeGlimcoins>(canvas, "ViewGameDefinedFreeGlimcoins", Kit::Backdrop::Shade);
    engine::Transform* c = coins->transform();
    coins->canvasAnim = Kit::AnimatorNode(c, "Canvas");
    Kit::Card(c, Box(0.08f, 0.1f, 0.92f, 0.85f), "defined.gift.title");
    // Both information pages fill the same box and nothing here switches either off, so only one
    // may be active at a time. The texts are children of the page nodes, so toggling a node takes
    // its whole page along.
    coins->information1Object = UiKit::Node(c, "Information1", Box(0.1f, 0.4f, 0.9f, 0.8f));
    Kit::Label(coins->information1Object->transform(), "Text", UiKit::Fill, "defined.gift.info1");
    coins->information2Object = UiKit::Node(c, "Information2", Box(0.1f, 0.4f, 0.9f, 0.8f));
    // Fractions of the page, not the screen: the page spans 0.4 to 0.8, so this text covers 0.54
    // to 0.8 and the gift line below it 0.4 to 0.52.
    Kit::Label(coins->information2Object->transform(), "Text", Box(0.0f, 0.35f, 1.0f, 1.0f),
               "defined.gift.info2");
    coins->textParameterA =
        Kit::Label(coins->information2Object->transform(), "Gift", Box(0.0f, 0.0f, 1.0f, 0.3f), nullptr,
                   {FontSize::Title, Palette::Glimcoin});
    coins->nextButton = Kit::Button(c, "Next", Box(0.25f, 0.14f, 0.75f, 0.22f), "defined.next");
    // Shares its box with Next and is created after it, so it covers Next whenever both are
    // active.
    coins->powerupButton =
        Kit::Button(c, "Powerup", Box(0.25f, 0.14f, 0.75f, 0.22f), "defined.gift.powerup", Palette::Positive);
}

// Passed to the kit's scene builder as a callback, which gets the header back. The header is built
// first so that the full screens draw over it, and pause last so that it lies on top.
ViewGameHeader* BuildScreens(engine::Transform* t) {
    ViewGameHeader* header = Kit::BuildHeader(t, "Score", true);
    // Only an empty node that fixes the place; nothing is put under it here.
    header->powerupGroup = UiKit::Node(header->transform(), "Powerup", Box(0.8f, 0.3f, 0.95f, 0.4f));
    BuildResult(t);
    BuildResultFailed(t);
    BuildSideScreens(t);
    Kit::BuildLowPerformance(t);
    BuildPause(t);
    return header;
}

}  // namespace

// --- the scene ---------------------------------------------------------------------------------------

void DefinedScene::Build(engine::Scene&) {
    Kit::RunScene scene;
    // The click paths in DefinedScene start with "DefinedUI", so this name and those constants
    // must change together. The call also fills the scene record, which must not be read before it
    // returns.
    GameDefinedMachine* machine =
        Kit::BuildRunScene<GameDefinedMachine>({"DefinedUI", "DefinedMachine"}, BuildScreens, &scene);
    // The machine's content is set after the scene is built, so nothing that runs during the build
    // can rely on the theme, the power-ups or the target rectangle.
    machine->worldTheme = engine::Assets::Load<WorldTheme>("City");
    // Templates are appended in this order, so on an empty list Shield is index 0, Star 1 and Life
    // 2.
    for (const char* name : {"Shield", "Star", "Life"})
        machine->powerups.push_back(engine::Assets::Load<PieceTemplate>(name));
    machine->renderTextureTargetRect = scene.canvas.runRect;
}

}  // namespace Quorvin::Orvex::Game::Defined
