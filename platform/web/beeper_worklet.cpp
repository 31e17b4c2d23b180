// SPDX-License-Identifier: MIT
// The beeper of the web page, on the browser's audio thread: the timeline,
// playhead and square wave of the PC-98 model, compiled into a small
// WebAssembly module of its own that beeper_worklet.js runs inside the
// page's AudioWorklet.  The game (on the page's main thread) posts each
// stamped tone change there; every render quantum does what the SDL
// device's callback does: take the changes that arrived, place the playhead
// a little behind the clock, and render the samples from the timeline.
//
// No runtime, no imports: plain functions over static state, a sample at a
// time in 48 kHz game samples (the timeline's own numbering).
#include <algorithm>
#include <cstdint>

#include "platform/pc98/beeper_timeline.h"

namespace {

// More than a render quantum ever needs (128 samples today).
constexpr int MostSamples = 4096;
// Changes waiting for the next quantum; more only pile up when the audio
// thread has stopped rendering.
constexpr int InboxLimit = 4096;

// The playhead's rest lead is the SDL device's: room for a change to cross
// from the game's thread to the device's callback.  Here a change crosses
// in well under a millisecond (the audio thread takes the page's messages
// between quanta), so the playhead is handed a clock this far ahead of the
// game's: at rest it stands PageLeadSamples behind the true clock, and it
// widens from there under load as on Linux.
constexpr std::int64_t PageLeadSamples = 2 * 48;
constexpr std::int64_t ClockAhead = pc98::Playhead::BaseLeadSamples - PageLeadSamples;

pc98::BeeperRenderer renderer;
pc98::Playhead playhead;
pc98::BeeperEvent inbox[InboxLimit];
int inboxCount = 0;
std::int16_t samples[MostSamples];
float out[MostSamples];

// Figures the page reads for its benchmark and tests.
std::int64_t lastStartLag = -1;
std::int64_t lastStart = -1;
std::uint64_t tunesStarted = 0;

}  // namespace

extern "C" {

// A change of the speaker from the game's sample `sample` on (a whole number
// below 2^53, so exact in a double).
__attribute__((export_name("zomo_beeper_change"))) void zomoBeeperChange(double sample, int sounding, int counter) {
    if (inboxCount == InboxLimit) {
        // Rendering has stopped: the older half is forgotten.
        std::copy(inbox + InboxLimit / 2, inbox + InboxLimit, inbox);
        inboxCount -= InboxLimit / 2;
    }
    inbox[inboxCount++] = {static_cast<std::int64_t>(sample), sounding != 0, static_cast<std::uint16_t>(counter)};
}

// Renders the next count samples for a quantum played when the game's clock
// reads the sample `now`, and returns where they are, as floats in [-1, 1).
__attribute__((export_name("zomo_beeper_render"))) const float* zomoBeeperRender(double now, int count) {
    count = std::clamp(count, 0, MostSamples);
    for (int i = 0; i < inboxCount; ++i) {
        renderer.add(inbox[i]);
    }
    bool silent = renderer.silent();
    std::int64_t queued = renderer.firstQueued();
    std::int64_t first = playhead.next(static_cast<std::int64_t>(now) + ClockAhead, silent, queued,
                                       {inbox, static_cast<std::size_t>(inboxCount)}, count);
    inboxCount = 0;
    if (silent && queued < first + count) {
        // A tune starts in this quantum: how far behind the clock its first
        // sample is rendered.
        lastStartLag = static_cast<std::int64_t>(now) - queued;
        lastStart = queued;
        ++tunesStarted;
    }
    renderer.render(samples, count, first);
    for (int i = 0; i < count; ++i) {
        out[i] = static_cast<float>(samples[i]) / 32768.0f;
    }
    return out;
}

// The last tune's first sample, and how far behind the clock it was
// rendered; how many tunes have started.
__attribute__((export_name("zomo_beeper_start"))) double zomoBeeperStart() { return static_cast<double>(lastStart); }
__attribute__((export_name("zomo_beeper_start_lag"))) double zomoBeeperStartLag() {
    return static_cast<double>(lastStartLag);
}
__attribute__((export_name("zomo_beeper_tunes"))) double zomoBeeperTunes() { return static_cast<double>(tunesStarted); }
// The playhead's lead behind the clock, and the changes that came too late
// for it (each lengthened the note before it).
__attribute__((export_name("zomo_beeper_lead"))) double zomoBeeperLead() {
    return static_cast<double>(playhead.lead() - ClockAhead);
}
__attribute__((export_name("zomo_beeper_late_changes"))) double zomoBeeperLateChanges() {
    return static_cast<double>(playhead.lateChanges());
}
// Nothing sounds and nothing is waiting: a quantum needs no rendering.
__attribute__((export_name("zomo_beeper_idle"))) int zomoBeeperIdle() {
    return inboxCount == 0 && renderer.idle() ? 1 : 0;
}
// Silent samples rendered since the speaker last changed or sounded.
__attribute__((export_name("zomo_beeper_quiet"))) double zomoBeeperQuiet() {
    return static_cast<double>(renderer.quietSamples());
}

}  // extern "C"
