// exploratory
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/game.h"
#include "core/core_context.h"
#include "core/core_machine.h"
#include "core/states/core_privacy_state.h"
#include "core/upgrades/upgrades.h"
#include "engine/assets/assets.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/prefs.h"
#include "engine/testing/world.h"
#include "framework/localisation/localized.h"
#include "framework/time/time_provider.h"
#include "services/ads/ads.h"
#include "services/iap/iap.h"

namespace {
using namespace Quorvin::Orvex::Core;
using engine::Prefs;
namespace fs = std::filesystem;

struct Case { const char* file; const char* garble; };

TEST(Explore, Content) {
    const fs::path source = engine::Assets::ContentRoot();
    const Case cases[] = {
        {"battery/BatteryProfile.json", nullptr}, {"battery/BatteryProfile.json", "{\"maxCharges\": \"x\"}"},
        {"core/core_data.json", nullptr}, {"core/core_data.json", "{"},
        {"localization/english.csv", nullptr}, {"localization/english.csv", "\"\"\"\n,,,\n"},
        {"localization/Localization.json", nullptr},
        {"scenes/tutorial.json", nullptr}, {"scenes/tutorial.json", "[]"},
        {"upgrades/current.json", nullptr},
        {"sounds/library.json", "{"},
        {"performance/PerformanceData.json", nullptr},
        {"video/VideoData.json", nullptr},
        {"rewards/RewardProfile.json", nullptr},
    };
    int idx = -1;
    for (const Case& c : cases) {
        ++idx;
        if (getenv("CASE") && atoi(getenv("CASE")) != idx) continue;
        engine::testing::TempDir dir;
        fs::copy(source, dir.path() + "/content", fs::copy_options::recursive);
        const fs::path target = fs::path(dir.path()) / "content" / c.file;
        if (c.garble) std::ofstream(target, std::ios::trunc) << c.garble; else fs::remove(target);
        Prefs::ResetForTests();
        Prefs::Open(dir.path() + "/prefs.json");
        CoreMachine::ResetStatics();
        CoreContext::ResetStatics();
        Ads::ResetForTests();
        IAP::ResetForTests();
        Quorvin::Localized::Reset();
        Upgrades::Upgrades::needsRefund = false;
        TimeProvider::timeScale = 1.0f;
        engine::Assets::Clear();
        {
            engine::testing::World world(engine::testing::World::Options{dir.path()});
            engine::Assets::SetContentRoot(dir.path() + "/content");
            orvex::RegisterGame();
            std::string what = "ok";
            try {
                world.Boot();
                world.Step(5);
                CoreMachine* core = CoreMachine::instance();
                what = core && core->IsInForeground<CorePrivacyState>() ? "privacy" : "other";
                if (core && core->IsInForeground<CorePrivacyState>()) {
                    auto r = engine::ui::ClickPath("ViewPrivacyCanvas/ViewPrivacy/Agree");
                    world.Step(30);
                    what += " click=" + std::to_string((int)r) + " scene=" + engine::SceneManager::GetActiveScene()->name();
                }
            } catch (const std::exception& e) {
                what = std::string("THROW ") + e.what();
            }
            std::cout << std::flush << "=== " << c.file << (c.garble ? " garbled" : " missing") << ": " << what << std::endl;
            for (const auto& l : world.log().Lines()) if (l.level >= engine::LogLevel::Warning) std::cout << "   " << l.text << "\n";
        }
        engine::Assets::SetContentRoot(source);
        CoreMachine::ResetStatics();
        Prefs::ResetForTests();
    }
}
}  // namespace
