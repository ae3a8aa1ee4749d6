// The process state of the whole game, reset as a whole. A new process starts with every changeable
// static at its start-up value; a second launch in one process (tests, benchmarks, the runner called
// twice) must start the same, so all of them reset through ResetProcessState. Each layer keeps the list
// of its own statics in its process_state.cpp; a static added to a layer is added there.
#pragma once

namespace Quorvin::Orvex {

namespace Core {
// The core's statics: the core machine and its controllers, the cross-scene context, the upgrade table.
void ResetProcessState();
}  // namespace Core

// Everything: the engine (scenes, objects, routines, frame hooks, time, input), the content and clip
// registries, the global generator, and the framework, core, services, run and menu statics. Call it
// before the engine's subsystems are installed and the game registered.
void ResetProcessState();

// As a test fixture's first member (before its World): the fixture starts from a new process's state.
struct FreshProcess {
    FreshProcess() { ResetProcessState(); }
};

}  // namespace Quorvin::Orvex
