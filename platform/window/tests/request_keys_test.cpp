// SPDX-License-Identifier: MIT
// The window's keys that ask for words: Ctrl+Shift with a request's letter,
// by the keycap's letter in the desktop's layout, and nothing else.
#include <gtest/gtest.h>

#include <optional>

#include "request_keys.h"

namespace {

using readout::Request;
using window::Modifiers;

// Checks which key strokes ask for spoken words instead of reaching the game. Each row gives
// requestOfKey a key's place, its keycap and the modifiers held, and expects a request or none.
// The modifier sets are built first, most of them from ctrlShift, so that a row differs from a
// working stroke in one respect.
Modifiers ctrlShift() {
    Modifiers m;
    m.ctrl = m.shift = true;
    return m;
}

// code is the key's place on a US keyboard and keycap what the desktop's layout puts there; the
// two differ in the layout rows. An empty asks means the key is no request, and the window's
// handle then goes on to its other uses.
struct Case {
    const char* what;
    SDL_Scancode code;
    SDL_Keycode keycap;
    Modifiers held;
    std::optional<Request> asks;
};

TEST(WindowRequestKeys, CtrlShiftWithARequestsLetterAndNothingElse) {
    Modifiers ctrlShiftAlt = ctrlShift();
    // grph is the Alt key, and holding it as well cancels the request.
    ctrlShiftAlt.grph = true;
    Modifiers ctrlShiftKana = ctrlShift();
    ctrlShiftKana.kana = true;
    // Locks stay on between strokes, so unlike Alt they must not block a request.
    ctrlShiftKana.caps = true;
    Modifiers ctrl;
    ctrl.ctrl = true;
    Modifiers shift;
    shift.shift = true;
    // A Latin keycap decides even when its place would ask for something else: X at B's place
    // moves the cursor down and does not read the board. Only a keycap such as 0x0438, no Latin
    // letter, falls back to the place.
    const Case cases[] = {
        {"Ctrl+Shift+B: the board", SDL_SCANCODE_B, SDLK_b, ctrlShift(), Request::Board},
        {"Ctrl+Shift+P: the picked piece", SDL_SCANCODE_P, SDLK_p, ctrlShift(), Request::Picked},
        {"Ctrl+Shift+G: the state", SDL_SCANCODE_G, SDLK_g, ctrlShift(), Request::State},
        {"Ctrl+Shift+X: the cursor down", SDL_SCANCODE_X, SDLK_x, ctrlShift(), Request::CursorDown},
        {"Ctrl+Shift+H: the cell under the cursor", SDL_SCANCODE_H, SDLK_h, ctrlShift(), Request::CursorCell},
        {"the kana lock and CapsLock change nothing", SDL_SCANCODE_B, SDLK_b, ctrlShiftKana, Request::Board},
        // AZERTY: the keycap's letter, not the key's US place.
        {"AZERTY's A at US Q's place: no request", SDL_SCANCODE_Q, SDLK_a, ctrlShift(), std::nullopt},
        {"AZERTY's Q at US A's place: no request", SDL_SCANCODE_A, SDLK_q, ctrlShift(), std::nullopt},
        {"Dvorak's X at US B's place: the cursor down", SDL_SCANCODE_B, SDLK_x, ctrlShift(), Request::CursorDown},
        {"Dvorak's E at US D's place: the cursor up", SDL_SCANCODE_D, SDLK_e, ctrlShift(), Request::CursorUp},
        // A layout of no Latin letters: the key's place.
        {"Russian И at B's place", SDL_SCANCODE_B, 0x0438, ctrlShift(), Request::Board},
        {"Russian Р at H's place", SDL_SCANCODE_H, 0x0440, ctrlShift(), Request::CursorCell},
        {"Alt held too", SDL_SCANCODE_B, SDLK_b, ctrlShiftAlt, std::nullopt},
        {"CTRL alone: the game's", SDL_SCANCODE_B, SDLK_b, ctrl, std::nullopt},
        {"SHIFT alone: the game's", SDL_SCANCODE_B, SDLK_b, shift, std::nullopt},
        {"no modifier", SDL_SCANCODE_B, SDLK_b, Modifiers {}, std::nullopt},
        {"L: the page's own, no request", SDL_SCANCODE_L, SDLK_l, ctrlShift(), std::nullopt},
        {"F: the page's full screen, no request", SDL_SCANCODE_F, SDLK_f, ctrlShift(), std::nullopt},
        {"N: the game's layout key", SDL_SCANCODE_N, SDLK_n, ctrlShift(), std::nullopt},
        {"a digit", SDL_SCANCODE_1, SDLK_1, ctrlShift(), std::nullopt},
        {"the pad's 5", SDL_SCANCODE_KP_5, SDLK_KP_5, ctrlShift(), std::nullopt},
        {"an arrow", SDL_SCANCODE_UP, SDLK_UP, ctrlShift(), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(window::requestOfKey(c.code, c.keycap, c.held), c.asks) << c.what;
    }
}

}  // namespace
