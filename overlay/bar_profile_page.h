// The profile page: the player's statistics and the cosmetics. A 3D preview of the equipped drone with its
// skin and trail (copies of every drone and trail model, drawn on their own layer by the page's camera into
// a texture the page shows) and a list of skins and trails in two tabs. The first tap on an entry previews
// it; a second tap buys it (while it is for sale) or equips it. A Glimcoin item the player cannot afford
// opens the coin page, which comes back here.
//
// Sections: list entry | preview flyer | view | page
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/toggle.h"
#include "framework/views/view2d.h"
#include "overlay/bar_machine.h"
#include "overlay/view_global_bars.h"
#include "services/vanity/vanity_controller.h"

class DroneRig;
class DroneTrails;
class MatchTransformTranslation;

namespace engine {
class Camera;
}

namespace Quorvin::Orvex::Game {
struct DroneDefinition;
struct SkinDefinition;
struct TrailDefinition;
}  // namespace Quorvin::Orvex::Game

// Carries the preview drone forward, slowly, so that its trail streams out behind it.
class DroneProfileFlyer final : public engine::Behaviour {
public:
    float speed = 2.0f;
    bool isActive = false;

    void Awake() override;
    void Update() override;
};

namespace Quorvin::Orvex {

// ---- list entry ----

class ItemDisplay final : public engine::Behaviour {
public:
    // Raised by an entry; only the profile page listens, while it is shown.
    inline static engine::Event<const Core::Vanity::Item&> OnItemPreview;
    inline static engine::Event<const Core::Vanity::Item&> OnItemEquiped;

    engine::Ref<engine::Text> title;
    engine::Ref<engine::Button> itemButton;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Image> borderImage;
    engine::Ref<engine::Image> equippedIcon;
    engine::Ref<engine::Text> priceOverlay;
    engine::Ref<engine::Text> price;
    engine::Ref<engine::Image> priceBadgeIcon;
    engine::Ref<engine::Image> priceCoinIcon;
    int siblingIndex = -1;

    Core::Vanity::Type Type() const { return type_; }
    int32_t Hash() const { return item_ != nullptr ? item_->Hash() : 0; }
    const Core::Vanity::Item* Item() const { return item_; }
    bool IsInPreviewState() const { return isInPreviewState_; }

    void Start() override;
    void OnDestroy() override;

    void Inject(const Core::Vanity::Item& item);
    void UpdateEntry();
    void OnItemClicked();
    void OnPreviewItem(bool isInvoking);
    void OnResetPreview();
    void OnResetEquiped();
    void OnEquipedItem();
    bool IsItem(const Core::Vanity::Item& item) const { return item_ == &item; }
    // The top bars' counters from the save.
    void TriggerHud();
    // Back to the profile page (after the coin page).
    void Return();

private:
    Core::Vanity::Controller* vanity_ = nullptr;
    const Core::Vanity::Item* item_ = nullptr;
    Core::Vanity::Type type_ = Core::Vanity::Type::None;
    bool isInPreviewState_ = false;
    engine::EventToken clickToken_ = 0;
};

namespace Bar {

// ---- view ----

class ViewProfile final : public View2D {
public:
    static constexpr int PreviewLayer = 10;

    std::function<ItemDisplay*(engine::Transform*)> listEntryTemplate;
    std::vector<DroneRig*> drones;
    std::vector<DroneTrails*> trails;
    engine::Ref<DroneProfileFlyer> droneFlier;
    engine::Ref<MatchTransformTranslation> trailsMatchTransform;
    engine::Ref<engine::Transform> droneContainer;
    engine::Ref<engine::Text> definedLevelsVal, definedObjectivesVal, totalDistanceVal, totalEnergyVal,
        dailyHighscore, bestEverHighscore;
    engine::Ref<engine::Transform> entryParent;
    engine::Ref<engine::Toggle> shellToggle;
    engine::Ref<engine::Toggle> fuelToggle;
    // The preview's camera, drawing the preview layer into previewTexture; on only while the page shows.
    engine::Ref<engine::Camera> previewCamera;
    std::shared_ptr<engine::RenderTexture> previewTexture;

    // Lays the shown entries out in their sibling order, two to a row.
    void ArrangeEntries();
};

// ---- page ----

class BarProfileState final : public BarBehaviour {
public:
    std::vector<ItemDisplay*> vanityEntries;  // made on the first tab change, kept with the bar
    std::vector<ItemDisplay*> sortedEntries;
    DroneTrails* currentTrails = nullptr;
    DroneRig* currentDrone = nullptr;
    Core::Vanity::Type lastTabType = Core::Vanity::Type::None;
    bool initialized = false;

    void OnEnter() override;
    void OnLeave() override;
    ~BarProfileState() override;

    void OnClose();
    void OnCoins();
    void Return();
    void ItemDisplay_OnItemPreview(const Core::Vanity::Item& item);
    void ItemDisplay_OnItemEquiped(const Core::Vanity::Item& item);
    void UpdateListFilter(bool active, Core::Vanity::Type type);
    void UpdateAllVisual(const Game::DroneDefinition* drone, const Game::SkinDefinition* skin,
                         const Game::TrailDefinition* trail);
    void UpdateDroneVisuals(const Game::DroneDefinition* definition);
    void UpdateSkinVisuals(const Game::SkinDefinition* definition);
    void UpdateTrailsVisual(const Game::TrailDefinition* definition);
    void ApplyPreviewData();
    void SortVanityItems();
    void PopulateVanityList();
    void SetVanityEntriesActive(Core::Vanity::Type type);

private:
    BarMachine& bar() { return static_cast<BarMachine&>(*machine); }
    void MakePreviewCopies();
    void RemoveItemListeners();

    ViewProfile* view_ = nullptr;
    ViewGlobalBars* bars_ = nullptr;
    TopBarListeners barListeners_;
    engine::EventToken previewToken_ = 0, equipToken_ = 0;
    bool listsMade_ = false;
};

}  // namespace Bar
}  // namespace Quorvin::Orvex
