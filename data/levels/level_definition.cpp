/*
 * Converts a level's progress between LevelData and its JSON text, and moves that text in and out
 * of the preference store. Load passes the stored text to LevelDataFromJson, which checks the
 * known keys through Read and yields a whole record or none, so a refused record never reaches
 * `data` in part. Save writes the text made by LevelDataToJson.
 */
#include "data/levels/level_definition.h"

#include <climits>
#include <type_traits>

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/core/debug.h"
#include "engine/storage/prefs.h"

namespace Quorvin::Orvex::Game {

namespace {

const char* Bool(bool value) {
    return value ? "true" : "false";
}

// A key that is present must hold its type (what says it in the error); false otherwise.
template <class T>
bool Read(const nlohmann::json& object, const char* key, T& out, std::string& error) {
    auto it = object.find(key);
    // A missing key counts as success and leaves `out` as the caller set it, which is how a short
    // record keeps the defaults.
    if (it == object.end()) return true;
    if constexpr (std::is_same_v<T, bool>) {
        if (it->is_boolean()) {
            out = it->get<bool>();
            return true;
        }
        error = fmt::format("\"{}\" is not true or false", key);
    } else if constexpr (std::is_same_v<T, float>) {
        // Whole numbers are accepted too, so a distance stored as 12 reads as 12.0.
        if (it->is_number()) {
            out = static_cast<float>(it->get<double>());
            return true;
        }
        error = fmt::format("\"{}\" is not a number", key);
    } else {
        // A number written with a fraction part is refused even if it is whole, such as 2.0. So is
        // 3000000000, which lies above INT32_MAX and would not survive the cast.
        if (it->is_number_integer()) {
            const int64_t value = it->get<int64_t>();
            if (value >= INT32_MIN && value <= INT32_MAX) {
                out = static_cast<int32_t>(value);
                return true;
            }
        }
        error = fmt::format("\"{}\" is not a 32-bit integer", key);
    }
    return false;
}

}  // namespace

std::string LevelDataToJson(const LevelData& data) {
    // Doubled braces are fmt's escape for single ones. The state is stored as its number, 3 for
    // Completed, so renumbering LevelState would change the meaning of saved records.
    return fmt::format(
        "{{\"state\":{},\"bestDistance\":{},\"bestScore\":{},\"bestEnergy\":{},"
        "\"isGlimcoinBonusAwarded\":{},\"allPickups\":{},\"noDamage\":{}}}",
        static_cast<int32_t>(data.state), data.bestDistance, data.bestScore, data.bestEnergy,
        Bool(data.isGlimcoinBonusAwarded), Bool(data.allPickups), Bool(data.noDamage));
}

std::optional<LevelData> LevelDataFromJson(std::string_view text, std::string* error) {
    std::string why;
    // The `false` turns parse exceptions off: bad text comes back as a discarded value, which is
    // tested for first below.
    nlohmann::json object = nlohmann::json::parse(text, nullptr, false);
    LevelData data;
    int32_t state = 0;
    bool ok = true;
    if (object.is_discarded()) {
        why = "not JSON";
        ok = false;
    } else if (!object.is_object()) {
        why = "not a JSON object";
        ok = false;
    } else {
        // The chain stops at the first failing key, so `why` describes that one. The state goes
        // into a plain integer first, to be range-checked before it becomes a LevelState.
        ok = Read(object, "state", state, why) && Read(object, "bestDistance", data.bestDistance, why) &&
             Read(object, "bestScore", data.bestScore, why) &&
             Read(object, "bestEnergy", data.bestEnergy, why) &&
             Read(object, "isGlimcoinBonusAwarded", data.isGlimcoinBonusAwarded, why) &&
             Read(object, "allPickups", data.allPickups, why) && Read(object, "noDamage", data.noDamage, why);
        // A state outside the four would leave the map's node pass with no rule for it.
        if (ok && (state < 0 || state > static_cast<int32_t>(LevelState::Completed))) {
            why = fmt::format("\"state\" {} is not a level state", state);
            ok = false;
        }
    }
    if (!ok) {
        if (error != nullptr) *error = why;
        return std::nullopt;
    }
    data.state = static_cast<LevelState>(state);
    return data;
}

void LevelDefinition::Load() {
    // A level with no stored record gets "{}", an object without keys, and so starts from the
    // defaults with no error logged.
    const std::string text = engine::Prefs::GetString(id, "{}");
    std::string error;
    std::optional<LevelData> loaded = LevelDataFromJson(text, &error);
    if (!loaded) {
        engine::Debug::LogError(
            fmt::format("Level '{}': stored progress unreadable ({}); starting from defaults.", id, error));
        // Puts a default record into the empty optional, so the dereference below is valid on both
        // paths.
        loaded.emplace();
    }
    data = *loaded;
}

void LevelDefinition::Save() const {
    engine::Prefs::SetString(id, LevelDataToJson(data));
    engine::Prefs::Save();
}

}  // namespace Quorvin::Orvex::Game
