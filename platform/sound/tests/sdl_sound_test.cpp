// SPDX-License-Identifier: MIT
// The SDL back end in this process, played the way the game's services play
// tunes (a timeline of absolute deadlines), through SDL's disk driver or no
// device at all.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/pc98/beeper.h"
#include "platform/pc98/tests/audio_measure.h"
#include "platform/sound/device_stats.h"
#include "platform/sound/sdl_sound.h"
#include "platform/sound/tests/monotonic_clock.h"

namespace {

using soundtest::MonotonicClock;

MonotonicClock theClock;

std::uint64_t monotonicUs() { return theClock.monotonicUs(); }
pc98::Speaker& speaker() { return sound::sdlSpeaker(theClock); }

}  // namespace

namespace {

// Tunes played as the game's services play them: on the model's beeper
// timeline, each delay slept to its deadline.
class TunePlayer {
public:
    struct Step {
        unsigned hz;
        unsigned ms;
    };

    void play(const std::vector<Step>& steps, int repeats = 1) {
        for (int r = 0; r < repeats; ++r) {
            for (const Step& s : steps) {
                beeper_.set(speaker(), theClock, true, pc98::beeperCounter(s.hz));
                delay(s.ms);
            }
        }
        beeper_.set(speaker(), theClock, true, pc98::beeperCounter(2000));
        beeper_.set(speaker(), theClock, false, pc98::beeperCounter(2000));
    }

    void pause(unsigned ms) { delay(ms); }

private:
    void delay(unsigned ms) {
        std::uint64_t until = beeper_.delay(theClock, ms);
        timespec t {static_cast<time_t>(until / 1000000), static_cast<long>(until % 1000000 * 1000)};
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) != 0) {
        }
    }

    pc98::Beeper beeper_;
};

std::vector<TunePlayer::Step> sweep() {
    std::vector<TunePlayer::Step> steps;
    for (unsigned hz = 500; hz <= 1500; hz += 2) {
        steps.push_back({hz, 2});
    }
    return steps;
}

// Everything the back end writes to stderr while it runs (the terminal).
class StderrCapture {
public:
    StderrCapture() {
        std::fflush(stderr);
        saved_ = dup(2);
        file_ = std::tmpfile();
        dup2(fileno(file_), 2);
    }
    std::string finish() {
        std::fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
        std::string text;
        std::rewind(file_);
        for (int c; (c = std::fgetc(file_)) != EOF;) {
            text += static_cast<char>(c);
        }
        std::fclose(file_);
        return text;
    }

private:
    int saved_ = -1;
    std::FILE* file_ = nullptr;
};

TEST(SdlSound, DiskDriverRecordsEveryTuneToTheSample) {
    std::string path = testing::TempDir() + "zomo_sdl_sound_test_" + std::to_string(getpid()) + ".raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    StderrCapture stderrText;
    speaker().start();
    TunePlayer player;
    player.pause(100);
    player.play({{750, 2}, {1000, 2}}, 40);  // the error alarm
    player.pause(150);
    player.play({{1750, 80}, {1400, 180}});  // confirm
    player.pause(150);
    player.play(sweep());  // the quit dialog's sweep
    player.pause(50);
    player.play({{712, 80}, {950, 80}, {1425, 80}, {1900, 80}});  // farewell, then drain at once
    speaker().drain();
    EXPECT_EQ(stderrText.finish(), "");
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");

    std::vector<std::int16_t> samples = audiotest::readRaw(path);
    std::vector<audiotest::Segment> tunes = audiotest::soundSegments(samples);
    ASSERT_EQ(tunes.size(), 4u);
    EXPECT_EQ(tunes[0].length, 7680u);
    EXPECT_EQ(tunes[1].length, 12480u);
    EXPECT_EQ(tunes[2].length, 48096u);
    EXPECT_EQ(tunes[3].length, 15360u);  // heard to its end before the device closed
    EXPECT_NEAR(audiotest::crossingFrequency(samples, tunes[0].start, tunes[0].length), 875.2, 3.0);
    EXPECT_NEAR(audiotest::crossingFrequency(samples, tunes[1].start, 3840), 1750.4, 2.0);
    EXPECT_NEAR(audiotest::crossingFrequency(samples, tunes[1].start + 3840, 8640), 1400.3, 2.0);
    EXPECT_NEAR(audiotest::crossingFrequency(samples, tunes[2].start, tunes[2].length), 1000.0, 2.0);
    EXPECT_NEAR(audiotest::crossingFrequency(samples, tunes[2].start, 480), 504.0, 5.0);
    EXPECT_NEAR(audiotest::crossingFrequency(samples, tunes[2].start + 48096 - 480, 480), 1496.0, 10.0);
    std::remove(path.c_str());
}

// No device (no sound card, no server, a device name that is not there): the
// game goes on silently and nothing about it reaches the terminal.
TEST(SdlSound, WithoutADeviceNothingIsSaid) {
    struct Case {
        const char* driver;
        const char* device;
    } cases[] = {{"alsa", "zomo_no_such_device"}, {"no_such_driver", nullptr}};
    for (const Case& c : cases) {
        setenv("SDL_AUDIODRIVER", c.driver, 1);
        if (c.device != nullptr) {
            setenv("AUDIODEV", c.device, 1);
        }
        StderrCapture stderrText;
        speaker().start();
        TunePlayer player;
        player.play({{6000, 10}});
        speaker().drain();
        EXPECT_EQ(stderrText.finish(), "") << c.driver;
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("AUDIODEV");
    }
}

// While the beeper is silent the audio thread sleeps; the next tune wakes it.
TEST(SdlSound, TheAudioThreadSleepsWhileTheBeeperIsSilent) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    speaker().start();
    auto sleepsSoon = [] {
        for (int i = 0; i < 500 && !sound::deviceStats().sleeping; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return sound::deviceStats().sleeping;
    };
    TunePlayer player;
    player.play({{6000, 10}});
    ASSERT_TRUE(sleepsSoon());
    std::uint64_t asleep = sound::deviceStats().callbacks;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(sound::deviceStats().callbacks, asleep) << "no callback while asleep";
    player.play({{1750, 80}, {1400, 180}});
    ASSERT_TRUE(sleepsSoon());
    sound::DeviceStats stats = sound::deviceStats();
    EXPECT_GT(stats.callbacks, asleep + 260 / 5) << "woken for the whole tune";
    EXPECT_EQ(stats.startLagSamples.size(), 2u) << "two tunes started";
    speaker().drain();
    unsetenv("SDL_AUDIODRIVER");
}

// A device that never finishes opening (a sound server that accepts and never
// answers, a disk file nobody reads) holds the game for a moment at most: it
// goes on silently, and leaves as fast as ever.
TEST(SdlSound, ADeviceThatNeverOpensHoldsTheGameAMomentAtMost) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> environment;
    };
    std::string dir = testing::TempDir() + "zomo_stuck_" + std::to_string(getpid());
    mkdir(dir.c_str(), 0700);
    std::string fifo = dir + "/nobody-reads";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string socketPath = dir + "/silent-server";
    int server = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(server, 4), 0);  // accepts (the kernel does) and never answers
    Case cases[] = {
        {"a disk file nobody reads", {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", fifo}}},
        {"a sound server that never answers",
         {{"SDL_AUDIODRIVER", "pulseaudio"}, {"PULSE_SERVER", "unix:" + socketPath}}},
    };
    for (const Case& c : cases) {
        // Each in a process of its own: the opening stays stuck for good.
        pid_t child = fork();
        if (child == 0) {
            for (const auto& [name, value] : c.environment) {
                setenv(name.c_str(), value.c_str(), 1);
            }
            std::uint64_t start = monotonicUs();
            speaker().start();
            TunePlayer player;
            player.play({{6000, 10}});
            speaker().drain();
            std::uint64_t took = monotonicUs() - start;
            _exit(took < 3000000 ? 0 : 1);
        }
        int status = 0;
        for (int i = 0; i < 1000 && waitpid(child, &status, WNOHANG) == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (waitpid(child, &status, WNOHANG) == 0) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            ADD_FAILURE() << c.name << ": still held after 10 s";
            continue;
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.name << ": held for 3 s or more";
    }
    close(server);
    std::remove(socketPath.c_str());
    std::remove(fifo.c_str());
    rmdir(dir.c_str());
}

// With nothing scheduled, drain renders its tail of silence, closes the
// device and returns within its own deadline (the tail and the grace after
// the call); on the closed device a second drain returns too.
TEST(SdlSound, DrainWithNothingScheduledReturns) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    speaker().start();
    for (int i = 0; i < 500 && !sound::deviceStats().open; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(sound::deviceStats().open);
    std::uint64_t start = monotonicUs();
    speaker().drain();
    std::uint64_t firstUs = monotonicUs() - start;
    EXPECT_FALSE(sound::deviceStats().open) << "the drain closes the device";
    start = monotonicUs();
    speaker().drain();  // after the device has closed
    std::uint64_t secondUs = monotonicUs() - start;
    EXPECT_FALSE(sound::deviceStats().open);
    unsetenv("SDL_AUDIODRIVER");
    // Far above the 0.6 s a drain may take, far below a wait for ever.
    EXPECT_LT(firstUs, 3000000u);
    EXPECT_LT(secondUs, 3000000u);
}

}  // namespace
