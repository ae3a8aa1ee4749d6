// Graphics: the drawn parts of a UI tree, and what the pointer hits. A Graphic fills its object's
// RectTransform; the drawing itself is the render back end's concern, so these are plain state.
//
// Sections: Graphic · Text · Image · RawImage
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace engine {

class RectTransform;
class Texture;

// --- Graphic -------------------------------------------------------------------------------------

class Graphic : public Behaviour {
public:
    const Color& color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    // Off: the pointer passes through to whatever lies behind.
    bool raycastTarget() const { return raycast_target_; }
    void SetRaycastTarget(bool v) { raycast_target_ = v; }

    RectTransform* rectTransform() const;

private:
    Color color_{1.0f, 1.0f, 1.0f, 1.0f};
    bool raycast_target_ = true;
};

// --- Text ----------------------------------------------------------------------------------------

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text final : public Graphic {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string value) { text_ = std::move(value); }
    int fontSize() const { return font_size_; }
    void SetFontSize(int size) { font_size_ = size; }
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { alignment_ = a; }

private:
    std::string text_;
    int font_size_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
};

// --- Image ---------------------------------------------------------------------------------------

class Image final : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    // How a Filled image grows as fillAmount goes from 0 to 1.
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    // The sprite by its content name; empty draws a plain rectangle of the colour.
    const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string name) { sprite_ = std::move(name); }
    Type type() const { return type_; }
    void SetType(Type t) { type_ = t; }
    FillMethod fillMethod() const { return fill_method_; }
    void SetFillMethod(FillMethod m) { fill_method_ = m; }
    // In [0, 1]; NaN reads as 0.
    float fillAmount() const { return fill_amount_; }
    void SetFillAmount(float amount) {
        fill_amount_ = amount >= 0.0f ? (amount < 1.0f ? amount : 1.0f) : 0.0f;
    }
    bool preserveAspect() const { return preserve_aspect_; }
    void SetPreserveAspect(bool v) { preserve_aspect_ = v; }

private:
    std::string sprite_;
    Type type_ = Type::Simple;
    FillMethod fill_method_ = FillMethod::Radial360;
    float fill_amount_ = 1.0f;
    bool preserve_aspect_ = false;
};

// --- RawImage ------------------------------------------------------------------------------------

// Shows a texture owned elsewhere (a render texture, a loaded portrait).
class RawImage final : public Graphic {
public:
    Texture* texture() const { return texture_; }
    void SetTexture(Texture* t) { texture_ = t; }

private:
    Texture* texture_ = nullptr;
};

}  // namespace engine
