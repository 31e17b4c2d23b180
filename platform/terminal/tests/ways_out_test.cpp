// Every way out gives the terminal back, even when the terminal stops
// reading or a thread other than the main one faults.  The game runs in a
// pseudo-terminal that answers its queries as a kind of terminal would; it
// is ended one way or another; then the process must be gone within a
// bound, the terminal settings must be what they were before it started,
// and the last bytes it wrote must be the restore string (the kitty flags
// popped or modifyOtherKeys reset, as the terminal had them switched on).
//
// Waiting for the game is a read of its output with a generous limit; no
// test measures how fast anything happens.
#include <dirent.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "vterm_screen.h"

#ifndef ZOMO_PROGRAM
#error "ZOMO_PROGRAM: the path of build/zomo"
#endif
#ifndef FAULT_HELPER
#error "FAULT_HELPER: the path of the helper whose second thread faults"
#endif

namespace {

using Clock = std::chrono::steady_clock;

const char* const SelectionPrompt = "チャレンジコースを選ぶ";
const char* const PlayNote = "ＰＬＡＹ";
const char* const QuitQuestion = "終了してもよろしいですか";

// What the terminal answers and what the game switches on for it.
struct Terminal {
    const char* name;
    int rows;
    bool kitty;                // answers the kitty keyboard query
    const char* cursorReport;  // its answer to the width probe
    // Its device attributes come in two parts this far apart (a slow link).
    int attributesSplitMs = 0;
};
const Terminal Xterm {"xterm", 25, false, "\x1b[2;2R"};
const Terminal Kitty {"kitty", 25, true, "\x1b[2;2R"};
const Terminal OneRow {"one-row xterm", 1, false, "\x1b[1;2R"};
const Terminal SlowLink {"xterm over a slow link", 25, false, "\x1b[2;2R", 80};

// The restore string the game writes last for a terminal.
std::string restoreFor(const Terminal& t, bool protocols) {
    std::string s = "\x18";
    if (protocols) s += t.kitty ? "\x1b[<u" : "\x1b[>4m";
    return s + "\x1b[0m\x1b[?7h\x1b>\x1b[?25h\x1b[H\x1b[2J\x1b[?1049l";
}

bool sameSettings(const struct termios& a, const struct termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// A program on the far side of a pseudo-terminal.  Its output is read (and
// its queries answered) only while the test waits for something, so the
// terminal can also stop reading.
class Program {
public:
    using Environment = std::vector<std::pair<std::string, std::string>>;

    Program(const std::vector<std::string>& command, const Terminal& terminal, const Environment& environment = {})
        : terminal_(terminal), screen_(terminal.rows, 80) {
        struct winsize size {};
        size.ws_row = static_cast<unsigned short>(terminal.rows);
        size.ws_col = 80;
        if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) return;
        ::tcgetattr(slave_, &before_);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::setsid();
            ::ioctl(slave_, TIOCSCTTY, 0);
            for (int fd = 0; fd < 3; ++fd) ::dup2(slave_, fd);
            ::close(master_);
            ::close(slave_);
            struct rlimit noCore {0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
            ::setenv("TERM", "xterm-256color", 1);
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            ::setenv("ZOMO_SPEECH", "off", 1);
            ::unsetenv("ZOMO_AMBIGUOUS");
            ::unsetenv("TMUX");
            ::unsetenv("COLORTERM");
            for (const auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
            std::vector<char*> argv;
            for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
    }
    ~Program() {
        if (pid_ > 0 && !gone_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) ::close(master_);
        if (slave_ >= 0) ::close(slave_);
    }

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    const std::string& transcript() const { return transcript_; }

    // Reads (answering the queries) until the condition holds; false if it
    // never did within the limit.
    bool until(const std::function<bool()>& condition, int seconds = 20) {
        auto end = Clock::now() + std::chrono::seconds(seconds);
        while (!condition()) {
            if (Clock::now() >= end) return false;
            readFor(20);
        }
        return true;
    }
    // Reads for a while, whatever comes.
    void pump(int milliseconds) {
        auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
        while (Clock::now() < end) readFor(10);
    }

    bool shows(const std::string& text) const {
        for (int row = 0; row < screen_.rows(); ++row) {
            if (screen_.rowText(row).find(text) != std::string::npos) return true;
        }
        return false;
    }
    bool contains(const std::string& bytes) const { return transcript_.find(bytes) != std::string::npos; }

    // The game has switched on what the terminal speaks and shows `text`.
    bool ready(const std::string& text) {
        const char* protocol = terminal_.kitty ? "\x1b[>31u" : "\x1b[>4;2m";
        return until([&] { return contains(protocol) && shows(text); });
    }

    void type(const std::string& bytes) { (void)!::write(master_, bytes.data(), bytes.size()); }

    void resize(int rows, int columns) {
        struct winsize size {};
        size.ws_row = static_cast<unsigned short>(rows);
        size.ws_col = static_cast<unsigned short>(columns);
        ::ioctl(master_, TIOCSWINSZ, &size);
        screen_.resize(rows, columns);
    }

    // The terminal stops reading: its buffer is filled from the program's
    // side, with NULs (which draw nothing), until the program's next write
    // can go nowhere.  The program then has frames to write: a resize asks
    // for one whole.
    void stall() {
        fill();
        for (int i = 0; i < 4; ++i) {
            struct winsize size {};
            size.ws_row = static_cast<unsigned short>(terminal_.rows);
            size.ws_col = static_cast<unsigned short>(i % 2 == 0 ? 81 : 80);
            ::ioctl(master_, TIOCSWINSZ, &size);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            fill();
        }
    }

    // Waits, without reading, until the process is gone; false if it is
    // still there after the limit.
    bool gone(int seconds) {
        auto end = Clock::now() + std::chrono::seconds(seconds);
        while (Clock::now() < end) {
            pid_t r = ::waitpid(pid_, &status_, WNOHANG);
            if (r == pid_) {
                gone_ = true;
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    int status() const { return status_; }

    // Everything written before the process ended.
    void drain() {
        for (;;) {
            struct pollfd p = {master_, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0 || !(p.revents & POLLIN)) return;
            char buffer[65536];
            ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n <= 0) return;
            transcript_.append(buffer, static_cast<std::size_t>(n));
        }
    }

    bool settingsAsBefore() const {
        struct termios now {};
        return ::tcgetattr(slave_, &now) == 0 && sameSettings(now, before_);
    }

private:
    void readFor(int milliseconds) {
        if (!later_.empty() && Clock::now() >= laterAt_) {
            type(later_);
            later_.clear();
        }
        struct pollfd p = {master_, POLLIN, 0};
        if (::poll(&p, 1, milliseconds) <= 0 || !(p.revents & POLLIN)) return;
        char buffer[16384];
        ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0) return;
        std::string chunk(buffer, static_cast<std::size_t>(n));
        transcript_ += chunk;
        screen_.feed(chunk);
        answer();
    }

    void answer() {
        struct Query {
            const char* asked;
            std::string reply;
        };
        const Query queries[] = {
            {"\x1b[6n", terminal_.cursorReport},
            {"\x1b[?u", terminal_.kitty ? "\x1b[?0u" : ""},
            {"\x1b[c", "\x1b[?62;22c"},
        };
        for (;;) {
            std::size_t first = std::string::npos;
            const Query* which = nullptr;
            for (const Query& q : queries) {
                std::size_t at = transcript_.find(q.asked, answered_);
                if (at < first) {
                    first = at;
                    which = &q;
                }
            }
            if (which == nullptr) return;
            if (which == &queries[2] && terminal_.attributesSplitMs > 0) {
                type(which->reply.substr(0, 6));  // ESC [ ? 6 2 ;
                later_ = which->reply.substr(6);
                laterAt_ = Clock::now() + std::chrono::milliseconds(terminal_.attributesSplitMs);
            } else {
                type(which->reply);
            }
            answered_ = first + std::strlen(which->asked);
        }
    }

    void fill() {
        if (stuffer_ < 0) {
            stuffer_ = ::open(::ptsname(master_), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
            if (stuffer_ < 0) return;
        }
        static const char zeros[4096] = {};
        for (int quiet = 0; quiet < 3;) {
            ssize_t n = ::write(stuffer_, zeros, sizeof zeros);
            if (n > 0) {
                quiet = 0;
            } else {
                ++quiet;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
    }

    const Terminal& terminal_;
    vtest::Screen screen_;
    int master_ = -1;
    int slave_ = -1;
    int stuffer_ = -1;
    pid_t pid_ = -1;
    bool gone_ = false;
    int status_ = 0;
    struct termios before_ {};
    std::string transcript_;
    std::size_t answered_ = 0;
    std::string later_;
    Clock::time_point laterAt_;
};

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
    const NamedSignal others[] = {
        {"User1", SIGUSR1},   {"User2", SIGUSR2},          {"Alarm", SIGALRM},        {"Trap", SIGTRAP},
        {"BadSystemCall", SIGSYS}, {"CpuTimeLimit", SIGXCPU}, {"FileSizeLimit", SIGXFSZ}, {"VirtualTimer", SIGVTALRM},
        {"ProfilingTimer", SIGPROF}, {"PowerFailure", SIGPWR}, {"StackFault", SIGSTKFLT}, {"InputOutput", SIGIO},
        {"FirstRealTime", SIGRTMIN}, {"LastRealTime", SIGRTMAX},
    };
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
    rows.push_back({"StackOverflowOnTheMainThread", {FAULT_HELPER, "overflow"}, &Xterm, faultOnSecondThread(),
                    killedBy(SIGSEGV), false});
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
