// Sections: templates | loader | marker kinds
#include "data/run/reward_profile.h"

#include <memory>
#include <string>

#include "data/run/object_template.h"
#include "data/run/reward_markers.h"
#include "engine/assets/assets.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/storage/json.h"

namespace Quorvin::Orvex::Game {

// ---- templates ----

const PieceTemplate* RewardProfile::CheckpointObject() const {
    // Nothing remembers that the error was reported, so it is logged again on each call. The
    // caller still has to handle the null.
    if (checkpointObject == nullptr)
        engine::Debug::LogError("Missing checkpoint prefab reference in reward data.\n");
    return checkpointObject;
}

const PieceTemplate* RewardProfile::RankpointObject() const {
    if (rankpointObject == nullptr)
        engine::Debug::LogError("Missing rankpoint prefab reference in reward data.\n");
    return rankpointObject;
}

namespace {

// ---- loader ----

const PieceTemplate* Piece(const engine::JsonView& v, std::string_view field) {
    // An absent or empty name means no template, so a profile without markers loads, and the gap
    // is logged only when CheckpointObject or RankpointObject is called. A name that is given is
    // loaded at once, and an exception from that load is not caught here, so it ends the profile's
    // load too.
    const std::string name = v.String(field, "");
    return name.empty() ? nullptr : engine::Assets::Load<PieceTemplate>(name);
}

std::unique_ptr<RewardProfile> Load(const nlohmann::json& data, const std::string&) {
    engine::JsonView v(data);
    // A default-constructed profile supplies the fallbacks, which keeps the defaults in the struct
    // alone: a file without "dailyMinBase" gets 60 from there.
    const RewardProfile d;
    auto p = std::make_unique<RewardProfile>();
    p->distanceMultiplier = v.Float("distanceMultiplier", d.distanceMultiplier);
    p->pickupMultiplier = v.Float("pickupMultiplier", d.pickupMultiplier);
    p->damageMultiplier = v.Float("damageMultiplier", d.damageMultiplier);
    p->dailyDistanceMultiplier = v.Float("dailyDistanceMultiplier", d.dailyDistanceMultiplier);
    p->dailyPickupMultiplier = v.Float("dailyPickupMultiplier", d.dailyPickupMultiplier);
    p->dailyDamageMultiplier = v.Float("dailyDamageMultiplier", d.dailyDamageMultiplier);
    p->dailyCoinRewardBase = v.Int("dailyCoinRewardBase", d.dailyCoinRewardBase);
    p->dailyEnergyRewardBase = v.Int("dailyEnergyRewardBase", d.dailyEnergyRewardBase);
    p->dailyMinBase = v.Int("dailyMinBase", d.dailyMinBase);
    p->dailyMaxBase = v.Int("dailyMaxBase", d.dailyMaxBase);
    p->dailyTicketCost = v.Int("dailyTicketCost", d.dailyTicketCost);
    p->goldenTicketMultiplier = v.Int("goldenTicketMultiplier", d.goldenTicketMultiplier);
    p->completedDistanceMultiplier = v.Int("completedDistanceMultiplier", d.completedDistanceMultiplier);
    p->completedDistanceRoof = v.Int("completedDistanceRoof", d.completedDistanceRoof);
    p->definedTokensMax = v.Int("definedTokensMax", d.definedTokensMax);
    p->definedTokensCost = v.Int("definedTokensCost", d.definedTokensCost);
    // The piece is loaded while the profile is being read, so the PieceTemplate loader must be
    // registered before the first profile is loaded.
    p->checkpointObject = Piece(v, "checkpointObject");
    p->checkpointDistance = v.Int("checkpointDistance", d.checkpointDistance);
    p->checkpointGlimcoins = v.Int("checkpointGlimcoins", d.checkpointGlimcoins);
    p->checkpointBadges = v.Int("checkpointBadges", d.checkpointBadges);
    p->checkpointVisualOffset = v.Float("checkpointVisualOffset", d.checkpointVisualOffset);
    p->rankpointObject = Piece(v, "rankpointObject");
    p->rankpointsLength = v.Int("rankpointsLength", d.rankpointsLength);
    // This is the number of entries in rankpoints, so it may be 0 but not negative. The default of
    // 10 passes, so the failure is reached only when the file itself holds the field.
    if (p->rankpointsLength < 0) v.Member("rankpointsLength").Fail("expected 0 or more");
    p->freeGlimcoinsAmount = v.Int("freeGlimcoinsAmount", d.freeGlimcoinsAmount);
    p->freeGlimcoinsFromVictories = v.Int("freeGlimcoinsFromVictories", d.freeGlimcoinsFromVictories);
    return p;
}

// ---- marker kinds ----

// The 3D text on a linked object (made there when the object has none yet).
Quorvin::TextMesh* LinkedText(engine::GameObject& object, const engine::JsonView& c, std::string_view field) {
    engine::GameObject& target = LinkedObject(object, c.Member(field));
    // A text that the object already carries is returned as it is and keeps its own size; the size
    // below applies only to a text made here.
    if (Quorvin::TextMesh* text = target.GetComponent<Quorvin::TextMesh>()) return text;
    // A marker's label: readable from the drone's height as it comes up to the gate.
    Quorvin::TextMesh* text = target.AddComponent<Quorvin::TextMesh>();
    text->characterSize = 0.7f;
    return text;
}

// Works for a marker type that has distance0 and distance1 as text references. Both are linked
// while the object is being built, so SetDistance and SetCompetitorName need no lookup later.
template <class TMarker>
void AddMarker(engine::GameObject& object, const engine::JsonView& c) {
    TMarker* marker = object.AddComponent<TMarker>();
    marker->distance0 = LinkedText(object, c, "distance0");
    marker->distance1 = LinkedText(object, c, "distance1");
}

}  // namespace

// Has to run before a profile is loaded and before an object tree naming either marker kind is
// built. The kind strings are what content files write, so renaming one here breaks the files that
// use it.
void RegisterRewardProfileLoader() {
    engine::Assets::RegisterLoader<RewardProfile>(std::string(RewardProfile::Folder), Load);
    ChunkComponentRegistry::Register("dailyCheckpoint", AddMarker<DailyCheckpoint>);
    ChunkComponentRegistry::Register("dailyRankpoint", AddMarker<DailyRankpoint>);
}

}  // namespace Quorvin::Orvex::Game
