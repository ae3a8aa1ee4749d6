// Long play from a fresh install by a seeded random player: swipes anywhere on the screen, presses on
// whichever buttons can be pressed, and the app losing and regaining its focus. Nothing may crash, and
// once the first minute has been played neither the live objects nor the heap in use (what the allocator
// has handed out and not had back, which sees a leak long before the resident size does) may keep growing.
// ORVEX_SOAK_FRAMES sets the length (the sanitizer pass of CI runs a shorter one).
//
// Sections: the player | the measures | the test
#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/game.h"
#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/input/input.h"
#include "engine/loop/application.h"
#include "engine/platform/clock.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/prefs.h"
#include "engine/testing/world.h"
#include "engine/ui/screen_size.h"
#include "engine/ui/selectable.h"
#include "services/core/core_machine.h"
#include "tests/scenario_support.h"

namespace {

using namespace Quorvin::Orvex::Core;

// A debug build plays this many in well under two minutes.
constexpr int64_t kDefaultFrames = 100000;
constexpr int64_t kFirstMinute = 60 * 60;
constexpr int64_t kSampleEvery = 600;

int64_t SoakFrames() {
    const char* value = std::getenv("ORVEX_SOAK_FRAMES");
    if (value == nullptr || *value == '\0') return kDefaultFrames;
    return std::max<int64_t>(std::atoll(value), kFirstMinute + kSampleEvery);
}

// ---- the player ----

// The path GameObject::Find takes to reach the object.
std::string PathOf(const engine::GameObject& object) {
    std::string path = object.name();
    for (engine::Transform* t = object.transform()->parent(); t != nullptr; t = t->parent())
        path = t->gameObject()->name() + "/" + path;
    return path;
}

class RandomPlayer {
public:
    explicit RandomPlayer(uint32_t seed) : random_(seed) {}

    // What the player does in the frame about to be stepped.
    void Act() {
        if (swipeFramesLeft_ > 0) {
            ContinueSwipe();
        } else if (Chance(0.03)) {
            StartSwipe();
        } else if (Chance(0.01)) {
            PressAButton();
        }
        if (unfocusedFramesLeft_ > 0 && --unfocusedFramesLeft_ == 0) {
            engine::Application::SetFocus(true);
        } else if (unfocusedFramesLeft_ == 0 && Chance(0.0005)) {
            engine::Application::SetFocus(false);
            unfocusedFramesLeft_ = Between(1, 120);
        }
    }

    int clicks() const { return clicks_; }

private:
    bool Chance(double p) { return std::bernoulli_distribution(p)(random_); }
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    glm::vec2 AnyPoint() {
        const glm::vec2 size = engine::ui::ScreenSize();
        return {std::uniform_real_distribution<float>(0.0f, size.x)(random_),
                std::uniform_real_distribution<float>(0.0f, size.y)(random_)};
    }

    void StartSwipe() {
        at_ = AnyPoint();
        to_ = AnyPoint();
        swipeFramesLeft_ = Between(1, 12);
        engine::Input::FeedFingerDown(0, at_);
    }
    void ContinueSwipe() {
        at_ += (to_ - at_) / static_cast<float>(swipeFramesLeft_);
        if (--swipeFramesLeft_ == 0)
            engine::Input::FeedFingerUp(0, at_);
        else
            engine::Input::FeedFingerMove(0, at_);
    }

    void PressAButton() {
        buttons_.clear();
        engine::ObjectRegistry::Instance().ForEachLive([this](engine::Behaviour& b) {
            auto* button = dynamic_cast<engine::Button*>(&b);
            if (button != nullptr && button->isActiveAndEnabled() && button->IsInteractable())
                buttons_.push_back(button);
        });
        if (buttons_.empty()) return;
        engine::Button* button =
            buttons_[static_cast<size_t>(Between(0, static_cast<int>(buttons_.size()) - 1))];
        // Through the raycast, as a finger: a covered button is not pressed.
        if (engine::ui::ClickPath(PathOf(*button->gameObject())) == engine::ui::ClickResult::Clicked)
            ++clicks_;
    }

    std::mt19937 random_;
    glm::vec2 at_{}, to_{};
    int swipeFramesLeft_ = 0;
    int unfocusedFramesLeft_ = 0;
    int clicks_ = 0;
    std::vector<engine::Button*> buttons_;
};

// ---- the measures ----

size_t MaxRssKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<size_t>(usage.ru_maxrss);
}

// Bytes the allocator has handed out and not had back.
size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The most objects, behaviours and heap in use seen in each scene, over a stretch of play.
struct Peaks {
    struct Counts {
        size_t objects = 0;
        size_t behaviours = 0;
        size_t heap = 0;
    };
    std::map<std::string, Counts> byScene;

    void Sample(size_t heap) {
        Counts& peak = byScene[scenario::ActiveSceneName()];
        const engine::ObjectRegistry& registry = engine::ObjectRegistry::Instance();
        peak.objects = std::max(peak.objects, registry.ObjectCount());
        peak.behaviours = std::max(peak.behaviours, registry.LiveBehaviourCount());
        peak.heap = std::max(peak.heap, heap);
    }
};

// Room for pools that fill up to their working size, not for a leak that grows with play.
bool Within(size_t later, size_t earlier) {
    return later <= earlier + earlier / 10 + 64;
}
// The heap of a scene may move by a few of its buffers (a string that grew, a vector at a new capacity)
// but not by what a leak of a few KiB per scene load adds up to over the run.
constexpr size_t kHeapAllowance = 256 * 1024;
[[maybe_unused]] bool HeapWithin(size_t later, size_t earlier) {
    return later <= earlier + kHeapAllowance;
}

// ---- the test ----

TEST(Soak, RandomPlayFromAFreshInstallNeitherCrashesNorGrows) {
    engine::Clock::SetFixed(engine::Clock::FromDate(2024, 3, 1, 12));
    engine::Prefs::ResetForTests();
    scenario::ResetGameStatics();
    const int64_t frames = SoakFrames();
    {
        engine::testing::World world;
        engine::Prefs::Open(world.dataDir() + "/prefs.json");
        orvex::RegisterGame();
        world.Boot();

        RandomPlayer player(20240301);
        // The first half after the first minute sets the peaks the second half may not outgrow.
        const int64_t half = kFirstMinute + (frames - kFirstMinute) / 2;
        Peaks early, late;
        [[maybe_unused]] size_t rssAfterFirstMinute = 0;
        size_t heapAfterFirstMinute = 0;
        // The report: heap in use over the run, a line every tenth of it.
        const int64_t reportEvery =
            std::max<int64_t>(kSampleEvery, (frames / 10) / kSampleEvery * kSampleEvery);
        std::printf("soak: %lld frames; heap in use (KiB), live objects, scene:\n",
                    static_cast<long long>(frames));
        for (int64_t frame = 0; frame < frames; ++frame) {
            player.Act();
            world.Step();
            if (frame == kFirstMinute) {
                rssAfterFirstMinute = MaxRssKiB();
                heapAfterFirstMinute = HeapInUse();
            }
            if (frame % kSampleEvery == 0) {
                // An exception the engine caught is a crash that did not take the process down. The
                // captured lines are let go as they are checked, so that the log is not what grows.
                for (const engine::LogLine& line : world.log().Lines())
                    EXPECT_NE(line.level, engine::LogLevel::Exception) << line.text;
                world.log().Clear();
            }
            if (frame >= kFirstMinute && frame % kSampleEvery == 0) {
                const size_t heap = HeapInUse();
                (frame < half ? early : late).Sample(heap);
                if ((frame - kFirstMinute) % reportEvery == 0 || frame + kSampleEvery >= frames)
                    std::printf("soak: frame %9lld  heap %7zu KiB  objects %5zu  %s\n",
                                static_cast<long long>(frame), heap / 1024,
                                engine::ObjectRegistry::Instance().ObjectCount(),
                                scenario::ActiveSceneName().c_str());
            }
        }
        std::printf("soak: heap after the first minute %zu KiB, peak RSS %zu KiB\n",
                    heapAfterFirstMinute / 1024, MaxRssKiB());
        EXPECT_GT(player.clicks(), 0);
        // An exception the engine caught is a crash that did not take the process down.
        for (const engine::LogLine& line : world.log().Lines())
            EXPECT_NE(line.level, engine::LogLevel::Exception) << line.text;

        for (const auto& [scene, peak] : late.byScene) {
            auto before = early.byScene.find(scene);
            if (before == early.byScene.end()) continue;
            SCOPED_TRACE("scene '" + scene + "'");
            EXPECT_PRED2(Within, peak.objects, before->second.objects);
            EXPECT_PRED2(Within, peak.behaviours, before->second.behaviours);
#if !defined(__SANITIZE_ADDRESS__)
            // The address sanitizer's allocator is not the one mallinfo2 reports on.
            EXPECT_PRED2(HeapWithin, peak.heap, before->second.heap);
#endif
        }
#if !defined(__SANITIZE_ADDRESS__)
        // The address sanitizer holds freed memory back for a while, so only an ordinary build can tell.
        EXPECT_LE(MaxRssKiB(), rssAfterFirstMinute + 16 * 1024)
            << "KiB after the first minute: " << rssAfterFirstMinute;
#endif
    }
    CoreMachine::ResetStatics();
    engine::Prefs::ResetForTests();
    engine::Clock::UseSystem();
}

}  // namespace
