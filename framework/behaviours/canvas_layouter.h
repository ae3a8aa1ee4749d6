// CanvasLayouter: lets authors spread a scene's canvases over world space to edit them side by side;
// in the game it puts every listed canvas back on the screen as an overlay.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/math/vector.h"
#include "engine/ui/canvas.h"

class CanvasLayouter : public engine::Behaviour {
public:
    // The authoring grid: step between cells, the size of each canvas, cells per row.
    engine::Vector2 offset{2000.0f, -1500.0f};
    engine::Vector2 sizeDelta{1920.0f, 1080.0f};
    int cols = 4;
    std::vector<engine::Ref<engine::Canvas>> canvases;
    std::vector<engine::Ref<engine::Canvas>> ignoredCanvases;
    std::vector<engine::Ref<engine::Transform>> ignoredTransforms;
    // Rebuilds `canvases` from the child canvases (minus the ignored ones) at the next late update.
    bool updateCanvasList = false;

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    void ToOverlay(bool refreshSorting);
};
