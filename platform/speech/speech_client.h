// SPDX-License-Identifier: MIT
// Speech through a running speech-dispatcher server, the way a screen reader
// speaks: the newest word cuts off the one still being said, and words that
// follow it (the fuller words) wait behind it.
//
// The game hands over words and must never wait for the server, so a thread
// of the client's own talks to it (in SSIP, ssip.h): handing a message over
// only queues it (a message that cuts off drops the ones not yet sent).  If
// the server dies, stops answering or answers nonsense, words simply stop
// reaching it for the rest of the run; nothing is printed and the game goes
// on.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "words.h"

namespace speech {

// The text the server is handed for a word of the game, in Japanese: the
// move count ("6ｶｲ") as its reading (ロッカイ), every other word as it is, in
// UTF-8 (bytes that stand for no character left out).
std::string textToSay(std::string_view sjisWord);

// A speech level setting (ZOMO_SPEECH_RATE, ZOMO_SPEECH_VOLUME): a whole
// number from -100 to 100, beyond that the nearest end; none when unset or
// not a whole number.
std::optional<int> speechLevel(const char* setting);

// The volume the words are spoken at unless ZOMO_SPEECH_VOLUME says: below
// the server's full volume, so that espeak-ng's loudest words keep clear of
// full scale.
inline constexpr int DefaultSpeechVolume = -30;

// How the client speaks: the language of its words, and the rate and volume
// asked of the server (a rate the client does not set is the server's).
struct Voice {
    words::Language language = words::Language::Japanese;
    std::optional<int> rate;
    int volume = DefaultSpeechVolume;
};

// Whether the environment turns speech off: ZOMO_SPEECH set to off, 0, no or
// false (in any case).
bool speechTurnedOff(const char* setting);

class SpeechClient {
public:
    // How long the server may take to answer a command once connected.
    static constexpr std::chrono::milliseconds DefaultReplyPatience {5000};

    explicit SpeechClient(std::chrono::milliseconds replyPatience = DefaultReplyPatience, Voice voice = {});
    ~SpeechClient();
    SpeechClient(const SpeechClient&) = delete;
    SpeechClient& operator=(const SpeechClient&) = delete;

    // Connects to the server that runs for this user (SPEECHD_ADDRESS, else
    // speech-dispatcher's default socket), never starting one, and asks it
    // for the voice's language, volume and rate.  Gives up after patience if
    // the server does not answer.
    bool connect(std::chrono::milliseconds patience);

    // Hands a UTF-8 text over and returns at once.  cutsOff: what the server
    // is saying, and every message not yet sent, is cut off first; else the
    // text waits behind them.  An empty text that cuts off only cuts off.
    void speak(std::string text, bool cutsOff);

    // A Shift-JIS word of the game, in the voice's language, cutting off.
    // The game's single blank says nothing and only cuts off.
    void say(std::string_view sjisWord);

    const Voice& voice() const { return voice_; }

    // Waits until every message handed over has been sent (for tests and for
    // leaving); at most patience.
    bool settle(std::chrono::milliseconds patience);

    // Whether words still reach a server: false for good once a server has
    // gone away, stopped answering or answered something that is no reply.
    bool connected() const;

private:
    enum class State { Connecting, Connected, Failed };
    void run();

    mutable std::mutex lock_;
    std::condition_variable wake_;     // the thread: a word, or stop
    std::condition_variable changed_;  // callers: connected, sent, failed
    State state_ = State::Connecting;
    bool wanted_ = false;  // connect() asked
    bool stop_ = false;
    bool busy_ = false;                                // the thread is sending a word
    std::chrono::steady_clock::time_point connectBy_;  // the caller's patience
    const std::chrono::milliseconds replyPatience_;
    const Voice voice_;
    struct Message {
        std::string text;
        bool cutsOff;
    };
    // Not yet sent.  A server that has stopped taking them keeps no more
    // than this many: the oldest go.
    static constexpr std::size_t MaxWaiting = 8;
    std::deque<Message> waiting_;
    std::thread thread_;
};

}  // namespace speech
