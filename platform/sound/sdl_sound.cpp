// SPDX-License-Identifier: MIT
// The beeper on the host's sound device, through SDL2's audio.
//
// The game thread only queues stamped changes; SDL's audio thread renders
// them (beeper_timeline.h) about 10 ms behind the clock, 240 samples (5 ms) at
// a time.  Nothing here makes the game wait, except beeperDrain before the
// program ends, and that wait has a deadline: a device that stalls or
// disappears leaves the game as fast as ever.
//
// The device is opened on a thread of its own, so a sound server that never
// answers (or a disk file nobody reads) cannot hold the game: the game waits
// a moment for it, then starts silently and gains its sound when the device
// is ready.  Without a device the game runs silently on SDL's dummy driver,
// through the same code and with the same timing.
//
// While the beeper is silent the audio thread sleeps, so an idle game costs
// nothing here; the next change wakes it at once.  SDL's disk driver, which
// writes a file rather than playing, is paced by the clock instead and waits
// for each change of a tune before it writes past it: a recording holds the
// whole session at its true length, every note exact, however busy the
// machine.
#include <SDL.h>
#include <dlfcn.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/pc98/beeper_timeline.h"
#include "sdl_sound.h"

#include "device_stats.h"
#include "platform/pc98/volume.h"

namespace {

constexpr int BufferSamples = 240;
// Rendered silence after the last change before the device is closed, so the
// end of the farewell tune has left the device's own buffers.
constexpr std::int64_t DrainTailSamples = 100 * 48;
constexpr std::uint64_t DrainTailUs = 100000;
// Silence rendered before the audio thread goes to sleep: longer than the
// drain's tail, so that the device's buffers hold silence when it sleeps.
constexpr std::int64_t SleepAfterSamples = 150 * 48;
// How much longer than planned beeperDrain waits for a slow device.
constexpr std::uint64_t DrainGraceUs = 500000;
// How long startSound waits for the device before the game goes on without.
constexpr std::chrono::milliseconds OpenPatience {300};
// How long the disk driver waits for the next change of a tune before it
// writes on as if it had come (the game stopped in the middle of a tune).
constexpr std::chrono::milliseconds FileWaitLimit {2000};
// Changes waiting for the callback; more only pile up when the device has
// stopped asking for samples.
constexpr std::size_t InboxLimit = 4096;
// Figures kept for the benchmark.
constexpr std::size_t StatsLimit = 8192;

// How the callback keeps time with the device.
enum class Pace {
    Device,      // a device that asks for samples as it plays them; sleeps while idle
    Continuous,  // its callback runs on the sound server's own thread: never sleeps
    File,        // SDL's disk driver: paced by the clock, waits for each change
};

Pace paceOf(const char* driver) {
    if (driver == nullptr) {
        return Pace::Continuous;
    }
    if (std::strcmp(driver, "disk") == 0) {
        return Pace::File;
    }
    // These drivers call back from SDL's own audio thread, between blocking
    // writes to the device: sleeping there only lets the device run dry.
    for (const char* own : {"pulseaudio", "alsa", "dummy", "sndio", "dsp", "arts", "esd", "nas"}) {
        if (std::strcmp(driver, own) == 0) {
            return Pace::Device;
        }
    }
    return Pace::Continuous;  // pipewire, jack: the server's real-time thread
}

// The program's clock, which the game's moments are stamped on.
pc98::Clock* gameClock = nullptr;

std::uint64_t clockUs() { return gameClock->monotonicUs(); }

struct Device {
    SDL_AudioDeviceID id = 0;
    Pace pace = Pace::Device;

    std::mutex lock;
    std::condition_variable arrived;       // a change came, or the device closes
    std::vector<pc98::BeeperEvent> inbox;  // filled by the game thread
    bool stopping = false;
    bool sleeping = false;

    // The callback's own.
    std::vector<pc98::BeeperEvent> incoming;
    pc98::BeeperRenderer renderer;
    pc98::Playhead playhead;
    std::uint64_t fileStartUs = 0;
    std::int64_t fileSamples = 0;

    std::atomic<std::uint64_t> applied {0};
    std::atomic<std::int64_t> quiet {0};

    std::mutex statsLock;
    sound::DeviceStats stats;

    explicit Device(double level) : renderer(level) {}
};

struct Opening {
    std::mutex lock;
    std::condition_variable done;
    bool finished = false;
};

// The open device, published by the thread that opened it, and the opening
// still under way.
std::atomic<Device*> ready {nullptr};
std::atomic<bool> openingUnderWay {false};
std::atomic<bool> leaving {false};
// The game thread's account of what it has scheduled on the open device.
std::uint64_t changesSent = 0;
std::uint64_t changesDropped = 0;
std::uint64_t lastChangeUs = 0;

void noteStats(Device* d, bool tuneStarted, std::int64_t lag, std::uint32_t renderUs, bool sounded) {
    std::lock_guard guard(d->statsLock);
    sound::DeviceStats& s = d->stats;
    ++s.callbacks;
    s.leadSamples = d->playhead.lead();
    s.lateStarts = d->playhead.lateStarts();
    s.lateChanges = d->playhead.lateChanges();
    if (tuneStarted && s.startLagSamples.size() < StatsLimit) {
        s.startLagSamples.push_back(lag);
    }
    if (sounded && s.renderUs.size() < StatsLimit) {
        s.renderUs.push_back(renderUs);
    }
}

// SDL's disk driver asks for samples as fast as it can write them: hold each
// buffer until the clock reaches it, as a device playing it would.
void paceFile(Device* d, int count) {
    if (d->fileSamples == 0) {
        d->fileStartUs = clockUs();
    }
    std::uint64_t dueUs = d->fileStartUs + static_cast<std::uint64_t>(d->fileSamples) * 1000 / 48;
    d->fileSamples += count;
    std::unique_lock guard(d->lock);
    while (!d->stopping && clockUs() < dueUs) {
        d->arrived.wait_for(guard, std::chrono::microseconds(dueUs - clockUs()));
    }
}

void SDLCALL fill(void* user, Uint8* stream, int length) {
    auto* d = static_cast<Device*>(user);
    auto* out = reinterpret_cast<std::int16_t*>(stream);
    int count = length / static_cast<int>(sizeof(std::int16_t));
    if (d->pace == Pace::File) {
        paceFile(d, count);
    }
    bool idle = d->renderer.idle();
    {
        std::unique_lock guard(d->lock);
        if (d->pace == Pace::Device && idle && d->renderer.quietSamples() >= SleepAfterSamples) {
            // The beeper is silent and the device holds nothing but silence:
            // sleep until the game sounds it again.
            d->sleeping = true;
            d->arrived.wait(guard, [d] { return !d->inbox.empty() || d->stopping; });
            d->sleeping = false;
        }
        d->incoming.swap(d->inbox);
    }
    for (const pc98::BeeperEvent& event : d->incoming) {
        d->renderer.add(event);
    }
    std::uint64_t startUs = clockUs();
    std::int64_t now = pc98::sampleAt(startUs);
    bool silent = d->renderer.silent();
    std::int64_t queued = d->renderer.firstQueued();
    std::int64_t first = d->playhead.next(now, silent, queued, d->incoming, count);
    bool tuneStarted = silent && queued < first + count;
    d->incoming.clear();
    if (d->pace == Pace::File) {
        // Never write past the last change of a tune still sounding: the
        // next one is on its way.
        std::unique_lock guard(d->lock);
        auto until = std::chrono::steady_clock::now() + FileWaitLimit;
        while (!d->renderer.knownThrough(first, count) && !d->stopping) {
            if (d->inbox.empty() && d->arrived.wait_until(guard, until) == std::cv_status::timeout) {
                break;
            }
            for (const pc98::BeeperEvent& event : d->inbox) {
                d->renderer.add(event);
            }
            d->inbox.clear();
        }
    }
    d->renderer.render(out, count, first);
    bool sounded = d->renderer.quietSamples() < count;
    std::uint64_t doneUs = clockUs();
    d->applied.store(d->renderer.applied(), std::memory_order_release);
    d->quiet.store(d->renderer.quietSamples(), std::memory_order_release);
    noteStats(d, tuneStarted, now - first, static_cast<std::uint32_t>(doneUs - startUs), sounded);
}

// libasound reports its troubles (no card, an underrun) on stderr, which is
// the player's terminal.  Give it a handler that says nothing; SDL loads the
// same library later and so shares the handler.
void silentAlsaError(const char*, int, const char*, int, const char*, ...) {}

void quietenAlsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (alsa == nullptr) {
        return;
    }
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler != nullptr) {
        setHandler(silentAlsaError);
    }
    // The library stays loaded for the rest of the run.
}

void SDLCALL noLog(void*, int, SDL_LogPriority, const char*) {}

bool openDevice(Device* d) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    SDL_AudioSpec want {};
    want.freq = pc98::SampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = BufferSamples;
    want.callback = fill;
    want.userdata = d;
    SDL_AudioSpec have {};
    d->pace = paceOf(SDL_GetCurrentAudioDriver());
    // No changes allowed: SDL converts to whatever the device takes.
    d->id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (d->id == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

void closeDevice() {
    leaving.store(true);
    Device* d = ready.exchange(nullptr);
    if (d == nullptr) {
        return;
    }
    {
        std::lock_guard guard(d->lock);
        d->stopping = true;  // wakes a sleeping or waiting callback
    }
    d->arrived.notify_all();
    SDL_CloseAudioDevice(d->id);  // waits for the audio thread to end
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    delete d;
}

// The opening thread and the audio thread it starts take none of the
// signals meant for the game's own thread (resize, stop, terminate, ...);
// a fault of their own (a crash) still reaches the game's handler, which
// gives the terminal back.
void blockAsynchronousSignals() {
    sigset_t set;
    sigfillset(&set);
    for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS}) {
        sigdelset(&set, fault);
    }
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

// The opening is shared with startSound, which may stop waiting for it: a
// game that left while the device was still opening must not wait for this
// thread.
void openInBackground(std::shared_ptr<Opening> self, double level) {
    blockAsynchronousSignals();
    auto* d = new Device(level);
    d->inbox.reserve(InboxLimit);
    d->incoming.reserve(InboxLimit);
    // Nothing is allocated on the audio thread.
    d->stats.startLagSamples.reserve(StatsLimit);
    d->stats.renderUs.reserve(StatsLimit);
    bool opened = openDevice(d);
    if (!opened) {
        // No device (no sound server, over ssh, in CI): the dummy driver
        // consumes samples at the device's pace, so everything else is alike.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        opened = openDevice(d);
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    if (opened && !leaving.load()) {
        {
            std::lock_guard guard(d->statsLock);
            d->stats.open = true;
        }
        SDL_PauseAudioDevice(d->id, 0);
        ready.store(d, std::memory_order_release);
    } else if (opened) {
        SDL_CloseAudioDevice(d->id);  // the game has left meanwhile
    }
    {
        std::lock_guard guard(self->lock);
        self->finished = true;
    }
    self->done.notify_all();
    openingUnderWay.store(false);
}

}  // namespace

namespace sound {

DeviceStats deviceStats() {
    Device* d = ready.load(std::memory_order_acquire);
    if (d == nullptr) {
        return {};
    }
    std::lock_guard guard(d->statsLock);
    DeviceStats copy = d->stats;
    std::lock_guard inbox(d->lock);
    copy.sleeping = d->sleeping;
    return copy;
}

}  // namespace sound

namespace {

void startSound() {
    if (ready.load() != nullptr || openingUnderWay.load()) {
        return;
    }
    leaving.store(false);
    quietenAlsa();
    SDL_LogSetOutputFunction(noLog, nullptr);       // e.g. the disk driver's warning
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the terminal owns SIGINT and SIGTERM
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "zomo");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "beeper");
    // The disk driver's own pause between buffers makes it slower than the
    // clock; the callback paces it instead.
    setenv("SDL_DISKAUDIODELAY", "0", 0);
    double level = pc98::beeperLevel(std::getenv("ZOMO_VOLUME"));

    auto started = std::make_shared<Opening>();
    openingUnderWay.store(true);
    std::thread(openInBackground, started, level).detach();
    {
        std::unique_lock guard(started->lock);
        started->done.wait_for(guard, OpenPatience, [started] { return started->finished; });
    }
    static bool closesAtExit = false;
    if (!closesAtExit) {
        closesAtExit = true;
        std::atexit(closeDevice);
    }
}

void beeperChange(bool sounding, std::uint16_t counter, std::uint64_t atUs) {
    lastChangeUs = atUs;
    Device* d = ready.load(std::memory_order_acquire);
    if (d == nullptr) {
        return;
    }
    ++changesSent;
    {
        std::lock_guard guard(d->lock);
        if (d->inbox.size() >= InboxLimit) {
            // The device has stopped taking samples: forget the older half.
            d->inbox.erase(d->inbox.begin(), d->inbox.begin() + InboxLimit / 2);
            changesDropped += InboxLimit / 2;
        }
        d->inbox.push_back({pc98::sampleAt(atUs), sounding, counter});
    }
    d->arrived.notify_one();
}

void beeperDrain() {
    std::uint64_t planned = lastChangeUs + DrainTailUs;
    Device* d = ready.load(std::memory_order_acquire);
    if (d == nullptr) {
        std::uint64_t now = clockUs();
        if (planned > now) {
            std::this_thread::sleep_for(std::chrono::microseconds(planned - now));
        }
        return;
    }
    std::uint64_t deadline = std::max(planned, clockUs()) + DrainGraceUs;
    std::uint64_t expected = changesSent - changesDropped;
    while (clockUs() < deadline) {
        if (d->applied.load(std::memory_order_acquire) >= expected &&
            d->quiet.load(std::memory_order_acquire) >= DrainTailSamples) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The program is about to end: close the device now, which also
    // completes the file of SDL's disk driver.
    closeDevice();
}

class SdlSpeaker final : public pc98::Speaker {
public:
    void start() override { startSound(); }
    void change(bool sounding, std::uint16_t counter, std::uint64_t atUs) override {
        beeperChange(sounding, counter, atUs);
    }
    void drain() override { beeperDrain(); }
};

SdlSpeaker speaker;

}  // namespace

namespace sound {

pc98::Speaker& sdlSpeaker(pc98::Clock& programClock) {
    gameClock = &programClock;
    return speaker;
}

}  // namespace sound
