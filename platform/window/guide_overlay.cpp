// SPDX-License-Identifier: MIT
// The guide over the window's picture.  See guide_overlay.h.
#include "guide_overlay.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "guide_key.h"
#include "guide_pages.h"
#include "platform/platform.h"
#include "platform/raster/rasteriser.h"

namespace window {

namespace {

bool shown = false;
guide::Language language = guide::Language::English;
std::size_t page = 0;
std::vector<GuidePage> pages;  // empty: to be laid out afresh
raster::Rasteriser drawn;
// Keys that went down while the guide showed: its own until let go.
std::vector<SDL_Scancode> ownKeys;

bool set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != 0;
}

// The desktop's language: the locale's, or where no variable names one,
// the first of SDL's preferred locales.
guide::Language desktopLanguage() {
    if (set("LANGUAGE") || set("LC_ALL") || set("LC_MESSAGES") || set("LANG")) return guide::languageOfEnvironment();
    guide::Language found = guide::Language::English;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        if (locales[0].language != nullptr && SDL_strcmp(locales[0].language, "ja") == 0) {
            found = guide::Language::Japanese;
        }
        SDL_free(locales);
    }
    return found;
}

// The key layout in force: the one whose top-left cell key (HOME CLR, F5 or
// F6) picks cell 1, as the game maps what the key types.
int layoutInForce(const pc98::Keyboard& keyboard) {
    namespace scan = pc98::scan;
    const std::uint8_t topLeft[guide::Layouts] = {scan::HomeClr, scan::F1 + 4, scan::F1 + 5};
    for (int layout = 0; layout < guide::Layouts; ++layout) {
        pc98::Keyboard trial = keyboard;
        trial.flush();
        trial.setKeyState(0);
        trial.press(topLeft[layout], 0);
        if (trial.count() == 1 && cellPickedBy(trial.peek()) == 1) return layout;
    }
    return 0;
}

void show(bool on) {
    shown = on;
    page = 0;
    pages.clear();
}

bool own(SDL_Scancode code) { return std::find(ownKeys.begin(), ownKeys.end(), code) != ownKeys.end(); }

}  // namespace

void showGuideAtStart() {
    language = desktopLanguage();
    show(true);
}

bool guideShown() { return shown; }

bool guideTakesKey(const SDL_KeyboardEvent& key, Modifiers held) {
    const SDL_Scancode code = key.keysym.scancode;
    if (isGuideKey(code, key.keysym.sym, held)) {
        if (key.repeat == 0) show(!shown);
        if (!own(code)) ownKeys.push_back(code);
        return true;
    }
    if (!shown) return own(code);  // a repeat of the key that hid it
    if (code == FullScreenKey) return false;
    if (!own(code)) ownKeys.push_back(code);
    switch (code) {
    case SDL_SCANCODE_LEFT:
    case SDL_SCANCODE_PAGEUP:
        if (page > 0) --page;
        return true;
    case SDL_SCANCODE_RIGHT:
    case SDL_SCANCODE_PAGEDOWN:
        if (page + 1 < pages.size()) ++page;
        return true;
    default: break;
    }
    if (key.repeat != 0) return true;
    if (key.keysym.sym == SDLK_l) {
        language = language == guide::Language::English ? guide::Language::Japanese : guide::Language::English;
        std::size_t at = page;
        pages.clear();
        page = at;  // kept where the other language has as many pages
        return true;
    }
    show(false);
    return true;
}

void hideGuide() { show(false); }

void guideKeyUp(SDL_Scancode code) { ownKeys.erase(std::remove(ownKeys.begin(), ownKeys.end(), code), ownKeys.end()); }

bool guideTakesText() {
    if (!shown) return false;
    show(false);
    return true;
}

bool guideTakesClick() { return guideTakesText(); }

const std::uint8_t* guidePicture(const pc98::Keyboard& keyboard) {
    if (pages.empty()) {
        pages = guidePages(language, layoutInForce(keyboard));
        page = std::min(page, pages.size() - 1);
    }
    drawn.update(pages[page].cells);
    return drawn.rgba();
}

}  // namespace window
