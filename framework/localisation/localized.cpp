/*
 * Keeps one language's texts in static storage shared by all localized components and hands them
 * out by key. LoadLanguage fills it from a sheet, then calls Refresh on the live listed
 * components, which fetch their text through GetCopy; GetCopy in turn starts a load when no texts
 * are held. A component joins the list in Awake and leaves it in OnDestroy, while a selector's
 * toggle passes its language to LoadLanguage.
 */
#include "framework/localisation/localized.h"

#include <fmt/format.h>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/toggle.h"
#include "framework/localisation/cloud_sheet.h"

namespace Quorvin {

// --- Localized -----------------------------------------------------------------------------------

void Localized::LoadLanguage(const std::string& language) {
    current_language_ = language;

    // Read afresh and dropped at the end of the switch: only one language stays in memory.
    std::unique_ptr<CloudSheets::CloudSheet> table;
    try {
        table = CloudSheets::CloudSheet::Load(kTable);
    } catch (const std::exception& e) {
        engine::Debug::LogError(e.what());
    }
    CloudSheets::Sheet* sheet = table ? table->GetSheet(language) : nullptr;
    // Returning here leaves data_ and has_data_ as they were: earlier texts stay in use, and if
    // there were none the next GetCopy tries to load again.
    if (sheet == nullptr) {
        engine::Debug::LogError(fmt::format("{0} does not exist in localization!", language));
        return;
    }

    // The sheets are edited by hand online: a bad row is reported and skipped, never a failed start.
    std::unordered_map<std::string, std::string> texts;
    texts.reserve(sheet->rows.size());
    for (size_t i = 0; i < sheet->rows.size(); ++i) {
        CloudSheets::Row& row = sheet->rows[i];
        CloudSheets::Cell* value = row.GetCell("value");
        if (value == nullptr) {
            engine::Debug::LogError(
                fmt::format("Localization sheet '{0}', row {1} ('{2}'): no \"value\" cell; skipped.",
                            language, i + 1, row.key));
            continue;
        }
        // The first row with a key wins. The key is copied, not moved, because the error line
        // still prints it. Row numbers count parsed rows, without the header or blank lines.
        if (!texts.emplace(row.key, std::move(value->data)).second) {
            engine::Debug::LogError(fmt::format(
                "Localization sheet '{0}', row {1} ('{2}'): the key is already in an earlier row; skipped.",
                language, i + 1, row.key));
        }
    }
    data_ = std::move(texts);
    // Must be set before the refresh below: each Refresh that calls GetCopy would start another
    // load if the flag were still false.
    has_data_ = true;

    std::erase_if(instances_, [](const engine::Ref<Localized>& c) { return !c; });
    for (size_t i = 0; i < instances_.size(); ++i)
        if (Localized* component = instances_[i].Get()) component->Refresh();
}

std::string Localized::GetCopy(const std::string& key, const std::string& objName, const std::string&) {
    if (!has_data_) {
        if (current_language_.empty()) current_language_ = kDefaultLanguage;
        LoadLanguage(current_language_);
    }
    if (has_data_) {
        if (auto found = data_.find(key); found != data_.end()) return found->second;
    }
    engine::Debug::LogError(
        fmt::format("No key '{0}' in '{1}' on object '{2}'.", key, current_language_, objName));
    return std::string(kMissing);
}

// Components still alive do not return to the list by themselves, since only Awake adds them. The
// next GetCopy starts from the default language.
void Localized::Reset() {
    data_.clear();
    has_data_ = false;
    current_language_.clear();
    instances_.clear();
}

// Refreshes before joining the list: the first GetCopy may run LoadLanguage, which would otherwise
// refresh this component again from within its own Refresh.
void Localized::Awake() {
    Refresh();
    instances_.emplace_back(this);
}

// A component leaves the list with its object: scene after scene would otherwise grow it for good.
void Localized::OnDestroy() {
    std::erase_if(instances_, [this](const engine::Ref<Localized>& c) { return !c || c.Get() == this; });
}

// --- LocalizedText -------------------------------------------------------------------------------

void LocalizedText::SetKey(std::string key) {
    usedKey = std::move(key);
    Refresh();
}

void LocalizedText::Refresh() {
    // Stores the default in usedKey, so later changes to defaultKey have no effect until SetKey is
    // given an empty key.
    if (usedKey.empty()) usedKey = defaultKey;
    if (engine::Text* text = GetComponent<engine::Text>())
        text->SetText(GetCopy(usedKey, gameObject()->name()));
}

// --- TextMesh and LocalizedTextMesh --------------------------------------------------------------

void LocalizedTextMesh::SetKey(std::string key) {
    usedKey = std::move(key);
    Refresh();
}

void LocalizedTextMesh::Refresh() {
    if (usedKey.empty()) usedKey = defaultKey;
    if (TextMesh* mesh = GetComponent<TextMesh>()) mesh->text = GetCopy(usedKey, gameObject()->name());
}

// --- LanguageSelector ----------------------------------------------------------------------------

void LanguageSelector::Awake() {
    if (engine::Toggle* t = toggle.Get())
        toggle_listener_ = t->onValueChanged.Add([this](bool) { OnChangeLanguage(); });
}

void LanguageSelector::Start() {
    // Looked up once: a selector is not in the Localized list, so its title does not follow later
    // switches.
    if (title != nullptr) title->SetText(Localized::GetCopy(languageString, gameObject()->name()));
}

void LanguageSelector::OnDestroy() {
    // The listener captures `this`, so it has to be removed before the selector is gone.
    if (engine::Toggle* t = toggle.Get()) t->onValueChanged.Remove(toggle_listener_);
}

void LanguageSelector::OnChangeLanguage() {
    Localized::LoadLanguage(languageString);
}

}  // namespace Quorvin
