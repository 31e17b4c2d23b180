// SPDX-License-Identifier: MIT
// zomo in a web page: the PC-98 machine shown on a canvas through the
// rasteriser, keys from the page's keyboard events and the pointer's taps
// and drags, compiled to WebAssembly.  The game's waits (a key read, a
// delay, the idle poll) suspend the program with Asyncify and give the
// browser back; it resumes on the next key, the timer, or the next frame.
// The page's side is web.js (the canvas and the key queue) and touch.js (the
// touch screen); the beeper is web_audio.cpp.
//
// What the page's scripts may call, once the program runs (Module.calledRun):
//   Module._zomo_facts()          the machine's facts as JSON text (read it
//                                 with UTF8ToString and JSON.parse), stated
//                                 once in the model: the screen's size, the
//                                 named PC-98 scan codes, the numeric pad's
//                                 characters from scan code PadMinus on, the
//                                 key-state bits, the kinds of event the
//                                 key queue holds (below), and the letters
//                                 that ask for words with Ctrl+Shift.
//   Module._zomo_pointer(x0, y0, x1, y1)
//                                 a press and its release at two dots of the
//                                 640 x 400 screen: how many keys the
//                                 pointer's rule (platform/pointer.h) strikes
//                                 for them, each then given by
//   Module._zomo_pointer_key(i)   as scan << 8 | character, for the page to
//                                 queue in order.  (Queueing them from here
//                                 would wake the game inside this call.)
//   Module._zomo_picked_anchor()  the anchor of the piece picked (for tests).
//   Module._zomo_layout_in_force() the key layout in force, as the guide
//                                 numbers its maps (0, 1, 2), -1 out of play.
//   Module._zomo_row_text(row)    what a row shows, as UTF-8 (for tests).
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/pc98/display.h"
#include "platform/pc98/jis_keys.h"
#include "platform/pc98/keyboard.h"
#include "platform/pc98/machine.h"
#include "platform/pc98/shift_jis.h"
#include "platform/platform.h"
#include "platform/play_on.h"
#include "platform/pointer.h"
#include "platform/raster/rasteriser.h"
#include "platform/readout.h"
#include "platform/web/address.h"
#include "platform/web/web_audio.h"
#include "platform/web/web_keys.h"
#include "platform/web/web_words.h"

// The page's side (web.js keeps the key queue and the canvas).
// clang-format off
EM_JS(void, zomo_draw, (const std::uint8_t* rgba, int x, int y, int width, int height), {
    Module.zomoDraw(rgba, x, y, width, height);
});
// clang-format on
// Suspends until a key event is queued or timeoutMs have passed (-1: no
// limit).  forInput: the game waits for the player (not inside a delay).
// clang-format off
EM_JS(void, zomo_wait, (int timeoutMs, bool forInput), {
    return Asyncify.handleSleep(function(wakeUp) { Module.zomoWait(timeoutMs, forInput, wakeUp); });
});
// clang-format on
// The next queued key event as kind << 24 | scan << 16 | character << 8 |
// key state, or -1 when none is left (the kinds below).
// clang-format off
EM_JS(int, zomo_next_key, (), { return Module.zomoNextKey(); });
// clang-format on
// How many key events wait in the queue.
// clang-format off
EM_JS(int, zomo_keys_queued, (), { return Module.zomoKeysQueued(); });
// clang-format on

// The game polls for keys in the play loop: a course is in play (the page
// asks before it is left).
// clang-format off
EM_JS(void, zomo_in_play, (), { Module.zomoInPlay(); });
// clang-format on
// The game has ended: the page says so; the program never resumes.
// clang-format off
EM_JS(void, zomo_ended, (int code), {
    return Asyncify.handleSleep(function(wakeUp) { Module.zomoEnded(code); });
});
// clang-format on

namespace {

// The kinds of key event in the queue: a key struck, only the key state
// changed, or a main key (the JIS character at its place in the scan's
// byte, 0 for none, its keycap's character in the character's:
// web::mainKey finds the key struck); or words asked for (the request's
// letter in the character's byte), which never reach the game.
constexpr int KeyStruck = 1;
constexpr int StateOnly = 2;
constexpr int MainKey = 3;
constexpr int WordsAsked = 4;

// A character the page's buttons deliver (touch.js): the JIS key that
// types it.
constexpr std::uint8_t LookUpScan = 0xFF;

class WebFrontend final : public pc98::Frontend {
public:
    explicit WebFrontend(pc98::Machine& machine) : machine_(machine) {}

    void present() override {
        const auto& changed = screen_.update(machine_.console, raster::blinkShownAt(monotonicUs() / 1000));
        for (const raster::Rect& r : changed) zomo_draw(screen_.rgba(), r.x, r.y, r.width, r.height);
    }

    // Wakes at each change of the blink phase too while blinking text is on
    // the screen, so that it blinks while the game waits for a key; else
    // only when the wait ends (the clock's next second in play).  A wait
    // with a limit is the play loop's poll: a course is in play.
    void waitForInput(int timeoutMs) override {
        if (timeoutMs >= 0) zomo_in_play();
        std::uint64_t start = monotonicUs();
        for (;;) {
            if (takeKeys()) return;
            std::uint64_t elapsedMs = (monotonicUs() - start) / 1000;
            if (timeoutMs >= 0 && elapsedMs >= static_cast<std::uint64_t>(timeoutMs)) return;
            int wait = timeoutMs >= 0 ? static_cast<int>(static_cast<std::uint64_t>(timeoutMs) - elapsedMs) : -1;
            if (blinking()) {
                std::uint64_t nowMs = monotonicUs() / 1000;
                auto toBlink = static_cast<int>(raster::BlinkPhaseMs - nowMs % raster::BlinkPhaseMs);
                wait = wait < 0 ? toBlink : std::min(wait, toBlink);
            }
            zomo_wait(wait, true);
            present();
        }
    }

    void sleepUntilUs(std::uint64_t deadlineUs) override {
        for (;;) {
            takeKeys();
            std::uint64_t now = monotonicUs();
            if (now >= deadlineUs) return;
            // Rounded up, so that the timer never wakes the game early.
            zomo_wait(static_cast<int>((deadlineUs - now + 999) / 1000), false);
        }
    }

    std::uint64_t monotonicUs() override { return static_cast<std::uint64_t>(emscripten_get_now() * 1000.0); }

    [[noreturn]] void exitProcess(int code) override {
        present();
        for (;;) zomo_ended(code);
    }

private:
    // Whether a cell that shows blinks.
    bool blinking() const {
        for (int row = 1; row <= pc98::Rows; ++row) {
            for (int column = 1; column <= pc98::Columns; ++column) {
                std::uint8_t a = machine_.console.cell(column, row).attribute;
                if ((a & pc98::AttrVisible) != 0 && (a & pc98::AttrBlink) != 0) return true;
            }
        }
        return false;
    }

    // Puts every queued key event into the keyboard; true if there was one.
    bool takeKeys() {
        bool any = false;
        for (int event; (event = zomo_next_key()) >= 0;) {
            any = true;
            int kind = event >> 24 & 0xFF;
            auto scan = static_cast<std::uint8_t>(event >> 16 & 0xFF);
            auto character = static_cast<std::uint8_t>(event >> 8 & 0xFF);
            auto state = static_cast<std::uint8_t>(event & 0xFF);
            machine_.keyboard.setKeyState(state);
            if (kind == WordsAsked) {
                // In order with the keys before it: words about the box as
                // they leave it.
                if (auto request = readout::requestOf(character)) readout::ask(machine_, *request);
                continue;
            }
            if (kind == MainKey) {
                // A main key by its place and its keycap (web_keys.h).
                pc98::DesktopKey key = web::mainKey(scan, character, state);
                if (key.found) machine_.keyboard.press(key.scan, key.character);
                continue;
            }
            if (kind != KeyStruck) continue;  // StateOnly
            if (scan == LookUpScan) {
                pc98::JisKey key = pc98::jisKeyOf(character);
                scan = key.found ? key.scan : 0;
                // The kana lock: the main keys type their kana.
                if (key.found && (state & pc98::StateKana) != 0 && (state & pc98::StateCtrl) == 0) {
                    if (std::uint8_t kana = pc98::kanaOf(key.scan, (state & pc98::StateShift) != 0)) character = kana;
                }
            }
            machine_.keyboard.press(scan, character);
        }
        return any;
    }

    pc98::Machine& machine_;
    raster::Rasteriser screen_;
};

// The page's address after its `?` (ASCII: the browser has encoded the
// rest), into buffer; its length, or the size when it does not fit.
// clang-format off
EM_JS(int, zomo_address_query, (char* buffer, int size), {
    var query = location.search;
    if (query.length >= size) return size;
    stringToUTF8(query, buffer, size);
    return query.length;
});
// clang-format on

pc98::Machine machine;

// The keys of the last press and release, until the page has queued them.
pointer::Keys pointerKeys;

// The facts of the machine that the page's scripts need, as JSON.
std::string factsJson() {
    namespace scan = pc98::scan;
    auto field = [](const char* name, int value) { return std::string("\"") + name + "\":" + std::to_string(value); };
    std::string json = "{\"screen\":{" + field("width", pc98::ScreenDotsWide) + "," +
                       field("height", pc98::ScreenDotsTall) + "," + field("columns", pc98::Columns) + "," +
                       field("rows", pc98::Rows) + "," + field("cellWidth", pc98::CellDotsWide) + "," +
                       field("cellHeight", pc98::CellDotsTall) + "},";
    // clang-format off
    const std::pair<const char*, int> scans[] = {
        {"Esc", scan::Esc},         {"Backspace", scan::Backspace}, {"Tab", scan::Tab},
        {"Return", scan::Return},   {"Space", scan::Space},         {"RollUp", scan::RollUp},
        {"RollDown", scan::RollDown}, {"Ins", scan::Ins},           {"Del", scan::Del},
        {"Up", scan::Up},           {"Left", scan::Left},           {"Right", scan::Right},
        {"Down", scan::Down},       {"HomeClr", scan::HomeClr},     {"Help", scan::Help},
        {"PadMinus", scan::PadMinus}, {"Vf1", scan::Vf1},           {"F1", scan::F1},
        {"LookUp", LookUpScan},
    };
    // clang-format on
    json += "\"scan\":{";
    for (const auto& [name, value] : scans) json += field(name, value) + ",";
    json.back() = '}';
    json += std::string(",\"pad\":\"") + pc98::PadCharacters + "\",";
    json += "\"state\":{" + field("Shift", pc98::StateShift) + "," + field("Caps", pc98::StateCaps) + "," +
            field("Kana", pc98::StateKana) + "," + field("Grph", pc98::StateGrph) + "," +
            field("Ctrl", pc98::StateCtrl) + "},";
    json += "\"event\":{" + field("KeyStruck", KeyStruck) + "," + field("StateOnly", StateOnly) + "," +
            field("MainKey", MainKey) + "," + field("WordsAsked", WordsAsked) + "},";
    // The letters that ask for words with Ctrl+Shift (platform/readout.h).
    json += "\"requests\":\"";
    for (const readout::RequestKey& key : readout::requestKeys) json += key.letter;
    json += "\"}";
    return json;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* zomo_facts() {
    static const std::string facts = factsJson();
    return facts.c_str();
}

EMSCRIPTEN_KEEPALIVE int zomo_pointer(int pressX, int pressY, int releaseX, int releaseY) {
    const bool pending = zomo_keys_queued() > 0 || !machine.keyboard.empty();
    pointerKeys = pointer::keysOf({pressX, pressY}, {releaseX, releaseY}, machine.keyboard, pending);
    return pointerKeys.count;
}

EMSCRIPTEN_KEEPALIVE int zomo_pointer_key(int i) {
    if (i < 0 || i >= pointerKeys.count) return -1;
    return pointerKeys.keys[i].scan << 8 | pointerKeys.keys[i].character;
}

EMSCRIPTEN_KEEPALIVE int zomo_picked_anchor() { return pickedAnchor(); }

// The key layout in force, as the guide numbers its maps: 0 the desktop's,
// 1 the notebook's with F5 at the top left, 2 with F6; -1 while the game is
// not in play, when no key picks a cell.  The key a tap on cell 1 strikes
// tells which.
EMSCRIPTEN_KEEPALIVE int zomo_layout_in_force() {
    for (int row = 1; row <= pc98::Rows; ++row) {
        for (int column = 1; column <= pc98::Columns; ++column) {
            if (boxCellAt(column, row) != 1) continue;
            pointer::Dot dot {(column - 1) * pc98::CellDotsWide + pc98::CellDotsWide / 2,
                              (row - 1) * pc98::CellDotsTall + pc98::CellDotsTall / 2};
            pointer::Keys keys = pointer::keysOf(dot, dot, machine.keyboard, false);
            if (keys.count != 1) return -1;
            if (keys.keys[0].scan == pc98::scan::F1 + 4) return 1;
            if (keys.keys[0].scan == pc98::scan::F1 + 5) return 2;
            return 0;
        }
    }
    return -1;
}

// Secret text shows as blanks.
EMSCRIPTEN_KEEPALIVE const char* zomo_row_text(int row) {
    static std::string text;
    text.clear();
    if (row < 1 || row > pc98::Rows) return text.c_str();
    for (int column = 1; column <= pc98::Columns; ++column) {
        const pc98::Cell& cell = machine.console.cell(column, row);
        if ((cell.attribute & pc98::AttrVisible) == 0) {
            text += ' ';
            continue;
        }
        text += pc98::glyphOf(cell).utf8;
    }
    return text.c_str();
}

}  // extern "C"

namespace {

// The command line the page's address gives (address.h), as a program's
// arguments: argv[0] the program's name, then the words, then a null.  An
// address too long for any command line gives none.
std::vector<char*> commandLine() {
    static char name[] = "zomo";
    static std::vector<std::string> words;
    static char buffer[4096];
    int length = zomo_address_query(buffer, static_cast<int>(sizeof buffer));
    if (length > 0 && length < static_cast<int>(sizeof buffer))
        words = web::commandLineOf({buffer, std::size_t(length)});
    std::vector<char*> argv {name};
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    return argv;
}

}  // namespace

int main() {
    static WebFrontend page(machine);
    static std::vector<char*> argv = commandLine();
    playOn(machine, page, web::webSpeaker(), web::webSpeech(), static_cast<int>(argv.size()) - 1, argv.data());
}
