// The story level's pieces that stand on their own: the render texture's size and input scale, and the
// countdown's texts and animator triggers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/render/screen.h"
#include "engine/testing/world.h"
#include "engine/ui/graphic.h"
#include "scenes/defined/game_defined_states.h"

namespace {

using namespace Quorvin::Orvex::Game::Defined;
using Quorvin::Orvex::Game::CountdownView;

TEST(GameDefinedContext, RenderTextureIsTheBaseSizeTimesTheScaleRoundedUp) {
    engine::testing::World world;
    engine::RawImage* image = engine::GameObject::Create("Run")->AddComponent<engine::RawImage>();
    // At 0.33 the exact size is 356.4 by 633.6, which rounds up to 357 by 634. The other two cases
    // come out whole and must not gain a pixel.
    struct Case {
        engine::Vector2 base;
        float scale;
        int width, height;
    } cases[] = {{{1080.0f, 1920.0f}, 0.5f, 540, 960},
                 {{1080.0f, 1920.0f}, 0.33f, 357, 634},
                 {{100.0f, 50.0f}, 1.0f, 100, 50}};
    // One context serves all the cases, so the second and third each replace an existing texture.
    GameDefinedContext context;
    context.renderTextureTarget = image;
    // Shares ownership of the replaced texture, so the object is still there to be asked whether
    // it was released.
    std::shared_ptr<engine::RenderTexture> previous;
    for (const Case& c : cases) {
        context.renderTextureBaseSize = c.base;
        context.renderTextureScale = c.scale;
        context.UpdateRenderTexture();
        // ASSERT and not EXPECT, because the next lines dereference the texture.
        ASSERT_TRUE(context.renderTexture);
        EXPECT_EQ(context.renderTexture->width(), c.width);
        EXPECT_EQ(context.renderTexture->height(), c.height);
        EXPECT_EQ(image->texture(), context.renderTexture.get());
        if (previous) {
            EXPECT_FALSE(previous->IsCreated()) << "the texture it replaces is released";
        }
        previous = context.renderTexture;
    }
}

TEST(GameDefinedStartState, CountsThreeTwoOneThenGo) {
    engine::testing::World world;
    engine::GameObject* root = engine::GameObject::Create("Countdown");
    GameDefinedStartState state;
    CountdownView& view = state.view;
    // The view is wired by hand since OnEnter, which would bind it, is not called here.
    view.titleAnim = root->AddComponent<engine::Animator>();
    view.title = engine::GameObject::Create("Title", root->transform())->AddComponent<engine::Text>();
    view.titleOverlay =
        engine::GameObject::Create("Overlay", root->transform())->AddComponent<engine::Text>();
    view.description =
        engine::GameObject::Create("Description", root->transform())->AddComponent<engine::Text>();
    // Starting from 0 makes the first step, 3.0, count as a change, hence one tick already in the
    // first row.
    state.cachedCountdown = 0.0f;
    // ticks and gos are running totals, not counts per step. The time left is rounded up: 2.5
    // still shows "3" and adds no tick, 2.0 shows "2" and brings the total to 2, and 0.01 still
    // shows "1". "GO!" begins at exactly 0, and -0.01 must not fire it again.
    struct Step {
        float left;
        const char* title;
        int ticks, gos;
    } steps[] = {{3.0f, "3", 1, 0},  {2.5f, "3", 1, 0},   {2.0f, "2", 2, 0},    {1.0f, "1", 3, 0},
                 {0.01f, "1", 3, 0}, {0.0f, "GO!", 3, 1}, {-0.01f, "GO!", 3, 1}};
    for (const Step& s : steps) {
        state.startCountdown = s.left;
        // Called directly, since OnUpdate would also subtract the frame's time and, below 0,
        // switch states through a machine this test doesn't set up.
        state.UpdateElements();
        EXPECT_EQ(view.title->text(), s.title) << s.left;
        EXPECT_EQ(view.titleOverlay->text(), s.title) << s.left;
        EXPECT_EQ(view.titleAnim->TriggerCount("Tick"), s.ticks) << s.left;
        EXPECT_EQ(view.titleAnim->TriggerCount("Go"), s.gos) << s.left;
        EXPECT_EQ(view.description->text(), "Get Ready!");
    }
}

}  // namespace
