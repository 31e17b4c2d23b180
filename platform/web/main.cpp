// zomo in a web page: the PC-98 machine shown on a canvas through the
// rasteriser, keys from the page's keyboard events, compiled to WebAssembly.
// The game's waits (a key read, a delay, the idle poll) suspend the program
// with Asyncify and give the browser back; it resumes on the next key, the
// timer, or the next frame.  The page's side is web.js.
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/pc98/display.h"
#include "platform/pc98/jis_keys.h"
#include "platform/pc98/machine.h"
#include "platform/platform.h"
#include "platform/raster/rasteriser.h"
#include "platform/services.h"
#include "platform/speech/count_reading.h"
#include "platform/web/web_audio.h"
#include "platform/web/web_keys.h"

// The page's side (web.js keeps the key queue and the canvas).
EM_JS(void, zomo_draw, (const std::uint8_t* rgba, int x, int y, int width, int height), {
    Module.zomoDraw(rgba, x, y, width, height);
});
// Suspends until a key event is queued or timeoutMs have passed (-1: no
// limit).  forInput: the game waits for the player (not inside a delay).
EM_JS(void, zomo_wait, (int timeoutMs, bool forInput), {
    return Asyncify.handleSleep(function(wakeUp) { Module.zomoWait(timeoutMs, forInput, wakeUp); });
});
// The next queued key event as kind << 24 | scan << 16 | character << 8 |
// key state, or -1 when none is left.  Kind 1: a key struck; 2: only the
// key state changed; 3: a main key (its place's JIS character in the scan's
// byte, its keycap's in the character's).
EM_JS(int, zomo_next_key, (), { return Module.zomoNextKey(); });
// A word of the game (UTF-8): into the page's live region for screen
// readers, and to the browser's speech synthesis.
// A word of the game, and what the browser's voice is given for it (the
// move count as its reading, as the native speech server is given it).
EM_JS(void, zomo_say, (const char* utf8, const char* reading), {
    Module.zomoSay(UTF8ToString(utf8), UTF8ToString(reading));
});
// The game polls for keys in the play loop: a course is in play (the page
// asks before it is left).
EM_JS(void, zomo_in_play, (), { Module.zomoInPlay(); });
// The game has ended: the page says so; the program never resumes.
EM_JS(void, zomo_ended, (int code), {
    return Asyncify.handleSleep(function(wakeUp) { Module.zomoEnded(code); });
});

namespace {

// A character the page delivers for a main-keyboard key: the JIS key that
// types it.
constexpr std::uint8_t LookUpScan = 0xFF;
// A queued event of a main key: the JIS character at its place and its
// keycap's character, which web::mainKey turns into the key struck.
constexpr int MainKey = 3;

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
            int wait = timeoutMs >= 0 ? static_cast<int>(timeoutMs - elapsedMs) : -1;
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
            if (kind == MainKey) {
                // A main key by its place and its keycap (web_keys.h).
                web::StruckKey key = web::mainKey(scan, character, state);
                machine_.keyboard.press(key.scan, key.character);
                continue;
            }
            if (kind != 1) continue;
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

// The game's words go to the page: a live region that the user's screen
// reader reads, and the browser's own voice.  Always there, so the game
// keeps its hidden words off the screen as with a speech server.
class WebSpeech final : public pc98::SpeechDriver {
public:
    bool available() override { return true; }
    void say(const char* sjisText) override {
        std::string text;
        const auto* p = reinterpret_cast<const unsigned char*>(sjisText);
        while (*p != 0) {
            std::uint16_t code = *p++;
            bool lead = (code >= 0x81 && code <= 0x9F) || (code >= 0xE0 && code <= 0xFC);
            if (lead && *p != 0) code = static_cast<std::uint16_t>(code << 8 | *p++);
            if (std::uint32_t u = pc98::unicodeOf(code)) {
                char utf8[5];
                text.append(utf8, static_cast<std::size_t>(pc98::utf8Encode(u, utf8)));
            }
        }
        std::optional<std::string> reading = speech::countReading(sjisText);
        zomo_say(text.c_str(), reading ? reading->c_str() : text.c_str());
    }
};

pc98::Machine machine;

}  // namespace

// What a person sees on a row of the screen (1..25), as UTF-8 with secret
// text as blanks: for the page's tests, which read the game's messages.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zomo_row_text(int row) {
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

int main() {
    static WebFrontend page(machine);
    pc98::Speaker& speaker = web::webSpeaker();
    static WebSpeech words;
    machine.host = pc98::Host {&page, &speaker, &words};
    services::attach(machine);
    speaker.start();
    static char name[] = "zomo";
    static char* argv[] = {name, nullptr};
    runGame(1, argv);
}
