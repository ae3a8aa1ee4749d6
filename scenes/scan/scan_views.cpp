/*
 * Fills the scan screens' widgets from AR option data. ViewOmbrelOptions::SetOptions grows the row
 * list and passes each row its option, while SetOption puts one option's icon on the toggle. The
 * fold-out keeps its state in the animator's "isShown" flag, which FoldedOut reads back. Widget
 * links may be unset, and an unset one is skipped.
 */
#include "scenes/scan/scan_views.h"

#include "engine/core/game_object.h"

namespace Quorvin::Orvex::Scan {

void AROptionObject::SetOption(const AROption* value) {
    // The row keeps the pointer, not a copy, so the vector given to SetOptions must outlive the
    // rows and must not reallocate. Null clears the pointer but leaves the old icon and title
    // showing.
    option_ = value;
    if (value == nullptr) return;
    if (engine::Image* image = icon.Get()) image->SetSprite(value->icon);
    if (engine::Text* text = title.Get()) text->SetText(value->title);
}

void ViewScanMain::SetManuallyScanedPrefabName(const std::string& text, bool placed) {
    if (engine::Text* label = arSpawnItem.Get()) label->SetText(text);
    if (engine::Button* spawn = arSpawn.Get()) spawn->gameObject()->SetActive(!placed);
    if (engine::GameObject* running = simulationRunning.Get()) running->SetActive(placed);
}

void ViewOmbrelOptions::SetOptions(const std::vector<AROption>& list) {
    // Dead rows go first, so the count below sees live ones: 3 rows with 1 destroyed and 4 options
    // make 2 new rows.
    std::erase_if(options, [](const engine::Ref<AROptionObject>& row) { return row.Get() == nullptr; });
    while (options.size() < list.size() && AROptionPrefab && optionObjectRoot.Get() != nullptr)
        options.emplace_back(AROptionPrefab(optionObjectRoot.Get()));
    for (size_t i = 0; i < options.size() && i < list.size(); ++i) options[i]->SetOption(&list[i]);
}

void ViewOmbrelOptions::SetOption(const AROption* option) {
    if (option == nullptr) return;
    if (engine::Image* icon = toggleIcon.Get()) icon->SetSprite(option->icon);
}

bool ViewOmbrelOptions::FoldedOut() const {
    const engine::Animator* animator = optionsAnimator.Get();
    return animator != nullptr && animator->GetBool("isShown");
}

void ViewOmbrelOptions::SetFoldOut(bool value) {
    if (engine::Animator* animator = optionsAnimator.Get()) animator->SetBool("isShown", value);
    // The rows open and close with the fold-out.
    if (engine::Transform* root = optionObjectRoot.Get()) root->gameObject()->SetActive(value);
}

void ViewOmbrelOptions::ToggleFoldOut() {
    SetFoldOut(!FoldedOut());
}

}  // namespace Quorvin::Orvex::Scan
