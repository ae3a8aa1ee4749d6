// The game's registration: every scene (boot first) and every prefab.
#pragma once

namespace orvex {

void RegisterGame();

}  // namespace orvex
