// Sections: ui helpers | the screens | the scene
#include "scenes/home/home_scene.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "framework/ui_kit/ui_kit.h"
#include "scenes/home/home_machine.h"
#include "scenes/home/view_ar_error.h"
#include "scenes/home/view_challenges.h"
#include "scenes/home/view_choose_pilot.h"
#include "scenes/home/view_main_menu.h"
#include "services/core/core_data.h"
#include "services/core/core_machine.h"
#include "services/leaderboard/leaderboard_widgets.h"

namespace Quorvin::Orvex::Home {

namespace {

namespace Kit = UiKit;
using Kit::Box;

// ---- ui helpers ----

// A labelled menu button with its own animator.
engine::Button* MakeButton(const char* name, engine::Transform* parent, Kit::Anchors anchors, const char* key,
                           engine::Color color, engine::Ref<engine::Animator>* anim = nullptr,
                           int fontSize = Kit::FontSize::Button) {
    // The key is a text key, not the text shown, while name is the node's name in the scene.
    engine::Button* button = Kit::ButtonWithLabel(parent, name, anchors, Kit::Key(key), color, {fontSize});
    // The animator is added only when the caller passes a field to keep it in. The two daily play
    // buttons pass none and so get no animator.
    if (anim != nullptr) *anim = button->gameObject()->AddComponent<engine::Animator>();
    return button;
}

// The carousel's motion: state "1" rests on slot 1; "Right" and "Left" slide slot 1 out and slot 2 in
// from that side, fading, so neither leaves the card. `shift` is in reference units.
constexpr float SlideTime = 0.25f;

// Builds the controller from JSON on the first call and hands out the same one from then on. The
// shift of that first call is baked into the curves, so a later call with another value would
// change nothing.
const engine::AnimatorController* CarouselMotion(float shift) {
    // The static owns the controller for the rest of the program. The animator of a home scene
    // loaded again therefore gets a valid pointer, and callers must not delete it.
    static const std::unique_ptr<engine::AnimatorController> controller = [shift] {
        // Each key is time, x and y: the slot moves from one x to the other within SlideTime, and
        // y stays at 0. The path is the slot's node name below the animator.
        auto slide = [](const char* slot, float from, float to) {
            return nlohmann::json{{"path", slot},
                                  {"property", "anchoredPosition"},
                                  {"keys", {{0.0f, from, 0.0f}, {SlideTime, to, 0.0f}}}};
        };
        // These keys are time and value. nlohmann::json turns a brace list into an object only if
        // every element is a pair that starts with a string; these pairs start with a number, so
        // they stay an array of keys.
        auto fade = [](const char* slot, float from, float to) {
            return nlohmann::json{
                {"path", slot}, {"property", "alpha"}, {"keys", {{0.0f, from}, {SlideTime, to}}}};
        };
        // The side is 1 for "Right" and -1 for "Left". With 1, slot 1 goes from 0 to -shift while
        // its alpha falls from 1 to 0, and slot 2 comes from +shift to 0 while its alpha rises
        // from 0 to 1. With -1 both directions are mirrored.
        auto slideIn = [&](float side) {
            return nlohmann::json{{"curves",
                                   {slide("Slot1", 0.0f, -side * shift), fade("Slot1", 1.0f, 0.0f),
                                    slide("Slot2", side * shift, 0.0f), fade("Slot2", 0.0f, 1.0f)}}};
        };
        // Equal values at both ends hold the slots still: slot 1 opaque in the middle, slot 2
        // there too but invisible. All four properties are written, because a finished slide
        // leaves slot 1 shifted and transparent and this state has to undo that.
        const nlohmann::json rest = {{"curves",
                                      {slide("Slot1", 0.0f, 0.0f), fade("Slot1", 1.0f, 1.0f),
                                       slide("Slot2", 0.0f, 0.0f), fade("Slot2", 0.0f, 0.0f)}}};
        // The state and trigger names must match those HomeChoosePilotState uses: it plays "1"
        // with the old pilot in slot 1, fills slot 2 with the new one, then sets "Right" or
        // "Left". Both slides can start from any state, so a quick second tap need not wait. No
        // transition leads back to "1"; after a slide the new pilot rests in slot 2 until the next
        // change plays "1".
        const nlohmann::json data = {
            {"parameters",
             {{{"name", "Right"}, {"type", "trigger"}}, {{"name", "Left"}, {"type", "trigger"}}}},
            {"defaultState", "1"},
            {"states",
             {{{"name", "1"}, {"clip", rest}},
              {{"name", "Right"}, {"clip", slideIn(1.0f)}},
              {{"name", "Left"}, {"clip", slideIn(-1.0f)}}}},
            {"transitions",
             {{{"from", "*"}, {"to", "Right"}, {"conditions", {{{"parameter", "Right"}, {"mode", "if"}}}}},
              {{"from", "*"}, {"to", "Left"}, {"conditions", {{{"parameter", "Left"}, {"mode", "if"}}}}}}}};
        return engine::AnimatorController::FromJson(data, "PilotCarousel");
    }();
    return controller.get();
}

// ---- the screens ----

void BuildMainMenu(engine::Canvas* canvas) {
    // Takes the canvas itself and not just its transform, unlike the other screens, because the
    // view keeps it.
    ViewMainMenu* menu = Kit::NodeView<ViewMainMenu>(canvas->transform(), "MainMenu");
    // The view's own animator runs the quick hide; the screen itself shows through its canvas group.
    menu->gameObject()->AddComponent<engine::Animator>();
    // HomeMainState switches this canvas off while a teaser plays. All home screens share it, so
    // they all disappear with it.
    menu->canvas = canvas;
    engine::Transform* t = menu->transform();
    // Boxes are fractions of the parent, given as left, bottom, right and top, with 0 at the
    // bottom. This title thus spans 78 to 88 percent of the height.
    Kit::Label(t, "Title", Box(0.05f, 0.78f, 0.95f, 0.88f), Kit::Literal("ORVEX"),
               {150, Kit::Palette::Primary});
    Kit::Label(t, "Subtitle", Box(0.05f, 0.74f, 0.95f, 0.78f), Kit::Key("home.subtitle"),
               {Kit::FontSize::Body, Kit::Palette::TextMuted});
    // The main action gets a larger label, 80 instead of the default button size, and a taller box
    // than the other buttons.
    menu->startButton = MakeButton("Play", t, Box(0.15f, 0.58f, 0.85f, 0.70f), "home.play",
                                   Kit::Palette::Primary, &menu->startAnim, 80);
    menu->challengesButton = MakeButton("Challenges", t, Box(0.15f, 0.46f, 0.85f, 0.55f), "home.challenges",
                                        Kit::Palette::Positive, &menu->challengesAnim);
    // A child of the challenges button, so the box is in fractions of that button. The top of 1.12
    // lets the badge stick out above it by 12 percent of the button's height, about 0.011 of the
    // screen's.
    engine::Image* newIcon = Kit::Panel(menu->challengesButton->transform(), "NewIcon",
                                        Box(0.82f, 0.68f, 0.99f, 1.12f), Kit::Palette::Danger);
    // The badge covers a corner of the button and would otherwise catch the taps meant for it.
    newIcon->SetRaycastTarget(false);
    Kit::Label(newIcon->transform(), "Label", Kit::Fill, Kit::Key("home.new"), {Kit::FontSize::Small});
    // The whole object is kept, not just the image, so that HomeMainState hides the label together
    // with the badge.
    menu->newIcon = newIcon->gameObject();
    const engine::Color secondary = Kit::Palette::SurfaceRaised;
    // The four secondary buttons form a grid: columns from 0.1 to 0.485 and from 0.515 to 0.9,
    // rows from 0.34 to 0.43 and from 0.23 to 0.32. A new button has to keep these gaps or the tap
    // areas overlap.
    menu->powerupsButton = MakeButton("Upgrades", t, Box(0.1f, 0.34f, 0.485f, 0.43f), "home.upgrades",
                                      secondary, &menu->powerupsAnim);
    menu->profileButton = MakeButton("Profile", t, Box(0.515f, 0.34f, 0.9f, 0.43f), "home.profile", secondary,
                                     &menu->profileAnim);
    menu->settingsButton = MakeButton("Settings", t, Box(0.1f, 0.23f, 0.485f, 0.32f), "home.settings",
                                      secondary, &menu->settingsAnim);
    // Gets no listener here: HomeMainState's routine shows or hides this button once the support
    // check has answered, and binds it only if AR is supported.
    menu->arButton =
        MakeButton("AR", t, Box(0.515f, 0.23f, 0.9f, 0.32f), "home.ar", secondary, &menu->arAnim);
}

void BuildChoosePilot(engine::Transform* canvas) {
    // Sets up two slots that take turns: one shows the pilot going out, the other the pilot coming
    // in. Names, pictures and the visibility of the select button are filled in by
    // HomeChoosePilotState.
    ViewChoosePilot* view = Kit::NodeView<ViewChoosePilot>(canvas, "ChoosePilot");
    engine::Transform* t = view->transform();
    Kit::Label(t, "Title", Box(0.05f, 0.8f, 0.95f, 0.88f), Kit::Key("home.choosePilot"),
               {Kit::FontSize::Title});
    // The card frame stays; the slots slide through it, clipped by nothing but the screen.
    constexpr float Left = 0.22f, Right = 0.78f;
    Kit::Panel(t, "Card", Box(Left, 0.38f, Right, 0.76f), Kit::Palette::Surface)->SetRaycastTarget(false);
    // Has the same box as the card but is not its child, so the slots rest exactly on the card and
    // move while the card stays. The animator sits here because its curve paths are looked up from
    // this node.
    engine::GameObject* box = Kit::Node(t, "SelectionBox", Box(Left, 0.38f, Right, 0.76f));
    engine::Animator* motion = box->AddComponent<engine::Animator>();
    // The shift is 0.3 of the card's width. The card takes 0.78 - 0.22 = 0.56 of the screen, which
    // makes 0.168 of the reference width; were that width 1000 units, the slots would slide by
    // 168.
    motion->SetRuntimeAnimatorController(CarouselMotion(0.3f * (Right - Left) * Kit::ReferenceSize.x));
    view->selectionBox = motion;
    // Pointers to the view's own fields, so the loop can fill them by index: i = 0 writes pilot1
    // and portrait1, i = 1 writes pilot2 and portrait2. The three arrays must keep the same order.
    engine::Ref<engine::Text>* names[] = {&view->pilot1, &view->pilot2};
    engine::Ref<engine::RawImage>* portraits[] = {&view->portrait1, &view->portrait2};
    const char* slots[] = {"Slot1", "Slot2"};
    for (int i = 0; i < 2; ++i) {
        // The node name is what the motion's curves look for; with another name the slot would not
        // be moved or faded.
        engine::GameObject* slot = Kit::Node(box->transform(), slots[i], Kit::Fill);
        slot->AddComponent<engine::CanvasGroup>();  // the motion fades it
        // The raw image itself is only a plain coloured area behind the picture.
        // HomeChoosePilotState switches it off for a pilot who cannot be chosen, and the picture
        // goes with it.
        engine::RawImage* portrait = Kit::Node(slot->transform(), "Portrait", Box(0.08f, 0.24f, 0.92f, 0.95f))
                                         ->AddComponent<engine::RawImage>();
        portrait->SetColor(Kit::Palette::SurfaceRaised);
        portrait->SetRaycastTarget(false);
        // Starts without a sprite. HomeChoosePilotState sets the portrait on every direct child of
        // the raw image that has an Image, so a frame or badge added beside this picture would be
        // given the portrait too.
        Kit::Icon(portrait->transform(), "Picture", Kit::Fill, "");
        *portraits[i] = portrait;
        *names[i] = Kit::Label(slot->transform(), "Name", Box(0.0f, 0.03f, 1.0f, 0.2f), Kit::Literal(""),
                               {Kit::FontSize::Heading});
    }
    // The arrows stand beside the card, each 0.03 of the width away from it, so they do not cover
    // the sliding slots at rest.
    view->left = Kit::ButtonWithLabel(t, "Previous", Box(0.04f, 0.52f, 0.19f, 0.62f), Kit::Literal("<"),
                                      Kit::Palette::SurfaceRaised, {Kit::FontSize::Title});
    view->right = Kit::ButtonWithLabel(t, "Next", Box(0.81f, 0.52f, 0.96f, 0.62f), Kit::Literal(">"),
                                       Kit::Palette::SurfaceRaised, {Kit::FontSize::Title});
    // Hidden by HomeChoosePilotState while the pilot shown is not available.
    view->select = Kit::ButtonWithLabel(t, "Select", Box(0.22f, 0.22f, 0.78f, 0.32f), Kit::Key("home.select"),
                                        Kit::Palette::Primary);
}

void BuildARError(engine::Transform* canvas) {
    ViewARError* view = Kit::NodeView<ViewARError>(canvas, "ARError");
    engine::Transform* t = view->transform();
    // A dialog over a dimmed screen; the shade also keeps taps off what lies behind.
    Kit::Panel(t, "Shade", Kit::Fill, Kit::Palette::Shade);
    // Only the title is a child of the card; the message and the buttons hang on the view and use
    // screen fractions. Moving the card therefore moves the title alone.
    engine::Transform* card =
        Kit::Panel(t, "Card", Box(0.08f, 0.34f, 0.92f, 0.66f), Kit::Palette::Surface)->transform();
    // In card fractions: the card is 0.32 of the screen high and starts at 0.34, so the title
    // begins at 0.34 + 0.72 * 0.32 = 0.57, right where the message below it ends.
    Kit::Label(card, "Title", Box(0.05f, 0.72f, 0.95f, 0.92f), Kit::Key("home.arError.title"),
               {Kit::FontSize::Heading});
    Kit::Label(t, "Message", Box(0.12f, 0.48f, 0.88f, 0.57f), Kit::Key("home.arError"),
               {Kit::FontSize::Body, Kit::Palette::TextMuted});
    // Shares the row with the back button, on the right half, with 0.04 of the width between them.
    view->ok = Kit::ButtonWithLabel(t, "Ok", Box(0.52f, 0.37f, 0.88f, 0.44f), Kit::Key("home.ok"));
    view->back = Kit::ButtonWithLabel(t, "Back", Box(0.12f, 0.37f, 0.48f, 0.44f), Kit::Key("home.back"),
                                      Kit::Palette::SurfaceRaised);
}

// The daily entry: the checkpoint line and the day's figures on a card, the play buttons, the countdown
// and the leaderboard's top three.
void BuildChallenges(engine::Transform* canvas) {
    // Places the parts only. The figures are created with empty texts, which the state behind this
    // screen has to write through the view's fields.
    ViewChallenges* view = Kit::NodeView<ViewChallenges>(canvas, "Challenges");
    engine::Transform* t = view->transform();
    engine::Transform* card =
        Kit::Panel(t, "Card", Box(0.06f, 0.12f, 0.94f, 0.86f), Kit::Palette::Surface)->transform();
    Kit::Label(card, "Title", Box(0.05f, 0.9f, 0.95f, 0.98f), Kit::Key("daily.entry.title"),
               {Kit::FontSize::Heading});
    // Makes a value with its caption on top and returns the value's label, the only one of the two
    // that changes later. The caption starts at the value's upper edge and is 0.025 high: for
    // Distance the value ends at 0.67 and the caption at 0.695, just under the checkpoint row at
    // 0.70. Rows closer than 0.075 would run into each other.
    auto figure = [t](const char* name, const char* key, Kit::Anchors at, engine::Color color) {
        Kit::Label(t, (std::string(name) + "Caption").c_str(),
                   Box(at.min.x, at.max.y, at.max.x, at.max.y + 0.025f), Kit::Key(key),
                   {Kit::FontSize::Small, Kit::Palette::TextMuted});
        return Kit::Label(t, name, at, Kit::Literal(""), {Kit::FontSize::Heading, color});
    };
    // The two boxes of this row are unequal, 0.52 and 0.28 of the width, which leaves the
    // checkpoint line more room than the reward.
    view->score =
        figure("Checkpoint", "daily.entry.checkpoint", Box(0.1f, 0.7f, 0.62f, 0.75f), Kit::Palette::Text);
    view->reward =
        figure("Reward", "daily.entry.reward", Box(0.62f, 0.7f, 0.9f, 0.75f), Kit::Palette::Glimcoin);
    view->distance =
        figure("Distance", "daily.entry.distance", Box(0.1f, 0.62f, 0.5f, 0.67f), Kit::Palette::Text);
    view->scoreCurrent =
        figure("ScoreCurrent", "daily.entry.score", Box(0.5f, 0.62f, 0.9f, 0.67f), Kit::Palette::Energy);
    view->nextDailyDistance = figure("NextDailyDistance", "daily.entry.nextCheckpoint",
                                     Box(0.1f, 0.54f, 0.5f, 0.59f), Kit::Palette::Text);
    view->countDown =
        figure("CountDown", "daily.entry.countDown", Box(0.5f, 0.54f, 0.9f, 0.59f), Kit::Palette::Text);
    view->challengeComplete =
        Kit::Label(t, "ChallengeComplete", Box(0.1f, 0.5f, 0.9f, 0.53f), Kit::Key("daily.result.complete"),
                   {Kit::FontSize::Body, Kit::Palette::Positive});
    // Empty at first, unlike the line above it, whose text is fixed and comes from a key.
    view->tomorrowsGoal = Kit::Label(t, "TomorrowsGoal", Box(0.1f, 0.47f, 0.9f, 0.5f), Kit::Literal(""),
                                     {Kit::FontSize::Small, Kit::Palette::TextMuted});
    // The top three of the day's board.
    engine::GameObject* previewObject = Kit::Node(t, "LeaderboardPreview", Box(0.1f, 0.33f, 0.9f, 0.46f));
    // The widget is filled through its fields, so each label below has to be assigned before it is
    // used.
    auto* preview = previewObject->AddComponent<Core::Leaderboard::LeaderboardPreview>();
    engine::Transform* p = previewObject->transform();
    // The three ranks each take 0.32 of the preview's height from the top down, and leave the
    // lowest 0.04 empty.
    preview->rank1 =
        Kit::Label(p, "Rank1", Box(0.0f, 0.68f, 1.0f, 1.0f), Kit::Literal(""), {Kit::FontSize::Body});
    preview->rank2 =
        Kit::Label(p, "Rank2", Box(0.0f, 0.36f, 1.0f, 0.68f), Kit::Literal(""), {Kit::FontSize::Body});
    preview->rank3 =
        Kit::Label(p, "Rank3", Box(0.0f, 0.04f, 1.0f, 0.36f), Kit::Literal(""), {Kit::FontSize::Body});
    // Fills the same area as the three ranks, so it must not be visible together with them.
    preview->noEntries = Kit::Label(p, "NoEntries", Kit::Fill, Kit::Key("daily.board.noEntries"),
                                    {Kit::FontSize::Body, Kit::Palette::TextMuted});
    // A child of the screen and not of the preview, so its box is in screen fractions; it begins
    // at 0.46, where the preview ends. Hiding the preview's object does not hide it.
    preview->button =
        Kit::ButtonWithLabel(t, "PreviewButton", Box(0.7f, 0.46f, 0.9f, 0.49f), Kit::Key("daily.board.more"),
                             Kit::Palette::SurfaceRaised, {Kit::FontSize::Small});
    view->leaderboardPreview = preview;
    view->highscore = Kit::ButtonWithLabel(t, "Highscore", Box(0.1f, 0.27f, 0.9f, 0.32f),
                                           Kit::Key("daily.entry.highscore"), Kit::Palette::SurfaceRaised);
    // Shares its box with the rewarded video button below, so only one of the two may be active at
    // a time; otherwise one would cover the other and take its taps.
    view->daily =
        MakeButton("Daily", t, Box(0.15f, 0.16f, 0.85f, 0.25f), "daily.entry.play", Kit::Palette::Primary);
    view->dailyAd = MakeButton("DailyAd", t, Box(0.15f, 0.16f, 0.85f, 0.25f), "daily.entry.playAd",
                               Kit::Palette::Positive);
    view->callToAction =
        Kit::Label(t, "CallToAction", Box(0.1f, 0.125f, 0.9f, 0.155f), Kit::Key("daily.entry.callToAction"),
                   {Kit::FontSize::Small, Kit::Palette::TextMuted});
    // Gives the view's stats field a real button, so code that touches it finds an object. It has
    // no size and no text, and stays inactive.
    view->stats = Kit::ButtonWithLabel(t, "Stats", Box(0.0f, 0.0f, 0.0f, 0.0f), Kit::Literal(""),
                                       Kit::Palette::Surface);
    view->stats->gameObject()->SetActive(false);  // no screen opens from it
}

// The day's leaderboard: one row per board entry and one for the player.
void BuildHighscore(engine::Transform* canvas) {
    ViewHighscore* view = Kit::NodeView<ViewHighscore>(canvas, "Highscore");
    engine::Transform* t = view->transform();
    Kit::Panel(t, "Card", Box(0.06f, 0.12f, 0.94f, 0.86f), Kit::Palette::Surface);
    Kit::Label(t, "Title", Box(0.1f, 0.8f, 0.9f, 0.85f), Kit::Key("daily.highscore.title"),
               {Kit::FontSize::Heading});
    view->timer = Kit::Label(t, "Timer", Box(0.1f, 0.76f, 0.9f, 0.79f), Kit::Literal(""),
                             {Kit::FontSize::Small, Kit::Palette::TextMuted});
    // An empty container: the rows are added later through entryTemplate, which measures them
    // against this box.
    view->list = Kit::Node(t, "List", Box(0.1f, 0.22f, 0.9f, 0.75f))->transform();
    // This text, the failure text and the loader lie over the list's area but not over each other:
    // the loader ends at 0.45, this one at 0.5, and the failure text begins there.
    view->noEntries =
        Kit::Label(t, "NoEntries", Box(0.1f, 0.45f, 0.9f, 0.5f), Kit::Key("daily.board.noEntries"),
                   {Kit::FontSize::Body, Kit::Palette::TextMuted});
    view->loadingFailed = Kit::Label(t, "LoadingFailed", Box(0.1f, 0.5f, 0.9f, 0.6f), Kit::Literal(""),
                                     {Kit::FontSize::Body, Kit::Palette::TextMuted});
    // The whole object is kept, so that it can be switched on and off while the board loads.
    view->loader =
        Kit::Panel(t, "Loader", Box(0.45f, 0.4f, 0.55f, 0.45f), Kit::Palette::SurfaceRaised)->gameObject();
    view->exit = Kit::ButtonWithLabel(t, "Exit", Box(0.25f, 0.14f, 0.75f, 0.2f), Kit::Key("home.back"),
                                      Kit::Palette::SurfaceRaised);
    // Rows stack from the top of the list, a twelfth of it each.
    view->entryTemplate = [](engine::Transform* list) {
        // Counted before the new row is added, so the first row gets index 0. Rows left over from
        // an earlier fill count too and push the new ones down, so a refill has to start from an
        // emptied list.
        const int index = list->childCount();
        // For index 3 the top is 1 - 3/12 = 0.75 and the bottom 0.667. Twelve rows fill the list
        // exactly; index 12 would begin at 0 and hang below it.
        const float top = 1.0f - static_cast<float>(index) / 12.0f;
        engine::GameObject* row = Kit::Node(list, "Entry", Box(0.0f, top - 1.0f / 12.0f, 1.0f, top));
        auto* entry = row->AddComponent<Core::Leaderboard::HighscoreEntry>();
        engine::Transform* r = row->transform();
        // The columns are fractions of the row: rank up to 0.12, avatar to 0.22, name from 0.24 to
        // 0.75 and score from there to the right edge. Widening one means moving its neighbour.
        entry->rank =
            Kit::Label(r, "Rank", Box(0.0f, 0.0f, 0.12f, 1.0f), Kit::Literal(""), {Kit::FontSize::Body});
        entry->avatar = Kit::Panel(r, "Avatar", Box(0.13f, 0.1f, 0.22f, 0.9f), Kit::Palette::SurfaceRaised);
        entry->visualName =
            Kit::Label(r, "Name", Box(0.24f, 0.0f, 0.75f, 1.0f), Kit::Literal(""),
                       {Kit::FontSize::Body, Kit::Palette::Text, engine::TextAnchor::MiddleLeft});
        entry->score =
            Kit::Label(r, "Score", Box(0.75f, 0.0f, 1.0f, 1.0f), Kit::Literal(""),
                       {Kit::FontSize::Body, Kit::Palette::Energy, engine::TextAnchor::MiddleRight});
        // Returned with empty texts; the caller writes them through the row's HighscoreEntry.
        return row;
    };
}

// The lifetime figures as captions over values, and the way to the day's board.
void BuildStats(engine::Transform* canvas) {
    ViewStats* view = Kit::NodeView<ViewStats>(canvas, "Stats");
    engine::Transform* t = view->transform();
    Kit::Panel(t, "Card", Box(0.06f, 0.12f, 0.94f, 0.86f), Kit::Palette::Surface);
    Kit::Label(t, "Title", Box(0.1f, 0.78f, 0.9f, 0.84f), Kit::Key("stats.title"), {Kit::FontSize::Heading});
    // Puts the caption on the left and the value on the right of one line, 0.05 high from the
    // given bottom, and returns the value's label for the view.
    auto figure = [t](const char* name, const char* key, float bottom, engine::Color color) {
        Kit::Label(t, (std::string(name) + "Caption").c_str(), Box(0.1f, bottom, 0.6f, bottom + 0.05f),
                   Kit::Key(key),
                   {Kit::FontSize::Body, Kit::Palette::TextMuted, engine::TextAnchor::MiddleLeft});
        return Kit::Label(t, name, Box(0.6f, bottom, 0.9f, bottom + 0.05f), Kit::Literal(""),
                          {Kit::FontSize::Heading, color, engine::TextAnchor::MiddleRight});
    };
    // The lines follow each other in steps of 0.07, which leaves 0.02 between them. The last
    // begins at 0.33; one more at 0.26 would still clear the leaderboard button, whose top is at
    // 0.25.
    view->definedLevelsVal = figure("DefinedLevels", "stats.levels", 0.68f, Kit::Palette::Text);
    view->definedObjectivesVal = figure("DefinedObjectives", "stats.objectives", 0.61f, Kit::Palette::Text);
    view->totalDistanceVal = figure("TotalDistance", "stats.distance", 0.54f, Kit::Palette::Text);
    view->totalEnergyVal = figure("TotalEnergy", "stats.energy", 0.47f, Kit::Palette::Energy);
    view->dailyHighscore = figure("DailyHighscore", "stats.dailyHighscore", 0.40f, Kit::Palette::Energy);
    view->bestEverHighscore = figure("BestEverHighscore", "stats.bestEver", 0.33f, Kit::Palette::Glimcoin);
    view->leaderboard = Kit::ButtonWithLabel(t, "Leaderboard", Box(0.15f, 0.17f, 0.85f, 0.25f),
                                             Kit::Key("daily.entry.highscore"), Kit::Palette::Primary);
}

}  // namespace

// ---- the scene ----

void BuildHomeScene(engine::Scene&) {
    // One canvas carries all home screens, and they are all built at once; the states then show
    // and hide them through their views.
    engine::Canvas* canvas = UiKit::ScreenCanvas("HomeCanvas", 0);
    engine::GameObject* root = canvas->gameObject();
    // Behind every screen of the home; never in the way of a tap.
    UiKit::Panel(root->transform(), "Background", UiKit::Fill, UiKit::Palette::Background)
        ->SetRaycastTarget(false);
    // Built after the background, so the screens are drawn over it.
    BuildMainMenu(canvas);
    BuildChoosePilot(root->transform());
    BuildARError(root->transform());
    BuildChallenges(root->transform());
    BuildHighscore(root->transform());
    BuildStats(root->transform());

    engine::GameObject* object = engine::GameObject::Create("Home");
    // The machine is added after the screens because the first state it enters looks its view up
    // with View::Get, and binds nothing if there is none.
    HomeMachine* machine = object->AddComponent<HomeMachine>();
    // The scene can be opened without the core behind it. The context then keeps its null
    // pointers, so a reader of them has to test first.
    if (Core::CoreMachine* core = Core::CoreMachine::instance()) {
        machine->context.levelList = core->levelList;
        // The core's data can be missing on its own, which leaves gameSettings null while
        // levelList is set.
        if (core->data != nullptr) machine->context.gameSettings = core->data->gameSettings;
    }
}

}  // namespace Quorvin::Orvex::Home
