#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""build/zomo-window played under Xvfb (no window manager) with real X key
events (XTest, the keys xdotool sends), its picture read off the screen,
the window closed as a window manager closes it, and no process of the
game left.

  window_xvfb_test.py won ZOMO_WINDOW PICTURES WORK_DIR ZOMO_SOLVE
      course 1 picked and won with the solver's keys, the window's picture
      compared dot for dot with the rasteriser's picture of the win screen
  window_xvfb_test.py typed ZOMO_WINDOW PICTURES WORK_DIR
      text typed as an input method commits it (full-width digits and
      letters, half-width katakana on keycodes of no key, as xdotool type
      sends them) struck once each, and a key that SDL also gives as text
      struck once
  window_xvfb_test.py modifiers ZOMO_WINDOW PICTURES WORK_DIR
      SHIFT+SPACE shows the time; a held CTRL clicks (SDL's disk driver)
  window_xvfb_test.py depth ZOMO_WINDOW PICTURES WORK_DIR DEPTH
      on a screen of DEPTH bits (30, 24, 16, 8) the start-up picture, dot
      for dot in its exact colours, as the screen shows it
  window_xvfb_test.py fullscreen ZOMO_WINDOW PICTURES WORK_DIR
      Pause (full screen) with no window manager to grant it, and the
      window resized: the picture follows the window's real size
  window_xvfb_test.py fit ZOMO_WINDOW PICTURES WORK_DIR [fill]
      on a 1366 x 768 screen the window fits, all 25 rows shown; with
      fill, it fills the screen, each dot one of two neighbouring sizes
  window_xvfb_test.py keys ZOMO_WINDOW PICTURES WORK_DIR LAYOUT
      under setxkbmap LAYOUT (us, jp, fr): = picks cell 16 and the pad's comma
      key cell 18 in the desktop layout; every cell of the F5 notebook
      layout by its key, the main keys with and without SHIFT and under the
      kana lock, which the window's title shows
  window_xvfb_test.py guide ZOMO_WINDOW PICTURES WORK_DIR [ja]
      the guide over the picture when the window opens and by Ctrl+Shift+K
      over a course in play, its pages, its language and the map of the
      layout in force, gone by a key and by a click that the game never
      sees, the game's picture exactly as before; with ja, in Japanese by
      the locale
  window_xvfb_test.py mouse ZOMO_WINDOW PICTURES WORK_DIR ZOMO_SOLVE
      course 1 won with mouse drags alone (xdotool), each a cell's way from
      the piece the solver slides
  window_xvfb_test.py words ZOMO_WINDOW PICTURES WORK_DIR ZOMO_SOLVE
      against a fake speech server: Ctrl+Shift+B (xdotool key) reads the
      board, Ctrl+Shift+G the state, and neither reaches the game (no
      blank, no alarm, no move); ZOMO_LANG and ZOMO_WORDS as in the
      terminal (English with fuller words, Japanese with the game's own)
  window_xvfb_test.py nodisplay ZOMO_WINDOW WORK_DIR
      no display to open a window on (DISPLAY unset, empty, naming no
      server, garbage; WAYLAND_DISPLAY naming none): one line, exit 2, at
      once; SDL_VIDEODRIVER=offscreen, asked for by name, still plays
"""
import ctypes
import os
import select
import signal
import socket
import subprocess
import sys
import threading
import time

MODE = sys.argv[1]
ZOMO_WINDOW = sys.argv[2]
if MODE == "nodisplay":
    PICTURES, WORK, EXTRA = None, sys.argv[3], []
else:
    PICTURES, WORK, EXTRA = sys.argv[3], sys.argv[4], sys.argv[5:]
STDERR = os.path.join(WORK, "game-stderr.txt")

# X keycodes (evdev, as Xvfb's keymap has them) of the solver's desktop keys:
# the pad by its own keys, whatever NumLock says (off in Xvfb).  A PC pad has
# no comma key (Xvfb's keycode 129 is the comma key of pads that have one):
# the main keyboard's comma, which the desktop layout takes as the same cell.
KEYCODES = {
    "0": 90, "1": 87, "2": 88, "3": 89, "4": 83, "5": 84, "6": 85, "7": 79, "8": 80, "9": 81,
    ".": 91, ",": 59, "=": 125, "/": 106, "*": 63, "-": 82, "+": 86, "RETURN": 104,
    "HOME": 110, "HELP": 115,
    "↑": 111, "↓": 116, "←": 113, "→": 114,
}
MAIN_1, MAIN_RETURN, SPACE, LEFT_SHIFT, LEFT_CTRL, MAIN_F, PAD_0 = 10, 36, 65, 50, 37, 41, 90
MAIN_N, MAIN_MINUS, MAIN_EQUALS, PAD_COMMA, F12, PAUSE = 57, 20, 21, 129, 96, 127
ESC, MAIN_K, MAIN_L, LEFT, RIGHT, DOWN = 9, 45, 46, 113, 114, 116
# The F5 notebook layout's cells 1 to 20 by their places: F5-F8, 7 8 9 0,
# U I O P, J K L ;, M , . /.
NOTEBOOK = [71, 72, 73, 74, 16, 17, 18, 19, 30, 31, 32, 33, 44, 45, 46, 47, 58, 59, 60, 61]
# The time played, shown in play and twice on the win screen, is the real
# one in the window and the virtual one in the reference: both left out of
# the comparison (the cells of row 4 right of the box, of row 22 left of it).
TIME_MASK = [(456, 64, 640, 80), (0, 352, 176, 368)]
MOVE_COUNT = (456, 32, 640, 48)
TITLE, KANA_TITLE = "ゲーム ゾモラキ", "ゲーム ゾモラキ — カナ"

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
x11.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                      ctypes.c_void_p, ctypes.c_void_p, ctypes.c_void_p]
x11.XResizeWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_uint, ctypes.c_uint]
x11.XDisplayKeycodes.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_void_p]
x11.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)
x11.XGetKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int, ctypes.c_void_p]
x11.XChangeKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
x11.XFree.argtypes = [ctypes.c_void_p]
x11.XQueryPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 7
x11.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]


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


def game_messages():
    with open(STDERR) as f:
        return f.read()


def fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


def run(args, env, timeout=60):
    return subprocess.run(args, env=env, capture_output=True, timeout=timeout)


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
                window = None  # gone: look again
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
        data, items = property_of(display, children[i], pid_atom, 6, 1)  # CARDINAL
        if data is not None:
            if items == 1 and data[0] == pid:
                found = children[i]
            x11.XFree(data)
        if found is not None:
            break
    if children:
        x11.XFree(children)
    return found


def property_of(display, window, atom, kind, length, item=ctypes.c_ulong):
    """A window property's items (to be freed with XFree) and their count,
    or None."""
    actual, size = ctypes.c_ulong(), ctypes.c_int()
    items, after = ctypes.c_ulong(), ctypes.c_ulong()
    data = ctypes.POINTER(item)()
    if x11.XGetWindowProperty(display, window, atom, 0, length, 0, kind, ctypes.byref(actual), ctypes.byref(size),
                              ctypes.byref(items), ctypes.byref(after), ctypes.byref(data)) != 0 or not data:
        return None, 0
    return data, items.value


def icon_of(display, window):
    """The size of the window's icon (_NET_WM_ICON: width, height, then a
    dot each), and how many of its dots are white, as the daughter is."""
    data, items = property_of(display, window, x11.XInternAtom(display, b"_NET_WM_ICON", 0), 6, 1 << 20)
    if data is None:
        return None
    try:
        if items < 2 or items != 2 + data[0] * data[1]:
            return None
        white = sum(1 for i in range(2, items) if data[i] & 0xFFFFFFFF == 0xFFFFFFFF)
        return data[0], data[1], white
    finally:
        x11.XFree(data)


def title_of(display, window):
    """The window's title (_NET_WM_NAME, UTF-8)."""
    utf8 = x11.XInternAtom(display, b"UTF8_STRING", 0)
    data, items = property_of(display, window, x11.XInternAtom(display, b"_NET_WM_NAME", 0), utf8, 1024,
                              ctypes.c_ubyte)
    if data is None:
        return None
    try:
        return bytes(data[:items]).decode("utf-8", "replace")
    finally:
        x11.XFree(data)


def geometry_of(display, window):
    """The window's place on the screen and its size: x, y, width, height."""
    attributes = WindowAttributes()
    if x11.XGetWindowAttributes(display, window, ctypes.byref(attributes)) == 0:
        return None
    x, y, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
    x11.XTranslateCoordinates(display, window, x11.XDefaultRootWindow(display), 0, 0, ctypes.byref(x),
                              ctypes.byref(y), ctypes.byref(child))
    return x.value, y.value, attributes.width, attributes.height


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


def press(display, keycode, shifted=False):
    if shifted:
        xtst.XTestFakeKeyEvent(display, LEFT_SHIFT, 1, 0)
    xtst.XTestFakeKeyEvent(display, keycode, 1, 0)
    xtst.XTestFakeKeyEvent(display, keycode, 0, 0)
    if shifted:
        xtst.XTestFakeKeyEvent(display, LEFT_SHIFT, 0, 0)
    x11.XSync(display, 0)


def press_guide_key(display):
    """Ctrl+Shift+K, each key down and up as a person strikes them."""
    for keycode in (LEFT_CTRL, LEFT_SHIFT, MAIN_K):
        xtst.XTestFakeKeyEvent(display, keycode, 1, 0)
        x11.XSync(display, 0)
    for keycode in (MAIN_K, LEFT_SHIFT, LEFT_CTRL):
        xtst.XTestFakeKeyEvent(display, keycode, 0, 0)
        x11.XSync(display, 0)


def screen_point(display, window, dot):
    """The screen's pixel at the middle of a dot (x, y) of the picture, as
    the window places it."""
    x, y, width, height = geometry_of(display, window)
    px, py, pw, ph = placement_of(width, height)
    scale = pw // 640
    return x + px + dot[0] * scale + scale // 2, y + py + dot[1] * scale + scale // 2


def pointer(env, *words):
    done = run(["xdotool"] + [str(w) for w in words], env)
    if done.returncode != 0:
        fail("xdotool %s: %s" % (" ".join(str(w) for w in words), done.stderr.decode(errors="replace")))


def click_at(env, display, window, dot):
    pointer(env, "mousemove", *screen_point(display, window, dot), "click", 1)


def drag(env, display, window, start, end):
    """The left button pressed at one dot, the pointer moved to another
    and the button let go there."""
    pointer(env, "mousemove", *screen_point(display, window, start), "mousedown", 1,
            "mousemove", *screen_point(display, window, end), "mouseup", 1)


def cell_middle(cell):
    """The dot in the middle of a cell (1 to 20) of the box: cell 1's top
    left is column 25 of row 4, a cell 8 columns by 4 rows, a column 8
    dots wide and a row 16 dots tall."""
    row, column = (cell - 1) // 4, (cell - 1) % 4
    return 192 + 64 * column + 32, 48 + 64 * row + 32


# ---- Pictures ------------------------------------------------------------

def dots_of(png):
    """A picture's R G B bytes."""
    made = run(["convert", png, "-depth", "8", "rgb:-"], None)
    if made.returncode != 0:
        fail("cannot read " + png)
    return made.stdout


def shot_of(env, display, window):
    """What the screen shows of the window (as the X server's screen holds
    it, through the screen's own colour map): width, height, R G B bytes."""
    geometry = geometry_of(display, window)
    if geometry is None:
        return None
    x, y, width, height = geometry
    taken = run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (width, height, x, y), "-depth", "8",
                 "rgb:-"], env)
    if taken.returncode != 0 or len(taken.stdout) != width * height * 3:
        return None
    return width, height, taken.stdout


def placement_of(width, height, fill=False):
    """Where the game puts its 640 x 400 picture in a window of this size:
    x, y, width, height."""
    if fill:
        if width * 400 <= height * 640:
            w, h = max(width, 640), max(width, 640) * 400 // 640
        else:
            h = max(height, 400)
            w = h * 640 // 400
    else:
        scale = max(1, min(width // 640, height // 400))
        w, h = 640 * scale, 400 * scale
    return (width - w) // 2, (height - h) // 2, w, h


def masked(dots, rectangles):
    """The 640 x 400 picture with these rectangles (x0, y0, x1, y1) black."""
    dots = bytearray(dots)
    for x0, y0, x1, y1 in rectangles:
        for y in range(y0, y1):
            dots[(y * 640 + x0) * 3:(y * 640 + x1) * 3] = bytes(3 * (x1 - x0))
    return bytes(dots)


def differences(shot, want, fill=False, mask=()):
    """How many dots of the picture in the shot differ from the reference
    (640 x 400 R G B bytes), and how many pixels around the picture are not
    black.  At a whole scale each dot is read at its block's top left; a
    picture filling the window is read whole, each screen pixel to show the
    dot its place falls in."""
    width, height, pixels = shot
    px, py, pw, ph = placement_of(width, height, fill)
    if px < 0 or py < 0:
        return 640 * 400, 0
    wrong = 0
    if fill:
        for y in range(ph):
            row, dot_y = ((py + y) * width + px) * 3, y * 400 // ph
            for x in range(pw):
                dot_x = x * 640 // pw
                if any(x0 <= dot_x < x1 and y0 <= dot_y < y1 for x0, y0, x1, y1 in mask):
                    continue
                dot = (dot_y * 640 + dot_x) * 3
                if pixels[row + 3 * x:row + 3 * x + 3] != want[dot:dot + 3]:
                    wrong += 1
    else:
        shown = dots_of_shot(pixels, width, px, py, pw // 640)
        shown, want = masked(shown, mask), masked(want, mask)
        wrong = sum(1 for i in range(0, len(want), 3) if shown[i:i + 3] != want[i:i + 3])
    lit = 0
    for y in range(height):
        line = pixels[y * width * 3:(y + 1) * width * 3]
        if py <= y < py + ph:
            line = line[:px * 3] + line[(px + pw) * 3:]
        lit += len(line) - line.count(0)
    return wrong, lit


def dots_of_shot(pixels, width, px, py, scale):
    """The 640 x 400 dots of a picture placed at px, py at a whole scale in
    a shot width pixels wide, each read at its block's top left."""
    dots = bytearray()
    for y in range(400):
        row = ((py + y * scale) * width + px) * 3
        for x in range(640):
            at = row + 3 * x * scale
            dots += pixels[at:at + 3]
    return dots


def shot_png(env, display, window, name):
    """What the window shows now, as a 640 x 400 picture in a file of the
    work folder (each dot read at its block's top left)."""
    shot = shot_of(env, display, window)
    if shot is None:
        fail("cannot take a picture of the window")
    width, height, pixels = shot
    px, py, pw, ph = placement_of(width, height)
    dots = dots_of_shot(pixels, width, px, py, pw // 640)
    out = os.path.join(WORK, name)
    subprocess.run(["convert", "-size", "640x400", "-depth", "8", "rgb:-", out], input=bytes(dots), check=True)
    return out


def await_change(env, display, window, png, seconds, what, within=None):
    """Waits until the window no longer shows the picture (the time played
    left out), or only its rectangle within (x0, y0, x1, y1); fails naming
    what should have changed it."""
    mask = TIME_MASK
    if within is not None:
        x0, y0, x1, y1 = within
        mask = [(0, 0, 640, y0), (0, y1, 640, 400), (0, y0, x0, y1), (x1, y0, 640, y1)]
    want = dots_of(png)
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        shot = shot_of(env, display, window)
        if shot is not None and differences(shot, want, mask=mask)[0] != 0:
            return
        time.sleep(0.05)
    fail("the window still shows the picture before %s (%s)" % (what, png))


def await_picture(env, display, window, png, seconds, what, fill=False, mask=TIME_MASK):
    """Waits until the window shows the reference picture; fails naming what
    it should show when it has not within seconds."""
    want = dots_of(png)
    deadline = time.monotonic() + seconds
    wrong, lit = None, None
    shot = None
    while time.monotonic() < deadline:
        time.sleep(0.15)
        shot = shot_of(env, display, window)
        if shot is None:
            continue
        wrong, lit = differences(shot, want, fill, mask)
        if wrong == 0 and lit == 0:
            return
    saved = os.path.join(WORK, "window.png")
    if shot is not None:
        subprocess.run(["convert", "-size", "%dx%d" % shot[:2], "-depth", "8", "rgb:-", saved], input=shot[2])
    fail("the window does not show %s (%s dots differ, %s pixels around the picture not black; see %s and %s)"
         % (what, wrong, lit, saved, png))


def reference(mode, name):
    """A reference picture from the headless game."""
    out = os.path.join(WORK, name)
    made = subprocess.run([PICTURES, out, mode], capture_output=True, text=True, timeout=60)
    if made.returncode != 0:
        fail("no reference picture: " + made.stderr)
    return out


# ---- The game under Xvfb -------------------------------------------------

XVFB_LOG = os.path.join(WORK, "xvfb.txt")


def start_xvfb(screen):
    read_end, write_end = os.pipe()
    with open(XVFB_LOG, "w") as log:
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen, "-nolisten", "tcp"],
                                pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=log)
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


def play(body, env_extra=None, arguments=(), screen="1400x900x24", layout=None, guide="key"):
    """The game started on a screen of its own, body(env, display, window)
    run on it, the window closed.  The guide that stands over the picture
    when the window opens is taken away first by a key (guide "key", ESC,
    which the guide keeps from the game) or a click ("click"), or left
    (None)."""
    xvfb, number = start_xvfb(screen)
    game = None
    try:
        if not number:
            with open(XVFB_LOG) as log:
                fail("Xvfb did not start: " + log.read()[-500:])
        env = dict(os.environ, DISPLAY=":" + number, ZOMO_SPEECH="off", SDL_AUDIODRIVER="dummy")
        env.update(env_extra or {})
        for name in ("DBUS_SESSION_BUS_ADDRESS", "WAYLAND_DISPLAY", "ZOMO_WINDOW_SCALE", "ZOMO_WINDOW_ASPECT",
                     "SDL_VIDEODRIVER", "LANGUAGE", "LC_ALL", "LC_MESSAGES"):
            if name not in (env_extra or {}):
                env.pop(name, None)
        wait_for_server(env, time.monotonic() + 30)
        if layout is not None:
            keymap = run(["setxkbmap", "-layout", layout], env)
            if keymap.returncode != 0:
                fail("setxkbmap -layout %s failed: %s" % (layout, keymap.stderr.decode(errors="replace")))
        # The game's messages go to a file: a pipe nobody reads could hold it.
        with open(STDERR, "w") as errors:
            game = subprocess.Popen([ZOMO_WINDOW] + list(arguments), env=env, stdout=subprocess.DEVNULL,
                                    stderr=errors, start_new_session=True)
        display = x11.XOpenDisplay(env["DISPLAY"].encode())
        if not display:
            fail("cannot open the display")
        window = window_of(display, game, time.monotonic() + 60)
        x11.XSetInputFocus(display, window, 1, 0)  # RevertToPointerRoot, CurrentTime
        x11.XSync(display, 0)
        if numlock_on(display):
            fail("NumLock is on; the pad is to be played with it off")
        time.sleep(0.3)
        if guide == "key":
            press(display, ESC)
        elif guide == "click":
            click_at(env, display, window, (320, 200))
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


# ---- The tests -------------------------------------------------------------

def won():
    (zomo_solve,) = EXTRA
    want = reference("1", "won-1.png")
    words = subprocess.run([zomo_solve, "1", "--keys", "desktop"], capture_output=True, text=True,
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
        await_picture(env, display, window, want, 30, "the win screen")

    play(body)


def bind_spare_keys(display, characters):
    """Keycodes of no key, each bound for the rest of the run to the keysym
    of a character the keyboard map lacks, as xdotool type binds one for a
    moment: SDL has no key for it and gives the text alone, as from an
    input method.  Left bound, the text is there however late the game
    takes the key (xdotool's binding, undone at once, can be gone by then)."""
    low, high = ctypes.c_int(), ctypes.c_int()
    x11.XDisplayKeycodes(display, ctypes.byref(low), ctypes.byref(high))
    count = high.value - low.value + 1
    per = ctypes.c_int()
    table = x11.XGetKeyboardMapping(display, low.value, count, ctypes.byref(per))
    spare = [low.value + i for i in range(count)
             if all(table[i * per.value + j] == 0 for j in range(per.value))]
    x11.XFree(table)
    if len(spare) < len(characters):
        fail("the keyboard map has no spare keycodes")
    keycodes = {}
    for character, keycode in zip(characters, reversed(spare)):
        keysym = (ctypes.c_ulong * 1)(0x1000000 + ord(character))
        x11.XChangeKeyboardMapping(display, keycode, 1, keysym, 1)
        keycodes[character] = keycode
    x11.XSync(display, 0)
    return keycodes


def typed():
    start = reference("start", "start.png")
    want = reference("typed", "typed.png")

    def body(env, display, window):
        keycodes = bind_spare_keys(display, "２ｄﾊ")
        await_picture(env, display, window, start, 20, "the start-up screen", mask=())
        press(display, keycodes["２"])  # course 2
        time.sleep(0.3)
        press(display, MAIN_RETURN)
        time.sleep(0.3)
        press(display, PAD_0)
        time.sleep(0.3)
        press(display, MAIN_F)  # a key SDL gives as text too: one slide right
        time.sleep(0.5)
        press(display, keycodes["ｄ"])  # left
        time.sleep(0.5)
        press(display, keycodes["ﾊ"])  # the kana of F: right
        await_picture(env, display, window, want, 20, "the three moves")

    play(body)


def bottom_row_lit(env, display, window):
    """Whether cells 10 and 11 of the bottom row show anything: dark under
    the "PLAY" of a course begun, the end of the time played once shown."""
    shot = shot_of(env, display, window)
    if shot is None:
        return None
    width, height, pixels = shot
    px, py, pw, ph = placement_of(width, height)
    scale = pw // 640
    for y in range(py + 384 * scale, py + 400 * scale):
        line = pixels[(y * width + px + 80 * scale) * 3:(y * width + px + 96 * scale) * 3]
        if line.count(0) != len(line):
            return True
    return False


def clicks(samples):
    """Sounding stretches (16-bit samples) of at least 2 ms, each after some
    silence: the clicks of a held CTRL come one by one, a moment apart."""
    count, sounding = 0, 0
    for i in range(0, len(samples) - 1, 2):
        if samples[i] or samples[i + 1]:
            sounding += 1
            if sounding == 96:
                count += 1
        else:
            sounding = 0
    return count


def modifiers():
    sound = os.path.join(WORK, "disk-audio.raw")
    if os.path.exists(sound):
        os.remove(sound)

    def body(env, display, window):
        press(display, MAIN_RETURN)  # course 1
        time.sleep(1.0)
        if bottom_row_lit(env, display, window) is not False:
            fail("the bottom row is not dark before SHIFT+SPACE")
        # SHIFT down, SPACE down and up, SHIFT up, sent in one go: the game
        # receives them in one batch, and still reads SHIFT held when it
        # takes SPACE.
        press(display, SPACE, shifted=True)
        deadline = time.monotonic() + 10
        while not bottom_row_lit(env, display, window):
            if time.monotonic() > deadline:
                fail("SHIFT+SPACE showed no time in the bottom row")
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

    play(body, {"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": sound})


def depth():
    (bits,) = EXTRA
    want = reference("start", "start.png")

    def body(env, display, window):
        await_picture(env, display, window, want, 20, "the start-up screen on a %s-bit screen" % bits, mask=())

    play(body, screen="1400x900x" + bits)


def fullscreen():
    want = reference("start", "start.png")

    def body(env, display, window):
        await_picture(env, display, window, want, 20, "the start-up screen", mask=())
        for what in ("full screen asked for", "full screen left"):
            press(display, PAUSE)
            time.sleep(0.5)
            await_picture(env, display, window, want, 20, "the start-up screen, " + what, mask=())
        # Resized, as a window manager would: scale 1, centred, black around.
        x11.XResizeWindow(display, window, 1000, 700)
        x11.XSync(display, 0)
        deadline = time.monotonic() + 10
        while geometry_of(display, window)[2:] != (1000, 700):
            if time.monotonic() > deadline:
                fail("the window was not resized")
            time.sleep(0.1)
        await_picture(env, display, window, want, 20, "the start-up screen in a window resized to 1000 x 700", mask=())

    play(body, screen="1280x1024x24")


def fit():
    fill = EXTRA == ["fill"]
    want = reference("start", "start.png")

    def body(env, display, window):
        x, y, width, height = geometry_of(display, window)
        expected = (1228, 768) if fill else (640, 400)
        if (width, height) != expected or x < 0 or y < 0 or x + width > 1366 or y + height > 768:
            fail("the window is %dx%d at %d,%d on a 1366 x 768 screen, not %dx%d within it"
                 % ((width, height, x, y) + expected))
        await_picture(env, display, window, want, 20, "the whole start-up screen, row 25 included", fill=fill, mask=())

    play(body, {"ZOMO_WINDOW_SCALE": "fill"} if fill else None, screen="1366x768x24")


def keys():
    (layout,) = EXTRA
    pictures = os.path.join(WORK, "picked")
    os.makedirs(pictures, exist_ok=True)
    made = subprocess.run([PICTURES, pictures, "picked"], capture_output=True, text=True, timeout=60)
    if made.returncode != 0:
        fail("no reference pictures: " + made.stderr)
    picked = {cell: os.path.join(pictures, "notebook-%d.png" % cell) for cell in range(1, 21)}
    looks = {cell: dots_of(png) for cell, png in picked.items()}
    # "=" on the layout: its own key on a US or AZERTY keyboard, SHIFT with
    # - on a JIS one.
    equals = {"us": (MAIN_EQUALS, False), "jp": (MAIN_MINUS, True), "fr": (MAIN_EQUALS, False)}[layout]

    def body(env, display, window):
        shown = [None]

        def pick(cell, keycode, shifted, what):
            # A cell whose picture is the one shown first has a cell of
            # another picture picked, so that the key is seen to act.
            if shown[0] == looks[cell]:
                other = next(c for c in (1, 4, 20) if looks[c] != looks[cell])
                press(display, NOTEBOOK[other - 1])
                await_picture(env, display, window, picked[other], 20, "cell %d picked by its key" % other)
            press(display, keycode, shifted)
            await_picture(env, display, window, picked[cell], 20, "cell %d picked by %s" % (cell, what))
            shown[0] = looks[cell]

        def await_title(title):
            deadline = time.monotonic() + 10
            while title_of(display, window) != title:
                if time.monotonic() > deadline:
                    fail("the window's title is %r, not %r" % (title_of(display, window), title))
                time.sleep(0.1)

        press(display, equals[0], equals[1])
        await_picture(env, display, window, os.path.join(pictures, "desktop-16.png"), 20, "cell 16 picked by =")
        press(display, PAD_COMMA)
        await_picture(env, display, window, os.path.join(pictures, "desktop-18.png"), 20,
                      "cell 18 picked by the pad's comma key")
        shown[0] = looks[18]
        press(display, MAIN_N)  # the F5 notebook layout
        for cell in range(1, 21):
            pick(cell, NOTEBOOK[cell - 1], False, "its key")
        for cell in range(5, 21):
            pick(cell, NOTEBOOK[cell - 1], True, "its key with SHIFT")
        await_title(TITLE)
        press(display, F12)
        await_title(KANA_TITLE)
        for cell in range(5, 21):
            pick(cell, NOTEBOOK[cell - 1], False, "its key under the kana lock")
        for cell in (5, 8, 18, 20):
            pick(cell, NOTEBOOK[cell - 1], True, "its key with SHIFT under the kana lock")
        press(display, F12)
        await_title(TITLE)
        pick(13, NOTEBOOK[12], False, "its key, the kana lock off again")

    play(body, arguments=["1"], layout=layout)


def guide_pages(language, layout):
    """The reference pictures of the guide's pages, the map of a layout
    marked as in force."""
    pages = []
    while True:
        out = os.path.join(WORK, "guide-%s-%d-%d.png" % (language, layout, len(pages) + 1))
        made = subprocess.run([PICTURES, out, "guide", language, str(layout), str(len(pages) + 1)],
                              capture_output=True, text=True, timeout=60)
        if made.returncode != 0:
            break
        pages.append(out)
    if len(pages) < 2:
        fail("no reference pictures of the guide's pages")
    return pages


def guide():
    """In English: the guide when the window opens, until a key, which the
    game never sees; over a course in play by Ctrl+Shift+K, its map marking
    the layout in force, its pages turned and its language switched, gone
    by a key and by a click that the game never sees, the picture exactly
    as before.  With "ja": in Japanese where the locale is, the map of the
    layout of the command line."""
    if EXTRA == ["ja"]:
        pages = guide_pages("ja", 2)

        def opening(env, display, window):
            await_picture(env, display, window, pages[0], 20, "the guide's first page in Japanese", mask=())
            for page in pages[1:]:
                press(display, RIGHT)
                await_picture(env, display, window, page, 20, "the guide's page " + page, mask=())
            press(display, ESC)
            await_picture(env, display, window, reference("start", "start.png"), 20, "the start-up screen")

        # /F6 before a course number: course selection, the F6 layout (the
        # start-up picture does not show the layout).
        play(opening, {"LANG": "ja_JP.UTF-8"}, arguments=["/F6"], guide=None)
        return
    start = reference("start", "start.png")
    desktop, notebook = guide_pages("en", 0), guide_pages("en", 1)
    japanese = guide_pages("ja", 1)
    # The F5 layout's first slide of course 1: K picks the piece on cell 14,
    # the down arrow slides it.
    first_key, first_arrow = MAIN_K, DOWN

    def body(env, display, window):
        await_picture(env, display, window, desktop[0], 20, "the guide when the window opens", mask=())
        press(display, first_arrow)  # any key: the guide goes, the game sees nothing
        await_picture(env, display, window, start, 20, "the start-up screen, the guide gone", mask=())
        press(display, MAIN_RETURN)  # course 1
        time.sleep(0.3)
        press(display, MAIN_N)  # notebook F5
        time.sleep(0.3)
        press(display, first_key)
        await_change(env, display, window, start, 20, "the course began")
        time.sleep(1.0)  # the piece's name said and gone
        before = shot_png(env, display, window, "before-guide.png")
        for hide in ("key", "click"):
            press_guide_key(display)
            # At its first page, in the language it was last shown in.
            first = notebook[0] if hide == "key" else japanese[0]
            await_picture(env, display, window, first, 20, "the guide over the game, the F5 map in use", mask=())
            if hide == "key":
                for page in notebook[1:]:
                    press(display, RIGHT)
                    await_picture(env, display, window, page, 20, "the guide's page " + page, mask=())
                press(display, RIGHT)  # past the last page: it stays
                press(display, MAIN_L)
                last = japanese[min(len(notebook), len(japanese)) - 1]
                await_picture(env, display, window, last, 20, "the guide in Japanese at the same page", mask=())
                press(display, LEFT)
                await_picture(env, display, window, japanese[japanese.index(last) - 1], 20,
                              "the guide's page before in Japanese", mask=())
                press(display, first_arrow)  # would slide the picked piece
            else:
                click_at(env, display, window, cell_middle(1))  # would pick another piece
            await_picture(env, display, window, before, 20, "the game as it was, the guide gone by a " + hide)
            time.sleep(0.5)  # time for a slide the game was wrongly given
            await_picture(env, display, window, before, 1, "the game as it was after the guide, a moment later")
        press(display, first_arrow)
        await_change(env, display, window, before, 20, "the first slide, the guide gone")

    play(body, {"LANG": "C.UTF-8"}, guide=None)


def mouse():
    """Course 1 won with drags of the mouse alone: from each piece the
    solver slides, one cell its way (which picks it first where it is not
    the picked one); each drag's slide seen before the next.  The guide at
    the opening goes by a click."""
    (zomo_solve,) = EXTRA
    want = reference("1", "won-1.png")
    words = subprocess.run([zomo_solve, "1", "--keys", "desktop"], capture_output=True, text=True,
                           timeout=60).stdout.split()
    cells = {"HOME": 1, "HELP": 2, "-": 3, "/": 4, "7": 5, "8": 6, "9": 7, "*": 8, "4": 9, "5": 10, "6": 11,
             "+": 12, "1": 13, "2": 14, "3": 15, "=": 16, "0": 17, ",": 18, ".": 19, "RETURN": 20}
    steps = {"↑": -4, "↓": 4, "←": -1, "→": 1}
    if words[:2] != ["1", "46"] or any(k not in cells and k not in steps for k in words[2:]):
        fail("unexpected solver keys: " + " ".join(words))
    # Each slide as the cell of the piece it starts from and the way it goes.
    slides, cell = [], None
    for k in words[2:]:
        if k in cells:
            cell = cells[k]
        else:
            slides.append((cell, steps[k]))
            cell += steps[k]

    opening = guide_pages("en", 0)[0]

    def body(env, display, window):
        await_change(env, display, window, opening, 20, "the click that takes the guide away")
        for n, (cell, step) in enumerate(slides, 1):
            before = shot_png(env, display, window, "before-drag.png")
            start = cell_middle(cell)
            # One cell's way: 64 dots across, or down.
            end = (start[0] + 64 * (step if abs(step) == 1 else 0), start[1] + 64 * (step // 4))
            drag(env, display, window, start, end)
            if n < len(slides):
                # The move count, right of the box on row 3, is counted once
                # the slide is over.
                await_change(env, display, window, before, 20, "drag %d from cell %d" % (n, cell),
                             within=MOVE_COUNT)
        await_picture(env, display, window, want, 30, "the win screen")

    play(body, {"LANG": "C.UTF-8"}, arguments=["1"], guide="click")


class FakeSpeechServer:
    """A speech server that answers SSIP as speech-dispatcher does, on a
    unix socket of its own, and writes down every message it is asked to
    say, and each CANCEL (a word that cuts off, the game's blank among
    them), in order."""

    REPLIES = [("SET SELF CLIENT_NAME ", "208 OK CLIENT NAME SET"), ("SET SELF LANGUAGE ", "201 OK LANGUAGE SET"),
               ("SET SELF PRIORITY ", "202 OK PRIORITY SET"), ("SET SELF RATE ", "203 OK RATE SET"),
               ("SET SELF VOLUME ", "218 OK VOLUME SET"), ("CANCEL SELF", "213 OK CANCELED"),
               ("STOP SELF", "210 OK STOPPED"), ("QUIT", "231 HAPPY HACKING")]

    def __init__(self, path):
        if os.path.exists(path):
            os.remove(path)
        self.address = "unix_socket:" + path
        self.listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.listener.bind(path)
        self.listener.listen(4)
        self.lock = threading.Lock()
        self.heard = []  # ("say", text) or ("cancel", "")
        self.stopping = False
        self.thread = threading.Thread(target=self.serve, daemon=True)
        self.thread.start()

    def serve(self):
        client, pending, data, in_data = None, b"", [], False
        while not self.stopping:
            ready, _, _ = select.select([client or self.listener], [], [], 0.05)
            if not ready:
                continue
            if client is None:
                client, _ = self.listener.accept()
                continue
            got = client.recv(4096)
            if not got:
                client.close()
                client, pending, data, in_data = None, b"", [], False
                continue
            pending += got
            while b"\r\n" in pending:
                line, pending = pending.split(b"\r\n", 1)
                text = line.decode("utf-8", "replace")
                if in_data:
                    if text != ".":
                        data.append(text[1:] if text.startswith("..") else text)
                        continue
                    in_data = False
                    with self.lock:
                        self.heard.append(("say", "\n".join(data)))
                    data = []
                    client.sendall(b"225-1\r\n225 OK MESSAGE QUEUED\r\n")
                    continue
                if text == "SPEAK":
                    in_data = True
                    client.sendall(b"230 OK RECEIVING DATA\r\n")
                    continue
                if text == "CANCEL SELF":
                    with self.lock:
                        self.heard.append(("cancel", ""))
                reply = next((r for start, r in self.REPLIES if text.startswith(start)), "500 ERR INVALID COMMAND")
                client.sendall(reply.encode() + b"\r\n")
        if client is not None:
            client.close()

    def said(self):
        with self.lock:
            return list(self.heard)

    def await_said(self, count, seconds, what):
        """The first count things heard, once that many have come."""
        deadline = time.monotonic() + seconds
        while len(self.said()) < count:
            if time.monotonic() > deadline:
                fail("%s never came; the server heard %r" % (what, self.said()))
            time.sleep(0.05)
        return self.said()[:count]

    def stop(self):
        self.stopping = True
        self.thread.join()
        self.listener.close()


def words():
    (zomo_solve,) = EXTRA
    solved = subprocess.run([zomo_solve, "1", "--keys", "desktop"], capture_output=True, text=True,
                            timeout=60).stdout.split()
    first_pick, first_slide = solved[2], solved[3]  # after the course and the move count
    if first_pick not in KEYCODES or first_slide not in KEYCODES:
        fail("unexpected solver keys: " + " ".join(solved))
    # Course 1 at its start: the board's words begin with the daughter at
    # the top, two rows above the exit.
    cases = [
        {"ZOMO_LANG": "en", "ZOMO_WORDS": "full", "play": "play", "board": "daughter, row 1 column 2",
         "state": "course 1, 0 moves", "slid": "moved, "},
        {"ZOMO_LANG": "ja", "ZOMO_WORDS": "pc98", "play": "ﾌﾟﾚｲ", "board": "ﾑｽﾒ、1ギョー 2レツ",
         "state": "チャレンジ 1、ゼロカイ", "slid": None},
    ]
    for case in cases:
        server = FakeSpeechServer(os.path.join(WORK, "speechd.sock"))

        def body(env, display, window):
            def key(name):
                done = run(["xdotool", "key", name], env)
                if done.returncode != 0:
                    fail("xdotool key %s: %s" % (name, done.stderr.decode(errors="replace")))

            def said_after(mark, what):
                """The first message said after the first mark things
                heard (a request's words cut off what was being said first,
                as the game's words do)."""
                deadline = time.monotonic() + 20
                while True:
                    said = [text for kind, text in server.said()[mark:] if kind == "say"]
                    if said:
                        return said[0]
                    if time.monotonic() > deadline:
                        fail("%s: nothing said; the server heard %r" % (what, server.said()))
                    time.sleep(0.05)

            def answer(act, what):
                mark = len(server.said())
                act()
                return said_after(mark, what)

            def quiet(what):
                before = server.said()
                time.sleep(1.5)
                if server.said() != before:
                    fail("%s reached the game: the server heard %r after it" % (what, server.said()[len(before):]))

            # Play starts at once behind the guide, which stays until the
            # first request takes it away: its cancel, then its word.
            heard = server.await_said(2, 30, "the word of play")
            if heard != [("cancel", ""), ("say", case["play"])]:
                fail("play began with %r, not the word %r" % (heard, case["play"]))
            for name, what in (("ctrl+shift+b", "board"), ("ctrl+shift+g", "state")):
                said = answer(lambda: key(name), name)
                if not said.startswith(case[what]):
                    fail("%s said %r, not the %s beginning %r" % (name, said, what, case[what]))
                quiet(name)
                if what == "board":
                    board = said
            answer(lambda: press(display, KEYCODES[first_pick]), "the pick's name")
            said = answer(lambda: press(display, KEYCODES[first_slide]), "the slide's words")
            moved = "moved" if case["ZOMO_LANG"] == "en" else "ｲﾄﾞｰ"
            if case["slid"] is None and said != moved:
                fail("the game's own words said %r for a slide, not %r alone" % (said, moved))
            if case["slid"] is not None and not said.startswith(case["slid"]):
                fail("fuller words said %r for a slide, not %r and the piece" % (said, case["slid"]))
            after = answer(lambda: key("ctrl+shift+b"), "the board after a slide")
            if after == board or not after.startswith(case["board"][:4]):
                fail("the board after a slide is %r (before it: %r)" % (after, board))

        try:
            play(body, {"ZOMO_SPEECH": "on", "SPEECHD_ADDRESS": server.address, "ZOMO_LANG": case["ZOMO_LANG"],
                        "ZOMO_WORDS": case["ZOMO_WORDS"]}, arguments=["1"], guide=None)
        finally:
            server.stop()


def nodisplay():
    """Each way of having no display: one line on stderr and exit code 2,
    at once (well within the time a start-up takes)."""
    # A display number no X server has: no socket and no lock file for it.
    number = next(n for n in range(7000 + os.getpid() % 1000, 9000)
                  if not os.path.exists("/tmp/.X11-unix/X%d" % n) and not os.path.exists("/tmp/.X%d-lock" % n))
    nowhere = os.path.join(WORK, "no-such-compositor")
    cases = [
        ("DISPLAY and WAYLAND_DISPLAY unset", {}),
        ("DISPLAY empty", {"DISPLAY": ""}),
        ("DISPLAY naming no server", {"DISPLAY": ":%d" % number}),
        ("DISPLAY garbage", {"DISPLAY": "no display\nat all"}),
        ("WAYLAND_DISPLAY naming no compositor", {"WAYLAND_DISPLAY": nowhere}),
        ("both naming nothing", {"DISPLAY": ":%d" % number, "WAYLAND_DISPLAY": nowhere}),
    ]
    # No XDG_RUNTIME_DIR either, as in a bare session, where Wayland's
    # library would add a line of its own if it were tried.
    left_out = ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR")
    base = {k: v for k, v in os.environ.items() if k not in left_out}
    base.update(ZOMO_SPEECH="off", SDL_AUDIODRIVER="dummy")
    for name, extra in cases:
        try:
            ended = subprocess.run([ZOMO_WINDOW, "1"], env=dict(base, **extra), capture_output=True, text=True,
                                   timeout=30, stdin=subprocess.DEVNULL)
        except subprocess.TimeoutExpired:
            fail("%s: the game did not end" % name)
        lines = ended.stderr.splitlines()
        if ended.returncode != 2 or len(lines) != 1 or "no display" not in lines[0]:
            fail("%s: exit %d and %r, not exit 2 and one line saying there is no display"
                 % (name, ended.returncode, ended.stderr))
        print("%s: %s" % (name, lines[0]), flush=True)

    # Asked for by name, the offscreen driver plays, unseen, until ended.
    with open(STDERR, "w") as errors:
        game = subprocess.Popen([ZOMO_WINDOW, "1"], env=dict(base, SDL_VIDEODRIVER="offscreen"),
                                stdout=subprocess.DEVNULL, stderr=errors, stdin=subprocess.DEVNULL,
                                start_new_session=True)
    try:
        time.sleep(2)
        if game.poll() is not None:
            fail("SDL_VIDEODRIVER=offscreen: the game ended (exit %d): %s" % (game.returncode, game_messages()))
    finally:
        if game.poll() is None:
            os.killpg(game.pid, signal.SIGTERM)
        game.wait()
    print("PASS", flush=True)


def main():
    os.makedirs(WORK, exist_ok=True)
    modes = {"won": won, "typed": typed, "modifiers": modifiers, "depth": depth, "fullscreen": fullscreen,
             "fit": fit, "keys": keys, "guide": guide, "mouse": mouse, "words": words, "nodisplay": nodisplay}
    if MODE not in modes:
        fail("unknown mode " + MODE)
    modes[MODE]()


if __name__ == "__main__":
    main()
