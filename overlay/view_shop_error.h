// ViewShopError: the shared dialog that explains a failed purchase in the player's language; the overlay
// opens it as its store-error page, over the page whose purchase failed.
#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/platform/store.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "framework/views/view2d.h"
#include "services/rewards/reward_controller.h"

namespace Quorvin::Orvex::Bar {

class ViewShopError : public View2D, public Game::IShopErrorView {
public:
    struct ErrorMessage {
        engine::PurchaseFailureReason reason;
        std::string message;  // localisation key
    };

    engine::Ref<engine::Button> back;
    engine::Ref<engine::Button> ok;
    engine::Ref<engine::Text> message;
    std::string defaultMessage;  // localisation key
    std::vector<ErrorMessage> errorMessages;

    // The text of defaultMessage.
    void SetDefaultReason();
    // The text of the first entry for that reason, or of defaultMessage when none matches.
    void SetReason(engine::PurchaseFailureReason reason) override;
};

}  // namespace Quorvin::Orvex::Bar
