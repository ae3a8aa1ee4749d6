// The AR scan's screens: the main controls (back, gallery, share, the capture button, the hand-placing
// row and the camera flip) and the avatar's fold-out list of video options.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "framework/views/view2d.h"
#include "framework/widgets/hold_button.h"

namespace Quorvin::Orvex::Scan {

// A video the avatar can play: its icon (a sprite name), its title and its clip.
struct AROption {
    std::string name;  // the asset's name
    std::string icon;
    std::string title;
    std::string video;
};

// One row of the option list.
class AROptionObject final : public engine::Behaviour {
public:
    const AROption* option() const { return option_; }
    void SetOption(const AROption* option);

    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Button> button;

private:
    const AROption* option_ = nullptr;
};

class ViewScanMain final : public View2D {
public:
    engine::Ref<engine::Button> back;
    engine::Ref<engine::Button> gallery;
    engine::Ref<engine::Button> share;
    engine::Ref<HoldButton> screenshot;
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::Button> arToggleLeft;
    engine::Ref<engine::Button> arToggleRight;
    engine::Ref<engine::Button> arSpawn;
    engine::Ref<engine::Text> arSpawnItem;
    engine::Ref<engine::GameObject> simulationRunning;
    engine::Ref<engine::Button> flipCameraButton;

    engine::Button* FlipCameraButton() const { return flipCameraButton.Get(); }
    // Shows the selected template's name; `placed`: its marker is the one shown now.
    void SetManuallyScanedPrefabName(const std::string& text, bool placed);
};

class ViewOmbrelOptions final : public View2D {
public:
    // Makes one row under the given parent.
    std::function<AROptionObject*(engine::Transform* parent)> AROptionPrefab;
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::Transform> optionObjectRoot;
    engine::Ref<engine::GameObject> groupOptions;
    engine::Ref<engine::Button> toggle;
    engine::Ref<engine::Image> toggleIcon;
    engine::Ref<engine::Transform> optionsContent;
    engine::Ref<engine::Animator> optionsAnimator;
    std::vector<engine::Ref<AROptionObject>> options;

    // Rows are added until there is one per option (never removed); row i shows option i.
    void SetOptions(const std::vector<AROption>& list);
    void SetOption(const AROption* option);
    void ToggleFoldOut();
    void SetFoldOut(bool value);
    bool FoldedOut() const;
};

}  // namespace Quorvin::Orvex::Scan
