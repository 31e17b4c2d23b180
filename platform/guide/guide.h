// SPDX-License-Identifier: MIT
// The guide: what a newcomer needs to play, in English and in Japanese,
// written once for every program: the goal, the pieces, how a course is
// chosen and started, the keys and their answers, the program's own keys,
// the map of each key layout's cell keys (drawn from zomo-solve's table of
// cell keys, solver/key_names.h, in the names of a PC keyboard), and for the
// command line its words, its settings and its exit codes.  The window shows
// it over the game's picture, the programs print it for --help, the manual
// pages are made from it at build time, and the README's maps and settings
// are checked against it.  Host-free: plain text, and ways to give it out
// (plain lines, troff, markdown, JSON for a web page).
//
// A text may hold words between backquotes (`ZOMO_SPEECH=off`): literal
// words, which the renderers set in bold (troff), keep (markdown), or show
// without the quotes (plain text, the screen, JSON).  Every character of it
// is ASCII, a half-width katakana or a full-width character (tests hold it
// to that), so a terminal and the PC-98 screen give it the same width.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace guide {

enum class Language { English, Japanese };

// Whose guide: the keys, the mouse, the settings and the exit codes differ.
enum class Program { Terminal, Window, Page, Solver };

// The program's name on the command line ("zomo", "zomo-window",
// "zomo-solve"; "" for the page).
const char* programName(Program program);

// An entry of a section: what is pressed, typed or shown, and what it does;
// a paragraph when key is empty.
struct Item {
    std::string key;
    std::string text;
};

struct Section {
    std::string name;  // stable, for markup and tests: "goal", "pieces", "play", ...
    std::string title;
    std::vector<Item> items;
    bool map = false;       // the cell maps (maps()) stand after its items
    bool onScreen = false;  // part of the guide a window or a page shows; else the command line's
};

// A program's sections in order, in a language, the empty ones left out.
// The names: "options" (the command line), "output" (zomo-solve's), "goal",
// "pieces", "play", "questions", "here" (the program's own keys), "listen"
// (the keys that ask for words, when there are any), "map", "settings",
// "exit".
std::vector<Section> sections(Program program, Language language);

// The lines before the sections in --help: the usage and what the program is.
std::vector<std::string> usage(Program program, Language language);

// ---- The cell maps -------------------------------------------------------

inline constexpr int Layouts = 3;  // 0 the numeric pad (desktop), 1 notebook F5, 2 notebook F6
inline constexpr int MapColumns = 4;
inline constexpr int MapRows = 5;

// The key on a cell (1..20) of the box in a layout, as a PC keyboard names
// it: Home, End, the pad's - / * + and digits, = and , (the main
// keyboard's, where a PC's pad has none), Enter; F5-F8 or F6-F9 over 7 8 9 0,
// U I O P, J K L ;, M , . / for the notebook layouts.
std::string cellKey(int cell, int layout);

// A layout's name over its map ("Numeric pad", "Notebook F5").
std::string layoutTitle(int layout, Language language);

// Marks the map of the layout in force ("in use").
std::string inUse(Language language);

// The three maps side by side, as lines of text: each the 4 x 5 box with
// the key of each cell on it, drawn in ASCII under its layout's name.
std::vector<std::string> mapLines(Language language);

// ---- On screen -------------------------------------------------------------

// The key that shows and hides the window's guide: Ctrl+Shift with the key
// of this letter, which the game never receives (the PC-98 typed no letter
// with CTRL and SHIFT held), and which no key that asks for words takes.
inline constexpr char WindowGuideLetter = 'K';
inline constexpr char WindowGuideKey[] = {'C', 't', 'r', 'l', '+', 'S', 'h', 'i', 'f', 't', '+', WindowGuideLetter, 0};

// The words a guide on screen carries beside its sections: its title, the
// key that shows and hides it (in its corner), and how to page it.
struct ScreenWords {
    std::string title;          // "Zomoraki: how to play"
    std::string guideKey;       // WindowGuideKey in the window
    std::string guideKeyDoes;   // "shows and hides this guide"
    std::string pages;          // "Left, Right: pages"
    std::string otherLanguage;  // "L: 日本語" in the window, "日本語" elsewhere
    std::string back;           // "any other key: back to the game"
    std::string page;           // "page" (before "2/3")
};
ScreenWords screenWords(Program program, Language language);

// ---- Text ------------------------------------------------------------------

// Without the backquotes of literal words.
std::string plain(std::string_view text);

// The columns a text takes on a terminal and on the PC-98 screen: one for
// ASCII and half-width katakana, two for any other character (backquotes
// counted: give it plain text).
int columnsOf(std::string_view utf8);

// A plain text broken into lines of at most `width` columns: at spaces, and
// between full-width characters (never before a closing mark such as 、 。
// ） 」, nor after an opening one).  A word wider than the line stands alone
// on one.
std::vector<std::string> wrapped(std::string_view text, int width);

// ---- Given out ------------------------------------------------------------

// --help: the usage, then every section, at most 79 columns a line.
std::string helpText(Program program, Language language);

// The version line of --version ("zomo (Zomoraki) 1.0.0").
std::string versionLine(Program program, const char* version);

// What the command line asks of a program before anything else: --help or
// --version, as any of its words; nothing for every other command line,
// which the program reads as it always has.
enum class Asked { Nothing, Help, Version };
Asked askedOf(int argc, const char* const* argv);

// The answer to --help (in the locale's language) or --version on standard
// output, before anything else is started: no terminal taken over, no
// window opened.  The exit code: 0, or 2 with a line on standard error when
// it could not be written.
int printAnswer(Program program, Asked asked, const char* version);

// The language of the user's locale: the first of LC_ALL, LC_MESSAGES and
// LANG that is set and not empty, GNU's LANGUAGE list before it unless that
// is the C locale; Japanese when it names ja, else English.  Null for a
// variable that is not set.
Language languageOfLocale(const char* language, const char* lcAll, const char* lcMessages, const char* lang);
// The same from the environment.
Language languageOfEnvironment();

// For a manual page: the sections of a part as troff, in English.  Part
// "play": the command line, how to play, the keys and the cell maps; part
// "settings": the settings and the exit codes.
std::string manualPart(Program program, std::string_view part);

// A manual page's template with each line `.\" guide: PART` replaced by
// that part.
std::string manualPage(Program program, std::string_view manualTemplate);

// For the README: the maps as a block of code, and the settings of every
// program as a table, in English (markdown).
std::string readmeMaps();
std::string readmeSettings();

// For a web page: the guide as JSON text (UTF-8) in a language, the map of
// the layout in force marked:
//   {"language": "en", "title": ..., "guideKey": ..., ...,
//    "sections": [{"name": "goal", "title": ..., "items": [{"key": ..., "text": ...}], "onScreen": true}, ...],
//    "maps": [{"layout": 0, "title": ..., "inUse": true, "keys": [20 names, row by row]}, ...]}
std::string json(Program program, Language language, int layoutInForce);

}  // namespace guide
