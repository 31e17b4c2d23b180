#!/usr/bin/python3
"""build/zomo-window played under Xvfb with real X key events (XTest, the
keys xdotool sends), the window closed as a window manager closes it, and
no process of the game left.

  window_xvfb_test.py won ZOMO_WINDOW ZOMO_SOLVE WON_PICTURE_TOOL WORK_DIR
      course 1 picked and won with the solver's keys, the window's picture
      compared dot for dot with the rasteriser's picture of the win screen
  window_xvfb_test.py typed ZOMO_WINDOW PICTURE_TOOL WORK_DIR
      text typed as an input method commits it (xdotool type: full-width
      digits and letters, half-width katakana) struck once each, and a key
      that SDL also gives as text struck once
  window_xvfb_test.py modifiers ZOMO_WINDOW WORK_DIR
      SHIFT+SPACE shows the time; a held CTRL clicks (SDL's disk driver)
"""
import ctypes
import os
import signal
import subprocess
import sys
import time

MODE = sys.argv[1]
if MODE == "won":
    ZOMO_WINDOW, ZOMO_SOLVE, WON_PICTURE, WORK = sys.argv[2:6]
elif MODE == "typed":
    ZOMO_WINDOW, WON_PICTURE, WORK = sys.argv[2:5]
else:
    ZOMO_WINDOW, WORK = sys.argv[2:4]
STDERR = os.path.join(WORK, "game-stderr.txt")

# X keycodes (evdev, as Xvfb's keymap has them) of the solver's desktop keys:
# the pad by its own keys, whatever NumLock says (off in Xvfb).  A PC pad has
# no comma key (Xvfb's keycode 129 is a second KP_Decimal): the main
# keyboard's comma, which the desktop layout takes as the same cell.
KEYCODES = {
    "0": 90, "1": 87, "2": 88, "3": 89, "4": 83, "5": 84, "6": 85, "7": 79, "8": 80, "9": 81,
    ".": 91, ",": 59, "=": 125, "/": 106, "*": 63, "-": 82, "+": 86, "RETURN": 104,
    "HOME": 110, "HELP": 115,
    "↑": 111, "↓": 116, "←": 113, "→": 114,
}
MAIN_1, MAIN_RETURN, SPACE, LEFT_SHIFT, LEFT_CTRL, MAIN_F, PAD_0 = 10, 36, 65, 50, 37, 41, 90
# The time played, shown twice on the win screen, is the real one in the
# window and the virtual one in the reference: both left out of the
# comparison (the cells of row 4 right of the box, of row 22 left of it).
TIME_MASK = ["-draw", "rectangle 456,64 639,79", "-draw", "rectangle 0,352 175,367"]

x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 4
x11.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long,
                                   ctypes.c_int, ctypes.c_ulong] + [ctypes.c_void_p] * 5
x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p]
x11.XFree.argtypes = [ctypes.c_void_p]
x11.XQueryPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 7
x11.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]


def game_messages():
    with open(STDERR) as f:
        return f.read()


def fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


def run(args, env, timeout=60):
    return subprocess.run(args, env=env, capture_output=True, text=True, timeout=timeout)


class WindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("class_", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
                ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


IS_VIEWABLE = 2

# An X error (a window gone while it is looked at) fails the request, not
# the test: Xlib's default handler would end the program.
X_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda display, error: 0)
x11.XSetErrorHandler(X_ERROR_HANDLER)


def window_of(display, game, deadline):
    """The game's top-level window, by the process id SDL puts on it
    (_NET_WM_PID), once it is viewable: the game's first frame can be
    shown.  The X server is asked directly, nothing else is started."""
    pid_atom = x11.XInternAtom(display, b"_NET_WM_PID", 0)
    root = x11.XDefaultRootWindow(display)
    window, state = None, None
    while time.monotonic() < deadline:
        if window is None:
            window = top_level_of_pid(display, root, pid_atom, game.pid)
        if window is not None:
            attributes = WindowAttributes()
            if x11.XGetWindowAttributes(display, window, ctypes.byref(attributes)) != 0:
                state = attributes.map_state
                if state == IS_VIEWABLE:
                    return window
            else:
                window = None  # gone (a window made again for OpenGL): look again
        if game.poll() is not None:
            fail("the game ended (exit %d) before its window appeared: %s" % (game.returncode, game_messages()))
        time.sleep(0.05)
    if window is None:
        fail("no window of the game (process %d) appeared" % game.pid)
    fail("the game's window 0x%x is not viewable (map state %s)" % (window, state))


def top_level_of_pid(display, root, pid_atom, pid):
    root_return, parent = ctypes.c_ulong(), ctypes.c_ulong()
    children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
    if x11.XQueryTree(display, root, ctypes.byref(root_return), ctypes.byref(parent), ctypes.byref(children),
                      ctypes.byref(count)) == 0:
        return None
    found = None
    for i in range(count.value):
        kind, size = ctypes.c_ulong(), ctypes.c_int()
        items, after = ctypes.c_ulong(), ctypes.c_ulong()
        data = ctypes.POINTER(ctypes.c_ulong)()
        if x11.XGetWindowProperty(display, children[i], pid_atom, 0, 1, 0, 6, ctypes.byref(kind), ctypes.byref(size),
                                  ctypes.byref(items), ctypes.byref(after), ctypes.byref(data)) == 0 and data:
            if items.value == 1 and data[0] == pid:
                found = children[i]
            x11.XFree(data)
        if found is not None:
            break
    if children:
        x11.XFree(children)
    return found


def icon_of(display, window):
    """The size of the window's icon (_NET_WM_ICON: width, height, then a
    dot each), and how many of its dots are white, as the daughter is."""
    atom = x11.XInternAtom(display, b"_NET_WM_ICON", 0)
    kind, size = ctypes.c_ulong(), ctypes.c_int()
    items, after = ctypes.c_ulong(), ctypes.c_ulong()
    data = ctypes.POINTER(ctypes.c_ulong)()
    if x11.XGetWindowProperty(display, window, atom, 0, 1 << 20, 0, 6, ctypes.byref(kind), ctypes.byref(size),
                              ctypes.byref(items), ctypes.byref(after), ctypes.byref(data)) != 0 or not data:
        return None
    try:
        if items.value < 2 or items.value != 2 + data[0] * data[1]:
            return None
        white = sum(1 for i in range(2, items.value) if data[i] & 0xFFFFFFFF == 0xFFFFFFFF)
        return data[0], data[1], white
    finally:
        x11.XFree(data)


def numlock_on(display):
    """Whether NumLock is on: its modifier (Mod2 in Xvfb's map) in the
    pointer's modifier state."""
    root = x11.XDefaultRootWindow(display)
    ignored = ctypes.c_ulong()
    position = ctypes.c_int()
    mask = ctypes.c_uint()
    x11.XQueryPointer(display, root, ctypes.byref(ignored), ctypes.byref(ignored), ctypes.byref(position),
                      ctypes.byref(position), ctypes.byref(position), ctypes.byref(position), ctypes.byref(mask))
    return bool(mask.value & 0x10)


def wait_for_server(env, deadline):
    """Until the X server takes connections."""
    while time.monotonic() < deadline:
        if run(["xdotool", "getdisplaygeometry"], env).returncode == 0:
            return
        time.sleep(0.1)
    fail("the X server takes no connections")


def press(display, keycode):
    xtst.XTestFakeKeyEvent(display, keycode, 1, 0)
    xtst.XTestFakeKeyEvent(display, keycode, 0, 0)
    x11.XSync(display, 0)


def picture_is(env, window, want, shot):
    """Whether the window shows the reference picture at a whole scale."""
    if run(["import", "-window", str(window), shot], env).returncode != 0:
        return False, "no screenshot"
    small = shot.replace(".png", ".640.png")
    run(["convert", shot, "-sample", "640x400!", "-fill", "black"] + TIME_MASK + [small], env)
    masked = shot.replace(".png", ".want.png")
    run(["convert", want, "-fill", "black"] + TIME_MASK + [masked], env)
    compared = run(["compare", "-metric", "AE", small, masked, "null:"], env)
    dots = compared.stderr.strip()
    return dots == "0", dots


def await_picture(env, window, want, seconds, what):
    """Waits until the window's picture settles on the reference want; fails
    naming what it should show when it has not within seconds."""
    shot = os.path.join(WORK, "window.png")
    deadline = time.monotonic() + seconds
    same, dots = False, ""
    while time.monotonic() < deadline:
        time.sleep(0.5)
        same, dots = picture_is(env, window, want, shot)
        if same:
            return
    fail("the window does not show %s (%s dots differ; see %s and %s)" % (what, dots, shot, want))


def start_xvfb():
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1400x900x24", "-nolisten", "tcp"],
                            pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    deadline = time.monotonic() + 20
    while not number.endswith(b"\n") and time.monotonic() < deadline:
        chunk = os.read(read_end, 16)
        if not chunk:
            break
        number += chunk
    os.close(read_end)
    return xvfb, number.decode().strip()


def stop(process):
    process.terminate()
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def close_window(display, window):
    """Closed as a window manager closes it: WM_DELETE_WINDOW."""
    message = ClientMessage()
    message.type = 33  # ClientMessage
    message.window = window
    message.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
    message.format = 32
    message.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    x11.XSendEvent(display, window, 0, 0, ctypes.byref(message))
    x11.XSync(display, 0)


def ends_whole(game):
    try:
        code = game.wait(timeout=20)
    except subprocess.TimeoutExpired:
        fail("the game did not end when its window was closed")
    if code != 143:
        fail("exit code %d after the window was closed, not 143: %s" % (code, game_messages()))
    try:
        os.killpg(game.pid, 0)
        fail("a process of the game is left after it ended")
    except ProcessLookupError:
        pass


def bottom_row_lit(env, window, shot):
    """Whether cells 10 and 11 of the bottom row show anything: dark under
    the "PLAY" of a course begun, the end of the time played once shown."""
    if run(["import", "-window", str(window), shot], env).returncode != 0:
        return None
    lit = run(["convert", shot, "-sample", "640x400!", "-crop", "16x16+80+384", "+repage", "-format",
               "%[fx:maxima]", "info:"], env).stdout.strip()
    return lit not in ("", "0")


def clicks(samples):
    """Sounding stretches (16-bit samples) of at least 2 ms, each after some
    silence: the clicks of a held CTRL come one by one, a moment apart."""
    count, run = 0, 0
    for i in range(0, len(samples) - 1, 2):
        if samples[i] or samples[i + 1]:
            run += 1
            if run == 96:
                count += 1
        else:
            run = 0
    return count


def play(env_extra, body):
    xvfb, number = start_xvfb()
    game = None
    try:
        if not number:
            fail("Xvfb did not start")
        env = dict(os.environ, DISPLAY=":" + number, **env_extra)
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        env.pop("WAYLAND_DISPLAY", None)
        wait_for_server(env, time.monotonic() + 30)
        # The game's messages go to a file: a pipe nobody reads could hold it.
        with open(STDERR, "w") as errors:
            game = subprocess.Popen([ZOMO_WINDOW], env=env, stdout=subprocess.DEVNULL, stderr=errors,
                                    start_new_session=True)
        display = x11.XOpenDisplay(env["DISPLAY"].encode())
        if not display:
            fail("cannot open the display")
        window = window_of(display, game, time.monotonic() + 60)
        x11.XSetInputFocus(display, window, 1, 0)  # RevertToPointerRoot, CurrentTime
        x11.XSync(display, 0)
        if numlock_on(display):
            fail("NumLock is on; the pad is to be played with it off")
        time.sleep(0.5)
        body(env, display, window)
        close_window(display, window)
        x11.XCloseDisplay(display)
        ends_whole(game)
        print("PASS", flush=True)
    finally:
        if game is not None and game.poll() is None:
            os.killpg(game.pid, signal.SIGKILL)
            game.wait()
        stop(xvfb)


def won():
    want = os.path.join(WORK, "won-1.png")
    made = subprocess.run([WON_PICTURE, want, "1"], capture_output=True, text=True, timeout=60)
    if made.returncode != 0:
        fail("no reference picture: " + made.stderr)
    words = subprocess.run([ZOMO_SOLVE, "1", "--keys", "desktop"], capture_output=True, text=True,
                           timeout=60).stdout.split()
    keys = words[2:]  # after the course and the move count
    if words[:2] != ["1", "46"] or any(k not in KEYCODES for k in keys):
        fail("unexpected solver keys: " + " ".join(words))

    def body(env, display, window):
        icon = icon_of(display, window)
        if icon is None or icon[:2] != (48, 48) or icon[2] < 48 * 48 // 2:
            fail("the window's icon is not the daughter, 48 dots square and mostly white: %r" % (icon,))
        press(display, MAIN_1)
        time.sleep(0.2)
        press(display, MAIN_RETURN)
        for k in keys:
            time.sleep(0.12)
            press(display, KEYCODES[k])
        # The last slide and the win screen take their time.
        await_picture(env, window, want, 30, "the win screen")

    play({"SDL_AUDIODRIVER": "dummy"}, body)


def typed():
    want = os.path.join(WORK, "typed.png")
    made = subprocess.run([WON_PICTURE, want, "typed"], capture_output=True, text=True, timeout=60)
    if made.returncode != 0:
        fail("no reference picture: " + made.stderr)

    def body(env, display, window):
        # xdotool types a character its keyboard map lacks on a spare
        # keycode it maps for the moment: SDL has no key for it, only the
        # text, as from an input method.
        def type_text(text):
            if run(["xdotool", "type", "--delay", "100", text], env).returncode != 0:
                fail("xdotool could not type " + text)

        type_text("２")  # course 2
        time.sleep(0.3)
        press(display, MAIN_RETURN)
        time.sleep(0.3)
        press(display, PAD_0)
        time.sleep(0.3)
        press(display, MAIN_F)  # a key SDL gives as text too: one slide right
        time.sleep(0.5)
        type_text("ｄ")  # left
        time.sleep(0.5)
        type_text("ﾊ")  # the kana of F: right
        await_picture(env, window, want, 20, "the three moves")

    play({"SDL_AUDIODRIVER": "dummy"}, body)


def modifiers():
    sound = os.path.join(WORK, "disk-audio.raw")
    if os.path.exists(sound):
        os.remove(sound)

    def body(env, display, window):
        press(display, MAIN_RETURN)  # course 1
        shot = os.path.join(WORK, "modifiers.png")
        time.sleep(1.0)
        if bottom_row_lit(env, window, shot) is not False:
            fail("the bottom row is not dark before SHIFT+SPACE (see %s)" % shot)
        xtst.XTestFakeKeyEvent(display, LEFT_SHIFT, 1, 0)
        x11.XSync(display, 0)
        time.sleep(0.2)
        press(display, SPACE)
        time.sleep(0.2)
        xtst.XTestFakeKeyEvent(display, LEFT_SHIFT, 0, 0)
        x11.XSync(display, 0)
        deadline = time.monotonic() + 10
        while not bottom_row_lit(env, window, shot):
            if time.monotonic() > deadline:
                fail("SHIFT+SPACE showed no time in the bottom row (see %s)" % shot)
            time.sleep(0.3)

        before = os.path.getsize(sound) if os.path.exists(sound) else 0
        xtst.XTestFakeKeyEvent(display, LEFT_CTRL, 1, 0)
        x11.XSync(display, 0)
        time.sleep(2.0)
        xtst.XTestFakeKeyEvent(display, LEFT_CTRL, 0, 0)
        x11.XSync(display, 0)
        time.sleep(0.3)
        with open(sound, "rb") as f:
            f.seek(before)
            heard = clicks(f.read())
        if heard < 5:
            fail("a CTRL held for 2 s clicked %d times" % heard)

    play({"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": sound}, body)


def main():
    os.makedirs(WORK, exist_ok=True)
    if MODE == "won":
        won()
    elif MODE == "typed":
        typed()
    elif MODE == "modifiers":
        modifiers()
    else:
        fail("unknown mode " + MODE)


if __name__ == "__main__":
    main()
