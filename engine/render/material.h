// Material: named shader properties (colours, floats, textures with their offsets and scales).
// Renderers share materials; Renderer::material() gives a renderer its own copy. Named shared
// materials live in a process-wide library, the way content links them.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/vector.h"
#include "engine/render/texture.h"

namespace engine {

class Material {
public:
    Material() = default;
    explicit Material(std::string name) : name(std::move(name)) {}

    std::string name;
    std::string shader;

    // An unset colour reads as transparent black, an unset float as 0, an unset texture as none,
    // an unset offset as (0, 0) and an unset scale as (1, 1).
    void SetColor(std::string_view property, const Color& value);
    Color GetColor(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property) const;
    void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
    const std::shared_ptr<Texture>& GetTexture(std::string_view property) const;
    void SetTextureOffset(std::string_view property, Vector2 offset);
    Vector2 GetTextureOffset(std::string_view property) const;
    void SetTextureScale(std::string_view property, Vector2 scale);
    Vector2 GetTextureScale(std::string_view property) const;
    // Set or given a value at some point.
    bool HasProperty(std::string_view property) const;

    // "_Color" and "_MainTex".
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& value) { SetColor("_Color", value); }
    const std::shared_ptr<Texture>& mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture("_MainTex", std::move(texture)); }
    Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void SetMainTextureOffset(Vector2 offset) { SetTextureOffset("_MainTex", offset); }
    Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
    void SetMainTextureScale(Vector2 scale) { SetTextureScale("_MainTex", scale); }

    // The shared material of that name, made empty on first use.
    static std::shared_ptr<Material> Shared(const std::string& name);
    // Forgets the library (tests).
    static void ClearShared();

private:
    struct TextureSlot {
        std::shared_ptr<Texture> texture;
        Vector2 offset{0.0f};
        Vector2 scale{1.0f};
    };
    // Few properties per material: flat lists beat maps, and setting a known one never allocates.
    template <class T>
    using Props = std::vector<std::pair<std::string, T>>;
    template <class T>
    static T* Find(Props<T>& props, std::string_view key);
    template <class T>
    static const T* Find(const Props<T>& props, std::string_view key);
    TextureSlot& Slot(std::string_view property);

    Props<Color> colors_;
    Props<float> floats_;
    Props<TextureSlot> textures_;
};

}  // namespace engine
