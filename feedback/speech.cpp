// SPDX-License-Identifier: MIT
#include "feedback/speech.h"

#include <cstdio>

#include "app/game_state.h"
#include "platform/platform.h"

// Only the first call asks the platform for the signature; the verdict stays in
// gameState.speechState and later calls return it.
SpeechState detectSpeechDriver() {
    if (gameState.speechState != SpeechUnknown) {
        return static_cast<SpeechState>(gameState.speechState);
    }
    std::uint8_t signature[SpeechSignatureBytes];
    speechDriverSignature(signature);
    // Absent is stored before the comparison, so the return at the first differing byte leaves the
    // verdict already kept.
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

void writeHiddenWord(const char* word, HiddenBlank blank) {
    // The longest hidden word is the decoy page's way out, 56 bytes.
    char text[128];
    // The erase stands last, so a word cut off at 127 bytes would lose it. A 56-byte word with its
    // blank needs 11 + 1 + 56 + 7 = 75 bytes.
    std::snprintf(text, sizeof text, "\033[2;1H\033[16m%s%s\r\033[m\033[K", blank == HiddenBlank::Before ? " " : "",
                  word);
    writeConsole(text);
}

void announce(const char* word) {
    speak(word);
    if (detectSpeechDriver() != SpeechPresent) {
        writeHiddenWord(word);
    }
}
