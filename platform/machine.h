// The one PC-98 machine model of the running program, shared by the services
// the game calls and the back end that shows it.  Never included by the
// game's own directories.
#pragma once

#include "beeper.h"
#include "keyboard.h"
#include "text_console.h"

namespace machine {

pc98::TextConsole& console();
pc98::Keyboard& keyboard();

// Back to power-on: cleared screen, empty key buffer, default function keys,
// silent beeper, tune timeline forgotten.  For a fresh run in the same process
// (the headless back end runs many games one after another).
void reset();

}  // namespace machine
