#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""A program's --help and --version: exit code 0, the guide's text (in
Japanese where the locale is) or the version line, nothing on standard
error, with a pipe or a terminal as standard output (the terminal left as it
was: no escape sequence written, its settings unchanged), with or without a
display, whatever else the command line holds; output that cannot be
written fails.

  help_test.py PROGRAM VERSION FAILED_WRITE_CODE
"""
import os
import pty
import select
import subprocess
import sys
import termios

PROGRAM, VERSION, FAILED_WRITE = sys.argv[1], sys.argv[2], int(sys.argv[3])
NAME = os.path.basename(PROGRAM)
LEFT_OUT = ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG")
BASE = {k: v for k, v in os.environ.items() if k not in LEFT_OUT}
BASE.update(ZOMO_SPEECH="off", SDL_AUDIODRIVER="dummy")
# Words the program reads otherwise, beside the question.
OTHER_WORDS = ["3", "--keys", "f5"] if NAME == "zomo-solve" else ["3", "/F5"]


def fail(message):
    print("FAIL: %s: %s" % (NAME, message), flush=True)
    sys.exit(1)


def run(words, env):
    try:
        return subprocess.run([PROGRAM] + words, env=env, capture_output=True, stdin=subprocess.DEVNULL,
                              timeout=30)
    except subprocess.TimeoutExpired:
        fail("%s did not end at once" % " ".join(words))


def in_terminal(words, env):
    """Run with a pseudo-terminal as standard input, output and error: what
    it wrote there, its exit code, and whether the terminal's settings are
    as before."""
    leader, follower = pty.openpty()
    before = termios.tcgetattr(follower)
    process = subprocess.Popen([PROGRAM] + words, env=env, stdin=follower, stdout=follower, stderr=follower,
                               start_new_session=True)
    os.close(follower)
    written = b""
    while True:
        ready, _, _ = select.select([leader], [], [], 30)
        if not ready:
            process.kill()
            fail("%s in a terminal did not end" % " ".join(words))
        try:
            chunk = os.read(leader, 65536)
        except OSError:  # the last end closed
            break
        if not chunk:
            break
        written += chunk
    code = process.wait(timeout=30)
    after = termios.tcgetattr(leader)
    os.close(leader)
    return written, code, before == after


def main():
    version = "%s (Zomoraki) %s\n" % (NAME, VERSION)
    english = dict(BASE, LANG="C.UTF-8")
    japanese = dict(BASE, LANG="ja_JP.UTF-8")
    cases = [
        (["--help"], english, "usage: " + NAME),
        (["--help"], japanese, "使い方: " + NAME),
        (["--help"], dict(BASE, LANG="ja_JP.UTF-8", LC_ALL="C"), "usage: " + NAME),
        (OTHER_WORDS + ["--help"], english, "usage: " + NAME),
        (["--help"], dict(english, DISPLAY=":9999"), "usage: " + NAME),
        (["--version"], english, None),
        (["--version"] + OTHER_WORDS, dict(english, DISPLAY="garbage"), None),
    ]
    for words, env, first in cases:
        ended = run(words, env)
        what = " ".join(words)
        out = ended.stdout.decode("utf-8", "replace")
        if ended.returncode != 0 or ended.stderr:
            fail("%s: exit %d, %r on standard error" % (what, ended.returncode, ended.stderr))
        if first is None:
            if out != version:
                fail("%s printed %r, not %r" % (what, out, version))
            continue
        if not out.startswith(first):
            fail("%s (LANG=%s) does not begin with %r: %r" % (what, env.get("LANG"), first, out[:80]))
        # The guide's cell maps and exit codes, in lines of 79 columns.
        for words_in in ("| Home |  End |   -  |   /  |", "| F6| F7| F8| F9|"):
            if words_in not in out:
                fail("%s has no %r" % (what, words_in))
        if "Exit codes" not in out and "終了コード" not in out:
            fail("%s tells no exit codes" % what)
    # In a terminal: the text alone, and the terminal as it was.
    for words in (["--help"], ["--version"]):
        written, code, kept = in_terminal(words, english)
        text = written.decode("utf-8", "replace")
        if code != 0 or not kept or "\x1b" in text or not (text.startswith("usage: ") or text == version.replace(
                "\n", "\r\n")):
            fail("%s in a terminal: exit %d, settings kept %s, wrote %r" % (" ".join(words), code, kept, text[:120]))
    # Output that cannot be written.
    with open("/dev/full", "w") as full:
        for words in (["--help"], ["--version"]):
            ended = subprocess.run([PROGRAM] + words, env=english, stdout=full, stderr=subprocess.PIPE,
                                   stdin=subprocess.DEVNULL, timeout=30)
            lines = ended.stderr.decode().splitlines()
            if ended.returncode != FAILED_WRITE or len(lines) != 1 or "could not be written" not in lines[0]:
                fail("%s into a full disk: exit %d, %r" % (" ".join(words), ended.returncode, ended.stderr))
    print("PASS")


main()
