// The window front end.  The picture is the rasteriser's, scaled by a whole
// factor (ZOMO_WINDOW_SCALE, 2 unless set) with nearest-neighbour sampling,
// its dots 1 × 1.2 with ZOMO_WINDOW_ASPECT=4:3 (see placement.h), and
// letterboxed in black when the window is resized; a frame goes out only
// when the game is about to wait and the picture changed, and then only the
// rectangles that changed, drawn into the window's own surface (XShm on
// X11): a new second of the clock costs the cells of its digits, not a
// whole picture through a renderer.  Keys come from
// SDL's key events, each modifier followed from press to release, and an
// input method's text from its text events.
#include "window_host.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "icon.h"
#include "keymap.h"
#include "placement.h"
#include "platform/raster/rasteriser.h"

namespace window {

namespace {

constexpr std::uint64_t Never = std::numeric_limits<std::uint64_t>::max();
// The exit code of a window closed: what a shell reports for a game ended
// by SIGTERM in a terminal.
constexpr int ClosedExitCode = 128 + 15;

pc98::Machine* machine = nullptr;
SDL_Window* theWindow = nullptr;
// The picture at the window's scale, redrawn where the screen changed and
// copied to the window's own surface; only those rectangles go out.
bool monitorAspect = false;
SDL_Surface* canvas = nullptr;
Placement placed;
std::vector<SDL_Rect> sent;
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
    const std::vector<raster::Rect>& changed =
        picture.update(machine->console, raster::blinkShownAt(nowUs() / 1000));
    SDL_Surface* screen = SDL_GetWindowSurface(theWindow);
    if (screen == nullptr) return;
    Placement p = placementOf(screen->w, screen->h, monitorAspect);
    bool whole = exposed || canvas == nullptr || !(p == placed);
    if (changed.empty() && !whole) return;
    if (canvas == nullptr || canvas->w != p.width || canvas->h != p.height) {
        if (canvas != nullptr) SDL_FreeSurface(canvas);
        canvas = SDL_CreateRGBSurfaceWithFormat(0, p.width, p.height, 32, SDL_PIXELFORMAT_RGBA32);
        if (canvas == nullptr) return;
        SDL_SetSurfaceBlendMode(canvas, SDL_BLENDMODE_NONE);
    }
    placed = p;
    auto* pixels = static_cast<std::uint8_t*>(canvas->pixels);
    if (whole) {
        scaleArea(picture.rgba(), p, {0, 0, raster::Width, raster::Height}, pixels, canvas->pitch);
        SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
        SDL_Rect to {p.x, p.y, p.width, p.height};
        SDL_BlitSurface(canvas, nullptr, screen, &to);
        SDL_UpdateWindowSurface(theWindow);
    } else {
        sent.clear();
        for (const raster::Rect& r : changed) {
            Area a = scaleArea(picture.rgba(), p, {r.x, r.y, r.width, r.height}, pixels, canvas->pitch);
            SDL_Rect from {a.x, a.y, a.width, a.height};
            SDL_Rect to {p.x + a.x, p.y + a.y, a.width, a.height};
            if (SDL_BlitSurface(canvas, &from, screen, &to) == 0 && to.w > 0 && to.h > 0) sent.push_back(to);
        }
        if (!sent.empty()) SDL_UpdateWindowSurfaceRects(theWindow, sent.data(), static_cast<int>(sent.size()));
    }
    exposed = false;
}

[[noreturn]] void closeAndEnd(int code) {
    if (theWindow != nullptr) SDL_DestroyWindow(theWindow);
    theWindow = nullptr;
    // The sound device closes in its exit handler; the speech server's
    // connection ends with the process, as on every way out.
    std::exit(code);
}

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

// One event.  True when it changed the keyboard (a key or the key state).
bool handle(const SDL_Event& event) {
    bool keyText = afterKeyDown;
    // A modifier key types no text of its own: text after SHIFT is an
    // input method's still.
    afterKeyDown = event.type == SDL_KEYDOWN && (event.key.keysym.scancode < SDL_SCANCODE_LCTRL ||
                                                 event.key.keysym.scancode > SDL_SCANCODE_RGUI);
    switch (event.type) {
    case SDL_TEXTINPUT: return !keyText && typed(event.text.text);
    case SDL_QUIT: closeAndEnd(ClosedExitCode);
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) closeAndEnd(ClosedExitCode);
        exposed = true;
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
    if (code == FullScreenKey) {
        if (event.key.repeat == 0) {
            bool full = (SDL_GetWindowFlags(theWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
            SDL_SetWindowFullscreen(theWindow, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            exposed = true;
        }
        return false;
    }
    if (code == KanaLockKey || code == SDL_SCANCODE_INTERNATIONAL2) {
        // The kana lock; a held key's repeats do not toggle it again.
        if (event.key.repeat != 0) return false;
        kanaLock = !kanaLock;
        machine->keyboard.setKeyState(keyStateOf(held()));
        return true;
    }
    Pc98Key key = pc98KeyOf(code, event.key.keysym.sym, held());
    if (!key.found) return false;
    machine->keyboard.setKeyState(keyStateOf(held()));
    machine->keyboard.press(key.scan, key.character);
    return true;
}

// Takes events until the deadline or, with stopAtInput, until one changed
// the keyboard.  After a modifier went down no further event is taken until
// the game has been back.
void pump(std::uint64_t deadlineUs, bool stopAtInput) {
    for (;;) {
        if (exposed) draw();
        std::uint64_t now = nowUs();
        if (now >= deadlineUs) return;
        std::uint64_t waitUs = deadlineUs - now;
        int waitMs = deadlineUs == Never ? -1 : static_cast<int>(std::min<std::uint64_t>((waitUs + 999) / 1000, 1000000));
        if (stateUnseen) {
            if (stopAtInput) return;
            SDL_Delay(static_cast<Uint32>(waitMs));
            continue;
        }
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, waitMs) == 0) continue;  // the time is up, or an error: look again
        bool got = handle(event);
        while (!stateUnseen && SDL_PollEvent(&event) != 0) got = handle(event) || got;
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
        std::uint64_t deadline = timeoutMs < 0 ? Never : nowUs() + static_cast<std::uint64_t>(timeoutMs) * 1000;
        pump(deadline, true);
    }
    std::uint64_t monotonicUs() override { return nowUs(); }
    void sleepUntilUs(std::uint64_t deadlineUs) override {
        stateUnseen = false;
        pump(deadlineUs, false);
    }
    [[noreturn]] void exitProcess(int code) override { closeAndEnd(code); }
};

WindowFrontend theFrontend;

// ZOMO_WINDOW_ASPECT=4:3: the dots as the PC-98's monitor showed them.
bool monitorAspectSetting() {
    const char* text = std::getenv("ZOMO_WINDOW_ASPECT");
    return text != nullptr && std::strcmp(text, "4:3") == 0;
}

int scaleSetting() {
    const char* text = std::getenv("ZOMO_WINDOW_SCALE");
    if (text == nullptr || *text == 0) return 2;
    int scale = std::atoi(text);
    return scale >= 1 && scale <= 8 ? scale : 2;
}

}  // namespace

pc98::Frontend* start(pc98::Machine& m) {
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
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
    // On X11 the window's surface is shared memory the X server reads
    // (XShm), and only the rectangles that changed are sent.  SDL would
    // otherwise keep it in a texture and present the whole window through
    // OpenGL each time, which without a GPU (Mesa's llvmpipe) costs more
    // than everything else the game does while idle.  Other video drivers
    // (Wayland) have no surface of their own and keep SDL's texture.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::strcmp(driver, "x11") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    int scale = scaleSetting();
    monitorAspect = monitorAspectSetting();
    int tallest = minimumHeight(monitorAspect);
    theWindow = SDL_CreateWindow("ゲーム ゾモラキ", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                 raster::Width * scale, tallest * scale,
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (theWindow == nullptr) return nullptr;
    SDL_SetWindowMinimumSize(theWindow, raster::Width, tallest);
#ifdef ZOMO_WINDOW_ICON
    // The daughter as the window's icon, for a task bar that does not find
    // the desktop entry's (a game started from its build folder), set before
    // the window is shown.
    if (SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(iconDots), IconSize,
                                                               IconSize, 32, IconSize * 4, SDL_PIXELFORMAT_RGBA32)) {
        SDL_SetWindowIcon(theWindow, icon);
        SDL_FreeSurface(icon);
    }
#endif
    // Shown once it carries its icon and size limits.
    SDL_ShowWindow(theWindow);
    SDL_StartTextInput();
    machine = &m;
    return &theFrontend;
}

}  // namespace window
