// SPDX-License-Identifier: MIT
// Speech through a running speech-dispatcher server, the way a screen reader
// speaks: the newest word cuts off the one still being said.
//
// The game hands over Shift-JIS words and must never wait for the server, so
// a thread of the client's own talks to it (in SSIP, ssip.h): handing a word
// over only leaves it in a one-word mailbox (a newer word replaces one not
// yet sent).  If the server dies, stops answering or answers nonsense, words
// simply stop reaching it for the rest of the run; nothing is printed and
// the game goes on.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace speech {

// The text the server is handed for a word of the game: the move count
// ("6ｶｲ") as its reading (ロッカイ), every other word as it is, in UTF-8
// (bytes that stand for no character left out).
std::string textToSay(std::string_view sjisWord);

// Whether the environment turns speech off: ZOMO_SPEECH set to off, 0, no or
// false (in any case).
bool speechTurnedOff(const char* setting);

class SpeechClient {
public:
    // How long the server may take to answer a command once connected.
    static constexpr std::chrono::milliseconds DefaultReplyPatience {5000};

    explicit SpeechClient(std::chrono::milliseconds replyPatience = DefaultReplyPatience);
    ~SpeechClient();
    SpeechClient(const SpeechClient&) = delete;
    SpeechClient& operator=(const SpeechClient&) = delete;

    // Connects to the server that runs for this user (SPEECHD_ADDRESS, else
    // speech-dispatcher's default socket), never starting one, and asks it
    // for Japanese.  Gives up after patience if the server does not answer.
    bool connect(std::chrono::milliseconds patience);

    // Hands a Shift-JIS word over and returns at once.  A single blank says
    // nothing and only cuts off the word being said.
    void say(std::string_view sjisWord);

    // Waits until the mailbox is empty and the word taken from it has been
    // sent (for tests and for leaving); at most patience.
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
    bool busy_ = false;    // the thread is sending a word
    std::chrono::steady_clock::time_point connectBy_;  // the caller's patience
    const std::chrono::milliseconds replyPatience_;
    std::optional<std::string> mailbox_;
    std::thread thread_;
};

}  // namespace speech
