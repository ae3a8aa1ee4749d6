// Sections: content | markers | the camera | the screens | the scene
#include "scenes/scan/scan_scene.h"

#include <cmath>
#include <memory>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/ar_framework.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/video/video_player.h"
#include "framework/ui_kit/ui_kit.h"
#include "scenes/scan/scan_machine.h"
#include "scenes/scan/scan_recorder.h"

namespace Quorvin::Orvex::Scan {

namespace {

namespace Kit = UiKit;
using Kit::Box;

// ---- content ----

// The reference images the camera knows and the marker each one shows; the avatar can also be placed by
// hand, with the drone model.
struct MarkerContent {
    // Doubles as the prefab key, the object's name and the material's prefix, and comparing it
    // with Marker::OmbrelName decides the mesh and the video screen.
    const char* name;
    const char* fancyName;
    engine::Color color;
    // Copied into the marker's defaultDistance and defaultHeight. The distances, 1.0 to 1.5, stay
    // far short of the camera picture's quad at 50, so the picture lies behind the markers.
    float distance, height;
    const char* trigger;
};
// Must keep static storage, because the prefab factories hold references to these entries. The
// order here is also the order of both template lists, so index 0 is the poster.
constexpr MarkerContent kMarkers[] = {
    {"marker1_poster", "scan.marker.poster", {0.16f, 0.62f, 0.96f, 1.0f}, 1.2f, -0.2f, "Orbit"},
    {"marker2_cover", "scan.marker.cover", {0.98f, 0.78f, 0.22f, 1.0f}, 1.0f, -0.3f, ""},
    {Marker::OmbrelName, "scan.marker.ombrel", {0.86f, 0.27f, 0.30f, 1.0f}, 1.5f, -0.4f, "Stage"},
};

// The first entry becomes the default option, so reordering the list changes the default. Its clip
// is also the one MakeMarker puts on the video screen.
std::vector<AROption> Options() {
    return {{"ombrel_daily", "icon_replay", "Daily", "teaser_daily"},
            {"ombrel_endless", "icon_distance", "Endless", "teaser_endless"},
            {"ombrel_intro", "icon_star", "Intro", "intro"}};
}

// ---- markers ----

engine::GameObject* MakeMarker(const MarkerContent& m, engine::Transform* parent) {
    // Builds the same tree for the registered prefabs and for the scene's templates, so a change
    // here reaches both: a root with Marker and TrackedObject, and under it a Content node holding
    // what is seen.
    engine::GameObject* root = engine::GameObject::Create(m.name, parent);
    Marker* marker = root->AddComponent<Marker>();
    marker->fancyName = m.fancyName;
    marker->defaultDistance = m.distance;
    marker->defaultHeight = m.height;
    engine::GameObject* content = engine::GameObject::Create("Content", root->transform());
    // Content starts hidden while the root stays active, so a marker can exist before it has
    // anything to show. Body and Screen are both below it and appear with it.
    content->SetActive(false);
    marker->content = content;
    engine::GameObject* body = engine::GameObject::Create("Body", content->transform());
    body->transform()->SetLocalScale(engine::Vector3(0.3f));
    // Both names are compared as std::string, so the characters decide and not the addresses of
    // two literals.
    body->AddComponent<engine::MeshFilter>()->SetSharedMesh(std::string(m.name) == Marker::OmbrelName
                                                                ? engine::Mesh::CreateCylinder()
                                                                : engine::Mesh::CreateCube());
    auto material = std::make_shared<engine::Material>(std::string(m.name) + "Material");
    material->SetColor(m.color);
    body->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
    TrackedObject* tracked = root->AddComponent<TrackedObject>();
    tracked->globalTrigger = m.trigger;
    // Only the body is handed over as the billboard node. The root and the video screen are not
    // part of it.
    tracked->billboardNode = body->transform();
    if (std::string(m.name) == Marker::OmbrelName) {
        // A sibling of Body rather than its child, so the body's 0.3 scale does not shrink the
        // screen.
        engine::GameObject* screen = engine::GameObject::Create("Screen", content->transform());
        engine::VideoPlayer* player = screen->AddComponent<engine::VideoPlayer>();
        player->SetClip("teaser_daily");
    }
    return root;
}

// Each factory captures its entry by reference and may run long after this function has returned.
// That holds only because the loop walks kMarkers itself; looping over a local copy would leave
// the references dangling.
void RegisterMarkers() {
    for (const MarkerContent& m : kMarkers)
        engine::Prefabs::Register(m.name, [&m](engine::Transform* parent) { return MakeMarker(m, parent); });
}

// ---- the camera ----

// Shows the AR camera's picture on a quad at the far end of the view, following the camera's facing.
class ARCameraBackground final : public engine::Behaviour {
public:
    // The same material the quad's renderer uses, so a texture set here shows on the quad. It is
    // dereferenced unchecked and must be assigned before the first LateUpdate, as BuildCamera
    // does.
    std::shared_ptr<engine::Material> material;
    void LateUpdate() override {
        std::shared_ptr<engine::Texture2D> picture = engine::ARFramework::Simulated().CameraPicture();
        // Compares pointers, not pixels: the texture is set again only when another texture object
        // is handed out.
        if (material->mainTexture() != picture) material->SetMainTexture(picture);
    }
};

// Fills the context's camera, its animator, the recording's camera and the image manager. The
// recording gets the very camera that shows the scan, so clip and screen share one viewpoint.
engine::Camera* BuildCamera(ScanContext& c) {
    engine::GameObject* object = engine::GameObject::Create("ARCamera");
    engine::Camera* camera = object->AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
    object->AddComponent<engine::ARCameraManager>();
    c.arCameraAnimator = object->AddComponent<engine::Animator>();
    c.arCamera = camera;
    c.videoRecording.camera = camera;

    engine::GameObject* quad = engine::GameObject::Create("CameraPicture", object->transform());
    constexpr float distance = 50.0f;
    // Height of the view at that distance, from half the vertical angle: at 60 degrees it is 2 *
    // 50 * tan(30°), about 57.7. It is worked out once, so a later change of fieldOfView would
    // leave the quad at the wrong size.
    const float height = 2.0f * distance * std::tan(glm::radians(camera->fieldOfView) * 0.5f);
    quad->transform()->SetLocalPosition(engine::Vector3(0.0f, 0.0f, distance));
    // The width follows the UI's reference proportions, not those of the actual screen. With a
    // reference ratio of 0.5, a height of 57.7 gives a width of about 28.9.
    quad->transform()->SetLocalScale(
        engine::Vector3(height * Kit::ReferenceSize.x / Kit::ReferenceSize.y, height, 1.0f));
    quad->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Mesh::CreateQuad());
    auto material = std::make_shared<engine::Material>("ARCameraPicture");
    material->shader = "Unlit/Texture";
    material->SetColor(engine::Color(1.0f));
    // Passed as a copy of the pointer, not moved, because the background component below needs the
    // same material.
    quad->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    object->AddComponent<ARCameraBackground>()->material = material;

    // A root object of its own, so that it does not move with the camera as the picture quad does.
    engine::GameObject* trackables = engine::GameObject::Create("Trackables");
    c.arTrackedImageManager = trackables->AddComponent<engine::ARTrackedImageManager>();
    return camera;
}

// ---- the screens ----

template <class T>
T* MakeView(const char* name, engine::Canvas* canvas) {
    // Views start invisible and also deaf to input, since zero alpha alone only hides them. Code
    // that shows a view has to turn all three settings back.
    T* view = Kit::NodeView<T>(canvas->transform(), name);
    view->canvasGroup->SetAlpha(0.0f);
    view->canvasGroup->SetInteractable(false);
    view->canvasGroup->SetBlocksRaycasts(false);
    return view;
}

void BuildMainView(ScanContext& c) {
    engine::Canvas* canvas = Kit::ScreenCanvas("ScanCanvas", 10);
    ViewScanMain* view = MakeView<ViewScanMain>("ViewScanMain", canvas);
    view->canvas = canvas;
    engine::Transform* t = view->transform();
    view->back = Kit::ButtonWithLabel(t, "Back", Box(0.03f, 0.92f, 0.25f, 0.98f), Kit::Key("scan.back"),
                                      Kit::Palette::SurfaceRaised, {Kit::FontSize::Small});
    view->flipCameraButton =
        Kit::ButtonWithLabel(t, "Flip", Box(0.75f, 0.92f, 0.97f, 0.98f), Kit::Key("scan.flip"),
                             Kit::Palette::SurfaceRaised, {Kit::FontSize::Small});
    view->arToggleLeft = Kit::ButtonWithLabel(t, "Previous", Box(0.03f, 0.2f, 0.15f, 0.26f),
                                              Kit::Literal("<"), Kit::Palette::SurfaceRaised);
    view->arToggleRight = Kit::ButtonWithLabel(t, "Next", Box(0.85f, 0.2f, 0.97f, 0.26f), Kit::Literal(">"),
                                               Kit::Palette::SurfaceRaised);
    view->arSpawn = Kit::ButtonWithLabel(t, "Place", Box(0.17f, 0.2f, 0.83f, 0.26f), Kit::Key("scan.place"),
                                         Kit::Palette::Primary, {Kit::FontSize::Small});
    view->arSpawnItem =
        Kit::Label(t, "PlaceItem", Box(0.17f, 0.265f, 0.83f, 0.3f), Kit::Literal(""), {Kit::FontSize::Small});
    engine::Text* running = Kit::Label(t, "Placed", Box(0.17f, 0.2f, 0.83f, 0.26f), Kit::Key("scan.placed"),
                                       {Kit::FontSize::Small, Kit::Palette::TextMuted});
    // Occupies the same box as the Place button, so it starts hidden; with both shown, the label
    // would lie over the button.
    view->simulationRunning = running->gameObject();
    running->gameObject()->SetActive(false);
    view->gallery =
        Kit::ButtonWithLabel(t, "Gallery", Box(0.05f, 0.05f, 0.3f, 0.13f), Kit::Key("scan.gallery"),
                             Kit::Palette::SurfaceRaised, {Kit::FontSize::Small});
    view->share = Kit::ButtonWithLabel(t, "Share", Box(0.7f, 0.05f, 0.95f, 0.13f), Kit::Key("scan.share"),
                                       Kit::Palette::SurfaceRaised, {Kit::FontSize::Small});
    // The capture button: a tap takes a photo, a hold records a video while the ring fills.
    engine::Button* capture =
        Kit::PlainButton(t, "Capture", Box(0.38f, 0.04f, 0.62f, 0.15f), Kit::Palette::Text);
    // Sits on the same object as the capture button, and it is this component, not the Button,
    // that the view exposes as its screenshot control.
    HoldButton* hold = capture->gameObject()->AddComponent<HoldButton>();
    hold->holdDelay = 0.18f;
    hold->holdMaxDuration = 10.0f;
    engine::Image* ring =
        Kit::Panel(capture->transform(), "HoldRing", Box(0.1f, 0.1f, 0.9f, 0.9f), Kit::Palette::Danger);
    // The ring covers the middle 80% of the button in each direction. As a raycast target it would
    // catch presses meant for the button beneath it.
    ring->SetRaycastTarget(false);
    hold->holdDisplay = ring->gameObject();
    hold->fillImage = ring;
    view->screenshot = hold;
    c.log = Kit::Label(t, "Log", Box(0.03f, 0.8f, 0.97f, 0.9f), Kit::Literal(""),
                       {Kit::FontSize::Small, Kit::Palette::Text, engine::TextAnchor::UpperLeft});
    c.mainView = view;

    // The last photo, shown while the flash plays.
    engine::GameObject* photo = Kit::Node(t, "Photo", Box(0.6f, 0.3f, 0.95f, 0.5f));
    // No texture is assigned here; the image and its animator are only made available through the
    // context.
    c.photoImage = photo->AddComponent<engine::RawImage>();
    c.photoAnimator = photo->AddComponent<engine::Animator>();
}

void BuildOptionsView(ScanContext& c) {
    // Sorted one above the main view's 10, so the options draw over it.
    engine::Canvas* canvas = Kit::ScreenCanvas("OmbrelOptionsCanvas", 11);
    ViewOmbrelOptions* view = MakeView<ViewOmbrelOptions>("ViewOmbrelOptions", canvas);
    view->canvas = canvas;
    engine::Transform* t = view->transform();
    view->toggle = Kit::PlainButton(t, "Toggle", Box(0.82f, 0.6f, 0.97f, 0.68f), Kit::Palette::SurfaceRaised);
    view->toggleIcon = Kit::Icon(view->toggle->transform(), "Icon", Kit::Fill, "icon_replay");
    engine::GameObject* root = Kit::Node(t, "Options", Box(0.55f, 0.35f, 0.97f, 0.59f));
    // The list starts closed. The toggle is outside this node and therefore stays present while
    // the list is inactive.
    root->SetActive(false);
    // All three fields point at the same node: hiding the group also hides the parent of the rows.
    view->optionObjectRoot = root->transform();
    view->optionsContent = root->transform();
    view->groupOptions = root;
    view->optionsAnimator = root->AddComponent<engine::Animator>();
    // The row's position comes from how many options the view already holds, so each new row must
    // be added to view->options before the next is made, or the two land on the same spot.
    view->AROptionPrefab = [view](engine::Transform* parent) {
        const size_t i = view->options.size();
        // Rows step down by 0.34 and are 0.32 high, leaving a gap of 0.02. Row 0 spans 0.68 to
        // 1.0, row 1 0.34 to 0.66 and row 2 0.0 to 0.32; a fourth would fall below the list's box.
        const float top = 1.0f - static_cast<float>(i) * 0.34f;
        engine::Button* button = Kit::PlainButton(parent, "Option" + std::to_string(i),
                                                  Box(0.0f, top - 0.32f, 1.0f, top), Kit::Palette::Surface);
        AROptionObject* row = button->gameObject()->AddComponent<AROptionObject>();
        row->button = button;
        // The factory receives only a parent, not an option, so this icon and the empty title are
        // starting values.
        row->icon = Kit::Icon(button->transform(), "Icon", Box(0.02f, 0.1f, 0.25f, 0.9f), "icon_replay");
        row->title = Kit::Label(button->transform(), "Title", Box(0.3f, 0.0f, 1.0f, 1.0f), Kit::Literal(""),
                                {Kit::FontSize::Small});
        return row;
    };
    c.optionsView = view;
}

}  // namespace

// ---- the scene ----

void BuildScanScene(engine::Scene&) {
    RegisterMarkers();
    engine::GameObject* root = engine::GameObject::Create("Scan");
    ScanMachine* machine = root->AddComponent<ScanMachine>();
    // The context lives inside the machine, so the machine is created first and the builders below
    // fill it in place.
    ScanContext& c = machine->context;
    c.ombrelOptions = Options();
    // Points into the vector, so ombrelOptions must not grow or be replaced afterwards, or this
    // pointer dangles.
    c.defaultOmbrel = &c.ombrelOptions.front();
    // This and the lerp speed below override the defaults in ScanContext, so changing a value only
    // there has no effect on this scene.
    c.photoTime = 1.5f;
    c.markerLerpSpeed = 8.0f;
    BuildCamera(c);
    BuildMainView(c);
    BuildOptionsView(c);
    // Only fills an empty slot, so a factory set beforehand, such as a test's, stays in use. The
    // slot is static and outlives the scene.
    if (!VideoRecording::makeBackend) VideoRecording::makeBackend = MakeClipWriter;

    // The templates: inactive copies the scan reads (names, display names) and copies again.
    engine::GameObject* templates = engine::GameObject::Create("Templates", root->transform());
    // Switched off before the markers are added, so they are never active in the scene, even
    // though their own roots are.
    templates->SetActive(false);
    for (const MarkerContent& m : kMarkers) {
        Marker* marker = MakeMarker(m, templates->transform())->GetComponent<Marker>();
        // Both lists refer to the same template object, not to two copies, so a change made
        // through one is seen through the other.
        c.trackedPrefabs.emplace_back(marker);
        c.manuallySpawnedPrefabs.emplace_back(marker);
    }
}

}  // namespace Quorvin::Orvex::Scan
