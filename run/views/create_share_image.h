// CreateShareImage: the picture a result page shares. A sharing camera, off except while it captures,
// draws one of four layouts (square, tall stories, wide, and a second wide one) into that layout's render
// texture: a background and two texts (the layout's own title and a description of the result) and copies
// of every drone and trail of the cosmetics, wearing the equipped skin and trail after a story level. The
// pixels read back are the picture, handed with the share text to the share sheet by
// Leaderboard::Enumerators::RecordFrame.
//
// Sections: layouts | the component | the share routine | the builder
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/routine/routine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

class DroneRig;
class DroneTrails;

namespace Quorvin::Orvex {

// ---- layouts ----

// One layout: `mainText` is authored; `subText` receives the result's description.
class ShareImageReference final : public engine::Behaviour {
public:
    engine::Ref<engine::Text> mainText;
    engine::Ref<engine::Text> subText;
    engine::Text* Label() const { return mainText.Get(); }
    engine::Text* Description() const { return subText.Get(); }
};

// "1st", "2nd", "3rd", "4th", "11th", "12th", "13th", "21st", "101st", "111th"; -1 (no place) is "Xth".
std::string Ordinal(int number);

// ---- the component ----

class CreateShareImage final : public engine::Behaviour {
public:
    enum class CaptureOrigin { None = 0, Defined = 1, Daily = 2 };
    enum class CapturePlatform { None = 0, Square = 1, FacebookStories = 2, Facebook = 3, Twitter = 4 };

    struct DroneClump {
        std::vector<DroneTrails*> trails;
        std::vector<DroneRig*> rigs;
        DroneClump() {
            trails.reserve(16);
            rigs.reserve(8);
        }
        void Clear() {
            trails.clear();
            rigs.clear();
        }
    };

    int droneLayer = 10;
    engine::Ref<engine::Camera> sharingCamera;
    engine::Ref<ShareImageReference> facebookStories, facebook, twitter, square;
    engine::Ref<engine::Transform> facebookStoriesTransform, facebookTransform, twitterTransform,
        squareTransform;
    engine::Ref<engine::Transform> facebookStoriesTrailsTransform, facebookTrailsTransform,
        twitterTrailsTransform, squareTrailsTransform;
    std::shared_ptr<engine::RenderTexture> facebookStoriesRenderTexture, facebookRenderTexture,
        twitterRenderTexture, squareRenderTexture;
    engine::Ref<ShareImageReference> currentShareImage;
    DroneClump facebookStoriesDrone, facebookDrone, twitterDrone, squareDrone;

    // Checks the cosmetics for shared templates, makes the copies, hides every layout.
    void Awake() override;

    void SetPlatform(CapturePlatform platform);
    void Description(CaptureOrigin origin, int descriptionIndex);
    // The picture of the chosen layout; false (and nothing) for an origin of None or a failed read.
    // With isSendingFromStorage the picture is also written to "sharedimg.png" in the data folder.
    bool Capture(CaptureOrigin origin, std::shared_ptr<engine::Texture2D>& capturedImage,
                 std::string& filePath, const std::string& message, bool isSendingFromStorage);

    const std::shared_ptr<engine::RenderTexture>& SourceRenderTexture() const;
    void SetSourceRenderTexture(std::shared_ptr<engine::RenderTexture> texture);
    void PrepareDaily(const std::string&) {}
    void PrepareDefined(const std::string&) { ApplyEquipped(); }
    void DebugShowImage(const std::shared_ptr<engine::Texture2D>&) {}
    // A copy turned half a turn: the pixel at (i, j) goes to (width − i, height − j).
    static std::shared_ptr<engine::Texture2D> FlipImage(const engine::Texture2D& image);

private:
    void CheckContent() const;
    void BuildCopies();
    void HideAll();
    void ApplyEquipped();
    DroneClump* Clumps(size_t i);
};

// ---- the share routine ----

namespace Leaderboard {
class Enumerators {
public:
    static constexpr const char* ShareString = "Ombrel Tessmark - Cirrovane";
    // Picks the layout and writes the description, waits for the end of the frame, captures, and hands the
    // picture with ShareString to the share sheet.
    static engine::Routine RecordFrame(CreateShareImage* shareImage,
                                       CreateShareImage::CapturePlatform platform,
                                       CreateShareImage::CaptureOrigin origin, int descriptionIndex);
};
}  // namespace Leaderboard

// ---- the sharing pages ----

// The three picture buttons of a sharing page (square, tall, wide) start RecordFrame on `machine` for
// that layout and the page's origin; `unbind` takes the listeners off again.
void BindSharePictureButtons(std::vector<std::function<void()>>& unbind, engine::Button* square,
                             engine::Button* tall, engine::Button* wide, engine::Behaviour& machine,
                             CreateShareImage* shareImage, CreateShareImage::CaptureOrigin origin);

// ---- the builder ----

// The sharing camera and the four layouts, at the root of the scene being built and far below it, so that
// nothing else is in view.
CreateShareImage* BuildShareImage();

}  // namespace Quorvin::Orvex
