// Sections: helpers | node visuals | screens | the 3D map | the scene
#include "menus/map/map_scene.h"

#include <memory>
#include <string>
#include <vector>

#include "core/core_machine.h"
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
#include "menus/map/map_layout.h"
#include "menus/map/map_machine.h"
#include "menus/map/map_views.h"
#include "menus/map/node_entities.h"
#include "menus/map/view_map3d.h"

namespace Quorvin::Orvex::Map {

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;

// ---- helpers ----

constexpr Vector2 ReferenceSize{1080.0f, 1920.0f};

// Creates an object placed by fractions of its parent, from min at the lower left to max at the
// upper right, so a child follows when its parent's box is changed.
GameObject* Area(const char* name, Transform* parent, Vector2 min, Vector2 max) {
    GameObject* object = GameObject::Create(name, parent);
    engine::ui::RequireRect(*object)->Set(min, max, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    return object;
}

// Adds no animator; the battery button, which needs one, gets it from BuildScreens afterwards.
engine::Button* MakeButton(const char* name, Transform* parent, Vector2 min, Vector2 max) {
    GameObject* object = Area(name, parent, min, max);
    object->AddComponent<engine::Image>();
    return object->AddComponent<engine::Button>();
}

engine::Text* MakeText(const char* name, Transform* parent, Vector2 min, Vector2 max) {
    return Area(name, parent, min, max)->AddComponent<engine::Text>();
}

// The default corners fill the canvas; BuildScreens passes a smaller box for each of its views.
// The canvas group shares the view's object, so it also covers the texts and buttons parented to
// the view later.
template <class T>
T* MakeView(const char* name, Transform* canvas, Vector2 min = {0, 0}, Vector2 max = {1, 1}) {
    GameObject* object = Area(name, canvas, min, max);
    T* view = object->AddComponent<T>();
    view->canvasGroup = object->AddComponent<engine::CanvasGroup>();
    return view;
}

// Sets the name and no geometry. Each call makes a new mesh, so two nodes never share one even
// when the names are equal.
MeshPtr NamedMesh(const char* name) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = name;
    return mesh;
}

// A 3D label: the text component stands for the drawn text in the world.
engine::Text* Label(const char* name, Transform* parent, engine::Vector3 offset) {
    GameObject* object = GameObject::Create(name, parent);
    // The offset is local, so the label keeps its place beside the parent wherever that is put on
    // the map.
    object->transform()->SetLocalPosition(offset);
    return object->AddComponent<engine::Text>();
}

// ---- node visuals ----

GameObject* MakeLevelNodeEntity(Transform* parent) {
    // Runs as the maker registered for LevelNodePrefab, and so builds the whole visual in code: it
    // creates the object under the given parent and fills the entity's fields before handing it
    // back.
    GameObject* object = GameObject::Create(LevelNodePrefab, parent);
    auto* entity = object->AddComponent<LevelNodeEntity>();
    entity->nodeMesh = object->AddComponent<engine::MeshFilter>();
    object->AddComponent<engine::MeshRenderer>();
    entity->animator = object->AddComponent<engine::Animator>();
    // The entity gets its full set of meshes here, but none is put into the filter; choosing one
    // is left until the node's state is known.
    entity->meshLocked = NamedMesh("NodeLocked");
    entity->mesh000 = NamedMesh("Node000");
    entity->mesh100 = NamedMesh("Node100");
    entity->mesh110 = NamedMesh("Node110");
    entity->mesh101 = NamedMesh("Node101");
    entity->mesh111 = NamedMesh("Node111");
    entity->glimcoinComplete = NamedMesh("NodeGlimcoinComplete");
    entity->glimcoinIncomplete0 = NamedMesh("NodeGlimcoin0");
    entity->glimcoinIncomplete1 = NamedMesh("NodeGlimcoin1");
    entity->glimcoinIncomplete2 = NamedMesh("NodeGlimcoin2");
    entity->lockedColor = {0.45f, 0.45f, 0.5f, 1.0f};
    entity->unlockedColor = {1.0f, 1.0f, 1.0f, 1.0f};
    entity->completedColor = {1.0f, 0.85f, 0.2f, 1.0f};
    entity->levelNumber = Label("LevelNumber", object->transform(), {0.0f, 0.6f, 0.0f});
    // The sign is a label of its own, to the left of the number at the same height, so the number
    // can be rewritten without it.
    entity->hashtag = Label("Hashtag", object->transform(), {-0.4f, 0.6f, 0.0f});
    entity->hashtag->SetText("#");
    entity->bonusGlimcoins = Label("Bonus", object->transform(), {0.0f, -0.6f, 0.0f});
    // Hidden by switching off the whole object, so showing it again takes SetActive on the object,
    // not on the text.
    entity->bonusGlimcoins->gameObject()->SetActive(false);
    return object;
}

GameObject* MakeChestNodeEntity(Transform* parent) {
    GameObject* object = GameObject::Create(ChestNodePrefab, parent);
    auto* entity = object->AddComponent<ChestNodeEntity>();
    entity->meshFilter = object->AddComponent<engine::MeshFilter>();
    object->AddComponent<engine::MeshRenderer>();
    entity->lockedMesh = NamedMesh("ChestLocked");
    entity->unlockedMesh = NamedMesh("ChestUnlocked");
    entity->completedMesh = NamedMesh("ChestCompleted");
    GameObject* mark = GameObject::Create("ExclamationMark", object->transform());
    mark->transform()->SetLocalPosition({0.0f, 0.8f, 0.0f});
    entity->exclamationMark = mark->AddComponent<engine::MeshRenderer>();
    // Hidden through its renderer while the object stays active, unlike the level node's Bonus
    // label: showing it takes SetEnabled, and SetActive would change nothing.
    entity->exclamationMark->SetEnabled(false);
    return object;
}

// ---- screens ----

void BuildScreens() {
    // Builds the map's flat screens on one canvas. Each view is handed pointers to the parts it
    // has to change or listen to; a fixed part such as a Message is created and not kept.
    GameObject* root = Area("MapCanvas", nullptr, {0, 0}, {1, 1});
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->SetScaleMode(engine::Canvas::ScaleMode::ScaleWithScreenSize);
    canvas->SetReferenceResolution(ReferenceSize);
    canvas->SetMatchWidthOrHeight(0.5f);
    Transform* c = root->transform();

    // Below the top bars.
    auto* header = MakeView<ViewMapHeader>("Header", c, {0.0f, 0.82f}, {1.0f, 0.9f});
    Transform* h = header->transform();
    header->stars = MakeText("Stars", h, {0.02f, 0.5f}, {0.15f, 1.0f});
    header->starsMax = MakeText("StarsMax", h, {0.15f, 0.5f}, {0.28f, 1.0f});
    header->batteryButton = MakeButton("Battery", h, {0.3f, 0.0f}, {0.55f, 1.0f});
    // The cells, value and timer are children of the battery button, so their fractions are of the
    // button. The button spans 0.3 to 0.55 of the header, so cells from 0.05 to 0.6 cover 0.3125
    // to 0.45 of the header's width.
    Transform* b = header->batteryButton->transform();
    header->batteryAnim = header->batteryButton->gameObject()->AddComponent<engine::Animator>();
    header->batteryCells = Area("Cells", b, {0.05f, 0.3f}, {0.6f, 0.7f})->AddComponent<engine::Image>();
    // A filled image draws only part of itself, here measured along its width, so a fill of 0.6
    // shows 60 percent of the cells.
    header->batteryCells->SetType(engine::Image::Type::Filled);
    header->batteryCells->SetFillMethod(engine::Image::FillMethod::Horizontal);
    header->batteryValue = MakeText("Value", b, {0.6f, 0.5f}, {1.0f, 1.0f});
    header->batteryTimer = MakeText("Timer", b, {0.6f, 0.0f}, {1.0f, 0.5f});
    header->pilot = MakeText("Pilot", h, {0.58f, 0.5f}, {0.8f, 1.0f});
    header->pilotPortrait = Area("Portrait", h, {0.58f, 0.0f}, {0.68f, 0.5f})->AddComponent<engine::Image>();
    header->upgradesButton = MakeButton("Upgrades", h, {0.82f, 0.0f}, {0.98f, 1.0f});

    auto* blocker = MakeView<ViewMapBlocker>("Blocker", c, {0.1f, 0.3f}, {0.9f, 0.7f});
    MakeText("Message", blocker->transform(), {0.1f, 0.6f}, {0.9f, 0.9f});
    blocker->unlockCost = MakeText("UnlockCost", blocker->transform(), {0.3f, 0.4f}, {0.7f, 0.6f});
    blocker->ok = MakeButton("Ok", blocker->transform(), {0.55f, 0.05f}, {0.95f, 0.3f});
    blocker->back = MakeButton("Back", blocker->transform(), {0.05f, 0.05f}, {0.45f, 0.3f});

    // Takes the same box as the blocker above, as the other answer to a closed gate: it sets the
    // stars owned against the goal and has only Ok, with no cost and no way to pay.
    auto* locked = MakeView<ViewMapBlockerLocked>("BlockerLocked", c, {0.1f, 0.3f}, {0.9f, 0.7f});
    locked->starsOwned = MakeText("StarsOwned", locked->transform(), {0.1f, 0.5f}, {0.45f, 0.8f});
    locked->starsGoal = MakeText("StarsGoal", locked->transform(), {0.55f, 0.5f}, {0.9f, 0.8f});
    locked->ok = MakeButton("Ok", locked->transform(), {0.3f, 0.05f}, {0.7f, 0.3f});

    auto* chest = MakeView<ViewMapChest>("Chest", c, {0.1f, 0.25f}, {0.9f, 0.75f});
    chest->anim = chest->gameObject()->AddComponent<engine::Animator>();
    // The view shows through its canvas group; its animator plays the lid only.
    chest->titleText = MakeText("Title", chest->transform(), {0.1f, 0.75f}, {0.9f, 0.95f});
    chest->iconImage =
        Area("Icon", chest->transform(), {0.3f, 0.35f}, {0.7f, 0.72f})->AddComponent<engine::Image>();
    chest->open = MakeButton("Open", chest->transform(), {0.55f, 0.05f}, {0.95f, 0.3f});
    chest->back = MakeButton("Back", chest->transform(), {0.05f, 0.05f}, {0.45f, 0.3f});

    auto* complete = MakeView<ViewGameComplete>("GameComplete", c, {0.1f, 0.3f}, {0.9f, 0.7f});
    MakeText("Message", complete->transform(), {0.1f, 0.4f}, {0.9f, 0.9f});
    complete->ok = MakeButton("Ok", complete->transform(), {0.3f, 0.05f}, {0.7f, 0.3f});
}

// ---- the 3D map ----

void BuildGate(Stage* stage, const MapLayout::StageEntry& entry) {
    // Called only for stages whose entry has a blocker. For the others, blocker, blockerButton and
    // the labels keep their defaults, so code that reads them has to allow for a stage without a
    // gate.
    GameObject* gate = GameObject::Create("Gate", stage->transform());
    gate->transform()->SetPosition(entry.gatePosition);
    // The gate needs both this layer and the collider: the view's click mask selects the layer,
    // and the collider gives the tap something to hit.
    gate->SetLayer(MapClickLayer);
    gate->AddComponent<engine::BoxCollider>()->size = {4.0f, 2.0f, 1.0f};
    stage->blocker = gate->AddComponent<engine::Animator>();
    stage->blockerButton = gate->AddComponent<StageBlocker>();
    // Tappable only once Initialize finds the stage before it open.
    stage->blockerButton->interactable = false;
    stage->starsOwned = Label("StarsOwned", gate->transform(), {-1.0f, 1.2f, 0.0f});
    stage->starsNeeded = Label("StarsNeeded", gate->transform(), {1.0f, 1.2f, 0.0f});
    stage->coinsNeeded = Label("CoinsNeeded", gate->transform(), {0.0f, 0.6f, 0.0f});
    GameObject* hint = GameObject::Create("UnlockText", gate->transform());
    hint->AddComponent<engine::Text>()->SetText("TAP TO UNLOCK");
    // The stage keeps the hint's object rather than its text component, so the hint can be shown
    // or hidden whole.
    stage->unlockText = hint;
}

// Levels by id, from the core's list when it has one: the map's nodes and the core hold the same shared
// objects either way, since an asset is loaded once.
LevelDeffinition* FindLevel(const std::string& name) {
    // Null entries in the list are skipped, and the first level with a matching id is returned.
    if (Core::CoreMachine* core = Core::CoreMachine::instance();
        core != nullptr && core->levelList != nullptr)
        for (LevelDeffinition* level : core->levelList->levels)
            if (level != nullptr && level->id == name) return level;
    // Reached without a core or a list, and also when the list holds no such id. The result may be
    // null, which BuildMap3D logs.
    return engine::Assets::TryLoad<LevelDeffinition>(name);
}

// Builds in the order the links need: stages before nodes, because a node names its stage by
// index, and all nodes before unlocks and paths, which name nodes by index. The stages and nodes
// vectors therefore match the layout's entry for entry. A loop that skipped an entry would shift
// every later index and link the wrong objects.
void BuildMap3D(const MapLayout& layout, MapContext& context) {
    GameObject* root = GameObject::Create("Map3D");
    auto* view = root->AddComponent<ViewMap3D>();
    auto* layouter = root->AddComponent<StageLayouter>();
    view->poiAreaSize = layout.poiAreaSize;
    view->poiAreaStartDistance = layout.poiAreaStartDistance;
    view->poiAreaDistance = layout.poiAreaDistance;
    // clickLayers is a bit mask while SetLayer takes a layer number, hence the shift: layer 3
    // would give 8.
    view->clickLayers.value = 1 << MapClickLayer;
    view->dragStrenght = {12.0f, 20.0f};

    GameObject* poi = GameObject::Create("PointOfInterest", root->transform());
    auto* point = poi->AddComponent<Marrowby::Observers::PointOfInterest>();
    point->radius = 6.0f;
    // The view holds this object's transform and the camera rig, below, its component, so both
    // work on the same point: when the view moves it, the rig's target moves too.
    view->pointOfInterest = poi->transform();

    GameObject* cameraObject = GameObject::Create("MapCamera", root->transform());
    cameraObject->transform()->SetPosition({0.0f, 12.0f, -10.0f});
    // Tilted 50 degrees about X. For a camera that looks along +Z, a height of 12 meets the ground
    // 12 / tan 50, about 10.1, ahead, so from z = -10 the view is centred close to the origin.
    cameraObject->transform()->SetRotation(glm::angleAxis(glm::radians(50.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    // Starts disabled, so the map is not seen through this camera until something enables it.
    camera->SetEnabled(false);
    auto* rig = cameraObject->AddComponent<Marrowby::Observers::Observer>();
    rig->defaultPointsOfInterest.emplace_back(point);
    rig->viewSettings.lockRotation = true;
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
        if (entry.previousStage) {
            // Looks only among the stages built so far, so the layout must list a stage after the
            // one it follows: entry 2 may name 0 or 1, but not 3. An entry with no previous stage
            // leaves both links unset.
            stage->previousStage = stages[*entry.previousStage];
            // Links the pair in both directions. If two entries name the same previous stage, its
            // nextStage is the later of them.
            stage->previousStage->nextStage = stage;
        }
        if (entry.hasBlocker) BuildGate(stage, entry);
        stages.push_back(stage);
    }
    layouter->stages = stages;

    GameObject* nodesRoot = GameObject::Create("Nodes", root->transform());
    std::vector<AbstractMapNode*> nodes;
    for (const MapLayout::NodeEntry& entry : layout.nodes) {
        GameObject* object = GameObject::Create(entry.name, nodesRoot->transform());
        object->transform()->SetPosition(entry.position);
        // Nodes share the gates' layer, so the one click mask finds both.
        object->SetLayer(MapClickLayer);
        object->AddComponent<engine::SphereCollider>()->radius = 0.8f;
        AbstractMapNode* node = nullptr;
        // An entry becomes either a chest or a level node. Both go on through the AbstractMapNode
        // pointer, so stage, unlocks and paths are set the same way for either kind.
        if (entry.IsChest()) {
            auto* chest = object->AddComponent<ChestNode>();
            chest->id = entry.chestId;
            chest->rewardItemIdentifier = entry.rewardItem;
            node = chest;
        } else {
            auto* level = object->AddComponent<LevelNode>();
            // A node whose level is not found is logged but still kept, because later entries are
            // reached by index. It is left out of context.levels at the end.
            level->level = FindLevel(entry.level);
            if (level->level == nullptr)
                engine::Debug::LogError("Map node '" + entry.name + "' has no level.");
            node = level;
        }
        // entry.stage is an index into the layout's stages and must be below their number. The
        // node is then listed with that stage, under either its main nodes or its branches.
        node->stage = stages[entry.stage];
        (entry.main ? node->stage->nodesMain : node->stage->nodesBranches).push_back(node);
        nodes.push_back(node);
    }
    // A second pass, because an entry may name a node that comes after it: if node 0 lists 2,
    // nodes[2] exists only once the loop above has finished.
    for (size_t i = 0; i < layout.nodes.size(); ++i)
        for (size_t prerequisite : layout.nodes[i].unlocks) nodes[i]->unlocks.push_back(nodes[prerequisite]);

    GameObject* pathsRoot = GameObject::Create("Paths", root->transform());
    for (const MapLayout::PathEntry& entry : layout.paths) {
        auto* path = GameObject::Create("Path", pathsRoot->transform())->AddComponent<Path>();
        // The nodes are added in the order the layout gives, which is the order the path runs
        // through them.
        for (size_t index : entry.nodes) path->path.push_back(nodes[index]);
        auto line = [path](const char* name, engine::Color color) {
            auto* renderer =
                GameObject::Create(name, path->transform())->AddComponent<engine::LineRenderer>();
            // The line's points are read relative to its own object, so they must be given in
            // local coordinates, not as the nodes' world positions.
            renderer->useWorldSpace = false;
            renderer->startColor = renderer->endColor = color;
            renderer->widthMultiplier = 0.2f;
            return renderer;
        };
        // Each path gets both lines, and neither is given points or switched off here.
        path->unlocked = line("Unlocked", {1.0f, 1.0f, 1.0f, 1.0f});
        path->locked = line("Locked", {0.4f, 0.4f, 0.45f, 1.0f});
    }

    // Collects the levels in layout order, passing over chests and nodes without a level: a chest,
    // level A, an empty node and level B give A, B. A level used by two nodes is listed twice.
    for (const AbstractMapNode* node : nodes)
        if (auto* level = dynamic_cast<const LevelNode*>(node); level != nullptr && level->level != nullptr)
            context.levels.push_back(level->level);
}

}  // namespace

// ---- the scene ----

void BuildMapScene(engine::Scene&) {
    // May be null. The screens and the machine are still built then, but there is no 3D map and
    // context.levels gets nothing from here.
    const MapLayout* layout = engine::Assets::TryLoad<MapLayout>(MapLayout::DefaultName);
    BuildScreens();
    GameObject* object = GameObject::Create("Map");
    auto* machine = object->AddComponent<MapMachine>();
    // These are the names under which RegisterMapScene registers the two makers, so the machine's
    // node visuals come from the functions above.
    machine->context.levelNodeEntity = LevelNodePrefab;
    machine->context.chestNodeEntity = ChestNodePrefab;
    // The machine's own context is passed, so it must exist by now: BuildMap3D adds the levels
    // straight to it.
    if (layout != nullptr) BuildMap3D(*layout, machine->context);
}

// Must run before the Map scene is loaded, since building the scene needs the layout's loader and
// the node visuals need both prefab names. BuildMapScene is only handed over here, not called.
void RegisterMapScene() {
    RegisterMapLoaders();
    engine::Prefabs::Register(LevelNodePrefab, MakeLevelNodeEntity);
    engine::Prefabs::Register(ChestNodePrefab, MakeChestNodeEntity);
    engine::SceneRegistry::Register("Map", BuildMapScene);
}

}  // namespace Quorvin::Orvex::Map
