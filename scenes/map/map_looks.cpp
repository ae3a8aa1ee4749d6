// Sections: building blocks | node meshes | chest, gate and ground | digits | NumberLook | GateLook
#include "scenes/map/map_looks.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "scenes/map/stage.h"

namespace Quorvin::Orvex::Map {

namespace {

using engine::Color;
using engine::Mesh;
using engine::Vector3;

// ---- building blocks ----

// The primitives are made once; every look is a coloured, placed copy of them.
const Mesh& Cube() {
    static const MeshPtr mesh = Mesh::CreateCube();
    return *mesh;
}
const Mesh& Cylinder() {
    static const MeshPtr mesh = Mesh::CreateCylinder(28);
    return *mesh;
}

glm::mat4 Place(Vector3 position, Vector3 scale, Vector3 eulerDegrees = Vector3(0.0f)) {
    const glm::quat rotation(glm::radians(eulerDegrees));
    return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation) *
           glm::scale(glm::mat4(1.0f), scale);
}

// Collects placed primitives into one mesh, each with its own colour.
class Builder {
public:
    Builder& Add(const Mesh& part, const glm::mat4& place, Color color) {
        const glm::mat3 normalPlace = glm::transpose(glm::inverse(glm::mat3(place)));
        const int base = static_cast<int>(vertices_.size());
        for (size_t i = 0; i < part.vertices().size(); ++i) {
            vertices_.push_back(Vector3(place * glm::vec4(part.vertices()[i], 1.0f)));
            const Vector3 n = i < part.normals().size() ? part.normals()[i] : Vector3(0.0f, 1.0f, 0.0f);
            normals_.push_back(glm::normalize(normalPlace * n));
            colors_.push_back(color);
        }
        for (int index : part.triangles()) triangles_.push_back(base + index);
        return *this;
    }
    Builder& Box(Vector3 position, Vector3 size, Color color, Vector3 euler = Vector3(0.0f)) {
        return Add(Cube(), Place(position, size, euler), color);
    }
    // A cylinder standing on `base`, `radius` wide and `height` tall.
    Builder& Disc(Vector3 base, float radius, float height, Color color) {
        return Add(Cylinder(),
                   Place(base + Vector3(0.0f, height * 0.5f, 0.0f),
                         Vector3(radius * 2.0f, height * 0.5f, radius * 2.0f)),
                   color);
    }
    void Into(Mesh& mesh) {
        mesh.Clear();
        mesh.SetVertices(std::move(vertices_));
        mesh.SetNormals(std::move(normals_));
        mesh.SetColors(std::move(colors_));
        mesh.SetTriangles(std::move(triangles_));
        mesh.RecalculateBounds();
    }
    MeshPtr Make(const char* name) {
        auto mesh = std::make_shared<Mesh>();
        mesh->name = name;
        Into(*mesh);
        return mesh;
    }

private:
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Color> colors_;
    std::vector<int> triangles_;
};

Color Darker(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// A four-pointed star of two crossed bars and a diamond, facing -z, leaned back by `tilt` degrees so
// that it faces a camera looking down on it.
void Star(Builder& b, Vector3 at, float size, Color color, float tilt = 0.0f) {
    const glm::mat4 base =
        glm::translate(glm::mat4(1.0f), at) * glm::rotate(glm::mat4(1.0f), glm::radians(tilt), {1, 0, 0});
    auto part = [&](Vector3 scale, float spin) {
        b.Add(Cube(),
              base * glm::rotate(glm::mat4(1.0f), glm::radians(spin), {0, 0, 1}) *
                  glm::scale(glm::mat4(1.0f), scale),
              color);
    };
    part({size, size, size * 0.35f}, 45.0f);
    part({size * 0.45f, size * 1.35f, size * 0.4f}, 0.0f);
    part({size * 1.35f, size * 0.45f, size * 0.4f}, 0.0f);
}

}  // namespace

// ---- node meshes ----

MeshPtr NodeDiscMesh(const char* name, Color disc, bool slots, int stars, bool coin) {
    Builder b;
    b.Disc({0.0f, 0.0f, 0.0f}, 0.82f, 0.12f, Darker(disc, 0.55f));
    b.Disc({0.0f, 0.12f, 0.0f}, 0.72f, 0.14f, disc);
    if (slots) {
        // The three stars ride on the disc's far rim, the middle one highest, like a crown.
        for (int i = 0; i < 3; ++i) {
            const float x = (static_cast<float>(i) - 1.0f) * 0.52f;
            const float y = i == 1 ? 0.72f : 0.58f;
            Star(b, {x, y, 0.62f}, 0.34f, i < stars ? Looks::StarOn : Looks::StarOff, 50.0f);
        }
    }
    if (coin) {
        b.Disc({0.95f, 0.0f, -0.3f}, 0.26f, 0.1f, Darker(Looks::Coin, 0.7f));
        b.Disc({0.95f, 0.1f, -0.3f}, 0.21f, 0.06f, Looks::Coin);
    }
    return b.Make(name);
}

// ---- chest, gate and ground ----

MeshPtr ChestMesh(const char* name, int state) {
    const Color wood = state == 0 ? Color{0.42f, 0.42f, 0.46f, 1.0f} : Color{0.58f, 0.34f, 0.16f, 1.0f};
    const Color band = state == 0 ? Color{0.56f, 0.56f, 0.6f, 1.0f} : Looks::StarOn;
    Builder b;
    b.Box({0.0f, 0.3f, 0.0f}, {1.1f, 0.6f, 0.8f}, wood);
    if (state == 2) {
        // Open: the lid stands behind the box and the inside shows.
        b.Box({0.0f, 0.56f, 0.0f}, {0.94f, 0.06f, 0.64f}, Darker(wood, 0.45f));
        b.Box({0.0f, 0.9f, 0.5f}, {1.12f, 0.7f, 0.14f}, Darker(wood, 0.85f), {-15.0f, 0.0f, 0.0f});
    } else {
        b.Box({0.0f, 0.72f, 0.0f}, {1.14f, 0.26f, 0.84f}, Darker(wood, 0.85f));
        b.Box({0.0f, 0.5f, -0.01f}, {0.2f, 0.9f, 0.86f}, band);
        b.Box({0.0f, 0.5f, -0.43f}, {0.22f, 0.22f, 0.06f}, state == 0 ? Darker(band, 0.7f) : Looks::Coin);
    }
    return b.Make(name);
}

MeshPtr ExclamationMesh() {
    Builder b;
    b.Box({0.0f, 0.42f, 0.0f}, {0.16f, 0.5f, 0.16f}, Looks::StarOn);
    b.Box({0.0f, 0.05f, 0.0f}, {0.17f, 0.17f, 0.17f}, Looks::StarOn);
    return b.Make("Exclamation");
}

MeshPtr GateMesh() {
    const Color post{0.32f, 0.3f, 0.34f, 1.0f};
    const Color red{0.86f, 0.22f, 0.18f, 1.0f};
    const Color white{0.95f, 0.95f, 0.95f, 1.0f};
    const Color plate{0.12f, 0.14f, 0.22f, 1.0f};
    Builder b;
    for (float x : {-2.0f, 2.0f}) {
        b.Box({x, 1.1f, 0.0f}, {0.32f, 2.2f, 0.32f}, post);
        b.Box({x, 2.26f, 0.0f}, {0.42f, 0.14f, 0.42f}, Darker(post, 0.8f));
    }
    // A striped bar: alternate red and white blocks.
    constexpr int Stripes = 7;
    const float width = 3.7f / Stripes;
    for (int i = 0; i < Stripes; ++i)
        b.Box({-1.85f + width * (static_cast<float>(i) + 0.5f), 1.1f, 0.0f}, {width, 0.42f, 0.18f},
              i % 2 == 0 ? red : white);
    // The sign above (stars asked for) and the plate below (the price), each with its icon on the left;
    // the labels' digits go on the right half.
    b.Box({0.0f, 1.72f, -0.05f}, {1.7f, 0.7f, 0.1f}, plate);
    Star(b, {-0.45f, 1.72f, -0.14f}, 0.36f, Looks::StarOn);
    b.Box({0.0f, 0.45f, -0.05f}, {1.7f, 0.7f, 0.1f}, plate);
    b.Add(Cylinder(), Place({-0.45f, 0.45f, -0.14f}, {0.42f, 0.04f, 0.42f}, {-90.0f, 0.0f, 0.0f}),
          Looks::Coin);
    return b.Make("Gate");
}

MeshPtr StarIconMesh() {
    Builder b;
    Star(b, {0.0f, 0.0f, 0.0f}, 0.42f, Looks::StarOn);
    return b.Make("StarIcon");
}

MeshPtr GroundMesh(engine::Vector2 size, Color color) {
    Builder b;
    b.Box({0.0f, -0.5f, 0.0f}, {size.x, 1.0f, size.y}, color);
    return b.Make("Ground");
}

// ---- digits ----

void BuildDigits(Mesh& mesh, const std::string& text, float height) {
    // Segments a (top) to g (middle), clockwise from the top as on a display.
    static constexpr uint8_t Segments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    const float w = height * 0.56f, t = height * 0.17f, gap = height * 0.3f;
    const float h = height * 0.5f;
    const float advance = w + gap;
    const float left = -(advance * static_cast<float>(text.size()) - gap) * 0.5f + w * 0.5f;
    const Color white(1.0f);
    Builder b;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') continue;
        const uint8_t on = Segments[text[i] - '0'];
        // A one lights the right-hand segments only; alone it is moved to the middle.
        const float x =
            left + advance * static_cast<float>(i) - (text.size() == 1 && text[i] == '1' ? w * 0.5f : 0.0f);
        const Vector3 across{w + t, 0.04f, t}, along{t, 0.04f, h + t};
        const Vector3 place[7] = {{x, 0, h},  {x + w * 0.5f, 0, h * 0.5f},  {x + w * 0.5f, 0, -h * 0.5f},
                                  {x, 0, -h}, {x - w * 0.5f, 0, -h * 0.5f}, {x - w * 0.5f, 0, h * 0.5f},
                                  {x, 0, 0}};
        for (int s = 0; s < 7; ++s)
            if ((on >> s) & 1) b.Box(place[s], s == 0 || s == 3 || s == 6 ? across : along, white);
    }
    b.Into(mesh);
}

// ---- NumberLook ----

void NumberLook::LateUpdate() {
    if (source == nullptr || filter == nullptr) return;
    if (source->text() != shown_) {
        shown_ = source->text();
        if (!mesh_) {
            mesh_ = std::make_shared<Mesh>();
            mesh_->name = "Digits";
        }
        BuildDigits(*mesh_, shown_, height);
        filter->SetSharedMesh(mesh_);
    }
    if (renderer != nullptr && source->color() != shownColor_) {
        shownColor_ = source->color();
        if (!renderer->sharedMaterial())
            renderer->SetSharedMaterial(std::make_shared<engine::Material>("Digits"));
        renderer->material()->SetColor(shownColor_);
    }
}

// ---- GateLook ----

void GateLook::LateUpdate() {
    if (stage == nullptr || barrier == nullptr) return;
    const bool standing = !stage->isUnlocked;
    if (barrier->activeSelf() != standing) barrier->SetActive(standing);
}

}  // namespace Quorvin::Orvex::Map
