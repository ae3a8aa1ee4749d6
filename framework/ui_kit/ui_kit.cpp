/*
 * Builds interface objects in code from a few layers: Node creates a child and lays it out, Panel
 * adds a coloured image to it, and buttons, rows, bars and list entries are put together from
 * Panel and Label. ScreenCanvas makes the parentless canvases that such trees hang from. The
 * builders hand back a component or object for the caller to wire up. Two behaviours keep working
 * afterwards: ToggleMark copies a toggle's state onto an object, and Notice counts down the single
 * shared message line.
 */
#include "framework/ui_kit/ui_kit.h"

#include "engine/core/game_object.h"
#include "engine/loop/time.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/toggle.h"
#include "framework/localisation/localized.h"

namespace Quorvin::Orvex::UiKit {

engine::RectTransform* Place(engine::GameObject& object, Anchors anchors, float inset) {
    engine::RectTransform* rect = engine::ui::RequireRect(object);
    // The size is relative to the anchored area and the pivot is centred, so an inset of 10 gives
    // -20 on each axis, which is 10 off every side.
    rect->Set(anchors.min, anchors.max, {0.5f, 0.5f}, {0.0f, 0.0f}, {-2.0f * inset, -2.0f * inset});
    return rect;
}

engine::RectTransform* FullScreen(engine::GameObject& object) {
    return Place(object, Fill);
}

engine::GameObject* Node(engine::Transform* parent, const std::string& name, Anchors anchors) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    Place(*object, anchors);
    return object;
}

engine::Canvas* ScreenCanvas(const std::string& name, int sortingOrder, bool persistent) {
    engine::GameObject* root = engine::GameObject::Create(name);
    FullScreen(*root);
    engine::Canvas* canvas = root->AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    canvas->SetScaleMode(engine::Canvas::ScaleMode::ScaleWithScreenSize);
    canvas->SetReferenceResolution(ReferenceSize);
    canvas->SetMatchWidthOrHeight(0.5f);
    if (persistent) engine::SceneManager::DontDestroyOnLoad(root);
    return canvas;
}

engine::Image* Panel(engine::Transform* parent, const std::string& name, Anchors anchors,
                     engine::Color color) {
    engine::Image* image = Node(parent, name, anchors)->AddComponent<engine::Image>();
    image->SetColor(color);
    return image;
}

engine::GameObject* CanvasPanel(const std::string& name, int sortingOrder, engine::Color background,
                                Anchors anchors) {
    engine::Canvas* canvas = ScreenCanvas(name + "Canvas", sortingOrder, true);
    return Panel(canvas->transform(), name, anchors, background)->gameObject();
}

engine::Image* Icon(engine::Transform* parent, const std::string& name, Anchors anchors,
                    const std::string& sprite, engine::Color tint) {
    engine::Image* image = Panel(parent, name, anchors, tint);
    image->SetSprite(sprite);
    image->SetPreserveAspect(true);
    // Lets a tap on an icon that lies on a button reach the button.
    image->SetRaycastTarget(false);
    return image;
}

engine::Text* Label(engine::Transform* parent, const std::string& name, Anchors anchors,
                    const LabelText& text, LabelStyle style) {
    engine::GameObject* object = Node(parent, name, anchors);
    engine::Text* label = object->AddComponent<engine::Text>();
    label->SetColor(style.color);
    label->SetFontSize(style.size);
    label->SetAlignment(style.alignment);
    label->SetRaycastTarget(false);
    // A key wins over a literal: when both are set the literal is ignored. When both are empty the
    // label starts blank, which suits text that is filled in later.
    if (!text.key.empty())
        object->AddComponent<LocalizedText>()->defaultKey = text.key;
    else
        label->SetText(text.literal);
    return label;
}

engine::Button* PlainButton(engine::Transform* parent, const std::string& name, Anchors anchors,
                            engine::Color color) {
    return Panel(parent, name, anchors, color)->gameObject()->AddComponent<engine::Button>();
}

engine::Button* ButtonWithLabel(engine::Transform* parent, const std::string& name, Anchors anchors,
                                const LabelText& text, engine::Color color, LabelStyle style) {
    engine::Button* button = PlainButton(parent, name, anchors, color);
    Label(button->transform(), "Label", Fill, text, style);
    return button;
}

engine::Text* TitleBar(engine::Transform* parent, const LabelText& title, float height, engine::Color color) {
    // Heights count from the bottom, so a height of 0.08 gives the band from 0.92 to 1.0 of the
    // parent.
    engine::Image* bar = Panel(parent, "TitleBar", Band(1.0f - height, 1.0f), color);
    return Label(bar->transform(), "Title", Box(0.15f, 0.0f, 0.85f, 1.0f), title,
                 {FontSize::Title, Palette::Text, engine::TextAnchor::MiddleCenter});
}

// Polls the toggle instead of listening to it, so a change made from code shows as well. SetActive
// is called only when the two states differ, and nothing happens while either reference is empty.
void ToggleMark::LateUpdate() {
    engine::Toggle* t = toggle.Get();
    engine::GameObject* m = mark.Get();
    if (t != nullptr && m != nullptr && m->activeSelf() != t->isOn()) m->SetActive(t->isOn());
}

engine::Toggle* CheckRow(engine::Transform* parent, const std::string& name, Anchors anchors,
                         const LabelText& text, engine::Color color) {
    engine::Image* row = Panel(parent, name, anchors, color);
    engine::Toggle* toggle = row->gameObject()->AddComponent<engine::Toggle>();
    engine::Image* box = Panel(row->transform(), "Box", Box(0.03f, 0.15f, 0.15f, 0.85f), Palette::TextMuted);
    // Box and check let the pointer through, so the whole row acts as one target for the toggle.
    box->SetRaycastTarget(false);
    engine::Image* check = Panel(box->transform(), "Check", Fill, Palette::Positive);
    check->SetRaycastTarget(false);
    // Replaces the full-size placement from Panel: the check is drawn 10 units in from each side,
    // leaving a rim of the box visible.
    Place(*check->gameObject(), Fill, 10.0f);
    Label(row->transform(), "Label", Box(0.2f, 0.0f, 0.97f, 1.0f), text,
          {FontSize::Body, Palette::Text, engine::TextAnchor::MiddleLeft});
    // Sits on the row and not on the check, because the check is inactive while the toggle is off
    // and could not switch itself back on.
    ToggleMark* mark = row->gameObject()->AddComponent<ToggleMark>();
    mark->toggle = toggle;
    mark->mark = check->gameObject();
    return toggle;
}

// ---- languages ----

std::vector<Quorvin::LanguageSelector*> LanguageList(engine::Transform* parent, float top) {
    std::vector<Quorvin::LanguageSelector*> selectors;
    // The group is added to the parent's own object, so each call adds another one there.
    engine::ToggleGroup* group = parent->gameObject()->AddComponent<engine::ToggleGroup>();
    const char* languages[] = {"english", "german"};
    for (const char* language : languages) {
        // Each entry is 0.08 tall and the next starts 0.1 lower: with top at 0.8 the first spans
        // 0.72 to 0.8 and the second 0.62 to 0.7.
        engine::Image* entry = Panel(parent, language, Box(0.1f, top - 0.08f, 0.9f, top), Palette::Surface);
        engine::Toggle* toggle = entry->gameObject()->AddComponent<engine::Toggle>();
        toggle->SetGroup(group);
        // The chosen language: a bar down the entry's left edge and a lighter frame.
        engine::Image* chosen = Panel(entry->transform(), "Chosen", Fill, Palette::SurfaceRaised);
        chosen->SetRaycastTarget(false);
        Panel(chosen->transform(), "Edge", Box(0.0f, 0.0f, 0.025f, 1.0f), Palette::Primary)
            ->SetRaycastTarget(false);
        ToggleMark* mark = entry->gameObject()->AddComponent<ToggleMark>();
        mark->toggle = toggle;
        mark->mark = chosen->gameObject();
        Quorvin::LanguageSelector* selector = entry->gameObject()->AddComponent<Quorvin::LanguageSelector>();
        selector->toggle = toggle;
        selector->title = Label(entry->transform(), "Title", Fill, Literal(""), {FontSize::Heading});
        selector->languageString = language;
        selectors.push_back(selector);
        top -= 0.1f;
    }
    return selectors;
}

// ---- notices ----

namespace {
// Reads null before the first notice and again once that notice is destroyed; Show then builds a
// new one.
engine::Ref<Notice> current_notice;
}

Notice* Notice::Current() {
    return current_notice.Get();
}

void Notice::Show(const std::string& text) {
    Notice* notice = current_notice.Get();
    if (notice == nullptr) {
        engine::Canvas* canvas = ScreenCanvas("NoticeCanvas", 200, true);
        notice = canvas->gameObject()->AddComponent<Notice>();
        engine::Image* panel = Panel(canvas->transform(), "Notice", Box(0.08f, 0.12f, 0.92f, 0.19f),
                                     {0.02f, 0.03f, 0.07f, 0.88f});
        panel->SetRaycastTarget(false);
        // Only this panel is switched on and off. The Notice component sits on the canvas object,
        // which stays active.
        notice->panel = panel->gameObject();
        notice->label = Label(panel->transform(), "Text", Fill, Literal(""), {FontSize::Body});
        current_notice = notice;
    }
    if (engine::Text* label = notice->label.Get()) label->SetText(text);
    if (engine::GameObject* panel = notice->panel.Get()) panel->SetActive(true);
    // A new message replaces the text and restarts the full time; messages are not queued. With
    // 2.5 seconds, a second call one second after the first keeps the panel up until 3.5.
    notice->remaining = kSeconds;
}

void Notice::Update() {
    // Once the time has run out there is nothing left to do, so the panel is hidden just once per
    // showing.
    if (remaining <= 0.0f) return;
    // Unscaled time keeps the notice's duration the same when the engine's time scale changes.
    remaining -= engine::Time::unscaledDeltaTime();
    if (remaining <= 0.0f)
        if (engine::GameObject* p = panel.Get()) p->SetActive(false);
}

}  // namespace Quorvin::Orvex::UiKit
