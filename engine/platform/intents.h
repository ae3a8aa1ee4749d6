// The phone's activity intents (opening another app, such as the picture gallery). The simulation records
// every intent started, with its action, its extras and its type, and logs it.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace engine {

struct AndroidIntent {
    std::string className = "android.content.Intent";
    std::string action;
    std::map<std::string, std::string> extras;
    std::string type;
};

class Intents {
public:
    // Starts the intent from the app's current activity.
    static void StartActivity(const AndroidIntent& intent);
    static const std::vector<AndroidIntent>& Started() { return started_; }
    static void Reset() { started_.clear(); }

private:
    inline static std::vector<AndroidIntent> started_;
};

}  // namespace engine
