// The speech driver of the game, played by speech-dispatcher: present when a
// server already runs for the user and ZOMO_SPEECH does not turn it off.
#include <chrono>
#include <cstdlib>

#include "platform/host.h"
#include "speech_client.h"

namespace {

// How long the game waits, once at start, for a running server to answer.
constexpr std::chrono::milliseconds ConnectPatience {1500};

// Lives to the end of the process: its thread may be waiting on a server
// that no longer answers, and leaving must not wait for it.
speech::SpeechClient* client = nullptr;
bool asked = false;

}  // namespace

namespace host {

bool speechAvailable() {
    if (!asked) {
        asked = true;
        if (!speech::speechTurnedOff(std::getenv("ZOMO_SPEECH"))) {
            client = new speech::SpeechClient;
            client->connect(ConnectPatience);
        }
    }
    return client != nullptr && client->connected();
}

void speechSay(const char* sjisText) {
    if (client != nullptr && sjisText != nullptr) {
        client->say(sjisText);
    }
}

}  // namespace host
