#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The guide as JSON (zomo-guide json), as a web page's build reads it: for
each program, language and layout in force, one JSON object of the form
doc/hacking.md gives, the words in the language asked for, the cell maps of
the three layouts with 20 keys each and only the one in force marked; bad
words on the command line refused with exit code 2.

  guide_json_test.py ZOMO_GUIDE"""
import json
import subprocess
import sys

ZOMO_GUIDE = sys.argv[1]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def guide(*words):
    return subprocess.run([ZOMO_GUIDE, "json"] + list(words), capture_output=True, timeout=30)


# The corners of each layout's map: cells 1, 4, 17 and 20.
CORNERS = {0: ["Home", "/", "0", "Enter"], 1: ["F5", "F8", "M", "/"], 2: ["F6", "F9", "M", "/"]}
# The sections a guide on screen shows.
ON_SCREEN = ["goal", "pieces", "play", "questions", "map"]

for program in ("page", "zomo-window", "zomo"):
    for language in ("en", "ja"):
        for layout in (0, 1, 2):
            name = "%s %s %d" % (program, language, layout)
            done = guide(program, language, str(layout))
            check(done.returncode == 0 and done.stderr == b"", "%s: exit %d, %r" % (name, done.returncode, done.stderr))
            try:
                g = json.loads(done.stdout.decode("utf-8"))
            except ValueError as error:
                failures.append("%s: not JSON: %s" % (name, error))
                continue
            check(g["language"] == language, name + ": language")
            for field in ("title", "guideKey", "otherLanguage", "inUse"):
                check(isinstance(g[field], str), "%s: %s not text" % (name, field))
            check((g["guideKey"] == "Ctrl+Shift+K") == (program == "zomo-window"), name + ": guideKey")
            other = {"en": "日本語", "ja": "English"}[language]
            check(g["otherLanguage"] == ("L: " + other if program == "zomo-window" else other), name + ": otherLanguage")
            # Japanese words in the Japanese guide, none in the English one's titles.
            japanese = any(ord(c) > 0x3000 for s in g["sections"] for c in s["title"])
            check(japanese == (language == "ja"), name + ": the sections' titles in another language")
            names = [s["name"] for s in g["sections"] if s["onScreen"]]
            check(all(n in names for n in ON_SCREEN), "%s: on screen %r" % (name, names))
            check([s["name"] for s in g["sections"] if s["map"]] == ["map"], name + ": the maps' section")
            for s in g["sections"]:
                check(isinstance(s["title"], str) and s["title"], "%s: a section without a title" % name)
                for item in s["items"]:
                    check(sorted(item) == ["key", "text"] and item["text"] and "`" not in item["text"],
                          "%s: item %r of %s" % (name, item, s["name"]))
            check([m["layout"] for m in g["maps"]] == [0, 1, 2], name + ": the maps")
            for m in g["maps"]:
                keys = m["keys"]
                check(len(keys) == 20 and all(isinstance(k, str) and k for k in keys), "%s: keys %r" % (name, keys))
                check([keys[i] for i in (0, 3, 16, 19)] == CORNERS[m["layout"]], "%s: map %d's corners %r"
                      % (name, m["layout"], keys))
                check(m["inUse"] == (m["layout"] == layout), "%s: map %d in use" % (name, m["layout"]))

for words in (["page", "fr", "0"], ["page", "en", "3"], ["page", "en", ""], ["nothing", "en", "0"], ["page", "en"]):
    done = guide(*words)
    check(done.returncode == 2 and done.stdout == b"" and b"usage" in done.stderr,
          "zomo-guide json %s: exit %d" % (" ".join(words), done.returncode))

for failure in failures:
    print("FAIL: " + failure)
print("PASS" if not failures else "%d failures" % len(failures))
sys.exit(1 if failures else 0)
