/*
 * Stores shader properties by name in separate lists for colours, floats and texture slots, and
 * keeps a library of shared materials. Setters look a name up with Find and append when it is
 * absent; getters use the same search but fall back to a default without adding an entry. Texture,
 * offset and scale share one slot, which Slot creates for whichever is set first.
 */
#include "engine/render/material.h"

#include <map>

namespace engine {

// A linear search by exact name. The pointer goes into the vector's storage, so it holds until
// that list next grows.
template <class T>
T* Material::Find(Props<T>& props, std::string_view key) {
    for (auto& [k, v] : props)
        if (k == key) return &v;
    return nullptr;
}

template <class T>
const T* Material::Find(const Props<T>& props, std::string_view key) {
    for (const auto& [k, v] : props)
        if (k == key) return &v;
    return nullptr;
}

void Material::SetColor(std::string_view property, const Color& value) {
    if (Color* c = Find(colors_, property))
        *c = value;
    else
        colors_.emplace_back(std::string(property), value);
}

Color Material::GetColor(std::string_view property) const {
    const Color* c = Find(colors_, property);
    return c ? *c : Color(0.0f);
}

void Material::SetFloat(std::string_view property, float value) {
    if (float* f = Find(floats_, property))
        *f = value;
    else
        floats_.emplace_back(std::string(property), value);
}

float Material::GetFloat(std::string_view property) const {
    const float* f = Find(floats_, property);
    return f ? *f : 0.0f;
}

Material::TextureSlot& Material::Slot(std::string_view property) {
    if (TextureSlot* s = Find(textures_, property)) return *s;
    // Setting just an offset creates the whole slot: the texture is null, the scale stays (1, 1),
    // and HasProperty turns true. The returned reference is invalidated when a later property
    // makes the list grow.
    textures_.emplace_back(std::string(property), TextureSlot{});
    return textures_.back().second;
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
    Slot(property).texture = std::move(texture);
}

const std::shared_ptr<Texture>& Material::GetTexture(std::string_view property) const {
    // The getter returns a reference, so the missing case needs an object that outlives the call.
    static const std::shared_ptr<Texture> none;
    const TextureSlot* s = Find(textures_, property);
    return s ? s->texture : none;
}

void Material::SetTextureOffset(std::string_view property, Vector2 offset) {
    Slot(property).offset = offset;
}
Vector2 Material::GetTextureOffset(std::string_view property) const {
    const TextureSlot* s = Find(textures_, property);
    return s ? s->offset : Vector2(0.0f);
}
void Material::SetTextureScale(std::string_view property, Vector2 scale) {
    Slot(property).scale = scale;
}
Vector2 Material::GetTextureScale(std::string_view property) const {
    const TextureSlot* s = Find(textures_, property);
    return s ? s->scale : Vector2(1.0f);
}

bool Material::HasProperty(std::string_view property) const {
    return Find(colors_, property) || Find(floats_, property) || Find(textures_, property);
}

namespace {
// Built on first use, so it is ready even if called during static initialisation.
std::map<std::string, std::shared_ptr<Material>, std::less<>>& Library() {
    static std::map<std::string, std::shared_ptr<Material>, std::less<>> library;
    return library;
}
}  // namespace

std::shared_ptr<Material> Material::Shared(const std::string& name) {
    auto& lib = Library();
    auto it = lib.find(name);
    if (it != lib.end()) return it->second;
    auto m = std::make_shared<Material>(name);
    // The library holds its own reference, so the material outlives its users, and a change made
    // through one holder is seen by the others under that name.
    lib.emplace(name, m);
    return m;
}

void Material::ClearShared() {
    // Materials still held elsewhere live on, but the next Shared call with the same name makes a
    // new, separate one.
    Library().clear();
}

}  // namespace engine
