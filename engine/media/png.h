// PNG files of pictures: what the game shares, saves or keeps as a golden picture.
#pragma once

#include <filesystem>

#include "engine/render/texture.h"

namespace engine {

// Writes the picture (bottom row first, as textures store it) as an 8-bit RGBA PNG, top row first; false
// when the file cannot be written.
bool WritePng(const std::filesystem::path& path, const Texture2D& picture);

}  // namespace engine
