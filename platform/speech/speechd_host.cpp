// SPDX-License-Identifier: MIT
// The speech driver of the game, played by speech-dispatcher: present when a
// server already runs for the user and ZOMO_SPEECH does not turn it off.
// ZOMO_LANG picks the words' language, ZOMO_WORDS=full the fuller words,
// ZOMO_SPEECH_RATE and ZOMO_SPEECH_VOLUME how they are spoken.
//
// What the game and the platform hand over between two of the game's waits
// goes to the server as one message when the game is about to wait: the
// game's word and the fuller words after it are said as one, and a word that
// cuts off drops whatever was handed before it.
#include "speechd_host.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "gathered.h"
#include "speech_client.h"
#include "words.h"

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
                client_ = new speech::SpeechClient(speech::SpeechClient::DefaultReplyPatience, voice());
                client_->connect(ConnectPatience);
            }
            there_ = client_ != nullptr && client_->connected();
        }
        return there_;
    }

    void say(const char* sjisText) override {
        if (client_ != nullptr && sjisText != nullptr) {
            std::string word = words::spoken(sjisText, language_);
            gathered_.add(word, word, true);
        }
    }

    void sayText(const char* utf8Text, bool follows) override {
        if (client_ != nullptr && utf8Text != nullptr) {
            gathered_.add(utf8Text, utf8Text, !follows);
        }
    }

    void handOver() override {
        if (client_ == nullptr || !gathered_.any()) {
            return;
        }
        speech::Gathered::Message message = gathered_.take(language_);
        client_->speak(message.reading, message.cutsOff);
    }

    const char* language() override { return words::languageCode(language_); }
    bool fullerWords() override { return fuller_; }

private:
    speech::Voice voice() const {
        speech::Voice v;
        v.language = language_;
        v.rate = speech::speechLevel(std::getenv("ZOMO_SPEECH_RATE"));
        v.volume = speech::speechLevel(std::getenv("ZOMO_SPEECH_VOLUME")).value_or(speech::DefaultSpeechVolume);
        return v;
    }

    // Lives to the end of the process: its thread may be waiting on a server
    // that no longer answers, and leaving must not wait for it.
    speech::SpeechClient* client_ = nullptr;
    bool asked_ = false;
    bool there_ = false;
    const words::Language language_ = words::languageOf(std::getenv("ZOMO_LANG"));
    const bool fuller_ = words::fullerWordsOf(std::getenv("ZOMO_WORDS"));
    speech::Gathered gathered_;
};

SpeechdDriver driver;

}  // namespace

namespace speech {

pc98::SpeechDriver& speechd() { return driver; }

}  // namespace speech
