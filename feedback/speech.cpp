#include "feedback/speech.h"

#include "app/game_state.h"
#include "platform/platform.h"

SpeechState detectSpeechDriver() {
    if (gameState.speechState != SpeechUnknown) {
        return static_cast<SpeechState>(gameState.speechState);
    }
    std::uint8_t signature[SpeechSignatureBytes];
    speechDriverSignature(signature);
    gameState.speechState = SpeechAbsent;
    static constexpr char expected[SpeechSignatureBytes + 1] = "VDM100";
    for (int i = 0; i < SpeechSignatureBytes; ++i) {
        if (signature[i] != static_cast<std::uint8_t>(expected[i])) {
            return SpeechAbsent;
        }
    }
    gameState.speechState = SpeechPresent;
    return SpeechPresent;
}

void speak(const char* text) {
    if (detectSpeechDriver() == SpeechAbsent) {
        return;
    }
    callSpeechDriver(text);
}

void announce(const char* word, const char* hiddenWord) {
    speak(word);
    if (detectSpeechDriver() != SpeechPresent) {
        writeConsole(hiddenWord);
    }
}
