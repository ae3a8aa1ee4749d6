// Vector sprites: flat, vector-style pictures authored as data (content/sprites/<name>.json) and drawn
// into pixels once, when a picture first needs them. A sprite is a canvas of `size` units (x right,
// y up) and a list of shapes painted in order, each over the ones before:
//
//   {"size": [64, 64], "pixels": 128, "shapes": [
//     {"circle":  {"center": [32, 32], "radius": 30}, "color": "#f9c74f"},
//     {"ring":    {"center": [32, 32], "radius": 24, "width": 4}, "color": [255, 255, 255, 200]},
//     {"rect":    {"min": [8, 8], "max": [56, 20], "corner": 4}, "color": "#ffffff"},
//     {"polygon": {"points": [[10, 10], [54, 10], [32, 54]]}, "color": "#90e0ef"},
//     {"star":    {"center": [32, 32], "outer": 30, "inner": 13, "points": 5, "rotation": 0}, "color": ...},
//     {"line":    {"from": [8, 8], "to": [56, 56], "width": 6}, "color": ...}]}
//
// Colours are "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] in 0..255. `pixels` (default 128) is the size of
// the longer side of the drawn picture. Every pixel is sampled 4 x 4 times, so edges come out smooth.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/texture.h"

namespace engine {

struct SpritePixels {
    int width = 0;
    int height = 0;
    // RGBA with straight alpha, rows from the bottom (y up, as authored).
    std::vector<Color32> pixels;
};

// Draws the sprite described by `data`. Throws engine::Exception naming the field of a bad value.
SpritePixels RasteriseSprite(const nlohmann::json& data);

// The sprite content/sprites/<name>.json drawn; false (with the reason) when the file is missing or bad.
bool LoadSprite(const std::string& name, SpritePixels& out, std::string& error);

}  // namespace engine
