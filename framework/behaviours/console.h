// Console: the in-game debug console of development builds. This build prints nothing; services keep
// their calls to it so the console can return without touching them.
#pragma once

#include <string_view>

namespace engine {
class Text;
}

class Console {
public:
    bool IsConsoleEnabled = false;
    engine::Text* consoleText = nullptr;  // never set in this build

    static Console& instance() {
        static Console console;
        return console;
    }

    static void Print(std::string_view) {}
    template <class... Args>
    static void PrintFormat(std::string_view, const Args&...) {}
};
