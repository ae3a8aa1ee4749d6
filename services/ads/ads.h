// Ads: the advertising SDK's wrappers and the player's consent to personalised ads. So far the consent
// and the start of the SDK, which happens once the privacy consent is settled.
#pragma once

namespace Quorvin::Orvex::Core {

class Ads {
public:
    // The player's consent to personalised advertising, handed to the SDK when it starts.
    inline static bool personalizedAds = false;

    // Starts the SDK with the current consent; later calls do nothing.
    static void Initialize();
    static bool IsInitialized() { return initialized_; }

    // Tests: back to before the start.
    static void ResetForTests();

private:
    inline static bool initialized_ = false;
};

}  // namespace Quorvin::Orvex::Core
