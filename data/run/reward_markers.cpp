/*
 * Writes one string into both 3D texts of a daily marker, passing over a reference that yields no
 * text.
 */
#include "data/run/reward_markers.h"

#include <string>

namespace {

void SetBoth(engine::Ref<Quorvin::TextMesh>& a, engine::Ref<Quorvin::TextMesh>& b, std::string_view value) {
    if (Quorvin::TextMesh* text = a.Get()) text->text = std::string(value);
    if (Quorvin::TextMesh* text = b.Get()) text->text = std::string(value);
}

}  // namespace

void DailyCheckpoint::SetDistance(std::string_view value) {
    SetBoth(distance0, distance1, value);
}

// The name goes into the distance texts; this marker has no separate field for it.
void DailyRankpoint::SetCompetitorName(std::string_view value) {
    SetBoth(distance0, distance1, value);
}
