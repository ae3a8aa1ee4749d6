// MaterialColorBlender: blends a base colour toward up to three others by animated amounts (the drone's
// tint).
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/math/vector.h"
#include "engine/render/material.h"

// colorNew = color blended toward color1, color2 and color3 in turn by each blend value above 0;
// recomputed on start and in every frame where a blend value changed.
class MaterialColorBlender : public engine::Behaviour {
public:
    std::shared_ptr<engine::Material> material;
    std::string stringName = "_Color";
    engine::Color color{1.0f};
    engine::Color color1{1.0f};
    float blend1Value = 0.0f;
    float saved1Float = 0.0f;
    engine::Color color2{1.0f};
    float blend2Value = 0.0f;
    float saved2Float = 0.0f;
    engine::Color color3{1.0f};
    float blend3Value = 0.0f;
    float saved3Float = 0.0f;
    engine::Color colorNew{1.0f};

    void Start() override;
    void Update() override;
    void UpdateColors();
};
