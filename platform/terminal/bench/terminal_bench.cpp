// SPDX-License-Identifier: MIT
// The terminal back end measured on build/zomo in a pseudo-terminal:
//
//   idle   CPU time the game process uses per minute of idle play (a course
//          on screen, nobody typing, the clock ticking), all threads and the
//          main thread alone, and how often it wakes (each wake-up ends a
//          sleep, a voluntary context switch) and how often the CPU is taken
//          from it while it runs (an involuntary one);
//   bytes  bytes written to the terminal per slide, against one full redraw
//          of the same screen;
//   delay  time from a key's bytes reaching the terminal to the first byte
//          of the frame that answers it.
//
// Usage: terminal_bench [idle seconds, default 30]
// Not a test: it prints figures and checks nothing.
#include <dirent.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#ifndef ZOMO_PROGRAM
#error "ZOMO_PROGRAM: the path of build/zomo"
#endif

namespace {

double nowSeconds() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Game {
    pid_t pid = -1;
    int master = -1;
    std::string output;  // everything the game wrote
};

Game start(const std::vector<std::string>& arguments) {
    Game g;
    winsize size {};
    size.ws_col = 80;
    size.ws_row = 25;
    g.pid = forkpty(&g.master, nullptr, nullptr, &size);
    if (g.pid == 0) {
        setenv("TERM", "xterm-256color", 1);
        unsetenv("COLORTERM");
        setenv("ZOMO_SPEECH", "off", 1);
        setenv("ZOMO_AMBIGUOUS", "narrow", 1);  // the pty answers no width probe
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(ZOMO_PROGRAM));
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(ZOMO_PROGRAM, argv.data());
        _exit(127);
    }
    return g;
}

// Reads what the game writes for up to seconds; stops early when stop says.
// Returns the bytes read in this call.
template <typename Stop>
std::string readWhile(Game& g, double seconds, Stop stop) {
    std::string got;
    double end = nowSeconds() + seconds;
    char buffer[65536];
    while (nowSeconds() < end) {
        pollfd p {g.master, POLLIN, 0};
        int wait = static_cast<int>((end - nowSeconds()) * 1000) + 1;
        if (poll(&p, 1, std::min(wait, 20)) > 0) {
            ssize_t n = read(g.master, buffer, sizeof buffer);
            if (n <= 0) break;
            got.append(buffer, static_cast<std::size_t>(n));
            g.output.append(buffer, static_cast<std::size_t>(n));
        }
        if (stop(got)) break;
    }
    return got;
}

std::string readFor(Game& g, double seconds) {
    return readWhile(g, seconds, [](const std::string&) { return false; });
}

bool readUntil(Game& g, const std::string& text, double seconds) {
    bool found = false;
    readWhile(g, seconds, [&](const std::string& got) { return found = got.find(text) != std::string::npos; });
    return found;
}

// Reads until the game has been quiet for quietSeconds.
std::string readUntilQuiet(Game& g, double quietSeconds, double limit) {
    std::string got;
    double end = nowSeconds() + limit;
    double last = nowSeconds();
    char buffer[65536];
    while (nowSeconds() < end && nowSeconds() - last < quietSeconds) {
        pollfd p {g.master, POLLIN, 0};
        if (poll(&p, 1, 5) > 0) {
            ssize_t n = read(g.master, buffer, sizeof buffer);
            if (n <= 0) break;
            got.append(buffer, static_cast<std::size_t>(n));
            g.output.append(buffer, static_cast<std::size_t>(n));
            last = nowSeconds();
        }
    }
    return got;
}

void type(Game& g, const std::string& bytes) {
    ssize_t n = write(g.master, bytes.data(), bytes.size());
    (void)n;
}

// What the threads of the process have used so far: nanoseconds on a CPU,
// voluntary context switches (times a thread went to sleep) and involuntary
// ones (times the CPU was taken from it), of every thread and of the main
// thread.
struct Usage {
    unsigned long long cpuNs = 0, mainCpuNs = 0;
    unsigned long long sleeps = 0, mainSleeps = 0;
    unsigned long long preempted = 0;
};

// A count from a thread's status file.
unsigned long long countOf(const std::string& status, const std::string& name) {
    std::ifstream in(status);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(name + ":", 0) == 0) return std::strtoull(line.c_str() + name.size() + 1, nullptr, 10);
    }
    return 0;
}

Usage usage(pid_t pid) {
    Usage u;
    std::string dir = "/proc/" + std::to_string(pid) + "/task";
    DIR* d = opendir(dir.c_str());
    if (!d) return u;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.') continue;
        std::string task = dir + "/" + e->d_name;
        std::ifstream in(task + "/schedstat");
        unsigned long long ns = 0;
        in >> ns;
        unsigned long long sleeps = countOf(task + "/status", "voluntary_ctxt_switches");
        u.cpuNs += ns;
        u.sleeps += sleeps;
        u.preempted += countOf(task + "/status", "nonvoluntary_ctxt_switches");
        if (std::to_string(pid) == e->d_name) {
            u.mainCpuNs = ns;
            u.mainSleeps = sleeps;
        }
    }
    closedir(d);
    return u;
}

int quit(Game& g) {
    type(g, "\x1b");
    readFor(g, 0.8);
    type(g, "\r");
    readFor(g, 2.0);
    int status = 0;
    waitpid(g.pid, &status, 0);
    close(g.master);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    std::size_t i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

// Idle play: a course on screen, nobody typing, the clock running.
void measureIdle(Game& g, double seconds) {
    Usage before = usage(g.pid);
    double t0 = nowSeconds();
    std::string idleOutput = readFor(g, seconds);
    double t1 = nowSeconds();
    Usage after = usage(g.pid);
    double minute = 60.0 / (t1 - t0);
    double perMinuteAll = static_cast<double>(after.cpuNs - before.cpuNs) * 1e-6 * minute;
    double perMinuteMain = static_cast<double>(after.mainCpuNs - before.mainCpuNs) * 1e-6 * minute;
    std::printf("idle play: %.0f s measured\n", t1 - t0);
    std::printf("  CPU per minute, all threads:  %8.1f ms  (%.3f %% of one core)\n", perMinuteAll,
                perMinuteAll / 600.0);
    std::printf("  CPU per minute, main thread:  %8.1f ms  (%.3f %% of one core)\n", perMinuteMain,
                perMinuteMain / 600.0);
    std::printf("  wake-ups a second, all threads: %6.2f, main thread: %.2f\n",
                static_cast<double>(after.sleeps - before.sleeps) / (t1 - t0),
                static_cast<double>(after.mainSleeps - before.mainSleeps) / (t1 - t0));
    std::printf("  CPU taken from it a second:     %6.2f  (involuntary context switches)\n",
                static_cast<double>(after.preempted - before.preempted) / (t1 - t0));
    std::printf("  bytes written per minute:     %8.0f  (the clock)\n",
                static_cast<double>(idleOutput.size()) * minute);
}

// Course 1: the apprentice on cell 17 slides right and back, again and
// again; against a full redraw of the same screen.
void measureSlides(Game& g) {
    type(g, "\x1bOp");  // pad 0 picks cell 17
    readUntilQuiet(g, 0.3, 5);
    std::vector<std::size_t> slides;
    for (int i = 0; i < 20; ++i) {
        type(g, i % 2 == 0 ? "\x1b[C" : "\x1b[D");
        slides.push_back(readUntilQuiet(g, 0.3, 5).size());
    }
    // A full redraw of the same screen: SIGCONT asks for one.
    kill(g.pid, SIGCONT);
    std::size_t full = readUntilQuiet(g, 0.3, 5).size();
    double averageSlide = 0;
    for (std::size_t s : slides) averageSlide += static_cast<double>(s);
    averageSlide /= static_cast<double>(slides.size());
    std::printf("bytes per slide: %.0f on average (%zu to %zu), a full redraw %zu: %.1f %%\n", averageSlide,
                *std::min_element(slides.begin(), slides.end()), *std::max_element(slides.begin(), slides.end()), full,
                100.0 * averageSlide / static_cast<double>(full));
}

// Picks that move the highlight between cells 17 and 20: each answers with
// a frame at once.
void measureKeyToFrame(Game& g) {
    std::vector<double> delays;
    for (int i = 0; i < 200; ++i) {
        readUntilQuiet(g, 0.03, 2);
        double sent = nowSeconds();
        type(g, i % 2 == 0 ? "\r" : "\x1bOp");
        pollfd p {g.master, POLLIN, 0};
        if (poll(&p, 1, 2000) > 0) {
            delays.push_back((nowSeconds() - sent) * 1e6);
        }
    }
    std::printf("key to frame: median %.0f us, 90th percentile %.0f us, worst %.0f us (%zu keys)\n",
                percentile(delays, 0.5), percentile(delays, 0.9), percentile(delays, 1.0), delays.size());
}

}  // namespace

int main(int argc, char** argv) {
    double idleSeconds = argc > 1 ? std::atof(argv[1]) : 30.0;
    Game g = start({"1"});
    if (!readUntil(g, "ＰＬＡＹ", 10)) {
        std::fprintf(stderr, "the game did not start\n");
        return 1;
    }
    readFor(g, 1.5);  // past the start tunes
    measureIdle(g, idleSeconds);
    measureSlides(g);
    measureKeyToFrame(g);
    int code = quit(g);
    std::printf("exit code %d\n", code);
    return 0;
}
