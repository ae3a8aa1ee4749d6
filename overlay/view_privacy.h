// ViewPrivacy: the privacy consent screen: the three policy links, the consent to personalised ads and
// the agree button. Serves the first-start consent and the overlay's privacy page.
#pragma once

#include "engine/core/object.h"
#include "engine/ui/selectable.h"
#include "engine/ui/toggle.h"
#include "framework/views/view2d.h"

namespace Quorvin::Orvex::Core {

class ViewPrivacy final : public View2D {
public:
    engine::Ref<engine::Button> termsOfService;
    engine::Ref<engine::Button> analyticsPolicy;
    engine::Ref<engine::Button> adNetworkPolicy;
    engine::Ref<engine::Toggle> personalizedAds;
    engine::Ref<engine::Button> agree;
};

}  // namespace Quorvin::Orvex::Core
