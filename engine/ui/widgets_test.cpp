// Toggles, toggle groups and sliders: when their events fire and in what order, the group's rules
// on switching off, and the slider's range.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/testing/ui.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"

namespace engine {
namespace {

using testing::UiTest;

class WidgetsTest : public UiTest {
protected:
    Toggle* MakeToggle(const char* name, ToggleGroup* group, bool on) {
        Toggle* t = MakeImage(name, canvas->transform(), 0, 0, 10, 10)->gameObject()->AddComponent<Toggle>();
        t->SetIsOnWithoutNotify(on);
        t->SetGroup(group);
        t->onValueChanged.Add(
            [this, name](bool v) { log.push_back(std::string(name) + (v ? " on" : " off")); });
        return t;
    }

    Canvas* canvas = MakeCanvas("Canvas");
    std::vector<std::string> log;
};

TEST_F(WidgetsTest, ToggleFiresOnChangeOnly) {
    Toggle* t = MakeToggle("t", nullptr, false);
    t->SetIsOn(true);
    t->SetIsOn(true);
    t->SetIsOnWithoutNotify(false);
    t->SetIsOn(true);
    EXPECT_EQ(log, (std::vector<std::string>{"t on", "t on"}));
}

TEST_F(WidgetsTest, GroupTurnsTheOthersOffFirst) {
    ToggleGroup* group = GameObject::Create("Group")->AddComponent<ToggleGroup>();
    Toggle* fps30 = MakeToggle("30", group, true);
    Toggle* fps60 = MakeToggle("60", group, false);
    fps60->SetIsOn(true);
    EXPECT_FALSE(fps30->isOn());
    EXPECT_EQ(log, (std::vector<std::string>{"30 off", "60 on"}));

    // The last one on stays on unless the group allows none.
    log.clear();
    fps60->SetIsOn(false);
    EXPECT_TRUE(fps60->isOn());
    EXPECT_TRUE(log.empty());
    group->SetAllTogglesOff();
    EXPECT_TRUE(fps60->isOn());
    group->SetAllowSwitchOff(true);
    fps60->SetIsOn(false);
    EXPECT_FALSE(group->AnyTogglesOn());
    EXPECT_EQ(log, (std::vector<std::string>{"60 off"}));

    // Without notice, the others go quietly too.
    log.clear();
    fps30->SetIsOn(true);
    fps60->SetIsOnWithoutNotify(true);
    EXPECT_FALSE(fps30->isOn());
    EXPECT_EQ(log, (std::vector<std::string>{"30 on"}));
}

TEST_F(WidgetsTest, ClicksFlipAToggleWithinTheGroupsRules) {
    ToggleGroup* group = GameObject::Create("Group")->AddComponent<ToggleGroup>();
    Toggle* a = MakeToggle("a", group, true);
    Toggle* b = MakeToggle("b", group, false);
    b->GetComponent<RectTransform>()->SetAnchoredPosition({100, 0});
    Down({105, 5});
    Up({105, 5});
    EXPECT_TRUE(b->isOn());
    EXPECT_FALSE(a->isOn());
    Down({105, 5});
    Up({105, 5});
    EXPECT_TRUE(b->isOn());  // clicking the one that is on does not turn the group off
    b->SetInteractable(false);
    Down({5, 5});
    Up({5, 5});
    EXPECT_TRUE(a->isOn());
    EXPECT_EQ(log, (std::vector<std::string>{"a off", "b on", "b off", "a on"}));
}

TEST_F(WidgetsTest, GroupMembershipFollowsTheToggles) {
    ToggleGroup* group = GameObject::Create("Group")->AddComponent<ToggleGroup>();
    Toggle* a = MakeToggle("a", group, true);
    // Joining while on turns the others off.
    Toggle* b = MakeToggle("b", group, true);
    EXPECT_FALSE(a->isOn());
    Object::DestroyImmediate(b->gameObject());
    EXPECT_EQ(group->toggles().size(), 1u);
    // A disabled group does not govern: both may be on, and the last may go off.
    group->SetEnabled(false);
    Toggle* c = MakeToggle("c", group, false);
    a->SetIsOn(true);
    c->SetIsOn(true);
    EXPECT_TRUE(a->isOn() && c->isOn());
    // A group destroyed under its toggles leaves them free.
    group->SetEnabled(true);
    Object::DestroyImmediate(group->gameObject());
    EXPECT_EQ(a->group(), nullptr);
    a->SetIsOn(false);
    EXPECT_FALSE(a->isOn());
}

struct SliderCase {
    float min, max;
    bool whole;
    float set;
    float value;
};

TEST_F(WidgetsTest, SliderHoldsItsValueInRange) {
    const SliderCase cases[] = {
        {0, 1, false, 0.25f, 0.25f},  {0, 1, false, -3, 0},   {0, 1, false, 7, 1},
        {0, 10, true, 3.4f, 3},       {0, 10, true, 3.6f, 4}, {0, 10, true, 12, 10},
        {5, 1, false, 3, 3},          {5, 1, false, 0, 1},    {0, 1, false, NAN, 0},
        {-2, 2, false, -1.5f, -1.5f},
    };
    Slider* s = MakeRect("Slider", canvas->transform(), 0, 0, 100, 10)->gameObject()->AddComponent<Slider>();
    for (const SliderCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.min << ".." << c.max << (c.whole ? " whole" : "") << " set " << c.set);
        s->SetMinValue(-100);
        s->SetMaxValue(100);
        s->SetWholeNumbers(false);
        s->SetValueWithoutNotify(99.5f);
        s->SetWholeNumbers(c.whole);
        s->SetMinValue(c.min);
        s->SetMaxValue(c.max);
        s->SetValue(c.set);
        EXPECT_EQ(s->value(), c.value);
    }
}

TEST_F(WidgetsTest, SliderEventsAndPointer) {
    // The pointer reaches the slider through its background.
    Slider* s =
        MakeImage("Slider", canvas->transform(), 100, 0, 200, 20)->gameObject()->AddComponent<Slider>();
    std::vector<float> values;
    s->onValueChanged.Add([&](float v) { values.push_back(v); });
    s->SetMaxValue(10);
    s->SetValue(4);
    s->SetValue(4);
    s->SetValueWithoutNotify(6);
    s->SetMaxValue(5);  // a narrower range that moves the value tells
    EXPECT_EQ(values, (std::vector<float>{4, 5}));

    values.clear();
    s->SetMaxValue(10);
    Down({150, 10});  // a quarter of the way
    Move({250, 10});
    Up({250, 10});
    EXPECT_EQ(values, (std::vector<float>{2.5f, 7.5f}));
    s->SetInteractable(false);
    Down({110, 10});
    Up({110, 10});
    EXPECT_EQ(s->value(), 7.5f);
}

}  // namespace
}  // namespace engine
