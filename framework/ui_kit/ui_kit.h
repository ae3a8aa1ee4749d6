// The style kit every screen is built with: the palette, and small builders for canvases, panels,
// labels, buttons and title bars, so that screens share one look. Everything is laid out by anchors
// (fractions of the parent's rectangle) on a portrait phone's reference size.
//
// Sections: palette · anchors · canvases and panels · views · labels · buttons and bars · toggles ·
// languages · notices
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/math/vector.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace Quorvin {
class LanguageSelector;
}

namespace engine {
class Button;
class Canvas;
class Toggle;
class GameObject;
class RectTransform;
class Transform;
}  // namespace engine

namespace Quorvin::Orvex::UiKit {

// ---- palette ----

namespace Palette {
inline constexpr engine::Color Background{0.07f, 0.09f, 0.16f, 1.0f};     // behind every screen
inline constexpr engine::Color Surface{0.13f, 0.16f, 0.26f, 1.0f};        // cards and list entries
inline constexpr engine::Color SurfaceRaised{0.19f, 0.23f, 0.36f, 1.0f};  // secondary buttons
inline constexpr engine::Color TitleBar{0.10f, 0.13f, 0.22f, 1.0f};
inline constexpr engine::Color Primary{0.16f, 0.62f, 0.96f, 1.0f};  // the screen's main action
inline constexpr engine::Color Positive{0.22f, 0.74f, 0.42f, 1.0f};
inline constexpr engine::Color Danger{0.86f, 0.27f, 0.30f, 1.0f};
inline constexpr engine::Color Glimcoin{0.98f, 0.78f, 0.22f, 1.0f};
inline constexpr engine::Color Energy{0.35f, 0.95f, 0.72f, 1.0f};
inline constexpr engine::Color Text{0.95f, 0.96f, 0.99f, 1.0f};
inline constexpr engine::Color TextMuted{0.64f, 0.69f, 0.80f, 1.0f};
inline constexpr engine::Color TextOnLight{0.07f, 0.09f, 0.16f, 1.0f};
inline constexpr engine::Color Link{0.45f, 0.78f, 1.0f, 1.0f};
inline constexpr engine::Color Shade{0.0f, 0.0f, 0.0f, 0.6f};  // dims what lies behind a dialog
}  // namespace Palette

// Font sizes in reference units (the reference screen is 1080 wide).
namespace FontSize {
inline constexpr int Title = 64;
inline constexpr int Heading = 52;
inline constexpr int Button = 46;
inline constexpr int Body = 40;
inline constexpr int Small = 32;
}  // namespace FontSize

// ---- anchors ----

// The reference size screens are laid out on.
inline constexpr engine::Vector2 ReferenceSize{1080.0f, 1920.0f};

// A rectangle as fractions of the parent's: left, bottom, right, top.
struct Anchors {
    engine::Vector2 min{0.0f, 0.0f};
    engine::Vector2 max{1.0f, 1.0f};
};

inline constexpr Anchors Fill{};
inline constexpr Anchors Box(float left, float bottom, float right, float top) {
    return Anchors{{left, bottom}, {right, top}};
}
// A full-width band between two heights.
inline constexpr Anchors Band(float bottom, float top) {
    return Box(0.0f, bottom, 1.0f, top);
}

// Puts the object's rectangle at the anchors, with zero offsets; inset shrinks it on every side by
// that many reference units.
engine::RectTransform* Place(engine::GameObject& object, Anchors anchors, float inset = 0.0f);
// Stretches the object over its parent's whole rectangle.
engine::RectTransform* FullScreen(engine::GameObject& object);
// An empty laid-out object, for grouping.
engine::GameObject* Node(engine::Transform* parent, const std::string& name, Anchors anchors);

// ---- canvases and panels ----

// A root canvas filling the screen, scaled from the reference size (width and height blended
// evenly), drawn by sortingOrder. Persistent canvases are kept across scene loads.
engine::Canvas* ScreenCanvas(const std::string& name, int sortingOrder, bool persistent = false);
// A plain coloured rectangle.
engine::Image* Panel(engine::Transform* parent, const std::string& name, Anchors anchors,
                     engine::Color color);

// A content sprite (content/sprites/<name>.json) kept to its own shape inside the anchors, tinted by
// `tint` (white shows its own colours); the pointer passes through it.
engine::Image* Icon(engine::Transform* parent, const std::string& name, Anchors anchors,
                    const std::string& sprite, engine::Color tint = {1.0f, 1.0f, 1.0f, 1.0f});

// ---- views ----

// A screen of type T on `object`, with the canvas group its showing and hiding work through.
template <class T>
T* AddView(engine::GameObject& object) {
    T* view = object.AddComponent<T>();
    view->canvasGroup = object.AddComponent<engine::CanvasGroup>();
    return view;
}

// A screen of type T over `anchors` of a scene's canvas, with no background of its own.
template <class T>
T* NodeView(engine::Transform* canvas, const std::string& name, Anchors anchors = Fill) {
    return AddView<T>(*Node(canvas, name, anchors));
}

// A persistent root canvas named name + "Canvas" holding one panel `name` of `background` over `anchors`
// of the screen; returns the panel's object.
engine::GameObject* CanvasPanel(const std::string& name, int sortingOrder, engine::Color background,
                                Anchors anchors);

// A screen of type T alone on its persistent canvas (CanvasPanel), for screens that outlive scenes.
template <class T>
T* CanvasView(const std::string& name, int sortingOrder, engine::Color background, Anchors anchors = Fill) {
    return AddView<T>(*CanvasPanel(name, sortingOrder, background, anchors));
}

// The sprites the screens share.
namespace Sprites {
inline constexpr const char* Glimcoin = "icon_glimcoin";
inline constexpr const char* Energy = "icon_energy";
inline constexpr const char* WalletEnergy = "icon_wallet_energy";
inline constexpr const char* Distance = "icon_distance";
inline constexpr const char* Level = "icon_level";
inline constexpr const char* Star = "icon_star";
inline constexpr const char* Lock = "icon_lock";
inline constexpr const char* Check = "icon_check";
}  // namespace Sprites

// ---- labels ----

// What a label shows: a localisation key (follows language switches) or a literal text.
struct LabelText {
    std::string key;
    std::string literal;
};
inline LabelText Key(std::string key) {
    return LabelText{std::move(key), {}};
}
inline LabelText Literal(std::string text) {
    return LabelText{{}, std::move(text)};
}

struct LabelStyle {
    int size = FontSize::Body;
    engine::Color color = Palette::Text;
    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter;
};

// A text that lets the pointer through to what lies behind it.
engine::Text* Label(engine::Transform* parent, const std::string& name, Anchors anchors,
                    const LabelText& text, LabelStyle style = {});

// ---- buttons and bars ----

// A coloured button with a centred label child named "Label".
engine::Button* ButtonWithLabel(engine::Transform* parent, const std::string& name, Anchors anchors,
                                const LabelText& text, engine::Color color = Palette::Primary,
                                LabelStyle style = {FontSize::Button});
// A coloured button with nothing on it (icons, or a label added by the caller).
engine::Button* PlainButton(engine::Transform* parent, const std::string& name, Anchors anchors,
                            engine::Color color = Palette::SurfaceRaised);
// A bar across the top of the parent, `height` of it tall, with the title centred on it; the bar is
// named "TitleBar" and its label "Title". Returns the title.
engine::Text* TitleBar(engine::Transform* parent, const LabelText& title, float height = 0.08f,
                       engine::Color color = Palette::TitleBar);

// ---- toggles ----

// Shows its mark exactly while the toggle is on: drawing knows nothing of toggles, so the mark is
// what tells the player the state.
class ToggleMark final : public engine::Behaviour {
public:
    engine::Ref<engine::Toggle> toggle;
    engine::Ref<engine::GameObject> mark;

    void Start() override { LateUpdate(); }
    void LateUpdate() override;
};

// A toggle drawn as a row: a box on the left with its check mark ("Box/Check"), and the label beside it.
engine::Toggle* CheckRow(engine::Transform* parent, const std::string& name, Anchors anchors,
                         const LabelText& text, engine::Color color = Palette::Surface);

// ---- languages ----

// One entry per language the game has, from `top` down its parent: a toggle of one group that loads the
// language when chosen, marked while it is the chosen one.
std::vector<Quorvin::LanguageSelector*> LanguageList(engine::Transform* parent, float top);

// ---- notices ----

// A short line over every screen for a few seconds (a button that leads to something not built yet
// says so where the player looks, not only in the log). Made on first use and kept across scenes.
class Notice final : public engine::Behaviour {
public:
    static constexpr float kSeconds = 2.5f;
    static void Show(const std::string& text);
    // The live notice, or null before the first.
    static Notice* Current();

    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Text> label;
    float remaining = 0.0f;

    void Update() override;
};

}  // namespace Quorvin::Orvex::UiKit
