// For the UI tests: a world with the event system hooked in on a chosen screen, and builders of
// canvases and rectangles.
#pragma once

#include "engine/testing/tests_only.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/testing/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine::testing {

class UiTest : public ::testing::Test {
protected:
    UiTest() {
        ui::Install();
        Screen::SetResolution(1000, 500);
    }
    ~UiTest() override { Screen::Reset(); }

    // A root canvas of one pixel per unit.
    static Canvas* MakeCanvas(const char* name, int sortingOrder = 0) {
        GameObject* go = GameObject::Create(name);
        ui::RequireRect(*go);
        Canvas* canvas = go->AddComponent<Canvas>();
        canvas->SetSortingOrder(sortingOrder);
        return canvas;
    }

    // A rectangle at pixel position (x, y) of size (w, h) inside a parent that fills the screen.
    static RectTransform* MakeRect(const char* name, Transform* parent, float x, float y, float w, float h) {
        GameObject* go = GameObject::Create(name, parent);
        RectTransform* rt = go->AddComponent<RectTransform>();
        rt->Set(Vec2::zero, Vec2::zero, Vec2::zero, {x, y}, {w, h});
        return rt;
    }

    static Image* MakeImage(const char* name, Transform* parent, float x, float y, float w, float h) {
        return MakeRect(name, parent, x, y, w, h)->gameObject()->AddComponent<Image>();
    }

    // One frame with a finger pressed, moved or lifted at a point.
    void Down(Vector2 p, int finger = 0) {
        Input::FeedFingerDown(finger, p);
        world.Step();
    }
    void Move(Vector2 p, int finger = 0) {
        Input::FeedFingerMove(finger, p);
        world.Step();
    }
    void Up(Vector2 p, int finger = 0) {
        Input::FeedFingerUp(finger, p);
        world.Step();
    }

    World world;
};

}  // namespace engine::testing
