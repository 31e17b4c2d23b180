// SPDX-License-Identifier: MIT
// For hosts without a sound device or a speech server.  The game keeps its
// timing, since delays are the clock's and not the speaker's, and with no
// speech driver it shows its hidden words.
#pragma once

#include "platform/pc98/machine.h"

namespace silent {

class Speaker final : public pc98::Speaker {
public:
    void start() override {}
    void change(bool, std::uint16_t, std::uint64_t) override {}
    void drain() override {}
};

class NoSpeech final : public pc98::SpeechDriver {
public:
    bool available() override { return false; }
    void say(const char*) override {}
};

}  // namespace silent
