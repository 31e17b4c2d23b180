// SPDX-License-Identifier: MIT
// A speech-dispatcher of the test's own: a socket in a temporary folder, no
// sound (ALSA's null device), and an output module that writes down what it
// is asked to say, one "language text" line per message (not cut at its
// sentences, as the generic module would cut a long one).
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

// Runs a real speech-dispatcher as a child process, so that a test can see what reaches its output
// module. The constructor writes the configuration into a fresh folder, starts the server and
// waits for its socket. A message then goes through that socket to the module, whose shell command
// appends it to a text file, and the waiting methods read that file again until the wanted lines
// are there or ten seconds have passed. Socket, logs and recording share the folder, so the
// destructor ends the server before removing it.
extern char** environ;

namespace speechtest {

class PrivateSpeechServer {
public:
    PrivateSpeechServer() {
        std::string pattern = testing::TempDir() + "zomo_speechd_XXXXXX";
        // mkdtemp writes the name it chose over the X's, so it needs a changeable copy with a
        // closing zero.
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        dir_ = mkdtemp(name.data());
        mkdir((dir_ + "/modules").c_str(), 0700);
        std::ofstream(dir_ + "/speechd.conf") << "CommunicationMethod \"unix_socket\"\n"
                                              << "SocketPath \"" << socket() << "\"\n"
                                              << "LogLevel 3\n"
                                              << "LogDir \"" << dir_ << "\"\n"
                                              << "AudioOutputMethod \"alsa\"\n"
                                              << "AudioALSADevice \"null\"\n"
                                              << "AddModule \"record\" \"sd_generic\" \"record.conf\"\n"
                                              << "DefaultModule \"record\"\n";
        // The C++ literal halves the backslashes, so the file holds two before the n. The >> keeps
        // earlier messages when the command runs again.
        std::ofstream(dir_ + "/modules/record.conf")
            << "GenericExecuteSynth \"printf '%s %s\\\\n' \\'$LANGUAGE\\' \\'$DATA\\' >> " << said() << "\"\n"
            << "GenericLanguage \"ja\" \"ja\" \"utf-8\"\n"
            << "GenericLanguage \"en\" \"en\" \"utf-8\"\n"
            << "AddVoice \"ja\" \"MALE1\" \"ja\"\n"
            << "AddVoice \"en\" \"MALE1\" \"en\"\n"
            << "GenericMaxChunkLength 100000\n"
            << "GenericDelimiters \"|\"\n";  // a character no word has
        // Comes last because the server reads both files as it starts; each temporary stream has
        // written and closed its file by the end of its statement.
        start();
    }

    ~PrivateSpeechServer() {
        stop();
        std::system(("rm -rf '" + dir_ + "'").c_str());
    }

    std::string socket() const { return dir_ + "/speechd.sock"; }
    std::string address() const { return "unix_socket:" + socket(); }
    std::string said() const { return dir_ + "/said.txt"; }
    pid_t pid() const { return pid_; }

    void stop() {
        if (pid_ > 0) {
            // A test can halt the server through pid(). A halted process would not act on SIGTERM
            // and waitpid would wait forever, so it is woken first.
            kill(pid_, SIGCONT);
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
            // Makes a second stop() do nothing, as when a test stops the server and the destructor
            // follows, and keeps signals from a reaped process number.
            pid_ = -1;
        }
    }

    // The lines written down so far.
    std::vector<std::string> lines() const {
        std::vector<std::string> found;
        // Before the first message there is no file; the stream then fails to open and the list
        // stays empty.
        std::ifstream in(said());
        for (std::string line; std::getline(in, line);) {
            found.push_back(line);
        }
        return found;
    }

    // Waits until at least count lines have been written down.
    std::vector<std::string> waitForLines(std::size_t count) const {
        // Running out of time is no error here: the lines found so far are returned, and the
        // caller must check them.
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::vector<std::string> found = lines();
        while (found.size() < count && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            found = lines();
        }
        return found;
    }

    // Waits until the line has been written down; all lines so far.
    std::vector<std::string> waitForLine(const std::string& wanted) const {
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::vector<std::string> found = lines();
        // Compares whole lines, so the wanted text includes the language, as in "en hello".
        while (std::find(found.begin(), found.end(), wanted) == found.end() &&
               std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            found = lines();
        }
        return found;
    }

private:
    // A method of its own because the ASSERT macros return from the function, which a constructor
    // does not allow.
    void start() {
        std::string config = dir_;
        std::string sock = socket();
        std::string log = dir_ + "/server.out";
        std::string pidFile = dir_ + "/speechd.pid";  // its own, or it finds another server's
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // The actions run in order, so output 1 is already the log when errors are sent to the
        // same place.
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        // With -s the server stays in the foreground, so pid_ remains its process; -t 0 keeps it
        // from leaving when no client is connected.
        const char* argv[] = {"speech-dispatcher", "-C", config.c_str(),  "-t",   "0", "-s", "-S",
                              sock.c_str(),        "-P", pidFile.c_str(), nullptr};
        int failed =
            posix_spawnp(&pid_, "speech-dispatcher", &actions, nullptr, const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        ASSERT_EQ(failed, 0) << "speech-dispatcher could not be started";
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        struct stat info {};
        while (stat(sock.c_str(), &info) != 0) {
            ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "speech-dispatcher made no socket";
            int status = 0;
            // With WNOHANG, 0 means the child still runs. One that has ended fails the test at
            // once instead of after ten seconds.
            ASSERT_EQ(waitpid(pid_, &status, WNOHANG), 0) << "speech-dispatcher ended; see " << log;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    std::string dir_;
    pid_t pid_ = -1;
};

}  // namespace speechtest
