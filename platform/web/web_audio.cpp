// SPDX-License-Identifier: MIT
// The beeper of the web page.  The game only stamps its changes; each goes
// at once, as a sample of the 48 kHz timeline, to the page (web_audio.js),
// which posts it to the audio thread, where the model's renderer plays it a
// few milliseconds behind the clock (beeper_worklet.cpp).
#include "web_audio.h"

#include <emscripten.h>

#include "platform/pc98/beeper_timeline.h"

// A change from the game's sample `sample` on.
// clang-format off
EM_JS(void, zomo_tone, (double sample, int sounding, int counter), { Module.zomoTone(sample, sounding, counter); });
// clang-format on

namespace web {

namespace {

class WebSpeaker final : public pc98::Speaker {
public:
    // The page makes its sound on the first key (a browser sounds nothing
    // before the player has pressed something).
    void start() override {}

    void change(bool sounding, std::uint16_t counter, std::uint64_t atUs) override {
        zomo_tone(static_cast<double>(pc98::sampleAt(atUs)), sounding ? 1 : 0, counter);
    }

    // The audio thread plays on after the game has ended: the farewell is
    // heard whole without the game waiting for it.
    void drain() override {}
};

}  // namespace

pc98::Speaker& webSpeaker() {
    static WebSpeaker speaker;
    return speaker;
}

}  // namespace web
