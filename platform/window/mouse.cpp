// SPDX-License-Identifier: MIT
// The mouse in the window.  See mouse.h.
#include "mouse.h"

#include <vector>

#include "guide_overlay.h"
#include "platform/pointer.h"

namespace window {

namespace {

bool pressed = false;  // the left button went down on the game's picture
pointer::Dot pressedAt {0, 0};

// Clicks and drags that ended while the game was busy: press, release.
struct Gesture {
    pointer::Dot press, release;
};
std::vector<Gesture> waiting;

// The screen dot under a point of the window (SDL's window coordinates,
// which a screen of high density counts in larger units than its pixels).
pointer::Dot dotOf(int x, int y, SDL_Window* window, Output& output, const Placement& placed) {
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    Size pixels = output.size();
    if (width > 0 && height > 0) {
        x = static_cast<int>(static_cast<long>(x) * pixels.width / width);
        y = static_cast<int>(static_cast<long>(y) * pixels.height / height);
    }
    Dot dot = dotAt(placed, x, y);
    return pointer::Dot {dot.x, dot.y};
}

}  // namespace

bool mouseButton(const SDL_MouseButtonEvent& button, SDL_Window* window, Output& output, const Placement& placed,
                 pc98::Keyboard& keyboard, bool busy) {
    if (button.button != SDL_BUTTON_LEFT) return false;
    if (button.type == SDL_MOUSEBUTTONDOWN) {
        pressed = !guideTakesClick();
        pressedAt = dotOf(button.x, button.y, window, output, placed);
        return false;
    }
    // A press the guide took, or a release over the guide (shown by its key
    // while the button was held): nothing for the game.
    const bool forTheGame = pressed && !guideShown();
    pressed = false;
    if (!forTheGame) return false;
    const pointer::Dot releasedAt = dotOf(button.x, button.y, window, output, placed);
    if (busy) {
        // A few at most: more than a player makes in a routine's time.
        if (waiting.size() < 8) waiting.push_back({pressedAt, releasedAt});
        return false;
    }
    const int before = keyboard.count();
    pointer::strike(keyboard, pressedAt, releasedAt);
    return keyboard.count() != before;
}

bool mouseGameWaits(pc98::Keyboard& keyboard) {
    if (waiting.empty()) return false;
    const int before = keyboard.count();
    for (const Gesture& gesture : waiting) pointer::strike(keyboard, gesture.press, gesture.release);
    waiting.clear();
    return keyboard.count() != before;
}

}  // namespace window
