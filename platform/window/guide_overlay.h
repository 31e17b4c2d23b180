// SPDX-License-Identifier: MIT
// The guide over the window's picture: shown when the window opens, until
// the first key or click, and shown and hidden by the guide's key
// (guide_key.h), which the game never receives.  While it shows, every key and click is
// its own and never reaches the game: Left and Right (or Page Up and Page
// Down) turn its pages, L switches between English and Japanese, Pause is
// still the window's full-screen key, and any other key or a click hides it
// (a key that hides it is the guide's until it is let go, repeats and all).
// It is drawn by the window's output in place of the rasteriser's picture
// of the game, whose screen memory it never touches, so the game's picture
// comes back exact when it goes.  English unless the desktop's language is
// Japanese (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, or SDL's preferred
// locales where none is set).
#pragma once

#include <SDL.h>

#include <cstdint>

#include "keymap.h"
#include "platform/pc98/keyboard.h"

namespace window {

// The guide shows from the window's opening, in the desktop's language.
void showGuideAtStart();

bool guideShown();
// The guide goes, as any key would take it away (a key that asks for words
// takes it away and still asks).
void hideGuide();

// A key going down: true when the guide took it (and the window's picture
// is to be drawn again whole).
bool guideTakesKey(const SDL_KeyboardEvent& key, Modifiers held);
// A key let go.
void guideKeyUp(SDL_Scancode code);
// Text an input method typed, or a mouse button pressed: true when the
// guide showed, which they hide.
bool guideTakesText();
bool guideTakesClick();

// The guide's picture, 640 x 400 dots of R G B A as the rasteriser's, its
// map of cell keys marking the layout in force (asked of the game through
// the keyboard's keys, while the game waits).
const std::uint8_t* guidePicture(const pc98::Keyboard& keyboard);

}  // namespace window
