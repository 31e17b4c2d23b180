// SPDX-License-Identifier: MIT
#include "speech_client.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "count_reading.h"
#include "platform/pc98/shift_jis.h"
#include "ssip.h"

namespace speech {

namespace {

// The user part of the client's name, as speech-dispatcher shows it to other
// clients ("user:zomo:words"): SSIP's own separators and quotes left out.
std::string clientName() {
    const char* user = std::getenv("USER");
    if (user == nullptr || *user == '\0') {
        user = std::getenv("LOGNAME");
    }
    std::string name;
    for (const char* c = user ? user : ""; *c != '\0' && name.size() < 64; ++c) {
        auto byte = static_cast<unsigned char>(*c);
        if (byte > ' ' && byte < 0x7F && byte != ':' && byte != '"' && byte != '\\') {
            name += *c;
        }
    }
    return "\"" + (name.empty() ? std::string("unknown") : name) + ":zomo:words\"";
}

}  // namespace

std::string textToSay(std::string_view sjisWord) {
    if (std::optional<std::string> reading = countReading(sjisWord)) {
        return *reading;
    }
    return pc98::utf8OfShiftJis(sjisWord);
}

std::optional<int> speechLevel(const char* setting) {
    if (setting == nullptr || *setting == '\0') {
        return std::nullopt;
    }
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(setting, &end, 10);
    if (errno != 0 || *end != '\0') {
        return std::nullopt;
    }
    return static_cast<int>(value < -100 ? -100 : value > 100 ? 100 : value);
}

bool speechTurnedOff(const char* setting) {
    if (setting == nullptr) {
        return false;
    }
    std::string value;
    for (const char* c = setting; *c != '\0'; ++c) {
        value += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    }
    return value == "off" || value == "0" || value == "no" || value == "false";
}

SpeechClient::SpeechClient(std::chrono::milliseconds replyPatience, Voice voice)
    : replyPatience_(replyPatience), voice_(voice) {
    // The client's thread must never take a signal meant for the game's own
    // thread: it starts with every signal blocked but the faults it could
    // raise itself, which must reach the game's crash handler.  A server that
    // has gone away cannot raise SIGPIPE: every write says MSG_NOSIGNAL.
    sigset_t blocked;
    sigset_t previous;
    sigfillset(&blocked);
    for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS}) {
        sigdelset(&blocked, fault);
    }
    pthread_sigmask(SIG_BLOCK, &blocked, &previous);
    thread_ = std::thread([this] { run(); });
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

SpeechClient::~SpeechClient() {
    {
        std::lock_guard guard(lock_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

bool SpeechClient::connect(std::chrono::milliseconds patience) {
    std::unique_lock guard(lock_);
    wanted_ = true;
    connectBy_ = std::chrono::steady_clock::now() + patience;
    wake_.notify_all();
    if (!changed_.wait_for(guard, patience, [this] { return state_ != State::Connecting; })) {
        state_ = State::Failed;  // a server that does not answer counts as none
    }
    return state_ == State::Connected;
}

void SpeechClient::speak(std::string text, bool cutsOff) {
    if (text.empty() && !cutsOff) {
        return;
    }
    {
        std::lock_guard guard(lock_);
        if (state_ != State::Connected) {
            return;
        }
        if (cutsOff) {
            waiting_.clear();  // they would be cut off as soon as said
        }
        if (waiting_.size() >= MaxWaiting) {
            waiting_.pop_front();
        }
        waiting_.push_back(Message {std::move(text), cutsOff});
    }
    wake_.notify_all();
}

void SpeechClient::say(std::string_view sjisWord) {
    std::string word = words::spoken(sjisWord, voice_.language);
    if (word.empty() && sjisWord != " ") {
        return;  // nothing a voice can say, and no blank
    }
    speak(std::move(word), true);
}

bool SpeechClient::settle(std::chrono::milliseconds patience) {
    std::unique_lock guard(lock_);
    return changed_.wait_for(guard, patience,
                             [this] { return state_ != State::Connected || (waiting_.empty() && !busy_); });
}

bool SpeechClient::connected() const {
    std::lock_guard guard(lock_);
    return state_ == State::Connected;
}

void SpeechClient::run() {
    std::chrono::steady_clock::time_point deadline;
    {
        std::unique_lock guard(lock_);
        wake_.wait(guard, [this] { return wanted_ || stop_; });
        if (stop_) {
            return;
        }
        deadline = connectBy_;
    }
    // Only a server that already runs counts: none is ever started.  Priority
    // "message" queues the client's messages one behind the other; a word
    // that cuts off cancels them first.
    ssip::Connection server;
    std::optional<ssip::Address> address = ssip::serverAddress();
    auto set = [&](const std::string& what) { return server.command("SET SELF " + what, deadline) / 100 == 2; };
    bool usable = address && server.open(*address, deadline) && set("CLIENT_NAME " + clientName()) &&
                  set(std::string("LANGUAGE ") + words::languageCode(voice_.language)) && set("PRIORITY message") &&
                  set("VOLUME " + std::to_string(voice_.volume)) &&
                  (!voice_.rate || set("RATE " + std::to_string(*voice_.rate)));
    {
        std::lock_guard guard(lock_);
        // No server, or the caller gave up waiting for it meanwhile.
        usable = usable && state_ != State::Failed;
        state_ = usable ? State::Connected : State::Failed;
    }
    changed_.notify_all();
    if (!usable) {
        return;
    }

    std::unique_lock guard(lock_);
    while (true) {
        wake_.wait(guard, [this] { return stop_ || !waiting_.empty(); });
        if (stop_) {
            break;
        }
        Message message = std::move(waiting_.front());
        waiting_.pop_front();
        busy_ = true;
        guard.unlock();
        auto by = std::chrono::steady_clock::now() + replyPatience_;
        bool taken = (!message.cutsOff || server.command("CANCEL SELF", by) / 100 == 2) &&
                     (message.text.empty() || server.speak(message.text, by));
        guard.lock();
        busy_ = false;
        if (!taken) {
            state_ = State::Failed;  // the server has gone or talks nonsense: go on without speech
        }
        changed_.notify_all();
        if (state_ == State::Failed) {
            break;
        }
    }
    // Leaving closes the connection; the server needs nothing more.
}

}  // namespace speech
