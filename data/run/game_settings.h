// The run's tuning asset lives with the run's data; this name stays for the code that included it here.
#pragma once

#include "gameplay/run/data/game_settings.h"
