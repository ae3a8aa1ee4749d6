// Every text the game can show has a line in every language's sheet: the keys that content files name
// (cosmetic titles, upgrade lines, advertising rewards) and the keys the code asks for (screen labels,
// dialog texts). Every picture content names for an icon or a portrait is a sprite of its own.

// g++ 12 with optimisation warns falsely inside <regex> (a std::function of its matcher "may be used
// uninitialized"); for this file only, before any header brings <functional> in.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/assets.h"
#include "framework/localisation/cloud_sheet.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

fs::path ContentDir() {
    return engine::Assets::ContentRoot();
}

// Each language of the localisation table with the keys of its sheet.
std::map<std::string, std::set<std::string>> SheetKeys() {
    const nlohmann::json table =
        nlohmann::json::parse(ReadFile(ContentDir() / "localization/Localization.json"));
    std::map<std::string, std::set<std::string>> out;
    for (const auto& sheet : table.at("sheets")) {
        const std::string file = sheet.at("file").get<std::string>();
        std::set<std::string>& keys = out[sheet.at("key").get<std::string>()];
        for (const Quorvin::CloudSheets::Row& row :
             Quorvin::CloudSheets::CloudSheet::ParseCsv(ReadFile(ContentDir() / "localization" / file), file))
            keys.insert(row.key);
    }
    return out;
}

// The fields of content files that hold a localisation key.
bool IsKeyField(const std::string& field, const fs::path& file) {
    if (field.size() > 11 && field.ends_with("_loc_string")) return true;
    // Upgrade tables name their titles, line descriptions and next-level texts by key.
    const std::string folder = file.parent_path().filename().string();
    if (folder == "upgrades") return field == "title" || field == "description" || field == "nextLevelString";
    // So do the advertising rewards, with the text shown once one is granted.
    if (folder == "ads") return field == "title" || field == "description" || field == "awardedText";
    return false;
}

// The fields of content files that name a sprite (content/sprites/<name>.json).
bool IsSpriteField(const std::string& field) {
    return field == "icon" || field == "portrait" || field == "portraitSmall";
}

void CollectSprites(const nlohmann::json& value, const fs::path& file,
                    std::map<std::string, std::string>& out) {
    if (value.is_object()) {
        for (const auto& [field, child] : value.items()) {
            if (child.is_string() && IsSpriteField(field) && !child.get<std::string>().empty())
                out.emplace(child.get<std::string>(),
                            fs::relative(file, ContentDir()).string() + " " + field);
            CollectSprites(child, file, out);
        }
    } else if (value.is_array()) {
        for (const auto& child : value) CollectSprites(child, file, out);
    }
}

void CollectContentKeys(const nlohmann::json& value, const fs::path& file,
                        std::map<std::string, std::string>& out) {
    if (value.is_object()) {
        for (const auto& [field, child] : value.items()) {
            if (child.is_string() && IsKeyField(field, file))
                out.emplace(child.get<std::string>(),
                            fs::relative(file, ContentDir()).string() + " " + field);
            CollectContentKeys(child, file, out);
        }
    } else if (value.is_array()) {
        for (const auto& child : value) CollectContentKeys(child, file, out);
    }
}

// Dotted names in quotes in the game's sources (tests left out): the form every key the code asks for
// takes ("run.pause.title"). File names, preference keys and the few platform identifiers of that form are
// not keys.
std::map<std::string, std::string> CodeKeys() {
    static const std::regex literal(R"re("([a-z][A-Za-z0-9]*(?:\.[A-Za-z0-9_]+)+)")re");
    static const std::regex notKey(
        R"re(.*\.(csv|json|png|txt|orvex|mp4)$|^(android|com)\..*|^(upgrade\.version|recorder\.clipPaths)$)re");
    std::map<std::string, std::string> out;
    const fs::path root = ContentDir().parent_path();
    for (const char* folder :
         {"app", "boot", "data", "framework", "overlay", "run", "scenes", "services", "state"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const fs::path& path = entry.path();
            const std::string name = path.filename().string();
            if (!entry.is_regular_file() || !(name.ends_with(".cpp") || name.ends_with(".h"))) continue;
            if (name.find("_test") != std::string::npos || name.find("test_") != std::string::npos) continue;
            const std::string text = ReadFile(path);
            for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) {
                const std::string key = (*it)[1].str();
                if (!std::regex_match(key, notKey)) out.emplace(key, fs::relative(path, root).string());
            }
        }
    }
    return out;
}

TEST(ContentKeys, EverySheetHasTheSameKeys) {
    const auto sheets = SheetKeys();
    ASSERT_GE(sheets.size(), 2u);
    const auto& [firstLanguage, firstKeys] = *sheets.begin();
    for (const auto& [language, keys] : sheets) {
        for (const std::string& key : firstKeys)
            EXPECT_TRUE(keys.contains(key))
                << language << " lacks " << key << " (in " << firstLanguage << ")";
        for (const std::string& key : keys)
            EXPECT_TRUE(firstKeys.contains(key))
                << firstLanguage << " lacks " << key << " (in " << language << ")";
    }
}

TEST(ContentKeys, EveryKeyNamedByContentIsInEveryLanguage) {
    std::map<std::string, std::string> named;
    for (const auto& entry : fs::recursive_directory_iterator(ContentDir())) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        CollectContentKeys(nlohmann::json::parse(ReadFile(entry.path())), entry.path(), named);
    }
    // The cosmetic catalogue and the upgrade lines are among them.
    EXPECT_TRUE(named.contains("skin_ember_title"));
    EXPECT_TRUE(named.contains("upgrade.drainSpeed.title"));
    for (const auto& [language, keys] : SheetKeys())
        for (const auto& [key, where] : named)
            EXPECT_TRUE(keys.contains(key)) << language << " lacks " << key << ", named by " << where;
}

TEST(ContentKeys, EverySpriteNamedByContentExists) {
    std::map<std::string, std::string> named;
    for (const auto& entry : fs::recursive_directory_iterator(ContentDir())) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        if (entry.path().parent_path().filename() == "sprites") continue;
        CollectSprites(nlohmann::json::parse(ReadFile(entry.path())), entry.path(), named);
    }
    // Pilots' portraits, upgrade icons and the advertising rewards' icons are among them.
    EXPECT_TRUE(named.contains("adreward_shield"));
    for (const auto& [sprite, where] : named)
        EXPECT_TRUE(fs::is_regular_file(ContentDir() / "sprites" / (sprite + ".json")))
            << "no sprite " << sprite << ", named by " << where;
}

TEST(ContentKeys, EveryKeyTheCodeAsksForIsInEveryLanguage) {
    const auto asked = CodeKeys();
    EXPECT_TRUE(asked.contains("run.pause.title"));
    for (const auto& [language, keys] : SheetKeys())
        for (const auto& [key, where] : asked)
            EXPECT_TRUE(keys.contains(key)) << language << " lacks " << key << ", asked for in " << where;
}

}  // namespace
