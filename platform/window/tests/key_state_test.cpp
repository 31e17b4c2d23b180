// SPDX-License-Identifier: MIT
// The window's keys in the order the game reads them: a batch of SDL key
// events, all queued before the game looks (as a loaded machine hands them
// over), read back key by key as the game reads a key and then the key
// state, each key under the modifiers held when it was struck.  The window
// is SDL's offscreen one; no display is needed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "platform/pc98/keyboard.h"
#include "platform/pc98/machine.h"
#include "tests/support/case_names.h"
#include "window_host.h"

namespace {

struct Event {
    SDL_Scancode code;
    bool down;
};

struct Read {
    std::uint8_t character;
    std::uint8_t state;
    bool operator==(const Read&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Read& r) {
    return out << "{0x" << std::hex << int(r.character) << ", state 0x" << int(r.state) << std::dec << "}";
}

struct Case {
    const char* name;
    std::vector<Event> batch;
    std::vector<Read> expected;  // before the marker key, read last with no modifier
    bool busy;                   // the batch comes while the game runs a routine of delays
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

constexpr SDL_Scancode Shift = SDL_SCANCODE_LSHIFT;
constexpr SDL_Scancode Ctrl = SDL_SCANCODE_LCTRL;
constexpr SDL_Scancode Space = SDL_SCANCODE_SPACE;
constexpr SDL_Scancode A = SDL_SCANCODE_A;
constexpr SDL_Scancode B = SDL_SCANCODE_B;
constexpr SDL_Scancode C = SDL_SCANCODE_C;
constexpr SDL_Scancode D = SDL_SCANCODE_D;
constexpr SDL_Scancode Marker = SDL_SCANCODE_Z;
constexpr std::uint8_t S = pc98::StateShift;

const Case cases[] = {
    {"SHIFT+SPACE let go at once", {{Shift, true}, {Space, true}, {Space, false}, {Shift, false}}, {{' ', S}}, false},
    {"CTRL+D let go at once", {{Ctrl, true}, {D, true}, {D, false}, {Ctrl, false}}, {{0x04, pc98::StateCtrl}}, false},
    {"SPACE then SHIFT+A",
     {{Space, true}, {Space, false}, {Shift, true}, {A, true}, {A, false}, {Shift, false}},
     {{' ', 0}, {'A', S}},
     false},
    {"two keys under one SHIFT, then one without",
     {{Shift, true}, {A, true}, {A, false}, {B, true}, {B, false}, {Shift, false}, {C, true}, {C, false}},
     {{'A', S}, {'B', S}, {'c', 0}},
     false},
    {"SHIFT+SPACE struck while the game plays a tune",
     {{Shift, true}, {Space, true}, {Space, false}, {Shift, false}},
     {{' ', S}},
     true},
};

class WindowKeyOrder : public testing::TestWithParam<Case> {
public:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        const char* failure = "";
        frontend = window::start(machine, &failure);
        ASSERT_NE(frontend, nullptr) << failure;
        // The guide over the opening picture takes the first key.
        push({SDL_SCANCODE_ESCAPE, true});
        push({SDL_SCANCODE_ESCAPE, false});
    }

protected:
    static void push(Event e) {
        SDL_Event event {};
        event.type = e.down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = e.down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = e.code;
        event.key.keysym.sym = SDL_GetKeyFromScancode(e.code);
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    // A key as the game reads it: waiting while the buffer is empty, then
    // the key and at once the key state.  Empty: none came.
    static std::vector<Read> readOne() {
        for (int look = 0; look < 20 && machine.keyboard.empty(); ++look) {
            frontend->present();
            frontend->waitForInput(1000);
        }
        if (machine.keyboard.empty()) return {};
        int character = machine.keyboard.take();
        return {{static_cast<std::uint8_t>(character), machine.keyboard.keyState()}};
    }

    static pc98::Machine machine;
    static pc98::Frontend* frontend;
};

pc98::Machine WindowKeyOrder::machine;
pc98::Frontend* WindowKeyOrder::frontend = nullptr;

TEST_P(WindowKeyOrder, EachKeyUnderTheModifiersHeldWhenStruck) {
    const Case& c = GetParam();
    for (const Event& e : c.batch) push(e);
    push({Marker, true});
    push({Marker, false});
    if (c.busy) {
        // A tune of three notes: the batch is read during its delays, the
        // game takes no key until it ends.
        for (int note = 0; note < 3; ++note) frontend->sleepUntilUs(frontend->monotonicUs() + 20000);
    }
    std::vector<Read> expected = c.expected;
    expected.push_back({'z', 0});
    std::vector<Read> read;
    while (read.size() < expected.size()) {
        std::vector<Read> one = readOne();
        if (one.empty()) break;
        read.push_back(one[0]);
    }
    EXPECT_EQ(read, expected);
}

INSTANTIATE_TEST_SUITE_P(Batches, WindowKeyOrder, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& info) { return gametest::caseName(info.param.name); });

}  // namespace
