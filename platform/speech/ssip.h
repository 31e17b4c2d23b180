// SPDX-License-Identifier: MIT
// The little of speech-dispatcher's line protocol (SSIP) the game needs: a
// connection to a server that already runs, commands with their replies
// checked, and words sent to be spoken.
//
// A command is one line ending in CR LF; the server answers with lines of a
// three-digit code, then '-' on every line but the last, which has a blank
// ("225-17", "225 OK MESSAGE QUEUED").  Codes 2xx are success.  Anything
// else, a line that does not look like that, a server that closes in the
// middle, or no whole reply within the time allowed is a failure: the caller
// then gives up on the server.  Nothing here prints, ends the process or
// raises a signal (writes use MSG_NOSIGNAL).
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace speech::ssip {

using Clock = std::chrono::steady_clock;

// speech-dispatcher's port for clients over TCP.
inline constexpr const char* DefaultPort = "6560";

struct Address {
    enum class Kind { Unix, Inet };
    Kind kind = Kind::Unix;
    std::string path;  // Unix
    std::string host;  // Inet
    std::string port;  // Inet, digits
    bool operator==(const Address&) const = default;
};

// Where the server for this user listens: SPEECHD_ADDRESS
// ("unix_socket:/path", "inet_socket:host:port", the port or the path may be
// left out), else speech-dispatcher's own default socket,
// $XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock (without XDG_RUNTIME_DIR,
// under $XDG_CACHE_HOME or ~/.cache, as the server itself then puts it).
// Nothing when the setting names no method known here.  Empty values count as
// unset.
std::optional<Address> serverAddress(const char* speechdAddress, const char* runtimeDir, const char* cacheHome,
                                     const char* home);
// The same from the environment.
std::optional<Address> serverAddress();

// A text as the data of SPEAK: every line ending in CR LF, a line that starts
// with a dot given a second one, and the lone dot that ends the data.
std::string speakData(std::string_view text);

class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Connects, by the deadline; false when nothing answers there.
    bool open(const Address& address, Clock::time_point deadline);

    // Sends one command line (without CR LF) and reads its whole reply by the
    // deadline; the reply's code, or 0 when there was none that made sense
    // (the connection is then closed).
    int command(std::string_view line, Clock::time_point deadline);

    // SPEAK with the text as its data; whether the server took the message.
    bool speak(std::string_view text, Clock::time_point deadline);

    void close();

private:
    bool sendAll(std::string_view bytes, Clock::time_point deadline);
    int readReply(Clock::time_point deadline);
    bool readLine(std::string& line, Clock::time_point deadline);
    // Waits for the socket to be ready (poll events) until the deadline.
    bool waitFor(short events, Clock::time_point deadline);
    int fail();

    int fd_ = -1;
    std::string received_;  // bytes read past the last whole line
};

}  // namespace speech::ssip
