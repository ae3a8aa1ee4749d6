// ARSupportChecker: asks the phone's AR framework once, when the app starts, whether it can run an AR
// session (installing the framework's device software when it says that it is missing), keeps the answer
// for the home screen's AR button, and owns the switch of the app's one AR session, which the scan scene
// turns on. It lives on an object kept from the boot scene on, with the session beside it.
//
// CustomConfigurationChooser picks the session's camera configuration from those the device offers.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/platform/ar_framework.h"
#include "engine/routine/routine.h"
#include "engine/routine/scheduler.h"

namespace Quorvin::Orvex {

class ARSupportChecker final : public engine::Behaviour {
public:
    // The live checker; null before the boot scene made it.
    static ARSupportChecker* Instance() { return instance_.Get(); }

    // The check has finished (once per launch).
    bool HasChecked() const { return hasChecked_; }
    // The phone can run an AR session; meaningful once HasChecked.
    bool IsSupported() const { return isSupported_; }

    engine::Ref<engine::ARSession> arSession;

    void EnableAR();
    void DisableAR();

    void Awake() override { instance_ = this; }
    void Start() override;
    engine::Routine CheckAvailabilityCoroutine();

    // The home screen's question: no answer until the check has finished.
    static std::optional<bool> SupportAnswer();

    static void ResetStatics() { instance_ = nullptr; }

private:
    engine::Routine StartRoutine();
    inline static engine::Ref<ARSupportChecker> instance_;
    bool hasChecked_ = false;
    bool isSupported_ = false;
    engine::Coroutine check_;
};

class CustomConfigurationChooser {
public:
    // The configuration to run: the best-scored descriptor with the requested features it supports.
    // Throws engine::ArgumentException (naming "descriptors" or "requestedFeatures") for no descriptors,
    // more than one tracking mode or more than one camera asked for.
    engine::ARConfiguration ChooseConfiguration(
        const std::vector<engine::ARConfigurationDescriptor>& descriptors, uint32_t requestedFeatures) const;
};

}  // namespace Quorvin::Orvex
