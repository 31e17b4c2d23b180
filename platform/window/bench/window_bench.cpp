// SPDX-License-Identifier: MIT
// The window front end measured on build/zomo-window under Xvfb:
//
//   delay  time from a key event reaching the X server (XTest) to the X
//          server's first damage of the window after it, the frame that
//          answers it: a slide of a 1 × 1 piece, right and left by turns,
//          each key sent just after a new second of the clock was drawn;
//   idle   CPU time the game uses per minute of idle play (a course on
//          screen, nobody typing, the clock ticking), all its threads, the
//          frames it sent meanwhile, and how often its main thread woke
//          (each time it went to sleep and was woken: its voluntary context
//          switches).
//
// Usage: window_bench [idle seconds, default 60] [slides, default 30]
// The game's renderer is SDL's choice unless SDL_RENDER_DRIVER says
// (software, opengl, opengles2).  Not a test: it prints figures and checks
// nothing.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifndef ZOMO_WINDOW_PROGRAM
#error "ZOMO_WINDOW_PROGRAM: the path of build/zomo-window"
#endif

namespace {

double nowSeconds() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "window_bench: %s\n", what);
    std::exit(1);
}

// Xvfb on a display of its own choosing; its number.
pid_t xvfbPid = -1;
pid_t gamePid = -1;

void stopAll() {
    if (gamePid > 0) {
        kill(gamePid, SIGTERM);
        waitpid(gamePid, nullptr, 0);
        gamePid = -1;
    }
    if (xvfbPid > 0) {
        kill(xvfbPid, SIGTERM);
        waitpid(xvfbPid, nullptr, 0);
        xvfbPid = -1;
    }
}

std::string startXvfb() {
    int fds[2];
    if (pipe(fds) != 0) fail("no pipe");
    xvfbPid = fork();
    if (xvfbPid == 0) {
        close(fds[0]);
        std::string fd = std::to_string(fds[1]);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1400x900x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c;
    pollfd p {fds[0], POLLIN, 0};
    while (poll(&p, 1, 20000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) fail("Xvfb did not start");
    return ":" + number;
}

// CPU seconds of a process, all its threads, to the nanosecond: the first
// field of each thread's schedstat (the clock ticks of stat count 10 ms).
double cpuSeconds(pid_t pid) {
    std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (dir == nullptr) return 0;
    unsigned long long ns = 0;
    while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        std::ifstream f(tasks + "/" + entry->d_name + "/schedstat");
        unsigned long long running = 0;
        if (f >> running) ns += running;
    }
    closedir(dir);
    return static_cast<double>(ns) * 1e-9;
}

Window windowOfPid(Display* display, Atom pidAtom, Window w, pid_t pid) {
    Atom type;
    int format;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
            Success &&
        data != nullptr) {
        bool mine = count == 1 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid;
        XFree(data);
        if (mine) return w;
    }
    Window root, parent, *children = nullptr;
    unsigned int n = 0;
    Window found = 0;
    if (XQueryTree(display, w, &root, &parent, &children, &n) != 0) {
        for (unsigned int i = 0; i < n && found == 0; ++i) found = windowOfPid(display, pidAtom, children[i], pid);
        if (children != nullptr) XFree(children);
    }
    return found;
}

struct Watch {
    Display* display;
    int eventBase;
    ::Damage damage;
};

// Waits for the window's next damage, up to timeout seconds; its time, or
// a negative number when none came.
double nextDamage(Watch& d, double timeout) {
    double deadline = nowSeconds() + timeout;
    for (;;) {
        while (XPending(d.display) > 0) {
            XEvent event;
            XNextEvent(d.display, &event);
            if (event.type == d.eventBase + XDamageNotify) {
                double t = nowSeconds();
                XDamageSubtract(d.display, d.damage, None, None);
                XFlush(d.display);
                return t;
            }
        }
        double left = deadline - nowSeconds();
        if (left <= 0) return -1;
        pollfd p {ConnectionNumber(d.display), POLLIN, 0};
        poll(&p, 1, static_cast<int>(left * 1000) + 1);
    }
}

// Damage that came meanwhile is taken and forgotten.
void drain(Watch& d) {
    XSync(d.display, False);
    while (nextDamage(d, 0) >= 0) {
    }
}

void press(Display* display, unsigned keycode) {
    XTestFakeKeyEvent(display, keycode, True, 0);
    XTestFakeKeyEvent(display, keycode, False, 0);
    XFlush(display);
}

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[i];
}

// Times the main thread of a process went to sleep and was woken so far.
long wakeUps(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(f, line)) {
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::atol(line.c_str() + 24);
    }
    return 0;
}

// build/zomo-window on the display, course 1 begun.
void startGame(const std::string& displayName) {
    gamePid = fork();
    if (gamePid == 0) {
        setenv("DISPLAY", displayName.c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("ZOMO_SPEECH", "off", 1);
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        execl(ZOMO_WINDOW_PROGRAM, ZOMO_WINDOW_PROGRAM, "1", static_cast<char*>(nullptr));
        _exit(127);
    }
}

// The game's window watched for damage, with the focus on it.
Watch watchGame(const std::string& displayName) {
    Display* display = nullptr;
    for (int i = 0; i < 200 && display == nullptr; ++i) {
        display = XOpenDisplay(displayName.c_str());
        if (display == nullptr) usleep(50000);
    }
    if (display == nullptr) fail("cannot open Xvfb's display");
    Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Window window = 0;
    for (int i = 0; i < 600 && window == 0; ++i) {
        window = windowOfPid(display, pidAtom, DefaultRootWindow(display), gamePid);
        if (window == 0) usleep(50000);
    }
    if (window == 0) fail("no window of the game");
    int eventBase = 0, errorBase = 0;
    if (!XDamageQueryExtension(display, &eventBase, &errorBase)) fail("no DAMAGE extension");
    Watch d {display, eventBase, XDamageCreate(display, window, XDamageReportNonEmpty)};
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
    // The guide that stands over the picture when the window opens goes by
    // a key, ESC, which it keeps from the game.
    constexpr unsigned Esc = 9;
    press(display, Esc);
    // The course is on screen once the clock has ticked twice.
    if (nextDamage(d, 30) < 0 || nextDamage(d, 5) < 0 || nextDamage(d, 5) < 0) fail("the game draws nothing");
    return d;
}

// Key to frame: a 1 × 1 piece slid right and left by turns, each key sent
// just after a new second was drawn.  Keycodes of Xvfb's evdev map: pad 0
// picks cell 17, whose piece has cells 18 and 19 free to its right.
void keyToFrame(Watch& d, int slides) {
    constexpr unsigned Pad0 = 90, Right = 114, Left = 113;
    press(d.display, Pad0);
    usleep(300000);
    std::vector<double> delays;
    for (int i = 0; i < slides; ++i) {
        drain(d);
        if (nextDamage(d, 2) < 0) fail("the clock stopped");
        usleep(50000);  // the tick's frame is out; the next is 0.95 s away
        drain(d);
        unsigned key = i % 2 == 0 ? Right : Left;
        double sent = nowSeconds();
        XTestFakeKeyEvent(d.display, key, True, 0);
        XSync(d.display, False);  // the server has the key
        double framed = nextDamage(d, 0.9);
        XTestFakeKeyEvent(d.display, key, False, 0);
        XFlush(d.display);
        if (framed < 0) fail("no frame answered a slide");
        delays.push_back((framed - sent) * 1000);
    }
    if (slides > 0) {
        std::printf("key to frame (%d slides): median %.2f ms, 90th percentile %.2f ms, worst %.2f ms\n", slides,
                    percentile(delays, 0.5), percentile(delays, 0.9), percentile(delays, 1.0));
    }
}

// Idle: nobody types.
void idle(Watch& d, double seconds) {
    usleep(1500000);  // the last slide's tune is over
    drain(d);
    double before = cpuSeconds(gamePid), start = nowSeconds();
    long wokenBefore = wakeUps(gamePid);
    int frames = 0;
    while (nowSeconds() - start < seconds) {
        if (nextDamage(d, seconds - (nowSeconds() - start)) >= 0) ++frames;
    }
    double used = cpuSeconds(gamePid) - before, elapsed = nowSeconds() - start;
    long woken = wakeUps(gamePid) - wokenBefore;
    std::printf(
        "idle %.0f s: %.3f s of CPU, %.1f ms a minute (%.3f %% of one core), %d frames, "
        "main thread woken %.2f times a second\n",
        elapsed, used, used / elapsed * 60000, used / elapsed * 100, frames, static_cast<double>(woken) / elapsed);
}

}  // namespace

int main(int argc, char** argv) {
    double idleSeconds = argc > 1 ? std::atof(argv[1]) : 60;
    int slides = argc > 2 ? std::atoi(argv[2]) : 30;
    std::string displayName = startXvfb();
    std::atexit(stopAll);
    startGame(displayName);
    Watch d = watchGame(displayName);
    keyToFrame(d, slides);
    idle(d, idleSeconds);
    XDamageDestroy(d.display, d.damage);
    XCloseDisplay(d.display);
    return 0;
}
