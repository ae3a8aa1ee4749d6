// Loading the run's content: the loaders of every run asset, the prefabs of every template, the animator
// controllers of the run, and a check of the whole content (links, tiers, sizes, names).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/curve.h"

namespace engine {
class AnimatorController;
class JsonView;
}  // namespace engine

namespace Quorvin::Orvex::Game {

// Content folders below content/.
namespace RunFolders {
inline constexpr std::string_view Settings = "run/settings";
inline constexpr std::string_view Chunks = "run/chunks";
inline constexpr std::string_view World = "run/world";
inline constexpr std::string_view Themes = "run/themes";
inline constexpr std::string_view Pieces = "run/pieces";
inline constexpr std::string_view Lasers = "run/lasers";
inline constexpr std::string_view Animators = "run/animators";
inline constexpr std::string_view Drones = "run/drones";
inline constexpr std::string_view Skins = "run/skins";
inline constexpr std::string_view Trails = "run/trails";
}  // namespace RunFolders

// An animator controller of the run (content/run/animators/<name>.json, in the engine's animator format).
struct RunAnimator {
    std::unique_ptr<engine::AnimatorController> controller;
};

// A curve as content writes it: [[t, v], ...] as straight segments, or [{"time", "value", "inTangent",
// "outTangent"}, ...]; keys out of time order are an error naming the field.
engine::AnimationCurve ReadCurve(const engine::JsonView& v);

// Registers with engine::Assets the loaders of GameSettings, GameplayChunkTemplate, WorldChunkTemplate,
// WorldTheme, PieceTemplate, LaserRigTemplate, RunAnimator, DroneDefinition, SkinDefinition and
// TrailDefinition. A bad value is an error naming the file and the field; a chunk of size 0 or less is
// refused (it would stream for ever).
void RegisterRunLoaders();

// Registers the prefab of every template in the run's content folders under its name (chunks, scenery,
// pieces, the laser rig). Throws engine::Exception when two templates share a name. Call again after
// engine::Prefabs::Clear.
void RegisterRunPrefabs();

// Loads every run asset and checks the whole: every link resolves, every tier has chunks, sizes are
// positive, names are unique, the three default cosmetics exist. The problems found, one line each
// (empty: all is well). Building the templates is not part of it.
std::vector<std::string> CheckRunContent(std::string_view settingsName = "GameSettings");

}  // namespace Quorvin::Orvex::Game
