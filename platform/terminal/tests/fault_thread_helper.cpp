// SPDX-License-Identifier: MIT
// A stand-in for build/zomo whose second thread faults: the terminal taken
// over as the game takes it, then, once `f` is typed, a thread that leaves
// the fault signals unblocked (as the game's helper threads do, every other
// signal blocked) faults as the argument says: segv, ill and abrt for real,
// fpe and bus raised on that thread; or, with overflow, the main thread
// runs out of stack.  The ways-out test runs it.
#include <pthread.h>
#include <signal.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <thread>

#include "tty.h"

namespace {

// Deeper and deeper until the stack is gone; each frame keeps its bytes.
volatile int bottom = 1 << 30;
int descend(int depth) {
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    return depth < bottom ? descend(depth + 1) + frame[0] : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || !term::tty::takeOver()) return 2;
    const std::string how = argv[1];
    for (bool typed = false; !typed;) {
        char buffer[64];
        std::size_t n = term::tty::waitAndRead(std::numeric_limits<std::uint64_t>::max(), buffer, sizeof buffer);
        typed = std::memchr(buffer, 'f', n) != nullptr;
    }
    if (how == "overflow") {
        return descend(0);
    }
    std::thread faulting([&how] {
        sigset_t others;
        sigfillset(&others);
        for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigdelset(&others, s);
        pthread_sigmask(SIG_SETMASK, &others, nullptr);
        if (how == "segv") {
            volatile int* volatile nowhere = reinterpret_cast<int*>(std::uintptr_t {8});
            *nowhere = 1;
        } else if (how == "ill") {
            __builtin_trap();
        } else if (how == "abrt") {
            std::abort();
        } else if (how == "fpe") {
            pthread_kill(pthread_self(), SIGFPE);
        } else if (how == "bus") {
            pthread_kill(pthread_self(), SIGBUS);
        }
    });
    faulting.join();
    term::tty::giveBack();
    return 3;  // the fault did not end it
}
