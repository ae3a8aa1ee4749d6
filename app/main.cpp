// orvex: the game. Parses the command line and hands over to the run loop.
#include <csignal>
#include <iostream>

#include "app/game.h"
#include "app/options.h"
#include "app/runner.h"

namespace {
void OnStopSignal(int) {
    orvex::GameLoop::RequestStop();
}
}  // namespace

int main(int argc, char** argv) {
    const orvex::ParsedOptions parsed = orvex::ParseOptions(argc, argv, std::cout, std::cerr);
    if (parsed.exitCode.has_value()) return *parsed.exitCode;
    // Ctrl+C and kill end the run like a quit, so the preferences are saved.
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    return orvex::Run(parsed.options, orvex::RegisterGame, std::cout, std::cerr);
}
