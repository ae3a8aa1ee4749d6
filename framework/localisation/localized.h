// Localized: the texts of the chosen language, looked up by key, and the components that show them
// and follow language switches. LanguageSelector: one entry of a language list.
//
// Sections: Localized · LocalizedText · TextMesh and LocalizedTextMesh · LanguageSelector
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/render/text_mesh.h"

namespace engine {
class Text;
class Toggle;
}  // namespace engine

namespace Quorvin {

// --- Localized -----------------------------------------------------------------------------------

class Localized : public engine::Behaviour {
public:
    // The table that holds one sheet per language.
    static constexpr std::string_view kTable = "Localization";
    static constexpr std::string_view kDefaultLanguage = "english";
    static constexpr std::string_view kMissing = "-Missing-";

    // Takes the language's sheet into memory and refreshes every live localized component in the
    // order they were made. The language is current even when it has no sheet; the texts then stay.
    static void LoadLanguage(const std::string& language);
    // The text of `key` in the current language, loading english first when nothing was loaded
    // yet. A key the language lacks, or no table at all, logs an error naming `objName` and gives
    // "-Missing-". `str` is unused.
    static std::string GetCopy(const std::string& key, const std::string& objName = "N/A",
                               const std::string& str = "");
    // Every live localized component, in the order they were made.
    static const std::vector<engine::Ref<Localized>>& Instances() { return instances_; }
    // The language asked for last; empty until then.
    static const std::string& currentLanguage() { return current_language_; }

    // Forgets the language, the texts and the components (tests and shutdown).
    static void Reset();
    // Tests: how many components are listed for language changes.
    static size_t ListedCount() { return instances_.size(); }

    void Awake() override;
    void OnDestroy() override;
    // Reads this component's text again.
    virtual void Refresh() = 0;

private:
    inline static std::unordered_map<std::string, std::string> data_;
    inline static bool has_data_ = false;
    inline static std::string current_language_;
    inline static std::vector<engine::Ref<Localized>> instances_;
};

// --- LocalizedText -------------------------------------------------------------------------------

// Shows its key's text in the UI text on its object.
class LocalizedText : public Localized {
public:
    std::string defaultKey;
    std::string usedKey;  // empty until set; then defaultKey stands in

    void SetKey(std::string key);
    void Refresh() override;
};

// --- TextMesh and LocalizedTextMesh --------------------------------------------------------------

// A text drawn in the 3D scene (the daily course's markers).
using TextMesh = engine::TextMesh;

// Shows its key's text in the TextMesh on its object.
class LocalizedTextMesh : public Localized {
public:
    std::string defaultKey;
    std::string usedKey;

    void SetKey(std::string key);
    void Refresh() override;
};

// --- LanguageSelector ----------------------------------------------------------------------------

// One language of a language list: its title shows the language's own name, and a change of its
// toggle switches to that language (whatever the new state: in a toggle group the old entry's "off"
// comes before the new one's "on", so the new language wins).
class LanguageSelector : public engine::Behaviour {
public:
    engine::Ref<engine::Toggle> toggle;
    engine::Text* title = nullptr;
    // The language's sheet name, which is also the key of its display name.
    std::string languageString;

    // Binds the toggle set by the scene.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnChangeLanguage();

private:
    engine::EventToken toggle_listener_ = 0;
};

}  // namespace Quorvin
