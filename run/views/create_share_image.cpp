// Sections: ordinals | content check and copies | layout and description | capture | equipped visuals |
// the share routine | the sharing pages | the builder
#include "run/views/create_share_image.h"

#include <filesystem>

#include <fmt/format.h>

#include "data/run/cosmetics.h"
#include "data/run/drone_models.h"
#include "data/run/object_template.h"
#include "data/vanity/vanity_data.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/loop/application.h"
#include "engine/math/random.h"
#include "engine/platform/share_sheet.h"
#include "engine/render/renderer.h"
#include "engine/routine/scheduler.h"
#include "engine/ui/canvas.h"
#include "framework/localisation/localized.h"
#include "framework/ui_kit/ui_kit.h"
#include "services/core/core_data.h"
#include "services/core/core_machine.h"
#include "services/vanity/vanity_controller.h"
#include "state/state_helper/state_helper.h"

namespace Quorvin::Orvex {

using Core::Vanity::Item;
using Core::Vanity::Type;

// ---- ordinals ----

std::string Ordinal(int number) {
    // Tested before the digits are looked at, which would otherwise turn -1 into "-1st".
    if (number == -1) return "Xth";
    // Two digits settle the teens: 111 % 100 is 11 and keeps "th", while 101 % 100 is 1 and goes
    // on to the last digit for "st". The remainder of a negative number is negative in C++, hence
    // the absolute value.
    const int lastTwo = std::abs(number) % 100;
    const char* suffix = "th";
    if (lastTwo < 11 || lastTwo > 13) {
        switch (std::abs(number) % 10) {
            case 1:
                suffix = "st";
                break;
            case 2:
                suffix = "nd";
                break;
            case 3:
                suffix = "rd";
                break;
            default:
                break;
        }
    }
    return std::to_string(number) + suffix;
}

// ---- content check and copies ----

namespace {

// Gives an empty list when the core or its vanity data is absent, so callers can loop without a
// check. The list is a copy, but the items in it are not; entries may be null and callers test for
// that.
std::vector<Item*> AllItems() {
    Core::CoreData* data = Core::CoreMachine::Data();
    Core::Vanity::VanityData* vanity = data != nullptr ? data->Vanity() : nullptr;
    return vanity != nullptr ? vanity->allItems : std::vector<Item*>{};
}

// The address of the template stands for the look of an item, so two items with the same address
// look the same. Null means another item type, a definition of a different class or no template
// set.
const void* TemplateOf(const Item& item) {
    if (item.type == Type::Fuel)
        if (const auto* trail = dynamic_cast<const Game::TrailDefinition*>(item.itemDefinition))
            return trail->droneTrails;
    if (item.type == Type::Drone)
        if (const auto* drone = dynamic_cast<const Game::DroneDefinition*>(item.itemDefinition))
            return drone->drone;
    return nullptr;
}

// A localized text with its numbers put in; a text that does not take them is shown as it is.
template <class... Args>
std::string Formatted(const std::string& key, Args... args) {
    const std::string text = Localized::GetCopy(key, "N/A");
    try {
        // The pattern is known only at run time, so a mistake in it surfaces as an exception: a
        // translation that uses {1} when one number is passed lands in the handler. Surplus
        // numbers are no error and are simply left out.
        return fmt::format(fmt::runtime(text), args...);
    } catch (const fmt::format_error&) {
        return text;
    }
}

}  // namespace

// The parents, layouts and camera must be assigned before this runs: the copies go under the
// parents, and a parent that is null gets none.
void CreateShareImage::Awake() {
    CheckContent();
    BuildCopies();
    HideAll();
}

// Only reports; it changes no item. Every item is compared with every other one, so a shared
// template is logged from both sides: if A and B share one, the first message names B and the
// second names A.
void CreateShareImage::CheckContent() const {
    const std::vector<Item*> items = AllItems();
    for (const Item* item : items) {
        if (item == nullptr || item->itemDefinition == nullptr) continue;
        if (item->type != Type::Fuel && item->type != Type::Drone) continue;
        for (const Item* other : items) {
            // Restricts the comparison to items of the same type, so a drone is never held against
            // a trail.
            if (other == item || other == nullptr || other->itemDefinition == nullptr ||
                other->type != item->type)
                continue;
            // Items without a template are left out; otherwise two unfinished entries would count
            // as duplicates because both are null.
            const void* mine = TemplateOf(*item);
            if (mine == nullptr || mine != TemplateOf(*other)) continue;
            engine::Debug::LogError(
                fmt::format(fmt::runtime(item->type == Type::Fuel ? "Found duplicate trail {0} ({1})\n"
                                                                  : "Found duplicate drone {0} ({1})\n"),
                            other->itemDefinition->id, other->itemDefinition->title_loc_string));
        }
    }
}

// Fixes the order used by all the four-element arrays here: 0 stories, 1 Facebook, 2 Twitter, 3
// square. The parent arrays in BuildCopies and the table in BuildShareImage follow it, so a change
// has to be made in all of them. The index is not checked and must be below 4.
CreateShareImage::DroneClump* CreateShareImage::Clumps(size_t i) {
    DroneClump* clumps[] = {&facebookStoriesDrone, &facebookDrone, &twitterDrone, &squareDrone};
    return clumps[i];
}

void CreateShareImage::BuildCopies() {
    for (size_t i = 0; i < 4; ++i) Clumps(i)->Clear();
    engine::Transform* droneParents[] = {facebookStoriesTransform.Get(), facebookTransform.Get(),
                                         twitterTransform.Get(), squareTransform.Get()};
    engine::Transform* trailParents[] = {facebookStoriesTrailsTransform.Get(), facebookTrailsTransform.Get(),
                                         twitterTrailsTransform.Get(), squareTrailsTransform.Get()};
    // Each drone and each trail is instantiated once per layout, up to four copies. Choosing what
    // to show later is then a matter of switching renderers and materials, with nothing created at
    // capture time.
    for (const Item* item : AllItems()) {
        if (item == nullptr || item->itemDefinition == nullptr) continue;
        if (item->type == Type::Drone) {
            const auto* drone = dynamic_cast<const Game::DroneDefinition*>(item->itemDefinition);
            if (drone == nullptr || drone->drone == nullptr) continue;
            for (size_t i = 0; i < 4; ++i) {
                // A missing parent costs only its own layout; the others still get their copy.
                if (droneParents[i] == nullptr) continue;
                engine::GameObject* copy = drone->drone->Instantiate(droneParents[i]);
                copy->SetName(drone->id);
                // Only copies with a rig are listed, and ApplyEquipped reaches the drones through
                // that list alone.
                if (DroneRig* rig = copy->GetComponent<DroneRig>()) Clumps(i)->rigs.push_back(rig);
            }
        } else if (item->type == Type::Fuel) {
            const auto* trail = dynamic_cast<const Game::TrailDefinition*>(item->itemDefinition);
            if (trail == nullptr || trail->droneTrails == nullptr) continue;
            for (size_t i = 0; i < 4; ++i) {
                if (trailParents[i] == nullptr) continue;
                engine::GameObject* copy = trail->droneTrails->Instantiate(trailParents[i]);
                copy->SetName(trail->id);
                if (DroneTrails* trails = copy->GetComponent<DroneTrails>()) {
                    // The copy remembers its definition because ApplyEquipped finds the trail to
                    // show by comparing this definition's id with the equipped one.
                    trails->trailDefinition = trail;
                    Clumps(i)->trails.push_back(trails);
                }
            }
        }
    }
}

// Resting state between captures: no layout active and the camera off, so that it does not draw
// with the regular frames.
void CreateShareImage::HideAll() {
    for (ShareImageReference* layout : {facebookStories.Get(), facebook.Get(), twitter.Get(), square.Get()})
        if (layout != nullptr) layout->gameObject()->SetActive(false);
    if (engine::Camera* camera = sharingCamera.Get()) camera->SetEnabled(false);
}

// ---- layout and description ----

void CreateShareImage::SetPlatform(CapturePlatform platform) {
    // Clears the previous choice first, so that at most one layout stands before the shared
    // camera.
    HideAll();
    std::shared_ptr<engine::RenderTexture> texture;
    ShareImageReference* layout = nullptr;
    switch (platform) {
        case CapturePlatform::FacebookStories:
            texture = facebookStoriesRenderTexture;
            layout = facebookStories.Get();
            break;
        case CapturePlatform::Facebook:
            texture = facebookRenderTexture;
            layout = facebook.Get();
            break;
        case CapturePlatform::Twitter:
            texture = twitterRenderTexture;
            layout = twitter.Get();
            break;
        // Takes the square platform as well as any value not named above.
        default:
            texture = squareRenderTexture;
            layout = square.Get();
            break;
    }
    // The camera's target carries the choice on to Capture, which takes the picture's size and
    // pixels from it. The platform therefore has to be set before capturing.
    if (engine::Camera* camera = sharingCamera.Get()) camera->SetTargetTexture(texture);
    // Stored even when null, so that Description then writes nothing instead of changing the
    // layout of the platform chosen before.
    currentShareImage = layout;
    if (layout != nullptr) layout->gameObject()->SetActive(true);
}

void CreateShareImage::Description(CaptureOrigin origin, int descriptionIndex) {
    if (origin == CaptureOrigin::None) {
        engine::Debug::Log("Missing origin when applying sharing description.\n");
        return;
    }
    // Without a state helper a default result is used, so a text is still produced.
    const Core::StateHelper::LevelResult result = Core::CoreMachine::StateHelper() != nullptr
                                                      ? Core::CoreMachine::StateHelper()->LevelResult()
                                                      : Core::StateHelper::LevelResult{};
    std::string text;
    if (origin == CaptureOrigin::Defined) {
        // The order of the numbers is part of the contract with the translations: {0} is the score
        // and {1} the level.
        text = Formatted("share_levelCompleted", result.score, result.level);
    } else {
        // Any index outside 0 to 2 asks for a random daily text; the share buttons pass -1 for
        // this.
        if (descriptionIndex < 0 || descriptionIndex > 2) descriptionIndex = engine::Random::Range(0, 3);
        // Index 1 needs only the score, and the last branch needs the rank, where -1 reads "Xth"
        // through Ordinal.
        if (descriptionIndex == 0)
            text = Localized::GetCopy("share_dailyCompleted", "N/A");
        else if (descriptionIndex == 1)
            text = Formatted("share_dailyScore", result.score);
        else
            text = Formatted("share_dailyHighScore", Ordinal(result.rank));
    }
    ShareImageReference* layout = currentShareImage.Get();
    if (layout != nullptr && layout->Description() != nullptr) layout->Description()->SetText(text);
}

// ---- capture ----

bool CreateShareImage::Capture(CaptureOrigin origin, std::shared_ptr<engine::Texture2D>& capturedImage,
                               std::string& filePath, const std::string&, bool isSendingFromStorage) {
    // Both outputs are emptied first, so a call that fails cannot hand back the picture or path of
    // an earlier one.
    capturedImage.reset();
    filePath.clear();
    // A defined level puts the player's equipped skin and trail on the copies before rendering. A
    // daily capture renders the copies as they stand.
    if (origin == CaptureOrigin::Defined) {
        ApplyEquipped();
    } else if (origin != CaptureOrigin::Daily) {
        engine::Debug::Log("User error, no valid capture state provided.\n");
        return false;
    }
    engine::Camera* camera = sharingCamera.Get();
    const std::shared_ptr<engine::RenderTexture> target =
        camera != nullptr ? camera->targetTexture() : nullptr;
    if (target != nullptr) {
        // ReadPixels takes its pixels from the active render texture, so the target has to be
        // active while reading. The earlier one is put back afterwards, or later work on the
        // active texture would hit the share picture.
        engine::RenderTexture* before = engine::RenderTexture::active();
        engine::RenderTexture::SetActive(target.get());
        // The camera is off between captures and is switched on just for this render; HideAll
        // below turns it off again.
        camera->SetEnabled(true);
        camera->Render();
        // Same size as the target, so the rectangle read below fills it exactly. The format has no
        // alpha channel, which makes the picture opaque.
        capturedImage = std::make_shared<engine::Texture2D>(target->width(), target->height(),
                                                            engine::TextureFormat::RGB24);
        capturedImage->ReadPixels(engine::Rect(0.0f, 0.0f, static_cast<float>(target->width()),
                                               static_cast<float>(target->height())),
                                  0, 0);
        capturedImage->Apply();
        engine::RenderTexture::SetActive(before);
        // The file is extra: if writing fails, the path stays empty but the call still succeeds,
        // because the picture in memory exists. Callers that want the file must check the path.
        // The fixed name keeps captures from piling up on disk.
        if (isSendingFromStorage) {
            const std::filesystem::path path =
                std::filesystem::path(engine::Application::persistentDataPath()) / "sharedimg.png";
            if (engine::WritePng(*capturedImage, path)) filePath = path.string();
        }
    }
    HideAll();
    // Null here means that there was no camera or that it had no target texture.
    if (capturedImage == nullptr) {
        engine::Debug::Log("Captured image was null.\n");
        return false;
    }
    return true;
}

const std::shared_ptr<engine::RenderTexture>& CreateShareImage::SourceRenderTexture() const {
    // Static, because the function returns a reference, and a local pointer would be gone by the
    // time the caller reads it.
    static const std::shared_ptr<engine::RenderTexture> none;
    const engine::Camera* camera = sharingCamera.Get();
    return camera != nullptr ? camera->targetTexture() : none;
}

void CreateShareImage::SetSourceRenderTexture(std::shared_ptr<engine::RenderTexture> texture) {
    if (engine::Camera* camera = sharingCamera.Get()) camera->SetTargetTexture(std::move(texture));
}

std::shared_ptr<engine::Texture2D> CreateShareImage::FlipImage(const engine::Texture2D& image) {
    // The source is left untouched and the result has its size and format. In a 3 by 2 image,
    // pixel (0, 0) goes to (2, 1) and pixel (2, 1) goes to (0, 0).
    auto flipped = std::make_shared<engine::Texture2D>(image.width(), image.height(), image.format());
    // (i, j) for i in 1..width and j in 1..height lands on (width − i, height − j): a half turn.
    for (int i = 1; i <= image.width(); ++i)
        for (int j = 1; j <= image.height(); ++j)
            flipped->SetPixel(image.width() - i, image.height() - j, image.GetPixel(i - 1, j - 1));
    flipped->Apply();
    return flipped;
}

// ---- equipped visuals ----

void CreateShareImage::ApplyEquipped() {
    // With no vanity service the copies keep the look they have.
    Core::Vanity::Controller* vanity = Core::CoreMachine::Vanity();
    if (vanity == nullptr) return;
    Item* skinItem = nullptr;
    Item* trailItem = nullptr;
    // Ends up null when the hash is not found, when the item is null or when its definition is not
    // a skin; the materials are then left alone. The trail below is looked up the same way.
    const Game::SkinDefinition* skin =
        vanity->TryFindItem(vanity->EquipedSkinHash(), skinItem) && skinItem != nullptr
            ? dynamic_cast<const Game::SkinDefinition*>(skinItem->itemDefinition)
            : nullptr;
    const Game::TrailDefinition* trail =
        vanity->TryFindItem(vanity->EquipedTrailHash(), trailItem) && trailItem != nullptr
            ? dynamic_cast<const Game::TrailDefinition*>(trailItem->itemDefinition)
            : nullptr;
    if (skin != nullptr) {
        for (size_t i = 0; i < 4; ++i) {
            // All rigs of all four layouts are painted, whichever platform is current, so the
            // result does not depend on the layout chosen.
            for (DroneRig* rig : Clumps(i)->rigs) {
                if (rig == nullptr || rig->droneMesh == nullptr) continue;
                // The order matters: the body material goes into the mesh's first slot and the
                // lines material into the second.
                rig->droneMesh->SetSharedMaterials({skin->bodyMaterial, skin->linesMaterial});
                // The strings name the material properties to colour, and both must be given or
                // neither colour is set. The colour is written into the skin's own material, not
                // into a copy, so it shows wherever that material is used.
                if (!skin->bodyColorString.empty() && !skin->linesColorString.empty()) {
                    if (skin->bodyMaterial)
                        skin->bodyMaterial->SetColor(skin->bodyColorString, skin->bodyColor.ToColor());
                    if (skin->linesMaterial)
                        skin->linesMaterial->SetColor(skin->linesColorString, skin->linesColor.ToColor());
                }
            }
        }
    }
    if (trail == nullptr) return;
    auto enable = [](const std::vector<engine::Renderer*>& renderers, bool on) {
        for (engine::Renderer* r : renderers)
            if (r != nullptr) r->SetEnabled(on);
    };
    for (size_t i = 0; i < 4; ++i) {
        DroneClump& clump = *Clumps(i);
        // The first rig of the layout supplies the mounting points for all of its trails. It may
        // be null, and the positions below allow for that.
        const DroneRig* rig = clump.rigs.empty() ? nullptr : clump.rigs.front();
        for (DroneTrails* copy : clump.trails) {
            // Compared by id and not by address, so two definition objects with the same id count
            // as the same trail.
            const bool match = copy->trailDefinition != nullptr && copy->trailDefinition->id == trail->id;
            // Switching off the trails that do not match is as important as switching on the one
            // that does: it removes the trail of an earlier capture.
            enable(copy->globalRenderers, match);
            enable(copy->trail1Renderers, match);
            enable(copy->trail2Renderers, match);
            if (!match) continue;
            if (copy->trail1 != nullptr) {
                const engine::GameObject* pos = rig != nullptr ? rig->trail1Pos : nullptr;
                // The first trail always gets a place: without a mounting point it sits half a
                // unit below the origin of its parent.
                copy->trail1->transform()->SetLocalPosition(
                    pos != nullptr ? pos->transform()->localPosition() : engine::Vector3(0.0f, -0.5f, 0.0f));
                enable(copy->trail1Renderers, true);
            }
            if (copy->trail2 != nullptr) {
                const engine::GameObject* pos = rig != nullptr ? rig->trail2Pos : nullptr;
                if (pos != nullptr)
                    copy->trail2->transform()->SetLocalPosition(pos->transform()->localPosition());
                // The second trail has no such fallback. On a drone with a single mounting point
                // this takes back the switching on done above, so that no stray trail is drawn.
                enable(copy->trail2Renderers, pos != nullptr);
            }
        }
    }
}

// ---- the share routine ----

engine::Routine Leaderboard::Enumerators::RecordFrame(CreateShareImage* shareImage,
                                                      CreateShareImage::CapturePlatform platform,
                                                      CreateShareImage::CaptureOrigin origin,
                                                      int descriptionIndex) {
    if (shareImage == nullptr) co_return;
    // The routine sleeps until the end of the frame, and the component may be destroyed meanwhile.
    // The reference then reads null, where the raw pointer would dangle.
    engine::Ref<CreateShareImage> target = shareImage;
    shareImage->SetPlatform(platform);
    shareImage->Description(origin, descriptionIndex);
    // The layout was switched on and its text set just now; waiting lets the frame finish with
    // both in place before the picture is taken.
    co_yield engine::WaitForEndOfFrame{};
    if (target.Get() == nullptr) co_return;
    std::shared_ptr<engine::Texture2D> picture;
    std::string path;
    // No file is asked for, so the path stays empty and the picture travels in memory. A failed
    // capture ends here and no share sheet opens.
    if (!target->Capture(origin, picture, path, "", false)) co_return;
    engine::SharePayload payload;
    payload.texts.emplace_back(ShareString);
    payload.images.push_back(*picture);
    // Not waited for: whether the player went through with it changes nothing here.
    engine::ShareSheet::Service().Share(std::move(payload), [](const engine::ShareResult&) {});
}

// ---- the sharing pages ----

void BindSharePictureButtons(std::vector<std::function<void()>>& unbind, engine::Button* square,
                             engine::Button* tall, engine::Button* wide, engine::Behaviour& machine,
                             CreateShareImage* shareImage, CreateShareImage::CaptureOrigin origin) {
    using Platform = CreateShareImage::CapturePlatform;
    // Three of the four platforms have a button; Twitter is not offered on these pages. A page may
    // pass null for a button it lacks.
    const std::pair<engine::Button*, Platform> buttons[] = {
        {square, Platform::Square}, {tall, Platform::FacebookStories}, {wide, Platform::Facebook}};
    // Held as a reference that can become empty, because a click may come after the share image is
    // gone. RecordFrame then receives null and ends at once.
    engine::Ref<CreateShareImage> share = shareImage;
    for (const auto& [button, platform] : buttons) {
        if (button == nullptr) continue;
        // The machine is captured by reference, so it must outlive the handler: the caller has to
        // run the unbind functions before the machine goes away.
        const engine::EventToken token = button->onClick.Add([&machine, share, platform = platform, origin] {
            machine.StartCoroutine(Leaderboard::Enumerators::RecordFrame(share.Get(), platform, origin, -1));
        });
        // Removes only the handler added here, by its token. The button is held as a plain pointer
        // and must still exist when this is called.
        unbind.push_back([button = button, token] { button->onClick.Remove(token); });
    }
}

// ---- the builder ----

namespace {

namespace Kit = UiKit;

// One row per platform; the size is that of the finished picture in pixels.
struct LayoutSpec {
    const char* name;
    int width, height;
    engine::Color background;
};

}  // namespace

// Builds the whole object tree in code and returns the component on its root, with everything
// hidden and ready for SetPlatform. The order of the steps matters, since the component copies the
// models as soon as it wakes.
CreateShareImage* BuildShareImage() {
    // Far below the course, with a short view, so that the sharing camera sees its layout alone.
    constexpr engine::Vector3 stage{0.0f, -5000.0f, 0.0f};
    engine::GameObject* root = engine::GameObject::Create("ShareImage");
    root->transform()->SetPosition(stage);
    engine::GameObject* cameraObject = engine::GameObject::Create("SharingCamera", root->transform());
    cameraObject->transform()->SetLocalPosition(engine::Vector3(0.0f, 1.9f, -3.6f));
    // From 1.9 up and 3.6 back, 1.9 / 3.6 is about 0.53, close to the tangent of 28 degrees, so
    // the camera looks almost exactly at the root's origin, around which the models stand.
    cameraObject->transform()->SetLocalEulerAngles(engine::Vector3(28.0f, 0.0f, 0.0f));
    engine::Camera* camera = cameraObject->AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = engine::Color(0.07f, 0.09f, 0.16f, 1.0f);
    camera->fieldOfView = 40.0f;
    camera->nearClipPlane = 0.1f;
    camera->farClipPlane = 12.0f;
    camera->depth = -50.0f;
    // Off until Capture needs it, so that it costs nothing in normal frames.
    camera->SetEnabled(false);

    // The rows must keep the order of Clumps, because the assignments at the end go by index.
    const LayoutSpec specs[] = {{"FacebookStories", 720, 1280, {0.10f, 0.13f, 0.30f, 1.0f}},
                                {"Facebook", 1200, 630, {0.12f, 0.20f, 0.36f, 1.0f}},
                                {"Twitter", 1024, 512, {0.08f, 0.18f, 0.28f, 1.0f}},
                                {"Square", 720, 720, {0.16f, 0.12f, 0.30f, 1.0f}}};
    engine::Ref<ShareImageReference> layouts[4];
    engine::Transform* drones[4];
    engine::Transform* trails[4];
    std::shared_ptr<engine::RenderTexture> textures[4];
    for (size_t i = 0; i < 4; ++i) {
        const LayoutSpec& s = specs[i];
        engine::GameObject* layoutObject =
            engine::GameObject::Create(std::string("Share") + s.name, root->transform());
        ShareImageReference* layout = layoutObject->AddComponent<ShareImageReference>();
        engine::GameObject* canvasObject = engine::GameObject::Create("Canvas", layoutObject->transform());
        engine::Canvas* canvas = canvasObject->AddComponent<engine::Canvas>();
        canvas->SetRenderMode(engine::Canvas::RenderMode::ScreenSpaceCamera);
        // Ties the canvas to the sharing camera, so that its panels and texts are part of what the
        // camera renders into the picture.
        canvas->SetWorldCamera(camera);
        // One canvas unit stays one pixel of the picture, whatever the screen of the device.
        canvas->SetScaleMode(engine::Canvas::ScaleMode::ConstantPixelSize);
        Kit::FullScreen(*canvasObject);
        // The square picture is not wider than it is high, so it takes the tall arrangement with
        // its bands at top and bottom.
        const bool wide = s.width > s.height;
        // Sizes in pixels of the picture.
        const int titleSize = std::max(28, std::min(s.width, s.height) / 9);
        // Half the title size, both taken from the shorter side: 720 gives 80 and 40, and
        // Twitter's 512 gives 56 and 28 after integer division. The lower limits of 28 and 20 do
        // not come into play with the four sizes above.
        const int textSize = std::max(20, std::min(s.width, s.height) / 18);
        Kit::Panel(canvasObject->transform(), "Background", Kit::Fill, s.background);
        Kit::Panel(canvasObject->transform(), "Band",
                   wide ? Kit::Box(0.0f, 0.0f, 0.42f, 1.0f) : Kit::Band(0.0f, 0.3f),
                   engine::Color(0.0f, 0.0f, 0.0f, 0.35f));
        layout->mainText = Kit::Label(canvasObject->transform(), "MainText",
                                      wide ? Kit::Box(0.03f, 0.55f, 0.4f, 0.9f) : Kit::Band(0.82f, 0.95f),
                                      Kit::Key("share.title"), {titleSize, Kit::Palette::Glimcoin});
        layout->subText = Kit::Label(canvasObject->transform(), "SubText",
                                     wide ? Kit::Box(0.03f, 0.1f, 0.4f, 0.5f) : Kit::Band(0.04f, 0.26f),
                                     Kit::Literal(""), {textSize, Kit::Palette::Text});
        // The models stand before the camera, a little to the right on the wide layouts.
        engine::GameObject* droneParent = engine::GameObject::Create("Drones", layoutObject->transform());
        droneParent->transform()->SetLocalPosition(
            engine::Vector3(wide ? 0.75f : 0.0f, wide ? 0.0f : 0.15f, 0.0f));
        droneParent->transform()->SetLocalEulerAngles(engine::Vector3(0.0f, 155.0f, 0.0f));
        // A child of the drones' parent, so the trails share its offset and its turn of 155
        // degrees and stay in line with the model.
        engine::GameObject* trailParent = engine::GameObject::Create("Trails", droneParent->transform());
        drones[i] = droneParent->transform();
        trails[i] = trailParent->transform();
        engine::RenderTextureDescriptor descriptor;
        // Capture reads the size back from this texture, so the numbers in the table decide the
        // size of the shared picture.
        descriptor.width = s.width;
        descriptor.height = s.height;
        textures[i] = std::make_shared<engine::RenderTexture>(descriptor);
        textures[i]->name = std::string("Share") + s.name;
        layouts[i] = layout;
    }
    // The component last: its waking makes the copies under the parents above.
    root->SetActive(false);
    // The root is inactive at this point, so the component does not wake yet and its references
    // can be filled in first.
    CreateShareImage* share = root->AddComponent<CreateShareImage>();
    share->sharingCamera = camera;
    share->facebookStories = layouts[0];
    share->facebook = layouts[1];
    share->twitter = layouts[2];
    share->square = layouts[3];
    share->facebookStoriesTransform = drones[0];
    share->facebookTransform = drones[1];
    share->twitterTransform = drones[2];
    share->squareTransform = drones[3];
    share->facebookStoriesTrailsTransform = trails[0];
    share->facebookTrailsTransform = trails[1];
    share->twitterTrailsTransform = trails[2];
    share->squareTrailsTransform = trails[3];
    share->facebookStoriesRenderTexture = textures[0];
    share->facebookRenderTexture = textures[1];
    share->twitterRenderTexture = textures[2];
    share->squareRenderTexture = textures[3];
    // Wakes the component, which checks the content, makes the copies and hides the layouts.
    // Activating before the parents are assigned would leave every layout without models.
    root->SetActive(true);
    return share;
}

}  // namespace Quorvin::Orvex
