// SPDX-License-Identifier: MIT
// A speech server of the test's own that answers SSIP as it is told: on a
// unix socket in a temporary folder, one thread accepts clients and answers
// each thing received (a command line, or SPEAK's whole data block) with the
// scripted reply of that place, or, past the script or where it holds "",
// with what speech-dispatcher answers.
#pragma once

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace speechtest {

// Script ends: close the connection after sending what comes before, or
// never answer again.
inline const std::string CloseNow = "\x01<close>";
inline const std::string NeverAnswer = "\x01<silent>";

class FakeSpeechServer {
public:
    enum class Over { Unix, Tcp };

    explicit FakeSpeechServer(std::vector<std::string> replies = {}, Over over = Over::Unix)
        : replies_(std::move(replies)) {
        std::string pattern = testing::TempDir() + "zomo_fake_speechd_XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        dir_ = mkdtemp(name.data());
        if (over == Over::Unix) {
            listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un where {};
            where.sun_family = AF_UNIX;
            std::string path = socket();
            std::memcpy(where.sun_path, path.c_str(), path.size() + 1);
            EXPECT_EQ(bind(listener_, reinterpret_cast<sockaddr*>(&where), sizeof where), 0) << path;
            address_ = "unix_socket:" + path;
        } else {
            // A port of the kernel's choosing on the loopback address.
            listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in where {};
            where.sin_family = AF_INET;
            where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            socklen_t size = sizeof where;
            EXPECT_EQ(bind(listener_, reinterpret_cast<sockaddr*>(&where), size), 0);
            getsockname(listener_, reinterpret_cast<sockaddr*>(&where), &size);
            address_ = "inet_socket:127.0.0.1:" + std::to_string(ntohs(where.sin_port));
        }
        EXPECT_EQ(listen(listener_, 4), 0);
        thread_ = std::thread([this] { serve(); });
    }

    ~FakeSpeechServer() {
        stop_ = true;
        thread_.join();
        ::close(listener_);
        std::system(("rm -rf '" + dir_ + "'").c_str());
    }

    std::string socket() const { return dir_ + "/speechd.sock"; }
    std::string address() const { return address_; }

    // What the server has received so far, one entry per thing answered
    // (SPEAK's data as the text between SPEAK and the lone dot).
    std::vector<std::string> received() const {
        std::lock_guard guard(lock_);
        return received_;
    }

private:
    static std::string properReply(const std::string& command, bool data) {
        if (data) return "225-1\r\n225 OK MESSAGE QUEUED\r\n";
        if (command.rfind("SET SELF CLIENT_NAME ", 0) == 0) return "208 OK CLIENT NAME SET\r\n";
        if (command.rfind("SET SELF LANGUAGE ", 0) == 0) return "201 OK LANGUAGE SET\r\n";
        if (command.rfind("SET SELF PRIORITY ", 0) == 0) return "202 OK PRIORITY SET\r\n";
        if (command.rfind("SET SELF RATE ", 0) == 0) return "203 OK RATE SET\r\n";
        if (command.rfind("SET SELF VOLUME ", 0) == 0) return "218 OK VOLUME SET\r\n";
        if (command == "SPEAK") return "230 OK RECEIVING DATA\r\n";
        if (command == "CANCEL SELF") return "213 OK CANCELED\r\n";
        if (command == "STOP SELF") return "210 OK STOPPED\r\n";
        if (command == "QUIT") return "231 HAPPY HACKING\r\n";
        return "500 ERR INVALID COMMAND\r\n";
    }

    // The server's thread: one client at a time, each thing it sends
    // answered in turn, until the server is destroyed.
    void serve() {
        while (!stop_) {
            pollfd one {client_ >= 0 ? client_ : listener_, POLLIN, 0};
            if (poll(&one, 1, 20) <= 0) {
                continue;
            }
            if (client_ < 0) {
                client_ = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
                pending_.clear();
                data_.clear();
                inData_ = false;
                continue;
            }
            char buffer[4096];
            ssize_t got = recv(client_, buffer, sizeof buffer, 0);
            if (got <= 0) {
                closeClient();
                continue;
            }
            pending_.append(buffer, static_cast<std::size_t>(got));
            std::string thing;
            bool dataEnds = false;
            while (client_ >= 0 && nextThing(thing, dataEnds)) {
                answer(thing, dataEnds);
            }
        }
        closeClient();
    }

    // The next whole thing received: a command line, or SPEAK's data once
    // its lone dot has come (dataEnds).  False when more must come first.
    bool nextThing(std::string& thing, bool& dataEnds) {
        for (std::size_t end; (end = pending_.find("\r\n")) != std::string::npos;) {
            std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 2);
            if (!inData_) {
                thing = line;
                dataEnds = false;
                return true;
            }
            if (line != ".") {
                data_ += (data_.empty() ? "" : "\n") + line;
                continue;
            }
            inData_ = false;
            thing = std::move(data_);
            data_.clear();
            dataEnds = true;
            return true;
        }
        return false;
    }

    // Records a thing and sends the reply of its place in the script.
    void answer(const std::string& thing, bool dataEnds) {
        {
            std::lock_guard guard(lock_);
            received_.push_back(thing);
        }
        std::string reply = place_ < replies_.size() ? replies_[place_] : "";
        ++place_;
        if (reply.empty()) {
            reply = properReply(thing, dataEnds);
        }
        if (!dataEnds && thing == "SPEAK" && reply.rfind("230 ", 0) == 0) {
            inData_ = true;
        }
        if (silent_ || reply == NeverAnswer) {
            silent_ = true;
            return;
        }
        bool closing = reply.size() >= CloseNow.size() && reply.ends_with(CloseNow);
        if (closing) {
            reply.resize(reply.size() - CloseNow.size());
        }
        // What a client does not take in at once is dropped: the server
        // must never wait for a client.
        send(client_, reply.data(), reply.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (closing) {
            closeClient();
        }
    }

    void closeClient() {
        if (client_ >= 0) {
            ::close(client_);
            client_ = -1;
        }
    }

    std::vector<std::string> replies_;
    std::string dir_;
    std::string address_;
    int listener_ = -1;
    std::atomic<bool> stop_ {false};
    mutable std::mutex lock_;
    std::vector<std::string> received_;
    // The server thread's own: the client, what it sent that is not yet
    // answered, SPEAK's data so far, and where the script stands.
    int client_ = -1;
    std::string pending_;
    std::string data_;
    bool inData_ = false;
    bool silent_ = false;
    std::size_t place_ = 0;
    std::thread thread_;
};

}  // namespace speechtest
