// ViewSelectLanguage: the first-start language list; switching an entry loads its language at once.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/ui/selectable.h"
#include "framework/localisation/localized.h"
#include "framework/views/view2d.h"

namespace Quorvin::Orvex::Core {

class ViewSelectLanguage final : public View2D {
public:
    engine::Ref<engine::Button> ok;
    std::vector<engine::Ref<LanguageSelector>> languages;
};

}  // namespace Quorvin::Orvex::Core
