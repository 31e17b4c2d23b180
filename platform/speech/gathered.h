// SPDX-License-Identifier: MIT
// What a speech driver is handed between two of the game's waits, gathered
// into one message that goes out when the game is about to wait: the game's
// word and the fuller words after it are said as one, and a word that cuts
// off drops whatever was handed before it.  Each piece has the text a
// screen shows (a live region) and what a voice is given for it (the move
// count as it is read), in the same language.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "words.h"

namespace speech {

class Gathered {
public:
    struct Message {
        std::string text;
        std::string reading;
        bool cutsOff = false;
    };

    void add(std::string text, std::string reading, bool cutsOff) {
        if (cutsOff) {
            texts_.clear();
            readings_.clear();
            cutsOff_ = true;
        }
        texts_.push_back(std::move(text));
        readings_.push_back(std::move(reading));
        any_ = true;
    }

    bool any() const { return any_; }

    // The message gathered, joined with the language's pause; afterwards
    // nothing is gathered.
    Message take(words::Language language) {
        Message m {words::joined(texts_, language), words::joined(readings_, language), cutsOff_};
        texts_.clear();
        readings_.clear();
        any_ = false;
        cutsOff_ = false;
        return m;
    }

private:
    std::vector<std::string> texts_;
    std::vector<std::string> readings_;
    bool any_ = false;
    bool cutsOff_ = false;
};

}  // namespace speech
