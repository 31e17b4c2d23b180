// SPDX-License-Identifier: MIT
#include "ssip.h"

#include <errno.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace speech::ssip {

namespace {

// A reply line longer than this is no reply of speech-dispatcher's.
constexpr std::size_t MaxReplyLine = 4096;
// Nor is a reply of more lines than this (a line per item of a list at most,
// and the game asks for no lists).
constexpr int MaxReplyLines = 64;

// The null test comes first, because getenv gives null for a variable that is not set.
bool given(const char* value) { return value != nullptr && *value != '\0'; }

// Compares with '0' to '9' directly, so a sign or a blank fails, which atoi alone would let
// through. An empty text is not a number either.
bool allDigits(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<Address> serverAddress(const char* speechdAddress, const char* runtimeDir, const char* cacheHome,
                                     const char* home) {
    // Worked out before the setting is looked at, since two cases fall back on it: no setting, and
    // "unix_socket" without a path. It stays empty when none of the three folders is given.
    std::string defaultSocket;
    if (given(runtimeDir)) {
        defaultSocket = std::string(runtimeDir) + "/speech-dispatcher/speechd.sock";
    } else if (given(cacheHome)) {
        defaultSocket = std::string(cacheHome) + "/speech-dispatcher/speechd.sock";
    } else if (given(home)) {
        defaultSocket = std::string(home) + "/.cache/speech-dispatcher/speechd.sock";
    }
    Address address;
    if (!given(speechdAddress)) {
        if (defaultSocket.empty()) {
            return std::nullopt;
        }
        address.path = defaultSocket;
        return address;
    }
    std::string_view setting = speechdAddress;
    std::size_t colon = setting.find(':');
    std::string_view method = setting.substr(0, colon);
    // Without a colon the whole setting is the method and the rest is empty, so "unix_socket" and
    // "unix_socket:" mean the same. The npos test is needed because npos + 1 wraps to 0, which
    // would make the rest the whole setting again.
    std::string_view rest = colon == std::string_view::npos ? std::string_view() : setting.substr(colon + 1);
    if (method == "unix_socket") {
        address.path = rest.empty() ? defaultSocket : std::string(rest);
        if (address.path.empty()) {
            return std::nullopt;
        }
        return address;
    }
    if (method == "inet_socket") {
        address.kind = Address::Kind::Inet;
        // "inet_socket:localhost:7000" leaves "localhost:7000" here, split into host and port.
        // "inet_socket::7000" gives an empty host, which becomes the loopback address, and
        // "inet_socket:localhost" an empty port, which becomes the default one.
        std::size_t portColon = rest.find(':');
        address.host = std::string(rest.substr(0, portColon));
        std::string_view port = portColon == std::string_view::npos ? std::string_view() : rest.substr(portColon + 1);
        if (address.host.empty()) {
            address.host = "127.0.0.1";
        }
        if (port.empty()) {
            port = DefaultPort;
        }
        // The length is tested before atoi, so the number is at most 99999 and fits an int.
        // "70000" passes the first two tests and fails the last.
        if (!allDigits(port) || port.size() > 5 || std::atoi(std::string(port).c_str()) > 65535) {
            return std::nullopt;
        }
        address.port = std::string(port);
        return address;
    }
    return std::nullopt;
}

std::optional<Address> serverAddress() {
    return serverAddress(std::getenv("SPEECHD_ADDRESS"), std::getenv("XDG_RUNTIME_DIR"), std::getenv("XDG_CACHE_HOME"),
                         std::getenv("HOME"));
}

// Works byte by byte: "a\n.b" becomes "a", "..b" and the closing ".", each followed by CR LF. An
// empty text becomes one empty line and the closing dot.
std::string speakData(std::string_view text) {
    std::string data;
    bool lineStart = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            // CR LF is one line break, so its second half is skipped. A lone CR or a lone LF
            // counts as a break too.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            data += "\r\n";
            lineStart = true;
            continue;
        }
        // Without the second dot, a line of the text that is just "." would end the data early,
        // and the server would take the lines after it for commands.
        if (lineStart && c == '.') {
            data += '.';
        }
        data += c;
        lineStart = false;
    }
    // Closes a last line that has no break of its own. A text that already ends in one gets no
    // extra empty line.
    if (!lineStart || data.empty()) {
        data += "\r\n";
    }
    return data + ".\r\n";
}

Connection::~Connection() { close(); }

void Connection::close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    // Bytes left from the old connection must not reach the next one, where command() would take
    // them for something sent unasked and fail.
    received_.clear();
}

// Returns 0 so that a method giving a reply code can close and report failure in one statement;
// speak() turns the same 0 into false.
int Connection::fail() {
    close();
    return 0;
}

bool Connection::waitFor(short events, Clock::time_point deadline) {
    while (true) {
        // Worked out anew on each round, so a signal that interrupts poll does not lengthen the
        // whole wait.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left < 0) {
            return false;
        }
        pollfd one {fd_, events, 0};
        // The cast cuts off parts of a millisecond, so 0.4 ms left counts as 0, and poll would
        // return at once and the loop spin. One more millisecond makes it sleep, at the price of
        // slightly overrunning the deadline.
        int ready = poll(&one, 1, static_cast<int>(left) + 1);
        if (ready > 0) {
            return true;  // readable, writable, or an error the next call reports
        }
        if (ready < 0 && errno != EINTR) {
            return false;
        }
    }
}

bool Connection::open(const Address& address, Clock::time_point deadline) {
    close();
    // Each candidate: a non-blocking socket, connected by the deadline.
    auto attempt = [&](int family, const sockaddr* where, socklen_t size) {
        fd_ = socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd_ < 0) {
            return false;
        }
        if (connect(fd_, where, size) == 0) {
            return true;
        }
        // A non-blocking connect usually reports EINPROGRESS and goes on in the background; the
        // socket turns writable when it is settled.
        if (errno != EINPROGRESS || !waitFor(POLLOUT, deadline)) {
            close();
            return false;
        }
        // Writable means settled, not connected: a refused connection wakes poll as well. SO_ERROR
        // tells the two apart.
        int error = 0;
        socklen_t length = sizeof error;
        if (getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
            close();
            return false;
        }
        return true;
    };
    if (address.kind == Address::Kind::Unix) {
        sockaddr_un where {};
        where.sun_family = AF_UNIX;
        // The path must leave room for its closing zero, which the copy below takes along with
        // size() + 1 bytes.
        if (address.path.empty() || address.path.size() >= sizeof where.sun_path) {
            return false;
        }
        std::memcpy(where.sun_path, address.path.c_str(), address.path.size() + 1);
        return attempt(AF_UNIX, reinterpret_cast<const sockaddr*>(&where), sizeof where);
    }
    addrinfo hints {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (getaddrinfo(address.host.c_str(), address.port.c_str(), &hints, &found) != 0) {
        return false;
    }
    bool connected = false;
    // The candidates share one deadline, and a failed attempt closes its socket before the next
    // one puts its own in fd_.
    for (addrinfo* each = found; each != nullptr && !connected; each = each->ai_next) {
        connected = attempt(each->ai_family, each->ai_addr, each->ai_addrlen);
    }
    freeaddrinfo(found);
    return connected;
}

bool Connection::sendAll(std::string_view bytes, Clock::time_point deadline) {
    while (!bytes.empty()) {
        ssize_t sent = send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            // send may take only part of the bytes, so the loop goes on with the rest. The
            // deadline comes into play only when the socket's buffer is full.
            bytes.remove_prefix(static_cast<std::size_t>(sent));
            continue;
        }
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waitFor(POLLOUT, deadline)) {
            continue;
        }
        return false;  // the server has gone, or takes nothing in time
    }
    return true;
}

bool Connection::readLine(std::string& line, Clock::time_point deadline) {
    while (true) {
        // Looks at what is already here before receiving, since one recv can bring several lines;
        // those after the first stay for the next call.
        std::size_t end = received_.find('\n');
        if (end != std::string::npos) {
            line = received_.substr(0, end);
            received_.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            // The limit is tested here too: with 4000 bytes waiting, one recv of 1024 can complete
            // a line of over 4096.
            return line.size() <= MaxReplyLine;
        }
        // Stops a server that never ends its line from filling memory: the buffer holds at most
        // 4096 + 1024 bytes.
        if (received_.size() > MaxReplyLine) {
            return false;
        }
        char buffer[1024];
        ssize_t got = recv(fd_, buffer, sizeof buffer, 0);
        if (got > 0) {
            received_.append(buffer, static_cast<std::size_t>(got));
            continue;
        }
        if (got == 0) {
            return false;  // closed, perhaps in the middle of a reply
        }
        if (errno == EINTR) {
            continue;
        }
        if ((errno == EAGAIN || errno == EWOULDBLOCK) && waitFor(POLLIN, deadline)) {
            continue;
        }
        return false;
    }
}

int Connection::readReply(Clock::time_point deadline) {
    // For "225-17" and then "225 OK MESSAGE QUEUED" the first line is passed over and the second
    // gives 225. Codes on earlier lines are checked for form only, and a reply still going on
    // after the last allowed line fails.
    for (int lines = 0; lines < MaxReplyLines; ++lines) {
        std::string line;
        if (!readLine(line, deadline)) {
            return fail();
        }
        // "NNN-..." goes on, "NNN ..." (or a bare "NNN " line) ends the reply.
        if (line.size() < 4 || !allDigits(std::string_view(line).substr(0, 3)) || (line[3] != '-' && line[3] != ' ')) {
            return fail();
        }
        if (line[3] == ' ') {
            int code = std::atoi(line.substr(0, 3).c_str());
            // Keeps a line such as "000 " from being handed back as a code, as 0 means failure to
            // the callers.
            if (code < 100) {
                return fail();
            }
            return code;
        }
    }
    return fail();
}

int Connection::command(std::string_view line, Clock::time_point deadline) {
    // After a failure the connection is closed, so later commands end here until open() is called
    // again.
    if (fd_ < 0) {
        return 0;
    }
    // Whatever the server sent unasked before this command is no part of
    // its reply, and no server the game talks to sends anything unasked.
    if (!received_.empty()) {
        return fail();
    }
    std::string whole(line);
    whole += "\r\n";
    if (!sendAll(whole, deadline)) {
        return fail();
    }
    return readReply(deadline);
}

bool Connection::speak(std::string_view text, Clock::time_point deadline) {
    // The server must ask for the data with 230 first; text sent without that would be read as
    // commands. One deadline covers both replies and the data between them.
    if (command("SPEAK", deadline) != 230) {
        return fail() != 0;
    }
    if (!sendAll(speakData(text), deadline)) {
        return fail() != 0;
    }
    int code = readReply(deadline);
    // 225 / 100 is 2, so each 2xx code passes. A 0 from readReply fails here too, and closing a
    // second time does nothing.
    if (code / 100 != 2) {
        return fail() != 0;
    }
    return true;
}

}  // namespace speech::ssip
