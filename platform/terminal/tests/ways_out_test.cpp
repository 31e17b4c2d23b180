// SPDX-License-Identifier: MIT
// Every way out gives the terminal back, even when the terminal stops
// reading or a thread other than the main one faults.  The game runs in a
// pseudo-terminal that answers its queries as a kind of terminal would
// (pty_program.h); it is ended one way or another; then the process must be gone within a
// bound, the terminal settings must be what they were before it started,
// and the last bytes it wrote must be the restore string (the kitty flags
// popped or modifyOtherKeys reset, as the terminal had them switched on).
//
// Waiting for the game is a read of its output with a generous limit; no
// test measures how fast anything happens.
#include <dirent.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "pty_program.h"

#ifndef ZOMO_PROGRAM
#error "ZOMO_PROGRAM: the path of build/zomo"
#endif
#ifndef FAULT_HELPER
#error "FAULT_HELPER: the path of the helper whose second thread faults"
#endif

namespace {

using ptytest::Program;
using ptytest::Terminal;

const Terminal Xterm {"xterm", 25, false, "\x1b[2;2R"};
const Terminal Kitty {"kitty", 25, true, "\x1b[2;2R"};
const Terminal OneRow {"one-row xterm", 1, false, "\x1b[1;2R"};
const Terminal SlowLink {"xterm over a slow link", 25, false, "\x1b[2;2R", 80};

const char* const SelectionPrompt = "チャレンジコースを選ぶ";
const char* const PlayNote = "ＰＬＡＹ";
const char* const QuitQuestion = "終了してもよろしいですか";

// The restore string the game writes last for a terminal.
std::string restoreFor(const Terminal& t, bool protocols) {
    std::string s = "\x18";
    if (protocols) s += t.kitty ? "\x1b[<u" : "\x1b[>4m";
    return s + "\x1b[0m\x1b[?7h\x1b>\x1b[?25h\x1b[H\x1b[2J\x1b[?1049l";
}

// How the run ends: an exit code, or the signal that ended it.
struct Ending {
    bool signalled;
    int value;
};
Ending exits(int code) { return {false, code}; }
Ending killedBy(int signal) { return {true, signal}; }

std::string describe(int status) {
    if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return std::string("signal ") + ::strsignal(WTERMSIG(status));
    return "status " + std::to_string(status);
}

struct WayOut {
    const char* name;
    std::vector<std::string> command;
    const Terminal* terminal;
    // Brings the program to where it is ended, and ends it; false when it
    // did not get there.
    std::function<bool(Program&)> act;
    Ending ending;
    // The kitty flags or modifyOtherKeys were switched on (the game's
    // protocols): the restore string turns them off again.
    bool protocols = true;
    Program::Environment environment = {};
};

const std::vector<std::string> Game {ZOMO_PROGRAM, "1"};
const std::vector<std::string> GameAtSelection {ZOMO_PROGRAM};

std::function<bool(Program&)> quitWithKeys() {
    return [](Program& r) {
        if (!r.ready(PlayNote)) return false;
        r.type("\x1b");
        if (!r.until([&] { return r.shows(QuitQuestion); })) return false;
        r.type("\r");
        return true;
    };
}

std::function<bool(Program&)> sent(int signal) {
    return [signal](Program& r) { return r.ready(PlayNote) && ::kill(r.pid(), signal) == 0; };
}

// The terminal stops reading in the middle of play; then the signal comes.
std::function<bool(Program&)> sentWhileStalled(int signal) {
    return [signal](Program& r) {
        if (!r.ready(PlayNote)) return false;
        r.stall();
        return ::kill(r.pid(), signal) == 0;
    };
}

// The keys still quit while the terminal reads nothing.
std::function<bool(Program&)> quitWhileStalled() {
    return [](Program& r) {
        if (!r.ready(PlayNote)) return false;
        r.stall();
        r.type("\x1b");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        r.type("\r");
        return true;
    };
}

// A thread other than the main one faults (or the main one overflows its
// stack): the stand-in is told to when it has taken the terminal.
std::function<bool(Program&)> faultOnSecondThread() {
    return [](Program& r) {
        if (!r.until([&] { return r.contains("\x1b[c"); })) return false;
        r.type("f");
        return true;
    };
}

// A fault signal aimed at the game's sound thread (SDL's audio thread): it
// must reach the handler there, as a real fault of that thread would.
std::function<bool(Program&)> faultOnTheSoundThread(int signal) {
    return [signal](Program& r) {
        if (!r.ready(PlayNote)) return false;
        std::string tasks = "/proc/" + std::to_string(r.pid()) + "/task";
        for (int attempt = 0; attempt < 100; ++attempt) {
            if (DIR* dir = ::opendir(tasks.c_str())) {
                while (dirent* entry = ::readdir(dir)) {
                    std::string comm;
                    std::ifstream(tasks + "/" + entry->d_name + "/comm") >> comm;
                    if (comm.rfind("SDLAudio", 0) == 0) {
                        int tid = std::atoi(entry->d_name);
                        ::closedir(dir);
                        return ::syscall(SYS_tgkill, r.pid(), tid, signal) == 0;
                    }
                }
                ::closedir(dir);
            }
            r.pump(50);
        }
        return false;
    };
}

// A folder of this test process's own with a sound server that accepts and
// never answers, and a FIFO that nobody reads (to open it for writing waits
// for ever).  Both last as long as the test process.
std::string stuckSoundPlaces() {
    std::string dir = "/tmp/zomo-stuck-sound-" + std::to_string(::getpid());
    ::mkdir(dir.c_str(), 0700);
    ::mkfifo((dir + "/nobody-reads").c_str(), 0600);
    int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s/silent-server", dir.c_str());
    ::unlink(address.sun_path);
    if (::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) ::listen(server, 8);
    std::atexit([] {
        std::string d = "/tmp/zomo-stuck-sound-" + std::to_string(::getpid());
        ::unlink((d + "/nobody-reads").c_str());
        ::unlink((d + "/silent-server").c_str());
        ::rmdir(d.c_str());
    });
    return dir;
}

// The keys, the signals that end a game, a terminal that stops reading, and
// the answers of odd terminals.
std::vector<WayOut> keysAndSignals() {
    return {
        {"QuitInXterm", Game, &Xterm, quitWithKeys(), exits(1)},
        {"QuitInKitty", Game, &Kitty, quitWithKeys(), exits(1)},
        {"Term", Game, &Kitty, sent(SIGTERM), killedBy(SIGTERM)},
        {"Hangup", Game, &Kitty, sent(SIGHUP), killedBy(SIGHUP)},
        {"Interrupt", Game, &Xterm, sent(SIGINT), killedBy(SIGINT)},
        {"Quit", Game, &Xterm, sent(SIGQUIT), killedBy(SIGQUIT)},
        {"SegfaultFromOutside", Game, &Kitty, sent(SIGSEGV), killedBy(SIGSEGV)},
        // The terminal stops reading: nothing holds the way out.
        {"TermWhileTheTerminalReadsNothing", Game, &Kitty, sentWhileStalled(SIGTERM), killedBy(SIGTERM)},
        {"HangupWhileTheTerminalReadsNothing", Game, &Xterm, sentWhileStalled(SIGHUP), killedBy(SIGHUP)},
        {"InterruptWhileTheTerminalReadsNothing", Game, &Kitty, sentWhileStalled(SIGINT), killedBy(SIGINT)},
        {"SegfaultWhileTheTerminalReadsNothing", Game, &Xterm, sentWhileStalled(SIGSEGV), killedBy(SIGSEGV)},
        {"QuitWithKeysWhileTheTerminalReadsNothing", Game, &Kitty, quitWhileStalled(), exits(1)},
        // A kitty CTRL press where kitty's protocol was never switched on
        // holds CTRL no longer than a CTRL combination: ESC RETURN still
        // quits a second later.
        {"QuitAfterAKittyCtrlPressInXterm", Game, &Xterm,
         [](Program& r) {
             if (!r.ready(PlayNote)) return false;
             r.type("\x1b[57442u");
             r.pump(1000);
             return quitWithKeys()(r);
         },
         exits(1)},
        // In a one-row terminal the width probe's answer names row 1, as
        // SHIFT+F3 does: it chooses no course; course 1 is still the one on
        // show once the terminal is large enough.
        {"TermAtTheSelectionAfterAOneRowProbe", GameAtSelection, &OneRow,
         [](Program& r) {
             if (!r.until([&] { return r.contains("\x1b[>4;2m"); })) return false;
             r.pump(300);
             r.resize(25, 80);
             if (!r.until([&] { return r.shows(SelectionPrompt); })) return false;
             r.pump(300);
             return r.shows("チャレンジ１") && !r.shows("チャレンジ３") && ::kill(r.pid(), SIGTERM) == 0;
         },
         killedBy(SIGTERM)},
        // The device attributes split by 80 ms are an answer, not the keys
        // 2, 2 and c: the first of them would choose course 2.
        {"TermAtTheSelectionAfterASplitAnswer", GameAtSelection, &SlowLink,
         [](Program& r) {
             if (!r.until([&] { return r.contains("\x1b[>4;2m") && r.shows(SelectionPrompt); })) return false;
             r.pump(300);
             return r.shows("チャレンジ１") && !r.shows("チャレンジ２") && ::kill(r.pid(), SIGTERM) == 0;
         },
         killedBy(SIGTERM)},
    };
}

struct NamedSignal {
    const char* name;
    int signal;
};

// Every other signal whose default action ends the process.
std::vector<WayOut> otherEndingSignals() {
    // clang-format off
    const NamedSignal others[] = {
        {"User1", SIGUSR1},   {"User2", SIGUSR2},          {"Alarm", SIGALRM},        {"Trap", SIGTRAP},
        {"BadSystemCall", SIGSYS}, {"CpuTimeLimit", SIGXCPU}, {"FileSizeLimit", SIGXFSZ}, {"VirtualTimer", SIGVTALRM},
        {"ProfilingTimer", SIGPROF}, {"PowerFailure", SIGPWR}, {"StackFault", SIGSTKFLT}, {"InputOutput", SIGIO},
        {"FirstRealTime", SIGRTMIN}, {"LastRealTime", SIGRTMAX},
    };
    // clang-format on
    std::vector<WayOut> rows;
    for (const NamedSignal& n : others) {
        rows.push_back({n.name, Game, &Kitty, sent(n.signal), killedBy(n.signal)});
    }
    return rows;
}

// A fault on a thread other than the main one, or the main one's stack
// overflowing.
std::vector<WayOut> faults() {
    const NamedSignal faults[] = {
        {"SegfaultOnSecondThread", SIGSEGV}, {"IllegalInstructionOnSecondThread", SIGILL},
        {"AbortOnSecondThread", SIGABRT},    {"FloatingPointOnSecondThread", SIGFPE},
        {"BusErrorOnSecondThread", SIGBUS},
    };
    const char* how[] = {"segv", "ill", "abrt", "fpe", "bus"};
    std::vector<WayOut> rows;
    for (std::size_t i = 0; i < std::size(faults); ++i) {
        rows.push_back(
            {faults[i].name, {FAULT_HELPER, how[i]}, &Xterm, faultOnSecondThread(), killedBy(faults[i].signal), false});
    }
    rows.push_back({"SegfaultOnTheSoundThread", Game, &Xterm, faultOnTheSoundThread(SIGSEGV), killedBy(SIGSEGV)});
    rows.push_back({"AbortOnTheSoundThread", Game, &Kitty, faultOnTheSoundThread(SIGABRT), killedBy(SIGABRT)});
    rows.push_back({"StackOverflowOnTheMainThread",
                    {FAULT_HELPER, "overflow"},
                    &Xterm,
                    faultOnSecondThread(),
                    killedBy(SIGSEGV),
                    false});
    return rows;
}

// A sound device that never finishes opening holds neither the game nor its
// signals: it plays (silently), quits and ends on TERM as ever.
std::vector<WayOut> stuckSound() {
    static const std::string stuck = stuckSoundPlaces();
    const Program::Environment silentServer {{"SDL_AUDIODRIVER", "pulseaudio"},
                                             {"PULSE_SERVER", "unix:" + stuck + "/silent-server"}};
    const Program::Environment unreadFile {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", stuck + "/nobody-reads"}};
    return {
        {"QuitWhileTheSoundServerNeverAnswers", Game, &Xterm, quitWithKeys(), exits(1), true, silentServer},
        {"TermWhileTheSoundServerNeverAnswers", Game, &Kitty, sent(SIGTERM), killedBy(SIGTERM), true, silentServer},
        {"QuitWhileTheSoundFileIsNeverRead", Game, &Kitty, quitWithKeys(), exits(1), true, unreadFile},
        {"HangupWhileTheSoundFileIsNeverRead", Game, &Xterm, sent(SIGHUP), killedBy(SIGHUP), true, unreadFile},
    };
}

std::vector<WayOut> waysOut() {
    std::vector<WayOut> rows;
    for (auto part : {keysAndSignals, otherEndingSignals, faults, stuckSound}) {
        std::vector<WayOut> more = part();
        rows.insert(rows.end(), more.begin(), more.end());
    }
    return rows;
}

void PrintTo(const WayOut& w, std::ostream* os) { *os << w.name; }

class WaysOut : public ::testing::TestWithParam<WayOut> {};

TEST_P(WaysOut, GiveTheTerminalBack) {
    const WayOut& w = GetParam();
    Program run(w.command, *w.terminal, w.environment);
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(w.act(run)) << "never got there; output:\n" << ::testing::PrintToString(run.transcript());
    // The farewell tune of a quit is heard whole first; everything else is
    // at once, restore waits included.
    ASSERT_TRUE(run.gone(15)) << "still running";
    run.drain();
    int status = run.status();
    if (w.ending.signalled) {
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == w.ending.value) << describe(status);
    } else {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == w.ending.value) << describe(status);
    }
    EXPECT_TRUE(run.settingsAsBefore());
    const std::string restore = restoreFor(*w.terminal, w.protocols);
    const std::string& out = run.transcript();
    ASSERT_GE(out.size(), restore.size());
    EXPECT_EQ(::testing::PrintToString(out.substr(out.size() - restore.size())), ::testing::PrintToString(restore));
}

INSTANTIATE_TEST_SUITE_P(EveryWay, WaysOut, ::testing::ValuesIn(waysOut()),
                         [](const ::testing::TestParamInfo<WayOut>& info) { return std::string(info.param.name); });

// The terminal reads again after a stall: the game, played meanwhile, shows
// its latest screen (frames in between were dropped, none held it up).
TEST(StalledTerminal, ShowsTheLatestScreenOnceItReadsAgain) {
    Program run(Game, Kitty);
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.ready(PlayNote));
    run.stall();
    run.type("\x1b");  // the quit question, drawn while nothing is read
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(run.until([&] { return run.shows(QuitQuestion); })) << "the quit question never came";
    run.type("\r");
    ASSERT_TRUE(run.gone(15));
}

}  // namespace
