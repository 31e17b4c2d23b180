// The beeper on the host's sound device, through SDL2's audio.
//
// The game thread only queues stamped changes; SDL's audio thread renders
// them (beeper_timeline.h) 60 ms behind the clock, 480 samples at a time.
// Nothing here makes the game wait, except beeperDrain before the program
// ends, and that wait has a deadline: a device that stalls or disappears
// leaves the game as fast as ever.  Without a device the game runs silently
// on SDL's dummy driver, through the same code and with the same timing.
#include <SDL.h>
#include <dlfcn.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "beeper_timeline.h"
#include "platform/host.h"

namespace {

constexpr int BufferSamples = 480;
// Rendered silence after the last change before the device is closed, so the
// end of the farewell tune has left the device's own buffers.
constexpr std::int64_t DrainTailSamples = 100 * 48;
constexpr std::uint64_t DrainTailUs = 100000;
constexpr std::uint64_t LatencyUs = sound::RenderClock::LatencySamples * 1000 / 48;
// How much longer than planned beeperDrain waits for a slow device.
constexpr std::uint64_t DrainGraceUs = 500000;
// Changes waiting for the callback; more only pile up when the device has
// stopped asking for samples.
constexpr std::size_t InboxLimit = 4096;

struct Device {
    SDL_AudioDeviceID id = 0;
    std::mutex inboxLock;
    std::vector<sound::BeeperEvent> inbox;     // filled by the game thread
    std::vector<sound::BeeperEvent> incoming;  // the callback's own
    sound::BeeperRenderer renderer;
    sound::RenderClock clock;
    std::atomic<std::uint64_t> applied {0};
    std::atomic<std::int64_t> quiet {0};
};

Device* device = nullptr;  // null: no device, silent
// Game thread's account of what it has scheduled on the open device.
std::uint64_t changesSent = 0;
std::uint64_t changesDropped = 0;
std::uint64_t lastChangeUs = 0;

void SDLCALL fill(void* user, Uint8* stream, int length) {
    auto* d = static_cast<Device*>(user);
    {
        std::lock_guard lock(d->inboxLock);
        d->incoming.swap(d->inbox);
    }
    for (const sound::BeeperEvent& event : d->incoming) {
        d->renderer.add(event);
    }
    d->incoming.clear();
    int count = length / static_cast<int>(sizeof(std::int16_t));
    std::int64_t first =
        d->clock.next(sound::sampleAt(host::monotonicUs()), d->renderer.idle(), count);
    d->renderer.render(reinterpret_cast<std::int16_t*>(stream), count, first);
    d->applied.store(d->renderer.applied(), std::memory_order_release);
    d->quiet.store(d->renderer.quietSamples(), std::memory_order_release);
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
    want.freq = sound::SampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = BufferSamples;
    want.callback = fill;
    want.userdata = d;
    SDL_AudioSpec have {};
    // No changes allowed: SDL converts to whatever the device takes.
    d->id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (d->id == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

void closeDevice() {
    if (device == nullptr) {
        return;
    }
    SDL_CloseAudioDevice(device->id);  // waits for the audio thread to end
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    delete device;
    device = nullptr;
}

void sleepUntilClock(std::uint64_t deadlineUs) {
    std::uint64_t now = host::monotonicUs();
    if (deadlineUs > now) {
        std::this_thread::sleep_for(std::chrono::microseconds(deadlineUs - now));
    }
}

}  // namespace

namespace host {

void startSound() {
    if (device != nullptr) {
        return;
    }
    quietenAlsa();
    SDL_LogSetOutputFunction(noLog, nullptr);  // e.g. the disk driver's warning
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the terminal owns SIGINT and SIGTERM
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "zomo");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "beeper");

    auto* d = new Device;
    d->inbox.reserve(InboxLimit);
    d->incoming.reserve(InboxLimit);

    // The audio thread inherits this thread's signal mask: block the signals
    // meant for the game's own thread (resize, stop, terminate, ...) so that
    // they are never delivered to the audio thread instead.
    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &previous);
    bool opened = openDevice(d);
    if (!opened) {
        // No device (no sound server, over ssh, in CI): the dummy driver
        // consumes samples at the device's pace, so everything else is alike.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        opened = openDevice(d);
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (!opened) {
        delete d;
        return;
    }
    device = d;
    changesSent = 0;
    changesDropped = 0;
    SDL_PauseAudioDevice(d->id, 0);
    static bool closesAtExit = false;
    if (!closesAtExit) {
        closesAtExit = true;
        std::atexit(closeDevice);
    }
}

void beeperChange(bool sounding, std::uint16_t counter, std::uint64_t atUs) {
    ++changesSent;
    lastChangeUs = atUs;
    if (device == nullptr) {
        return;
    }
    std::lock_guard lock(device->inboxLock);
    if (device->inbox.size() >= InboxLimit) {
        // The device has stopped taking samples: forget the older half.
        device->inbox.erase(device->inbox.begin(), device->inbox.begin() + InboxLimit / 2);
        changesDropped += InboxLimit / 2;
    }
    device->inbox.push_back({sound::sampleAt(atUs), sounding, counter});
}

void beeperDrain() {
    std::uint64_t planned = lastChangeUs + LatencyUs + DrainTailUs;
    if (device == nullptr) {
        sleepUntilClock(planned);
        return;
    }
    std::uint64_t deadline = std::max(planned, host::monotonicUs()) + DrainGraceUs;
    std::uint64_t expected = changesSent - changesDropped;
    while (host::monotonicUs() < deadline) {
        if (device->applied.load(std::memory_order_acquire) >= expected &&
            device->quiet.load(std::memory_order_acquire) >= DrainTailSamples) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The program is about to end: close the device now, which also
    // completes the file of SDL's disk driver.
    closeDevice();
}

}  // namespace host
