#include "speech_client.h"

#include <libspeechd.h>
#include <signal.h>

#include <cctype>
#include <cstdlib>

#include "platform/display.h"

namespace speech {

std::string utf8FromShiftJis(std::string_view sjis) {
    std::string text;
    for (std::size_t i = 0; i < sjis.size(); ++i) {
        auto byte = static_cast<std::uint8_t>(sjis[i]);
        std::uint16_t code = byte;
        bool lead = (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
        if (lead) {
            if (i + 1 == sjis.size()) {
                break;  // a first byte without its second
            }
            code = static_cast<std::uint16_t>(byte << 8 | static_cast<std::uint8_t>(sjis[++i]));
        }
        std::uint32_t unicode = pc98::unicodeOf(code);
        if (unicode == 0) {
            continue;  // nothing a voice could say
        }
        char utf8[8];
        text.append(utf8, pc98::utf8Encode(unicode, utf8));
    }
    return text;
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

SpeechClient::SpeechClient() {
    // The client's thread must never take a signal meant for the game's own
    // thread, and a server that has gone away must not kill the game with
    // SIGPIPE: the thread starts with every signal blocked, so a write to a
    // dead server only fails.
    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &previous);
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
    wake_.notify_all();
    if (!changed_.wait_for(guard, patience, [this] { return state_ != State::Connecting; })) {
        state_ = State::Failed;  // a server that does not answer counts as none
    }
    return state_ == State::Connected;
}

void SpeechClient::say(std::string_view sjisWord) {
    std::string word = utf8FromShiftJis(sjisWord);
    if (word.empty()) {
        return;
    }
    {
        std::lock_guard guard(lock_);
        if (state_ != State::Connected) {
            return;
        }
        mailbox_ = std::move(word);
    }
    wake_.notify_all();
}

bool SpeechClient::settle(std::chrono::milliseconds patience) {
    std::unique_lock guard(lock_);
    return changed_.wait_for(guard, patience, [this] {
        return state_ != State::Connected || (!mailbox_ && !busy_);
    });
}

bool SpeechClient::connected() const {
    std::lock_guard guard(lock_);
    return state_ == State::Connected;
}

void SpeechClient::run() {
    {
        std::unique_lock guard(lock_);
        wake_.wait(guard, [this] { return wanted_ || stop_; });
        if (stop_) {
            return;
        }
    }
    // A dead server would otherwise raise SIGPIPE for the whole process.
    struct sigaction pipe {};
    if (sigaction(SIGPIPE, nullptr, &pipe) == 0 && pipe.sa_handler == SIG_DFL) {
        signal(SIGPIPE, SIG_IGN);
    }
    char* error = nullptr;
    SPDConnection* connection = nullptr;
    // The address honours SPEECHD_ADDRESS; autospawn off: only a server
    // that already runs counts.
    if (SPDConnectionAddress* address = spd_get_default_address(&error)) {
        connection = spd_open2("zomo", "words", nullptr, SPD_MODE_SINGLE, address, 0, &error);
        SPDConnectionAddress__free(address);
    }
    std::free(error);
    if (connection != nullptr && spd_set_language(connection, "ja") != 0) {
        spd_close(connection);
        connection = nullptr;
    }
    bool usable = false;
    {
        std::lock_guard guard(lock_);
        // No server, or the caller gave up waiting for it meanwhile.
        usable = connection != nullptr && state_ != State::Failed;
        state_ = usable ? State::Connected : State::Failed;
    }
    changed_.notify_all();
    if (!usable) {
        if (connection != nullptr) {
            spd_close(connection);
        }
        return;
    }

    std::unique_lock guard(lock_);
    while (true) {
        wake_.wait(guard, [this] { return stop_ || mailbox_; });
        if (stop_) {
            break;
        }
        std::string word = std::move(*mailbox_);
        mailbox_.reset();
        busy_ = true;
        guard.unlock();
        // Priority "text": the server says only the newest such message and
        // cuts off the one it is saying.  A blank only cuts off.
        int result = word == " " ? spd_cancel(connection) : spd_say(connection, SPD_TEXT, word.c_str());
        guard.lock();
        busy_ = false;
        if (result < 0) {
            state_ = State::Failed;  // the server has gone: go on without speech
        }
        changed_.notify_all();
        if (state_ == State::Failed) {
            break;
        }
    }
    guard.unlock();
    spd_close(connection);
}

}  // namespace speech
