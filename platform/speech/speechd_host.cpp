// SPDX-License-Identifier: MIT
// The speech driver of the game, played by speech-dispatcher: present when a
// server already runs for the user and ZOMO_SPEECH does not turn it off.
#include "speechd_host.h"

#include <chrono>
#include <cstdlib>

#include "speech_client.h"

namespace {

// How long the game waits, once at start, for a running server to answer.
constexpr std::chrono::milliseconds ConnectPatience {1500};

class SpeechdDriver final : public pc98::SpeechDriver {
public:
    // Looks for the server the first time it is asked; the answer then
    // stands for the rest of the program.
    bool available() override {
        if (!asked_) {
            asked_ = true;
            if (!speech::speechTurnedOff(std::getenv("ZOMO_SPEECH"))) {
                client_ = new speech::SpeechClient;
                client_->connect(ConnectPatience);
            }
            there_ = client_ != nullptr && client_->connected();
        }
        return there_;
    }

    void say(const char* sjisText) override {
        if (client_ != nullptr && sjisText != nullptr) {
            client_->say(sjisText);
        }
    }

private:
    // Lives to the end of the process: its thread may be waiting on a server
    // that no longer answers, and leaving must not wait for it.
    speech::SpeechClient* client_ = nullptr;
    bool asked_ = false;
    bool there_ = false;
};

SpeechdDriver driver;

}  // namespace

namespace speech {

pc98::SpeechDriver& speechd() { return driver; }

}  // namespace speech
