// SPDX-License-Identifier: MIT
// The window front end.  The picture is the rasteriser's, scaled by a whole
// factor (the largest the desktop holds, or ZOMO_WINDOW_SCALE's) with
// nearest-neighbour sampling, or filling the window (ZOMO_WINDOW_SCALE=fill),
// its dots 1 × 1.2 with ZOMO_WINDOW_ASPECT=4:3 (see placement.h), and
// letterboxed in black in a window of any other size; a frame goes out only
// when the game is about to wait and the picture changed, and then only the
// rectangles that changed (see output.h): a new second of the clock costs
// the cells of its digits, not a whole picture through a renderer.  Keys
// come from SDL's key events, each modifier followed from press to release,
// and an input method's text from its text events.
#include "window_host.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "guide_overlay.h"
#include "icon.h"
#include "keymap.h"
#include "mouse.h"
#include "output.h"
#include "placement.h"
#include "platform/raster/rasteriser.h"
#include "request_keys.h"
#if ZOMO_WINDOW_X11
#include "x11.h"
#endif

namespace window {

namespace {

constexpr std::uint64_t Never = std::numeric_limits<std::uint64_t>::max();
// The exit code of a window closed: what a shell reports for a game ended
// by SIGTERM in a terminal.
constexpr int ClosedExitCode = 128 + 15;

constexpr const char* Title = "ゲーム ゾモラキ";
// With the kana lock on, where the PC-98 lit its KANA lamp.
constexpr const char* KanaTitle = "ゲーム ゾモラキ — カナ";

pc98::Machine* machine = nullptr;
SDL_Window* theWindow = nullptr;
Output* output = nullptr;
bool overX11 = false;
// The picture at the window's scale, redrawn where the screen changed and
// handed to the output; only those rectangles go out.
bool monitorAspect = false;
bool fillWindow = false;
std::vector<std::uint8_t> canvas;
Placement placed;
std::vector<Area> areas;
raster::Rasteriser picture;
bool exposed = true;  // the window's contents are to be drawn again whole

// What is held, from the key events.
bool leftShift = false, rightShift = false, leftCtrl = false, rightCtrl = false, leftAlt = false, rightAlt = false;
bool kanaLock = false;
// A modifier went down since the game last came back: the keys after it
// wait until the game could see it held, as on a PC-98 where it goes down
// first.
bool stateUnseen = false;
// The last event was a key going down: text right after it is that key's
// own (SDL sends both), already struck by its place on the keyboard.  Text
// after anything else is an input method's, whose keys SDL never sends.
bool afterKeyDown = false;
// The game runs a routine (a tune, a delay) and takes no key until it ends.
bool gameBusy = false;
// The keyboard's count of entries taken by which the game has taken the
// last key struck (see keyStateWaits).
std::uint64_t struckTakenBy = 0;

Modifiers held() {
    Modifiers m;
    m.shift = leftShift || rightShift;
    m.ctrl = leftCtrl || rightCtrl;
    m.grph = leftAlt || rightAlt;
    m.kana = kanaLock;
    m.caps = (SDL_GetModState() & KMOD_CAPS) != 0;
    return m;
}

std::uint64_t nowUs() {
    static const std::uint64_t frequency = SDL_GetPerformanceFrequency();
    std::uint64_t counter = SDL_GetPerformanceCounter();
    return counter / frequency * 1000000 + counter % frequency * 1000000 / frequency;
}

void draw() {
    const std::vector<raster::Rect>& changed = picture.update(machine->console, raster::blinkShownAt(nowUs() / 1000));
    Size size = output->size();
    if (size.width <= 0 || size.height <= 0) return;
    Placement p = placementOf(size.width, size.height, monitorAspect, fillWindow);
    bool whole = exposed || canvas.empty() || !(p == placed);
    // Under the guide the game's changes wait until it goes.
    const bool guide = guideShown();
    if ((changed.empty() || guide) && !whole) return;
    const std::uint8_t* dots = guide ? guidePicture(machine->keyboard) : picture.rgba();
    canvas.resize(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 4);
    placed = p;
    areas.clear();
    if (whole) {
        scaleArea(dots, p, {0, 0, raster::Width, raster::Height}, canvas.data(), p.width * 4);
    } else {
        for (const raster::Rect& r : changed) {
            Area a = scaleArea(picture.rgba(), p, {r.x, r.y, r.width, r.height}, canvas.data(), p.width * 4);
            if (a.width > 0 && a.height > 0) areas.push_back(a);
        }
    }
    output->show(canvas.data(), p, areas, whole);
    exposed = false;
}

[[noreturn]] void closeAndEnd(int code) {
    if (theWindow != nullptr) SDL_DestroyWindow(theWindow);
    theWindow = nullptr;
    // The sound device closes in its exit handler; the speech server's
    // connection ends with the process, as on every way out.
    std::exit(code);
}

// SHIFT, CTRL, ALT (GRPH) and the logo keys, which strike nothing.
bool modifierCode(SDL_Scancode code) { return code >= SDL_SCANCODE_LCTRL && code <= SDL_SCANCODE_RGUI; }

bool kanaLockKey(SDL_Scancode code) { return code == KanaLockKey || code == SDL_SCANCODE_INTERNATIONAL2; }

bool modifierKey(SDL_Scancode code, bool down) {
    switch (code) {
    case SDL_SCANCODE_LSHIFT: leftShift = down; return true;
    case SDL_SCANCODE_RSHIFT: rightShift = down; return true;
    case SDL_SCANCODE_LCTRL: leftCtrl = down; return true;
    case SDL_SCANCODE_RCTRL: rightCtrl = down; return true;
    case SDL_SCANCODE_LALT: leftAlt = down; return true;
    case SDL_SCANCODE_RALT: rightAlt = down; return true;
    default: return false;
    }
}

// A key struck: the key state it went in under holds until the game has
// taken it and the entries before it.
void noteStruck() { struckTakenBy = machine->keyboard.taken() + static_cast<std::uint64_t>(machine->keyboard.count()); }

// The next event changes the key state (a modifier, the kana lock) while
// the last key struck is still in the keyboard's buffer: it waits in SDL's
// queue until the game has taken the key.  A PC-98's game reads the key
// state right after the key, and sees SHIFT+SPACE; SDL can hand over
// SHIFT's release in the same batch of events as SPACE.
bool keyStateWaits() {
    if (machine->keyboard.taken() >= struckTakenBy) return false;
    SDL_PumpEvents();
    SDL_Event next;
    if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1) return false;
    if (next.type != SDL_KEYDOWN && next.type != SDL_KEYUP) return false;
    const SDL_Scancode code = next.key.keysym.scancode;
    return modifierCode(code) || (next.type == SDL_KEYDOWN && kanaLockKey(code));
}

// Text an input method typed: its characters struck on the keys that type
// them.  True when any was.
bool typed(const char* text) {
    bool any = false;
    for (const Pc98Key& key : keysOfText(text, kanaLock)) {
        machine->keyboard.setKeyState(keyStateOf(held()));
        machine->keyboard.press(key.scan, key.character);
        any = true;
    }
    return any;
}

// The window is to be drawn again whole, at its size now.
void redrawWhole() {
    output->windowChanged();
    exposed = true;
}

// The guide's and the mouse's part of an event: the mouse's buttons, and
// while the guide shows the keys and text that are its own (a modifier key
// goes on to be held, Pause to full screen).  Nothing for the rest, which
// the game's keyboard takes.  keyText: text that its key has struck.
std::optional<bool> guideOrMouse(const SDL_Event& event, bool keyText) {
    const bool guide = guideShown();
    std::optional<bool> taken;
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        Size size = output->size();
        taken =
            mouseButton(event.button, theWindow, *output,
                        placementOf(size.width, size.height, monitorAspect, fillWindow), machine->keyboard, gameBusy);
        break;
    }
    case SDL_TEXTINPUT:
        if (!keyText && guideTakesText()) taken = false;
        break;
    case SDL_KEYDOWN: {
        const SDL_Scancode code = event.key.keysym.scancode;
        // A key that asks for words takes the guide away and still asks:
        // a player who cannot see the guide hears the answer at once.
        if (!modifierCode(code) && requestOfKey(code, event.key.keysym.sym, held())) {
            hideGuide();
            break;
        }
        if (!modifierCode(code) && guideTakesKey(event.key, held())) taken = false;
        break;
    }
    case SDL_KEYUP: guideKeyUp(event.key.keysym.scancode); break;
    default: break;
    }
    if (guide != guideShown() || (guide && taken)) exposed = true;  // the guide went, came or turned a page
    return taken;
}

void toggleFullScreen() {
    bool full = (SDL_GetWindowFlags(theWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(theWindow, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    redrawWhole();
}

// The kana lock turned, and its state shown in the window's title, where
// the PC-98 had its KANA lamp.
void toggleKanaLock() {
    kanaLock = !kanaLock;
#if ZOMO_WINDOW_X11
    if (overX11) {
        x11::setTitle(theWindow, kanaLock ? KanaTitle : Title);
    } else {
        SDL_SetWindowTitle(theWindow, kanaLock ? KanaTitle : Title);
    }
#else
    SDL_SetWindowTitle(theWindow, kanaLock ? KanaTitle : Title);
#endif
    machine->keyboard.setKeyState(keyStateOf(held()));
}

// One event.  True when it changed the keyboard (a key or the key state).
bool handle(const SDL_Event& event) {
    if (event.type == SDL_SYSWMEVENT) {
#if ZOMO_WINDOW_X11
        x11::noteEvent(event);
#endif
        return false;
    }
    bool keyText = afterKeyDown;
    // A modifier key types no text of its own: text after SHIFT is an
    // input method's still.
    afterKeyDown = event.type == SDL_KEYDOWN && !modifierCode(event.key.keysym.scancode);
    if (std::optional<bool> taken = guideOrMouse(event, keyText)) return *taken;
    switch (event.type) {
    case SDL_TEXTINPUT: return !keyText && typed(event.text.text);
    case SDL_QUIT: closeAndEnd(ClosedExitCode);
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) closeAndEnd(ClosedExitCode);
        redrawWhole();
        return false;
    case SDL_KEYDOWN:
    case SDL_KEYUP: break;
    default: return false;
    }
    SDL_Scancode code = event.key.keysym.scancode;
    bool down = event.type == SDL_KEYDOWN;
    std::uint8_t before = machine->keyboard.keyState();
    if (modifierKey(code, down)) {
        machine->keyboard.setKeyState(keyStateOf(held()));
        if (down && machine->keyboard.keyState() != before) stateUnseen = true;
        return machine->keyboard.keyState() != before;
    }
    if (!down) return false;
    if (std::optional<readout::Request> request = requestOfKey(code, event.key.keysym.sym, held())) {
        // Words asked for, said while the game waits; a held key asks once.
        if (event.key.repeat == 0) readout::ask(*machine, *request);
        return false;
    }
    if (code == FullScreenKey) {
        if (event.key.repeat == 0) toggleFullScreen();
        return false;
    }
    if (kanaLockKey(code)) {
        // The kana lock; a held key's repeats do not toggle it again.
        if (event.key.repeat != 0) return false;
        toggleKanaLock();
        return true;
    }
#if ZOMO_WINDOW_X11
    // SDL takes the pad's comma key for its full stop.
    if (code == SDL_SCANCODE_KP_PERIOD && overX11 && x11::padCommaDown()) code = SDL_SCANCODE_KP_COMMA;
#endif
    Pc98Key key = pc98KeyOf(code, event.key.keysym.sym, held());
    if (!key.found) return false;
    machine->keyboard.setKeyState(keyStateOf(held()));
    machine->keyboard.press(key.scan, key.character);
    noteStruck();
    return true;
}

// Takes events until the deadline or, with stopAtInput, until one changed
// the keyboard.  After a modifier went down no further event is taken until
// the game has been back, and after a key no change of the key state until
// the game has taken it.
void pump(std::uint64_t deadlineUs, bool stopAtInput) {
    for (;;) {
        if (exposed) draw();
        std::uint64_t now = nowUs();
        if (now >= deadlineUs) return;
        std::uint64_t waitUs = deadlineUs - now;
        int waitMs =
            deadlineUs == Never ? -1 : static_cast<int>(std::min<std::uint64_t>((waitUs + 999) / 1000, 1000000));
        if (stateUnseen || keyStateWaits()) {
            if (stopAtInput) return;
            SDL_Delay(static_cast<Uint32>(waitMs));
            continue;
        }
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, waitMs) == 0) continue;  // the time is up, or an error: look again
        bool got = handle(event);
        while (!stateUnseen && !keyStateWaits() && SDL_PollEvent(&event) != 0) got = handle(event) || got;
        if (stopAtInput && got) return;
    }
}

class WindowFrontend final : public pc98::Frontend {
public:
    void present() override {
        stateUnseen = false;
        draw();
    }
    void waitForInput(int timeoutMs) override {
        stateUnseen = false;
        if (mouseGameWaits(machine->keyboard)) return;
        std::uint64_t deadline = timeoutMs < 0 ? Never : nowUs() + static_cast<std::uint64_t>(timeoutMs) * 1000;
        pump(deadline, true);
    }
    std::uint64_t monotonicUs() override { return nowUs(); }
    void sleepUntilUs(std::uint64_t deadlineUs) override {
        stateUnseen = false;
        gameBusy = true;
        pump(deadlineUs, false);
        gameBusy = false;
    }
    [[noreturn]] void exitProcess(int code) override { closeAndEnd(code); }
};

WindowFrontend theFrontend;

// ZOMO_WINDOW_ASPECT=4:3: the dots as the PC-98's monitor showed them.
bool monitorAspectSetting() {
    const char* text = std::getenv("ZOMO_WINDOW_ASPECT");
    return text != nullptr && std::strcmp(text, "4:3") == 0;
}

ScaleSetting scaleSetting() {
    const char* text = std::getenv("ZOMO_WINDOW_SCALE");
    ScaleSetting setting = scaleSettingOf(text);
    if (!setting.valid) {
        std::fprintf(stderr,
                     "zomo-window: ZOMO_WINDOW_SCALE=%s is neither 1 to 8 nor fill: the largest scale that fits\n",
                     text);
    }
    return setting;
}

// A text for a message of one line: no control characters.
const char* oneLine(const char* text) {
    static char line[256];
    std::size_t n = 0;
    for (; text[n] != 0 && n + 1 < sizeof line; ++n)
        line[n] = static_cast<unsigned char>(text[n]) < 0x20 ? '?' : text[n];
    line[n] = 0;
    return line;
}

bool set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != 0;
}

// SDL's video, on a display the desktop names: X11's (DISPLAY) or
// Wayland's (WAYLAND_DISPLAY), in SDL's own order.  Without one SDL would go
// on to its other drivers and end with the offscreen one, playing unseen;
// those run only when asked for by name (SDL_VIDEODRIVER=offscreen, say).
// False, and the reason, when there is no display.
bool startVideo(const char** failure) {
    static char why[512];
    const char* prefix = "no display to open the game's window on";
    bool named = set("SDL_VIDEODRIVER");
    if (!named) {
        static char drivers[32];
        std::snprintf(drivers, sizeof drivers, "%s%s%s", set("DISPLAY") ? "x11" : "",
                      set("DISPLAY") && set("WAYLAND_DISPLAY") ? "," : "", set("WAYLAND_DISPLAY") ? "wayland" : "");
        if (drivers[0] == 0) {
            std::snprintf(why, sizeof why, "%s: neither DISPLAY nor WAYLAND_DISPLAY is set", prefix);
            *failure = why;
            return false;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    if (named) {
        std::snprintf(why, sizeof why, "%s: SDL_VIDEODRIVER=%s: %s", prefix, std::getenv("SDL_VIDEODRIVER"),
                      SDL_GetError());
    } else {
        // Only the variables that are set, each with its value.
        char x[160] = "", wayland[192] = "";
        if (set("DISPLAY")) std::snprintf(x, sizeof x, "DISPLAY=%s", std::getenv("DISPLAY"));
        if (set("WAYLAND_DISPLAY"))
            std::snprintf(wayland, sizeof wayland, "WAYLAND_DISPLAY=%s", std::getenv("WAYLAND_DISPLAY"));
        bool both = x[0] != 0 && wayland[0] != 0;
        std::snprintf(why, sizeof why, "%s: %s%s%s %s", prefix, x, both ? " and " : "", wayland,
                      both ? "name none that answers" : "names none that answers");
    }
    *failure = oneLine(why);
    return false;
}

// The desktop's usable area: the screen less its panels.
SDL_Rect usableArea() {
    SDL_Rect area {0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &area) != 0 || area.w <= 0 || area.h <= 0) {
        if (SDL_GetDisplayBounds(0, &area) != 0) area = {0, 0, raster::Width * 2, raster::Height * 2};
    }
    return area;
}

// The daughter as the window's icon, for a task bar that does not find the
// desktop entry's (a game started from its build folder), set before the
// window is shown.
void setIcon() {
#ifdef ZOMO_WINDOW_ICON
    if (SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(iconDots), IconSize, IconSize,
                                                               32, IconSize * 4, SDL_PIXELFORMAT_RGBA32)) {
        SDL_SetWindowIcon(theWindow, icon);
        SDL_FreeSurface(icon);
    }
#endif
}

}  // namespace

pc98::Frontend* start(pc98::Machine& m, const char** failure) {
    // The game ends on SIGTERM and SIGINT by their default action, as it
    // has nothing of the host's to give back; the sound's thread sets the
    // same hint.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // An input method shows what is being composed itself; the game takes
    // the text once it is committed.
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    // SDL's subsystems are initialised here, on the main thread, before the
    // sound's thread initialises audio: SDL_InitSubSystem is not safe to call
    // from two threads at once.
    if (!startVideo(failure)) return nullptr;
#if ZOMO_WINDOW_X11
    overX11 = x11::inUse();
    if (overX11) x11::useScreenVisual();
#endif
    ScaleSetting setting = scaleSetting();
    fillWindow = setting.kind == ScaleSetting::Kind::Fill;
    monitorAspect = monitorAspectSetting();
    SDL_Rect usable = usableArea();
    Size size = openingSize(setting, usable.w, usable.h, monitorAspect);
    // Filling the screen, the window takes all of it that a window
    // manager gives.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    if (fillWindow) flags |= SDL_WINDOW_MAXIMIZED;
    theWindow =
        SDL_CreateWindow(Title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, size.width, size.height, flags);
    if (theWindow == nullptr) {
        static char why[256];
        std::snprintf(why, sizeof why, "cannot open the game's window: %s", SDL_GetError());
        *failure = oneLine(why);
        return nullptr;
    }
    SDL_SetWindowMinimumSize(theWindow, raster::Width, minimumHeight(monitorAspect));
    const char* cannotShow = nullptr;
#if ZOMO_WINDOW_X11
    if (overX11) {
        output = x11::output(theWindow, &cannotShow);
        // Each X event as it comes, for the keycodes SDL does not give.
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    }
#endif
    if (!overX11) output = surfaceOutput(theWindow, &cannotShow);
    if (output == nullptr) {
        static char why[256];
        std::snprintf(why, sizeof why, "the display cannot show the game's picture: %s", cannotShow);
        *failure = oneLine(why);
        SDL_DestroyWindow(theWindow);
        theWindow = nullptr;
        return nullptr;
    }
    setIcon();
    // Shown once it carries its icon and size limits.
    SDL_ShowWindow(theWindow);
    SDL_StartTextInput();
    showGuideAtStart();
    machine = &m;
    return &theFrontend;
}

}  // namespace window
