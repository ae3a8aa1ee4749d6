// Included by every test helper: the helpers are built into tests only, whose testing libraries define
// ORVEX_TESTING; a helper included by the game does not compile.
#pragma once

#ifndef ORVEX_TESTING
#error "A test helper is included outside the tests."
#endif
