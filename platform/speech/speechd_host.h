// SPDX-License-Identifier: MIT
// The speech driver on speech-dispatcher (speech_client.h).
#pragma once

#include "platform/pc98/machine.h"

namespace speech {

// The program's speech driver; one for the process.
pc98::SpeechDriver& speechd();

}  // namespace speech
