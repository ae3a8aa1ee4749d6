/*
 * Switches the listed canvases to screen overlay, in Awake with a re-sort and in OnEnable without
 * one, and rebuilds the list in LateUpdate when asked.
 */
#include "framework/behaviours/canvas_layouter.h"

#include <algorithm>

#include "engine/core/game_object.h"

void CanvasLayouter::ToOverlay(bool refreshSorting) {
    for (const auto& ref : canvases) {
        engine::Canvas* canvas = ref.Get();
        if (canvas == nullptr) continue;
        canvas->SetRenderMode(engine::Canvas::RenderMode::ScreenSpaceOverlay);
        if (refreshSorting) {
            // A round trip of the sorting order makes the canvas re-sort after the mode change.
            canvas->SetSortingOrder(canvas->sortingOrder() + 1);
            canvas->SetSortingOrder(canvas->sortingOrder() - 1);
        }
    }
}

void CanvasLayouter::Awake() {
    ToOverlay(true);
}

void CanvasLayouter::OnEnable() {
    ToOverlay(false);
}

void CanvasLayouter::LateUpdate() {
    if (!updateCanvasList) return;
    // Cleared first, so one request gives one rebuild. Only the list changes here; render modes
    // are set in Awake and OnEnable, so a newly found canvas keeps its mode until then.
    updateCanvasList = false;
    canvases.clear();
    for (engine::Canvas* canvas : gameObject()->GetComponentsInChildren<engine::Canvas>(true)) {
        const bool ignored =
            std::any_of(ignoredCanvases.begin(), ignoredCanvases.end(),
                        [canvas](const engine::Ref<engine::Canvas>& c) { return c.Get() == canvas; });
        if (!ignored) canvases.emplace_back(canvas);
    }
}
