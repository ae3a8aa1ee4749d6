// DailyCheckpoint and DailyRankpoint: the markers the daily course shows at its checkpoints and at the
// competitors' scores; each carries two 3D texts that show the same value.
#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "framework/localisation/localized.h"

class DailyCheckpoint : public engine::Behaviour {
public:
    engine::Ref<Quorvin::TextMesh> distance0;
    engine::Ref<Quorvin::TextMesh> distance1;

    void SetDistance(std::string_view value);
};

class DailyRankpoint : public engine::Behaviour {
public:
    engine::Ref<Quorvin::TextMesh> distance0;
    engine::Ref<Quorvin::TextMesh> distance1;
    // The player passed this marker in the current attempt.
    bool IsPassedThisRun = false;

    void SetCompetitorName(std::string_view value);
};
