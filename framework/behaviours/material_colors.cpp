/*
 * Mixes a colour from up to three blends and writes it to the material when a blend amount
 * changes; a change to a colour alone does not trigger a new mix.
 */
#include "framework/behaviours/material_colors.h"

void MaterialColorBlender::Start() {
    if (material) UpdateColors();
}

void MaterialColorBlender::Update() {
    if (blend1Value != saved1Float || blend2Value != saved2Float || blend3Value != saved3Float)
        UpdateColors();
}

void MaterialColorBlender::UpdateColors() {
    engine::Color c = color;
    // The order matters: red, half toward green, then half toward blue gives (0.25, 0.25, 0.5).
    if (blend1Value > 0.0f) c = engine::Lerp(c, color1, blend1Value);
    if (blend2Value > 0.0f) c = engine::Lerp(c, color2, blend2Value);
    if (blend3Value > 0.0f) c = engine::Lerp(c, color3, blend3Value);
    colorNew = c;
    saved1Float = blend1Value;
    saved2Float = blend2Value;
    saved3Float = blend3Value;
    if (material) material->SetColor(stringName, c);
}
