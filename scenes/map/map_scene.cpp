// Sections: helpers | node visuals | screens | the 3D map | the scene
#include "scenes/map/map_scene.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "data/levels/level_list.h"
#include "engine/assets/assets.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "framework/camera_rig/observer.h"
#include "framework/camera_rig/offsets.h"
#include "framework/ui_kit/ui_kit.h"
#include "overlay/bar_upgrades_page.h"
#include "scenes/map/map_layout.h"
#include "scenes/map/map_looks.h"
#include "scenes/map/map_machine.h"
#include "scenes/map/map_views.h"
#include "scenes/map/node_entities.h"
#include "scenes/map/view_map3d.h"
#include "services/core/core_machine.h"

namespace Quorvin::Orvex::Map {

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;

// ---- helpers ----

// A 3D label: the text component stands for the drawn text in the world.
engine::Text* Label(const char* name, Transform* parent, engine::Vector3 offset) {
    // The offset is local to the parent, so a label moves and turns with the node or gate it
    // belongs to. The text alone shows nothing in the world until ShowAsDigits is called on it.
    GameObject* object = GameObject::Create(name, parent);
    object->transform()->SetLocalPosition(offset);
    return object->AddComponent<engine::Text>();
}

// The back end draws no text in the world: a label shows its number as digit meshes.
void ShowAsDigits(engine::Text* label, float height) {
    GameObject* object = label->gameObject();
    // Everything goes on the label's own object, so the digits take its position, rotation and
    // active state without further code. The filter starts without a mesh; NumberLook supplies it
    // from the label's text.
    auto* look = object->AddComponent<NumberLook>();
    look->source = label;
    look->filter = object->AddComponent<engine::MeshFilter>();
    look->renderer = object->AddComponent<engine::MeshRenderer>();
    look->height = height;
}

// A mesh drawn on its own object below `parent`.
GameObject* Shape(const char* name, Transform* parent, MeshPtr mesh, engine::Vector3 position) {
    // The position is local to the parent. A separate object lets the shape be moved or switched
    // off without touching the parent's own components.
    GameObject* object = GameObject::Create(name, parent);
    object->transform()->SetLocalPosition(position);
    object->AddComponent<engine::MeshFilter>()->SetSharedMesh(std::move(mesh));
    object->AddComponent<engine::MeshRenderer>();
    return object;
}

// ---- node visuals ----

GameObject* MakeLevelNodeEntity(Transform* parent) {
    // The template behind LevelNodePrefab. The entity component has to sit on this root object,
    // because MapMachine's MakeEntity looks for it with GetComponent on the instantiated copy.
    GameObject* object = GameObject::Create(LevelNodePrefab, parent);
    auto* entity = object->AddComponent<LevelNodeEntity>();
    entity->nodeMesh = object->AddComponent<engine::MeshFilter>();
    object->AddComponent<engine::MeshRenderer>();
    entity->animator = object->AddComponent<engine::Animator>();
    // Every pooled node shares one set of looks.
    static const struct {
        // Built on the first call and kept for the whole run. The entities hold shared pointers to
        // these meshes, so changing one mesh in place would change every node that shows it. The
        // disc is blue with no stars, green with one or two and gold with three: coin2, for
        // example, is a green disc with two of three slots lit and a coin beside it.
        MeshPtr locked = NodeDiscMesh("NodeLocked", Looks::LockedDisc, false, 0);
        MeshPtr open = NodeDiscMesh("Node000", Looks::OpenDisc, true, 0);
        MeshPtr one = NodeDiscMesh("Node100", Looks::PlayedDisc, true, 1);
        MeshPtr two = NodeDiscMesh("Node110", Looks::PlayedDisc, true, 2);
        MeshPtr three = NodeDiscMesh("Node111", Looks::PerfectDisc, true, 3);
        MeshPtr coin0 = NodeDiscMesh("NodeGlimcoin0", Looks::OpenDisc, true, 0, true);
        MeshPtr coin1 = NodeDiscMesh("NodeGlimcoin1", Looks::PlayedDisc, true, 1, true);
        MeshPtr coin2 = NodeDiscMesh("NodeGlimcoin2", Looks::PlayedDisc, true, 2, true);
        MeshPtr coin3 = NodeDiscMesh("NodeGlimcoinComplete", Looks::PerfectDisc, true, 3, true);
    } looks;
    entity->meshLocked = looks.locked;
    entity->mesh000 = looks.open;
    entity->mesh100 = looks.one;
    // Both two-star patterns use one mesh, because NodeDiscMesh takes a number of stars and not
    // which of them were earned.
    entity->mesh110 = entity->mesh101 = looks.two;
    entity->mesh111 = looks.three;
    entity->glimcoinComplete = looks.coin3;
    entity->glimcoinIncomplete0 = looks.coin0;
    entity->glimcoinIncomplete1 = looks.coin1;
    entity->glimcoinIncomplete2 = looks.coin2;
    entity->lockedColor = Looks::LockedDigits;
    entity->unlockedColor = Looks::OpenDigits;
    entity->completedColor = Looks::PerfectDigits;
    // The number lies on the disc's top, read by the camera looking down.
    entity->levelNumber = Label("LevelNumber", object->transform(), {0.0f, 0.27f, -0.08f});
    // Only the level number gets digit meshes. The "#" would come out as a gap in BuildDigits,
    // which draws nothing but digits.
    ShowAsDigits(entity->levelNumber, 0.5f);
    entity->hashtag = Label("Hashtag", object->transform(), {-0.4f, 0.6f, 0.0f});
    entity->hashtag->SetText("#");
    entity->bonusGlimcoins = Label("Bonus", object->transform(), {0.0f, -0.6f, 0.0f});
    // Starts hidden, so a new node shows no bonus until something activates the label.
    entity->bonusGlimcoins->gameObject()->SetActive(false);
    return object;
}

GameObject* MakeChestNodeEntity(Transform* parent) {
    GameObject* object = GameObject::Create(ChestNodePrefab, parent);
    auto* entity = object->AddComponent<ChestNodeEntity>();
    entity->meshFilter = object->AddComponent<engine::MeshFilter>();
    object->AddComponent<engine::MeshRenderer>();
    // The index is the state number passed to ChestMesh: 0 locked, 1 unlocked, 2 completed. The
    // three assignments below rely on this order. Like the level looks, the meshes are built once
    // and shared by all chests.
    static const MeshPtr looks[] = {ChestMesh("ChestLocked", 0), ChestMesh("ChestUnlocked", 1),
                                    ChestMesh("ChestCompleted", 2)};
    entity->lockedMesh = looks[0];
    entity->unlockedMesh = looks[1];
    entity->completedMesh = looks[2];
    GameObject* mark = GameObject::Create("ExclamationMark", object->transform());
    mark->transform()->SetLocalPosition({0.0f, 1.1f, 0.0f});
    mark->AddComponent<engine::MeshFilter>()->SetSharedMesh(ExclamationMesh());
    // The entity keeps the renderer and not the object, so the mark is shown and hidden by
    // enabling it. It starts off.
    entity->exclamationMark = mark->AddComponent<engine::MeshRenderer>();
    entity->exclamationMark->SetEnabled(false);
    return object;
}

// ---- screens ----

namespace Kit = UiKit;
using Kit::Box;

Kit::LabelStyle Style(int size, engine::Color color = Kit::Palette::Text,
                      engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
    return {size, color, alignment};
}

// A dialog over the dimmed map: the view fills the screen (its shade keeps taps off the map), the
// card sits between two heights. Widgets are placed on the view itself, in screen fractions.
template <class T>
T* MakeDialog(const char* name, Transform* canvas, float bottom, float top, const char* titleKey) {
    // The title strip is derived from the card's top edge: with top = 0.64 it runs from 0.57 to
    // 0.63, just inside the card. A caller's own widgets should stay between `bottom` and top -
    // 0.07 to clear it.
    T* view = Kit::NodeView<T>(canvas, name);
    Kit::Panel(view->transform(), "Shade", Kit::Fill, Kit::Palette::Shade);
    Kit::Panel(view->transform(), "Card", Box(0.08f, bottom, 0.92f, top), Kit::Palette::Surface);
    Kit::Label(view->transform(), "Title", Box(0.1f, top - 0.07f, 0.9f, top - 0.01f), Kit::Key(titleKey),
               Style(Kit::FontSize::Heading));
    return view;
}

engine::Button* DialogButton(Transform* view, const char* name, Kit::Anchors anchors, const char* key,
                             engine::Color color = Kit::Palette::Primary) {
    return Kit::ButtonWithLabel(view, name, anchors, Kit::Key(key), color);
}

void BuildHeader(Transform* c) {
    // Along the bottom of the screen: the top bars hold the top, and the map's far end (the next
    // stage's gate) stays in sight between them.
    auto* header = Kit::NodeView<ViewMapHeader>(c, "Header", Kit::Band(0.0f, 0.08f));
    // From here on, boxes are fractions of the header and not of the screen. The header is 0.08 of
    // the screen high, so a box height of 0.5 here is only 0.04 of the screen.
    Transform* h = header->transform();
    Kit::Panel(h, "Back", Kit::Fill, {0.07f, 0.09f, 0.16f, 0.82f});
    Kit::Icon(h, "StarsIcon", Box(0.02f, 0.6f, 0.06f, 0.92f), Kit::Sprites::Star, Kit::Palette::Glimcoin);
    Kit::Label(h, "StarsTitle", Box(0.07f, 0.52f, 0.24f, 0.95f), Kit::Key("map.stars"),
               Style(Kit::FontSize::Small, Kit::Palette::TextMuted, engine::TextAnchor::MiddleLeft));
    // Left empty here; MapMachine::Start writes the star sum into it and three times the number of
    // level nodes into starsMax.
    header->stars =
        Kit::Label(h, "Stars", Box(0.02f, 0.05f, 0.12f, 0.55f), Kit::Literal(""),
                   Style(Kit::FontSize::Heading, Kit::Palette::Glimcoin, engine::TextAnchor::MiddleRight));
    Kit::Label(h, "Of", Box(0.12f, 0.05f, 0.15f, 0.55f), Kit::Literal("/"), Style(Kit::FontSize::Body));
    header->starsMax =
        Kit::Label(h, "StarsMax", Box(0.15f, 0.05f, 0.25f, 0.55f), Kit::Literal(""),
                   Style(Kit::FontSize::Body, Kit::Palette::Text, engine::TextAnchor::MiddleLeft));

    // The battery's parts are children of this button, so their boxes are fractions of the button.
    // Track and cells give up their raycasts so that a tap on them still reaches the button.
    header->batteryButton = Kit::PlainButton(h, "Battery", Box(0.27f, 0.1f, 0.56f, 0.9f));
    Transform* b = header->batteryButton->transform();
    header->batteryAnim = header->batteryButton->gameObject()->AddComponent<engine::Animator>();
    // The cells fill over a dim track of the same size.
    Kit::Panel(b, "Track", Box(0.05f, 0.25f, 0.55f, 0.75f), {0.05f, 0.07f, 0.12f, 1.0f})
        ->SetRaycastTarget(false);
    header->batteryCells = Kit::Panel(b, "Cells", Box(0.05f, 0.25f, 0.55f, 0.75f), Kit::Palette::Energy);
    header->batteryCells->SetRaycastTarget(false);
    // A filled image is cut off at its fill amount instead of being squeezed, so the cells can
    // show a part charge while their rectangle keeps matching the track.
    header->batteryCells->SetType(engine::Image::Type::Filled);
    header->batteryCells->SetFillMethod(engine::Image::FillMethod::Horizontal);
    header->batteryValue = Kit::Label(b, "Value", Box(0.58f, 0.45f, 0.98f, 1.0f), Kit::Literal(""),
                                      Style(Kit::FontSize::Body, Kit::Palette::Energy));
    header->batteryTimer = Kit::Label(b, "Timer", Box(0.58f, 0.0f, 0.98f, 0.5f), Kit::Literal(""),
                                      Style(Kit::FontSize::Small, Kit::Palette::TextMuted));

    // The pilot's small portrait; the state names its sprite.
    header->pilotPortrait = Kit::Icon(h, "Portrait", Box(0.58f, 0.1f, 0.65f, 0.9f), "");
    header->pilot =
        Kit::Label(h, "Pilot", Box(0.66f, 0.0f, 0.8f, 1.0f), Kit::Literal(""),
                   Style(Kit::FontSize::Small, Kit::Palette::Text, engine::TextAnchor::MiddleLeft));
    header->upgradesButton =
        Kit::ButtonWithLabel(h, "Upgrades", Box(0.81f, 0.12f, 0.98f, 0.88f), Kit::Key("map.upgrades"),
                             Kit::Palette::Primary, Style(Kit::FontSize::Small));

    // The upgrade lines' tier pips, a strip along the header's top edge.
    engine::Image* pips =
        Kit::Panel(h, "Upgrades Pips", Box(0.0f, 1.0f, 1.0f, 1.45f), Kit::Palette::TitleBar);
    // The strip's box lies above 1, outside the header's own rectangle: from 0.08 to 0.116 of the
    // screen height. It must not take raycasts, or it would block taps on the map behind it.
    pips->SetRaycastTarget(false);
    header->rootDisplays = pips->transform();
    // A factory kept in the view and called later with the parent for each pip. It captures
    // nothing, so it stays valid after BuildHeader returns and its locals are gone.
    header->upgradeDisplayPrefab = [](Transform* parent) {
        engine::GameObject* pip = Kit::Node(parent, "UpgradePip", Kit::Fill);
        auto* display = pip->AddComponent<Bar::UpgradeCompactDisplay>();
        display->icon = Kit::Icon(pip->transform(), "Icon", Box(0.0f, 0.3f, 1.0f, 1.0f), "");
        // No art for the bars: plain rectangles, told apart by colour.
        display->barFilledColor = Kit::Palette::Energy;
        display->barEmptyColor = Kit::Palette::SurfaceRaised;
        constexpr int bars = 5;
        // Each bar gets a fifth of the width less 0.02 on both sides as a gap: bar 1 runs from
        // 0.22 to 0.38. This b is the bar's index and hides the battery transform of the same name
        // outside the lambda.
        for (int b = 0; b < bars; ++b) {
            engine::Image* bar =
                Kit::Panel(pip->transform(), "Bar" + std::to_string(b),
                           Box(b / float(bars) + 0.02f, 0.05f, (b + 1) / float(bars) - 0.02f, 0.25f),
                           Kit::Palette::SurfaceRaised);
            bar->SetRaycastTarget(false);
            // Added from left to right, so the index in progressBars is also the bar's place in
            // the row.
            display->progressBars.emplace_back(bar);
        }
        return display;
    };
}

void BuildScreens() {
    // All the map's screens are children of this one canvas. Below, `t` stands for the view being
    // filled and is pointed at the next view before its widgets are made; a block that forgot this
    // would put its widgets into the previous dialog.
    Transform* c = Kit::ScreenCanvas("MapCanvas", 0)->transform();
    BuildHeader(c);

    auto* blocker = MakeDialog<ViewMapBlocker>("Blocker", c, 0.36f, 0.64f, "map.blocker.title");
    Transform* t = blocker->transform();
    Kit::Label(t, "Message", Box(0.1f, 0.52f, 0.9f, 0.56f), Kit::Key("map.blocker.cost"),
               Style(Kit::FontSize::Body, Kit::Palette::TextMuted));
    // Amounts start as empty literals and are kept in the view's fields, while fixed wording goes
    // through text keys.
    blocker->unlockCost = Kit::Label(t, "UnlockCost", Box(0.3f, 0.46f, 0.7f, 0.52f), Kit::Literal(""),
                                     Style(Kit::FontSize::Title, Kit::Palette::Glimcoin));
    blocker->ok =
        DialogButton(t, "Ok", Box(0.52f, 0.38f, 0.88f, 0.44f), "map.unlock", Kit::Palette::Positive);
    blocker->back =
        DialogButton(t, "Back", Box(0.12f, 0.38f, 0.48f, 0.44f), "map.back", Kit::Palette::SurfaceRaised);

    auto* locked =
        MakeDialog<ViewMapBlockerLocked>("BlockerLocked", c, 0.34f, 0.66f, "map.blocker.locked.title");
    t = locked->transform();
    Kit::Label(t, "Message", Box(0.1f, 0.54f, 0.9f, 0.59f), Kit::Key("map.blocker.locked"),
               Style(Kit::FontSize::Small, Kit::Palette::TextMuted));
    Kit::Label(t, "OwnedTitle", Box(0.1f, 0.5f, 0.5f, 0.53f), Kit::Key("map.blocker.owned"),
               Style(Kit::FontSize::Small, Kit::Palette::TextMuted));
    Kit::Label(t, "GoalTitle", Box(0.5f, 0.5f, 0.9f, 0.53f), Kit::Key("map.blocker.goal"),
               Style(Kit::FontSize::Small, Kit::Palette::TextMuted));
    // Owned and goal stand side by side, each under its own title: the left half of the card spans
    // 0.1 to 0.5, the right half 0.5 to 0.9. Moving a number means moving its title too.
    locked->starsOwned = Kit::Label(t, "StarsOwned", Box(0.1f, 0.44f, 0.5f, 0.5f), Kit::Literal(""),
                                    Style(Kit::FontSize::Title, Kit::Palette::Glimcoin));
    locked->starsGoal = Kit::Label(t, "StarsGoal", Box(0.5f, 0.44f, 0.9f, 0.5f), Kit::Literal(""),
                                   Style(Kit::FontSize::Title, Kit::Palette::Text));
    locked->ok = DialogButton(t, "Ok", Box(0.3f, 0.36f, 0.7f, 0.42f), "map.ok");

    // Put together without MakeDialog, which takes a fixed title key and does not hand the title
    // label back; here the label is needed in titleText because its wording is set later.
    auto* chest = Kit::NodeView<ViewMapChest>(c, "Chest");
    chest->anim = chest->gameObject()->AddComponent<engine::Animator>();
    // The view shows through its canvas group; its animator plays the lid only.
    t = chest->transform();
    Kit::Panel(t, "Shade", Kit::Fill, Kit::Palette::Shade);
    Kit::Panel(t, "Card", Box(0.08f, 0.3f, 0.92f, 0.72f), Kit::Palette::Surface);
    chest->titleText = Kit::Label(t, "Title", Box(0.1f, 0.64f, 0.9f, 0.71f), Kit::Literal(""),
                                  Style(Kit::FontSize::Heading));
    // The reward's own icon; the state names its sprite.
    chest->iconImage = Kit::Icon(t, "Icon", Box(0.32f, 0.42f, 0.68f, 0.63f), "");
    chest->open =
        DialogButton(t, "Open", Box(0.52f, 0.32f, 0.88f, 0.39f), "map.chest.open", Kit::Palette::Positive);
    chest->back =
        DialogButton(t, "Back", Box(0.12f, 0.32f, 0.48f, 0.39f), "map.back", Kit::Palette::SurfaceRaised);

    // Has a message but no title, so it does not use MakeDialog either. Shade and card are laid
    // out the same way.
    auto* complete = Kit::NodeView<ViewGameComplete>(c, "GameComplete");
    t = complete->transform();
    Kit::Panel(t, "Shade", Kit::Fill, Kit::Palette::Shade);
    Kit::Panel(t, "Card", Box(0.08f, 0.38f, 0.92f, 0.62f), Kit::Palette::Surface);
    Kit::Label(t, "Message", Box(0.12f, 0.48f, 0.88f, 0.6f), Kit::Key("map.gameComplete"),
               Style(Kit::FontSize::Heading));
    complete->ok = DialogButton(t, "Ok", Box(0.3f, 0.4f, 0.7f, 0.46f), "map.ok");
}

// ---- the 3D map ----

void BuildGate(Stage* stage, const MapLayout::StageEntry& entry) {
    // The gate object carries what must keep working: collider, button, animator and GateLook.
    // What is seen of it is the separate barrier child. If the barrier were the gate itself,
    // switching it off would also stop the GateLook that has to bring it back.
    GameObject* gate = GameObject::Create("Gate", stage->transform());
    gate->transform()->SetPosition(entry.gatePosition);
    // Collider and layer belong together: the map view's clickLayers holds this layer alone, so a
    // gate on another layer would not be picked.
    gate->SetLayer(MapClickLayer);
    gate->AddComponent<engine::BoxCollider>()->size = {4.0f, 2.0f, 1.0f};
    stage->blocker = gate->AddComponent<engine::Animator>();
    stage->blockerButton = gate->AddComponent<StageBlocker>();
    // Tappable only once Initialize finds the stage before it open.
    stage->blockerButton->interactable = false;
    GameObject* barrier = Shape("Barrier", gate->transform(), GateMesh(), {0.0f, 0.0f, 0.0f});
    auto* look = gate->AddComponent<GateLook>();
    look->stage = stage;
    look->barrier = barrier;
    // The stars asked for on the sign above the bar, the price on the plate below it; both labels
    // stand up facing the camera.
    Transform* sign = barrier->transform();
    // BuildDigits lays digits flat with their up along +z. Turning by -90 degrees about x takes +z
    // to +y, so they stand upright, and takes their upper face from +y to -z, the side the camera
    // starts on.
    const glm::quat upright = glm::angleAxis(glm::radians(-90.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    stage->starsOwned = Label("StarsOwned", gate->transform(), {0.0f, 0.0f, 0.0f});
    stage->starsNeeded = Label("StarsNeeded", sign, {0.3f, 1.72f, -0.16f});
    stage->coinsNeeded = Label("CoinsNeeded", sign, {0.3f, 0.45f, -0.16f});
    // These two are children of the barrier and vanish with it. starsOwned hangs on the gate and
    // gets no digit meshes, so its text is not drawn.
    for (engine::Text* label : {stage->starsNeeded, stage->coinsNeeded}) {
        label->transform()->SetLocalRotation(upright);
        ShowAsDigits(label, 0.42f);
    }
    GameObject* hint = GameObject::Create("UnlockText", gate->transform());
    hint->AddComponent<engine::Text>()->SetText("TAP TO UNLOCK");
    stage->unlockText = hint;
}

// Each stage's ground runs from its gate to the next one; the first and the last reach past the
// nodes at the ends of the map.
void BuildGround(const MapLayout& layout, Transform* parent) {
    // Without nodes there is no stretch of map to measure, and front() on an empty vector would be
    // undefined.
    if (layout.nodes.empty()) return;
    float first = layout.nodes.front().position.z, last = first;
    for (const MapLayout::NodeEntry& node : layout.nodes) {
        // Every node is compared, so the layout may list its nodes in any order along z.
        first = std::min(first, node.position.z);
        last = std::max(last, node.position.z);
    }
    constexpr float Margin = 30.0f, Width = 60.0f;
    GameObject* ground = GameObject::Create("Ground", parent);
    const size_t count = layout.stages.size();
    for (size_t i = 0; i < count; ++i) {
        // With nodes from z = 0 to 100 and the second of two stages gated at z = 40, the first
        // slab runs from -30 to 40 and the second from 40 to 130.
        const float from =
            i == 0 || !layout.stages[i].hasBlocker ? first - Margin : layout.stages[i].gatePosition.z;
        const float to = i + 1 < count && layout.stages[i + 1].hasBlocker
                             ? layout.stages[i + 1].gatePosition.z
                             : last + Margin;
        // Skips a stage whose end is not beyond its start, such as two gates at the same z; the
        // slab would have no length or a negative one.
        if (to <= from) continue;
        // The modulo makes the four colours repeat: the stage at index 4 takes the first colour
        // again.
        const engine::Color color = Looks::StageGround[i % std::size(Looks::StageGround)];
        // Slightly below the paths, which run at the nodes' height.
        Shape(layout.stages[i].name.c_str(), ground->transform(), GroundMesh({Width, to - from}, color),
              {0.0f, -0.03f, (from + to) * 0.5f});
    }
}

// Levels by id, from the core's list when it has one: the map's nodes and the core hold the same shared
// objects either way, since an asset is loaded once.
LevelDefinition* FindLevel(const std::string& name) {
    if (Core::CoreMachine* core = Core::CoreMachine::instance();
        core != nullptr && core->levelList != nullptr)
        for (LevelDefinition* level : core->levelList->levels)
            if (level != nullptr && level->id == name) return level;
    // Reached when there is no core, no list or no match. The result may be null, which BuildMap3D
    // reports for the node concerned.
    return engine::Assets::TryLoad<LevelDefinition>(name);
}

// The steps depend on each other: gates need their stage, nodes need the stages, prerequisites and
// paths need all nodes. The layout refers to stages and nodes by index, so the vectors `stages`
// and `nodes` must receive exactly one entry per layout entry, in the same order; skipping one
// would shift every later reference.
void BuildMap3D(const MapLayout& layout, MapContext& context) {
    GameObject* root = GameObject::Create("Map3D");
    auto* view = root->AddComponent<ViewMap3D>();
    auto* layouter = root->AddComponent<StageLayouter>();
    view->poiAreaSize = layout.poiAreaSize;
    view->poiAreaStartDistance = layout.poiAreaStartDistance;
    view->poiAreaDistance = layout.poiAreaDistance;
    // The mask has one bit per layer, so the layer number is turned into its bit. Another
    // clickable layer would have to be added with a bitwise or.
    view->clickLayers.value = 1 << MapClickLayer;
    view->dragStrength = {12.0f, 20.0f};

    GameObject* poi = GameObject::Create("PointOfInterest", root->transform());
    auto* point = poi->AddComponent<Marrowby::Observers::PointOfInterest>();
    // Wide enough for the side chests beside the road.
    point->radius = 5.0f;
    // The same object serves twice: the view holds its transform and the rig its component, as the
    // default point. Moving the transform therefore moves the point the rig looks at.
    view->pointOfInterest = poi->transform();

    GameObject* cameraObject = GameObject::Create("MapCamera", root->transform());
    // The starting pose: 12 up, 10 back and pitched 50 degrees down. The centre of the view meets
    // the ground after 12 / tan(50°), about 10.07 units, which is almost exactly at the origin.
    cameraObject->transform()->SetPosition({0.0f, 12.0f, -10.0f});
    cameraObject->transform()->SetRotation(glm::angleAxis(glm::radians(50.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->fieldOfView = 50.0f;
    camera->nearClipPlane = 0.3f;
    camera->farClipPlane = 200.0f;
    // Starts disabled, so building the map does not by itself put this camera in use.
    camera->SetEnabled(false);
    // The focused node sits in the lower half of the screen, with the road ahead above it.
    cameraObject->AddComponent<Marrowby::Observers::TranslationOffset>()->translation = {0.0f, 3.5f, 0.0f};
    auto* rig = cameraObject->AddComponent<Marrowby::Observers::Observer>();
    rig->defaultPointsOfInterest.emplace_back(point);
    rig->viewSettings.lockRotation = true;
    // The point's radius is the half-width seen on a portrait phone.
    rig->targetAspect = {9.0f, 16.0f};
    view->camera = camera;
    view->observer = rig;

    GameObject* stagesRoot = GameObject::Create("Stages", root->transform());
    std::vector<Stage*> stages;
    for (size_t i = 0; i < layout.stages.size(); ++i) {
        const MapLayout::StageEntry& entry = layout.stages[i];
        auto* stage = GameObject::Create(entry.name, stagesRoot->transform())->AddComponent<Stage>();
        stage->unlockCost = entry.unlockCost;
        stage->starsNeededToUnlock = entry.starsNeededToUnlock;
        stage->levelCountMain = layout.LevelCountMain(i);
        stage->levelCountMainUpToThis = layout.LevelCountMainUpToThis(i);
        // previousStage is optional and tested for presence, so index 0 counts as a valid
        // predecessor. It has to be smaller than i, because `stages` holds only the stages built
        // so far. Both directions are linked here, so nextStage of the last stage in a chain keeps
        // its default.
        if (entry.previousStage) {
            stage->previousStage = stages[*entry.previousStage];
            stage->previousStage->nextStage = stage;
        }
        // Stages without a blocker get no gate, and with it no blocker button and no price labels,
        // so code that uses those has to allow for their absence.
        if (entry.hasBlocker) BuildGate(stage, entry);
        stages.push_back(stage);
    }
    // Handed over once all stages exist. MapMachine::Start later calls Initialize on the layouter
    // and subscribes to each stage in this list, so a stage missing here would never trigger a
    // Refresh.
    layouter->stages = stages;
    BuildGround(layout, root->transform());

    GameObject* nodesRoot = GameObject::Create("Nodes", root->transform());
    std::vector<AbstractMapNode*> nodes;
    for (const MapLayout::NodeEntry& entry : layout.nodes) {
        GameObject* object = GameObject::Create(entry.name, nodesRoot->transform());
        object->transform()->SetPosition(entry.position);
        object->SetLayer(MapClickLayer);
        // The tap target is this collider on the node itself. It does not depend on the pooled
        // visual, which is placed on top only when the node is shown.
        object->AddComponent<engine::SphereCollider>()->radius = 0.8f;
        AbstractMapNode* node = nullptr;
        if (entry.IsChest()) {
            auto* chest = object->AddComponent<ChestNode>();
            chest->id = entry.chestId;
            chest->rewardItemIdentifier = entry.rewardItem;
            node = chest;
        } else {
            auto* level = object->AddComponent<LevelNode>();
            level->level = FindLevel(entry.level);
            // The node is kept even so, since leaving it out would shift the indexes used below.
            // Without a level it reads as Locked and adds no stars, and the rest of the map still
            // works.
            if (level->level == nullptr)
                engine::Debug::LogError("Map node '" + entry.name + "' has no level.");
            node = level;
        }
        // Each node is entered in one of its stage's two lists, main road or side branch, besides
        // the overall list.
        node->stage = stages[entry.stage];
        (entry.main ? node->stage->nodesMain : node->stage->nodesBranches).push_back(node);
        nodes.push_back(node);
    }
    // A second loop, because a prerequisite may come later in the layout than the node it opens
    // and would not exist yet in the first.
    for (size_t i = 0; i < layout.nodes.size(); ++i)
        for (size_t prerequisite : layout.nodes[i].unlocks) nodes[i]->unlocks.push_back(nodes[prerequisite]);

    GameObject* pathsRoot = GameObject::Create("Paths", root->transform());
    for (const MapLayout::PathEntry& entry : layout.paths) {
        auto* path = GameObject::Create("Path", pathsRoot->transform())->AddComponent<Path>();
        // Keeps the order of the layout entry, so the nodes follow each other as the path runs.
        for (size_t index : entry.nodes) path->path.push_back(nodes[index]);
        auto line = [path](const char* name, engine::Color color) {
            auto* renderer =
                GameObject::Create(name, path->transform())->AddComponent<engine::LineRenderer>();
            // Points are taken relative to the line's own object. None of its parents up to the
            // root is moved here, so local and world coordinates agree as long as that stays so.
            renderer->useWorldSpace = false;
            renderer->startColor = renderer->endColor = color;
            renderer->widthMultiplier = 0.3f;
            return renderer;
        };
        // Two complete lines per path, one for each look, so that a change of state needs no
        // recolouring.
        path->unlocked = line("Unlocked", Looks::PathOpen);
        path->locked = line("Locked", Looks::PathLocked);
    }

    // The list MapMachine::Start loads before its node pass. Chests are left out because they load
    // themselves in Awake, and nodes without a level have nothing to load.
    for (const AbstractMapNode* node : nodes)
        if (auto* level = dynamic_cast<const LevelNode*>(node); level != nullptr && level->level != nullptr)
            context.levels.push_back(level->level);
}

}  // namespace

// ---- the scene ----

void BuildMapScene(engine::Scene&) {
    // Without a layout the screens and the machine are still made, but there is no ViewMap3D;
    // MapMachine::Start then stops after setting up the pool and never enters the focus state.
    const MapLayout* layout = engine::Assets::TryLoad<MapLayout>(MapLayout::DefaultName);
    BuildScreens();
    GameObject* object = GameObject::Create("Map");
    auto* machine = object->AddComponent<MapMachine>();
    // Only the names are passed on. The machine's factories instantiate by name, so
    // RegisterMapContent has to run before the scene starts.
    machine->context.levelNodeEntity = LevelNodePrefab;
    machine->context.chestNodeEntity = ChestNodePrefab;
    if (layout != nullptr) BuildMap3D(*layout, machine->context);
}

void RegisterMapContent() {
    RegisterMapLoaders();
    // The names have to be the same constants that BuildMapScene puts in the context; under any
    // other name the factories would not find these templates.
    engine::Prefabs::Register(LevelNodePrefab, MakeLevelNodeEntity);
    engine::Prefabs::Register(ChestNodePrefab, MakeChestNodeEntity);
}

}  // namespace Quorvin::Orvex::Map
