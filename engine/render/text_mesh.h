// TextMesh: one line of text standing in the 3D scene, like a sign: centred on its object, in the plane
// of the object's right and up axes, read from in front (against its forward axis). `characterSize` is
// the height of a line in the object's units, so the object's scale grows it too. The desktop back end
// draws it with the UI's face; headless it is only its text.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace engine {

class TextMesh final : public Component {
public:
    std::string text;
    float characterSize = 1.0f;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace engine
