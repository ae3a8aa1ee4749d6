// Sections: the session switch | the check | the configuration
#include "services/ar/ar_support_checker.h"

#include <bit>
#include <climits>

#include "engine/core/debug.h"
#include "engine/core/exceptions.h"

namespace Quorvin::Orvex {

using engine::ARSessionState;

// ---- the session switch ----

void ARSupportChecker::EnableAR() {
    // Without a live session the call does nothing, so callers need not check for one.
    if (engine::ARSession* session = arSession.Get()) session->SetEnabled(true);
}

void ARSupportChecker::DisableAR() {
    if (engine::ARSession* session = arSession.Get()) session->SetEnabled(false);
}

// Keeps "not known yet" apart from "not supported": nullopt without a checker or before the check
// ends, then true or false. A caller that reads nullopt as false would rule AR out too early.
std::optional<bool> ARSupportChecker::SupportAnswer() {
    const ARSupportChecker* checker = Instance();
    if (checker == nullptr || !checker->HasChecked()) return std::nullopt;
    return checker->IsSupported();
}

// ---- the check ----

void ARSupportChecker::Start() {
    StartCoroutine(StartRoutine());
}

// Runs the check as a child coroutine and waits for it, so the session is switched off only after
// the answer is stored. A check still running is stopped first, so that two never poll the
// framework at once.
engine::Routine ARSupportChecker::StartRoutine() {
    if (check_.IsRunning()) StopCoroutine(check_);
    check_ = StartCoroutine(CheckAvailabilityCoroutine());
    co_yield check_;
    // Off until the scan scene needs it.
    DisableAR();
}

engine::Routine ARSupportChecker::CheckAvailabilityCoroutine() {
    // There is no editor build of the game, so the check always asks the framework.
    hasChecked_ = false;
    engine::SimulatedARFramework& framework = engine::ARFramework::Simulated();
    framework.CheckAvailability();
    while (framework.Checking()) co_yield nullptr;
    if (framework.state() == ARSessionState::NeedsInstall) {
        engine::Debug::Log("Your device supports AR, but requires a software update.");
        engine::Debug::Log("Attempting install...");
        framework.Install();
        while (framework.Installing()) co_yield nullptr;
    }
    // Read after the optional install, not before: a successful install can then count as Ready,
    // while a state still at NeedsInstall gives false.
    const ARSessionState state = framework.state();
    // There is no co_yield between this line and the next, so no other routine sees the check
    // finished with an old answer.
    hasChecked_ = true;
    isSupported_ = state == ARSessionState::Ready || state == ARSessionState::SessionInitializing ||
                   state == ARSessionState::SessionTracking;
    check_ = {};
}

// ---- the configuration ----

engine::ARConfiguration CustomConfigurationChooser::ChooseConfiguration(
    const std::vector<engine::ARConfigurationDescriptor>& descriptors, uint32_t requestedFeatures) const {
    if (descriptors.empty())
        throw engine::ArgumentException("No configuration descriptors to choose from.", "descriptors");
    const uint32_t trackingModes = requestedFeatures & engine::ARFeatureTrackingModes;
    // Counts the requested bits of the group: none or one passes, two or more throw. The cameras
    // below follow the same rule.
    if (std::popcount(trackingModes) > 1)
        throw engine::ArgumentException(
            "Zero or one tracking mode must be requested. Requested tracking modes => " +
                engine::ARFeatureNames(trackingModes),
            "requestedFeatures");
    const uint32_t cameras = requestedFeatures & engine::ARFeatureCameras;
    if (std::popcount(cameras) > 1)
        throw engine::ArgumentException(
            "Zero or one camera mode must be requested. Requested camera modes => " +
                engine::ARFeatureNames(cameras),
            "requestedFeatures");
    // Any descriptor weighs at least 0, so the first one always beats -1 and best is not null
    // after the loop.
    int bestWeight = -1;
    int32_t bestRank = INT32_MIN;
    const engine::ARConfigurationDescriptor* best = nullptr;
    for (const engine::ARConfigurationDescriptor& descriptor : descriptors) {
        int weight = std::popcount(requestedFeatures & descriptor.capabilities);
        // One point per supported requested feature can give at most 32, so 100 puts a camera
        // match above any other mix. A descriptor with the camera and one more feature scores 2 +
        // 100 = 102; one with five features but no camera scores 5.
        if (cameras != 0 && (descriptor.capabilities & cameras) != 0) weight += 100;
        // Equal weights go to the higher rank; if the ranks are equal too, the earlier descriptor
        // stays.
        if (weight > bestWeight || (weight == bestWeight && descriptor.rank > bestRank)) {
            bestWeight = weight;
            bestRank = descriptor.rank;
            best = &descriptor;
        }
    }
    return {*best, requestedFeatures & best->capabilities};
}

}  // namespace Quorvin::Orvex
