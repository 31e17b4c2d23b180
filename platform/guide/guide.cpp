// SPDX-License-Identifier: MIT
// The guide given out: the cell maps, text in lines of a width, --help and
// --version, the manual's troff, the README's markdown, a page's JSON.
#include "guide.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "guide_parts.h"
#include "solver/key_names.h"

namespace guide {

namespace {

// One character of UTF-8 text: its code point and its bytes.
struct Character {
    // A lead byte that starts no sequence, such as a stray continuation byte, is kept here as its
    // own value.
    char32_t code = 0;
    // At least 1, so a loop that steps by it moves on even over malformed text.
    std::size_t bytes = 1;
};

// The lead byte gives the number of continuation bytes, and 0x3F >> more keeps its payload bits.
// For E3 80 81, more is 2 and the mask 0x0F: 3, then 0xC0, then 0x3001, the mark "、". `at` must
// lie inside the text. Continuation bytes are not checked for their form.
Character characterAt(std::string_view text, std::size_t at) {
    auto lead = static_cast<unsigned char>(text[at]);
    int more = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    char32_t code = more == 0 ? lead : lead & (0x3F >> more);
    std::size_t bytes = 1;
    // Text cut off in the middle of a character ends the loop early, so `bytes` does not reach
    // past the end and callers can take a substr with it.
    for (int i = 0; i < more && at + bytes < text.size(); ++i, ++bytes) {
        code = code << 6 | (static_cast<unsigned char>(text[at + bytes]) & 0x3Fu);
    }
    return Character {code, bytes};
}

// ASCII and the half-width katakana block U+FF61 to U+FF9F take one column and all else two. An
// accented Latin letter therefore counts as two as well.
int columnsOfCharacter(char32_t c) { return c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F) ? 1 : 2; }

// Characters no line begins with (closing marks, small kana, the long
// vowel) and none ends with (opening marks).
bool closing(char32_t c) {
    static const std::u32string marks = U"、。，．）」』】〕：；！？・ーぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ";
    return marks.find(c) != std::u32string::npos;
}
bool opening(char32_t c) { return c == U'（' || c == U'「' || c == U'『' || c == U'【' || c == U'〔'; }

// A piece of text that a line is never broken inside: a run of spaces, a
// run of narrow characters, or a full-width character with the marks
// that keep to it.
struct Unit {
    std::string text;
    int columns = 0;
    bool space = false;
};

// Each character either joins the last unit or starts a new one. "「あ」い" gives two units: あ joins
// because an opening mark precedes it, 」 because it is a closing mark, and い starts afresh. The
// units hold all the bytes of the text in order, so wrapped() can rebuild lines from them.
std::vector<Unit> unitsOf(std::string_view text) {
    std::vector<Unit> units;
    bool glueNext = false;    // the last character is an opening mark
    bool lastNarrow = false;  // the last character is narrow, and no space
    for (std::size_t at = 0; at < text.size();) {
        Character c = characterAt(text, at);
        const std::string_view bytes = text.substr(at, c.bytes);
        at += c.bytes;
        const bool space = c.code == ' ';
        const int columns = columnsOfCharacter(c.code);
        bool joins = false;
        if (!units.empty()) {
            const Unit& last = units.back();
            if (space) {
                // Spaces gather into one unit of their own. The character after them starts a new
                // unit even if it is a closing mark, since `joins` stays false when the last unit
                // is space.
                joins = last.space;
            } else if (!last.space) {
                // A narrow character joins only a narrow one directly before it, so a Latin word
                // stays whole while a line may break between it and a full-width character.
                joins = glueNext || closing(c.code) || (columns == 1 && lastNarrow);
            }
        }
        if (!joins) units.push_back(Unit {"", 0, space});
        units.back().text += bytes;
        units.back().columns += columns;
        glueNext = opening(c.code);
        lastNarrow = columns == 1 && !space;
    }
    return units;
}

// Callers pass differences that can be negative; without the clamp the cast to size_t would ask
// for an enormous string.
std::string spaces(int n) { return std::string(static_cast<std::size_t>(std::max(n, 0)), ' '); }

// A text padded with spaces to a width.
std::string padded(const std::string& text, int width) { return text + spaces(width - columnsOf(text)); }

// Lines of "key  text" (the key in a column of its own) or paragraphs, at
// `indent` columns, `width` columns in all.
void addItems(std::vector<std::string>& lines, const std::vector<Item>& items, int indent, int width) {
    // The key column is as wide as the widest key, at most 22, plus 2 columns of space. With a
    // widest key of 30 it is 24: a key of 22 still shares a line with its text, and one of 23 or
    // more gets a line to itself with the text below, at the same column as the other texts.
    int keyColumns = 0;
    for (const Item& item : items) keyColumns = std::max(keyColumns, columnsOf(plain(item.key)));
    constexpr int widestKeyColumn = 22;
    keyColumns = std::min(keyColumns, widestKeyColumn) + 2;
    for (const Item& item : items) {
        std::string key = plain(item.key);
        std::string text = plain(item.text);
        // An item without a key is a paragraph: it uses the full width and ignores the key column.
        if (key.empty()) {
            for (const std::string& line : wrapped(text, width - indent)) lines.push_back(spaces(indent) + line);
            continue;
        }
        std::vector<std::string> textLines = wrapped(text, width - indent - keyColumns);
        if (columnsOf(key) + 2 > keyColumns) {
            lines.push_back(spaces(indent) + key);
            for (const std::string& line : textLines) lines.push_back(spaces(indent + keyColumns) + line);
            continue;
        }
        // wrapped() returns at least one line even for an empty text, so the key is printed in
        // that case too.
        for (std::size_t i = 0; i < textLines.size(); ++i) {
            lines.push_back(spaces(indent) + (i == 0 ? padded(key, keyColumns) : spaces(keyColumns)) + textLines[i]);
        }
    }
}

// ---- troff ----

// A text as troff: backslashes and minus signs escaped, literal words bold,
// a line never beginning with a control character.
std::string troff(std::string_view text) {
    std::string out;
    bool literal = false;
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\e"; break;
        case '-': out += "\\-"; break;
        case '`':
            // Each backquote toggles between bold and roman, so the marks have to come in pairs
            // within one text.
            out += literal ? "\\fR" : "\\fB";
            literal = !literal;
            break;
        default: out += c;
        }
    }
    // \& prints nothing and takes no room, but it keeps troff from reading a leading dot or
    // apostrophe as the start of a request.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
    return out;
}

std::string upper(std::string text) {
    for (char& c : text) {
        // Only ASCII letters change; the bytes of multi-byte UTF-8 characters lie outside a to z
        // and pass through.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// Entries of a few words each stand without a blank line between them.
void addTroffItems(std::string& out, const std::vector<Item>& items) {
    constexpr std::size_t fewWords = 48;
    bool close = true;
    // One long text among the keyed items is enough to keep the usual spacing for the whole list.
    // The length is in bytes, and paragraphs do not count.
    for (const Item& item : items) close = close && (item.key.empty() || item.text.size() <= fewWords);
    bool tight = false;
    for (const Item& item : items) {
        if (item.key.empty()) {
            // .PD without an argument restores the default distance, so the paragraph is set off
            // from the tight entries before it.
            if (tight) out += ".PD\n";
            tight = false;
            out += ".PP\n" + troff(item.text) + "\n";
            continue;
        }
        // The key is bold as a whole, so its backquotes are dropped first; turned into font
        // changes, they would end the bold halfway.
        out += ".TP\n\\fB" + troff(plain(item.key)) + "\\fR\n" + troff(item.text) + "\n";
        if (close && !tight) {
            // Written after the first entry rather than before it, so that entry keeps the gap
            // above it and the ones that follow close up.
            out += ".PD 0\n";
            tight = true;
        }
    }
    if (tight) out += ".PD\n";
}

// Which part of the manual a section goes into.
bool inPart(const Section& section, std::string_view part) {
    bool settings = section.name == "settings" || section.name == "exit";
    // "settings" takes the settings and exit sections, "play" takes the rest, and any other part
    // name matches no section.
    return part == "settings" ? settings : part == "play" && !settings;
}

// ---- JSON ----

std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            static const char hex[] = "0123456789abcdef";
            out += "\\u00";
            out += hex[byte >> 4];
            out += hex[byte & 15];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

bool startsWithLanguage(const char* name, const char* language) {
    std::size_t n = std::strlen(language);
    // The language must be the whole first component: "ja_JP.UTF-8" and "ja" match "ja", "jam"
    // does not. name[n] is read only after the first n characters agree, so it is at most the
    // terminator.
    return std::strncmp(name, language, n) == 0 && (name[n] == 0 || name[n] == '_' || name[n] == '.' || name[n] == '@');
}

}  // namespace

// ---- Text ------------------------------------------------------------------

std::string plain(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c != '`') out += c;
    }
    return out;
}

int columnsOf(std::string_view utf8) {
    int columns = 0;
    for (std::size_t at = 0; at < utf8.size();) {
        Character c = characterAt(utf8, at);
        columns += columnsOfCharacter(c.code);
        at += c.bytes;
    }
    return columns;
}

// Fills lines greedily with the units of unitsOf(). With width 5, "ab cd ef" gives "ab cd" and
// "ef": the space after "cd" brings the count to 6, so "ef" no longer fits, and finish() strips
// that space again.
std::vector<std::string> wrapped(std::string_view text, int width) {
    std::vector<std::string> lines;
    std::string line;
    int columns = 0;
    auto finish = [&] {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        lines.push_back(line);
        line.clear();
        columns = 0;
    };
    for (const Unit& unit : unitsOf(text)) {
        if (unit.space) {
            // Spaces at the start of a line are dropped, both at the start of the text and after a
            // break.
            if (columns > 0) {
                line += unit.text;
                columns += unit.columns;
            }
            continue;
        }
        // A unit wider than the width is not split; the test on `columns` gives it a line of its
        // own without an empty line before it.
        if (columns > 0 && columns + unit.columns > width) finish();
        line += unit.text;
        columns += unit.columns;
    }
    // Empty text, or text of spaces alone, still yields one empty line, which addItems() and
    // helpText() rely on.
    if (columns > 0 || lines.empty()) finish();
    return lines;
}

// ---- The cell maps -------------------------------------------------------

std::string cellKey(int cell, int layout) {
    // zomo-solve names the PC-98's keys; a PC names three of them otherwise.
    std::string name = solver::cli::cellKeyName(cell, layout);
    if (name == "HOME") return "Home";
    if (name == "HELP") return "End";
    if (name == "RETURN") return "Enter";
    return name;
}

std::vector<std::string> mapLines(Language language) {
    constexpr int gap = 3;
    // A title, the top rule, then a line of keys and a rule for each row. Every box built below
    // must have exactly this many lines, because they are joined index by index.
    std::vector<std::string> lines(2 + 2 * MapRows);
    for (int layout = 0; layout < Layouts; ++layout) {
        int widest = 0;
        for (int cell = 1; cell <= MapColumns * MapRows; ++cell) {
            widest = std::max(widest, columnsOf(cellKey(cell, layout)));
        }
        // One more than the widest key, so every key has at least one space beside it.
        const int cellWidth = widest + 1;
        const int boxWidth = MapColumns * (cellWidth + 1) + 1;
        std::string rule = "+";
        for (int column = 0; column < MapColumns; ++column)
            rule += std::string(static_cast<std::size_t>(cellWidth), '-') + "+";
        // The title is padded to the box's width so that the next box starts at the same column in
        // each line; a wider title would push its neighbour's title aside.
        std::vector<std::string> box {padded(layoutTitle(layout, language), boxWidth), rule};
        for (int row = 0; row < MapRows; ++row) {
            std::string keys = "|";
            for (int column = 0; column < MapColumns; ++column) {
                std::string key = cellKey(row * MapColumns + column + 1, layout);
                int room = cellWidth - columnsOf(key);
                // An odd space left over goes to the left: with room 5 the key gets 3 spaces
                // before it and 2 after.
                keys += spaces((room + 1) / 2) + key + spaces(room / 2) + "|";
            }
            box.push_back(keys);
            box.push_back(rule);
        }
        for (std::size_t i = 0; i < lines.size(); ++i) lines[i] += (layout > 0 ? spaces(gap) : "") + box[i];
    }
    for (std::string& line : lines) {
        while (!line.empty() && line.back() == ' ') line.pop_back();
    }
    return lines;
}

// ---- Given out ------------------------------------------------------------

std::string helpText(Program program, Language language) {
    constexpr int width = 79, indent = 2;
    std::vector<std::string> lines;
    // An empty or blank usage line has no first non-space; min() then makes `lead` its whole
    // length, and the empty rest comes back from wrapped() as one line, so the blank line stays in
    // the help.
    for (const std::string& line : usage(program, language)) {
        // Broken where too long, each part at the line's own indent.
        const std::size_t lead = std::min(line.find_first_not_of(' '), line.size());
        for (const std::string& part : wrapped(line.substr(lead), width - static_cast<int>(lead))) {
            lines.push_back(line.substr(0, lead) + part);
        }
    }
    for (const Section& section : sections(program, language)) {
        lines.push_back("");
        lines.push_back(section.title);
        addItems(lines, section.items, indent, width);
        if (section.map) {
            lines.push_back("");
            // Map lines are not wrapped, since a break would tear the boxes apart.
            for (const std::string& line : mapLines(language)) lines.push_back(spaces(indent) + line);
        }
    }
    std::string out;
    for (std::string& line : lines) {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out += line + "\n";
    }
    return out;
}

std::string versionLine(Program program, const char* version) {
    std::string name = programName(program);
    return (name.empty() ? std::string("Zomoraki") : name + " (Zomoraki)") + " " + version + "\n";
}

Asked askedOf(int argc, const char* const* argv) {
    // Starts after the program's name. The first of the two options decides, and other arguments
    // are passed over.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) return Asked::Help;
        if (std::strcmp(argv[i], "--version") == 0) return Asked::Version;
    }
    return Asked::Nothing;
}

int printAnswer(Program program, Asked asked, const char* version) {
    // Anything but Help prints the version, so the caller should deal with Asked::Nothing before
    // calling.
    const std::string text =
        asked == Asked::Help ? helpText(program, languageOfEnvironment()) : versionLine(program, version);
    // fwrite may do no more than fill the buffer, so a full disk or a closed pipe can show up only
    // at the flush; both are checked before success is reported.
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "%s: the output could not be written\n", programName(program));
        return 2;
    }
    return 0;
}

Language languageOfLocale(const char* language, const char* lcAll, const char* lcMessages, const char* lang) {
    const char* locale = "";
    // The first variable that is set and not empty wins, in the order LC_ALL, LC_MESSAGES, LANG.
    for (const char* name : {lcAll, lcMessages, lang}) {
        if (name != nullptr && *name != 0) {
            locale = name;
            break;
        }
    }
    const bool cLocale = *locale == 0 || std::strcmp(locale, "POSIX") == 0 || startsWithLanguage(locale, "C");
    // LANGUAGE overrides the locale unless that is C, POSIX or unset, as in gettext.
    // LANG=en_US.UTF-8 with LANGUAGE=ja:en gives Japanese; LANG=C with LANGUAGE=ja gives English.
    if (!cLocale && language != nullptr && *language != 0) locale = language;  // its first entry decides
    // LANGUAGE may be a list separated by colons, an ending startsWithLanguage() does not accept,
    // hence the separate test for "ja:".
    return startsWithLanguage(locale, "ja") || std::strncmp(locale, "ja:", 3) == 0 ? Language::Japanese
                                                                                   : Language::English;
}

Language languageOfEnvironment() {
    // Unset variables arrive as null pointers, which languageOfLocale() treats like empty ones.
    return languageOfLocale(std::getenv("LANGUAGE"), std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                            std::getenv("LANG"));
}

std::string manualPart(Program program, std::string_view part) {
    std::string out;
    bool inKeys = false;
    for (const Section& section : sections(program, Language::English)) {
        if (!inPart(section, part)) continue;
        const std::string& name = section.name;
        if (name == "options") {
            out += ".SH OPTIONS\n";
        } else if (name == "output") {
            out += ".SH OUTPUT\n";
        } else if (name == "goal") {
            out += ".SH \"HOW TO PLAY\"\n";
        } else if (name == "pieces") {
            out += ".SS \"" + section.title + "\"\n";
        } else if (name == "map") {
            out += ".SH \"" + upper(section.title) + "\"\n";
        } else if (name == "settings") {
            out += ".SH ENVIRONMENT\n";
        } else if (name == "exit") {
            out += ".SH \"EXIT STATUS\"\n";
        } else {
            // Sections with no heading of their own become subsections of one KEYS heading,
            // written before the first of them. They have to follow one another in sections(), or
            // a later one would land under whatever heading came between.
            if (!inKeys) out += ".SH KEYS\n";
            inKeys = true;
            out += ".SS \"" + section.title + "\"\n";
        }
        addTroffItems(out, section.items);
        if (section.map) {
            // .EX turns off filling, so the map's lines keep their breaks and spacing until .EE.
            out += ".PP\n.EX\n";
            for (const std::string& line : mapLines(Language::English)) out += troff(line) + "\n";
            out += ".EE\n";
        }
    }
    return out;
}

std::string manualPage(Program program, std::string_view manualTemplate) {
    // The marker begins with troff's comment sign, so a template line that holds it prints nothing
    // if left in place.
    constexpr std::string_view marker = ".\\\" guide: ";
    std::string out;
    while (!manualTemplate.empty()) {
        std::size_t end = manualTemplate.find('\n');
        std::string_view line = manualTemplate.substr(0, end);
        manualTemplate = end == std::string_view::npos ? std::string_view {} : manualTemplate.substr(end + 1);
        if (line.substr(0, marker.size()) == marker) {
            // The rest of the line is the part's name exactly as written; a trailing space would
            // make it match no section.
            out += manualPart(program, line.substr(marker.size()));
        } else {
            out += std::string(line) + "\n";
        }
    }
    return out;
}

std::string readmeMaps() {
    std::string out = "```text\n";
    for (const std::string& line : mapLines(Language::English)) out += line + "\n";
    return out + "```\n";
}

std::string readmeSettings() {
    std::string out = "| Variable | What it does |\n|---|---|\n";
    std::vector<std::string> seen;
    for (Program program : {Program::Terminal, Program::Window}) {
        for (const Section& section : sections(program, Language::English)) {
            if (section.name != "settings") continue;
            for (const Item& item : section.items) {
                // Both programs share some settings. Each name is listed once, with the text of
                // the first program that has it, the terminal before the window.
                if (item.key.empty() || std::find(seen.begin(), seen.end(), item.key) != seen.end()) continue;
                seen.push_back(item.key);
                // The text goes in as it is: its backquotes are markdown already, but a vertical
                // bar in it would split the table's cell.
                out += "| `" + item.key + "` | " + item.text + " |\n";
            }
        }
    }
    return out;
}

// Builds the object by hand, with strings passing through quoted() and the backquotes taken out of
// keys and texts. A layoutInForce outside 0 to Layouts - 1 marks no map as in use.
std::string json(Program program, Language language, int layoutInForce) {
    const ScreenWords words = screenWords(program, language);
    std::string out = "{\"language\": ";
    out += quoted(language == Language::Japanese ? "ja" : "en");
    out += ", \"title\": " + quoted(words.title) + ", \"guideKey\": " + quoted(words.guideKey) +
           ", \"otherLanguage\": " + quoted(words.otherLanguage) + ", \"sections\": [";
    bool firstSection = true;
    for (const Section& section : sections(program, language)) {
        out += firstSection ? "" : ", ";
        firstSection = false;
        out += "{\"name\": " + quoted(section.name) + ", \"title\": " + quoted(section.title) +
               ", \"onScreen\": " + (section.onScreen ? "true" : "false") +
               ", \"map\": " + (section.map ? "true" : "false") + ", \"items\": [";
        for (std::size_t i = 0; i < section.items.size(); ++i) {
            out += (i == 0 ? "" : ", ");
            out += "{\"key\": " + quoted(plain(section.items[i].key)) +
                   ", \"text\": " + quoted(plain(section.items[i].text)) + "}";
        }
        out += "]}";
    }
    out += "], \"maps\": [";
    for (int layout = 0; layout < Layouts; ++layout) {
        out += layout == 0 ? "" : ", ";
        out += "{\"layout\": " + std::to_string(layout) + ", \"title\": " + quoted(layoutTitle(layout, language)) +
               ", \"inUse\": " + (layout == layoutInForce ? "true" : "false") + ", \"keys\": [";
        // Keys are listed in cell order from 1, so cell n is element n - 1 of the array.
        for (int cell = 1; cell <= MapColumns * MapRows; ++cell) {
            out += (cell == 1 ? "" : ", ") + quoted(cellKey(cell, layout));
        }
        out += "]}";
    }
    // This outer "inUse" is a string in the page's language, unlike the true or false of the same
    // name in each map.
    out += "], \"inUse\": " + quoted(inUse(language)) + "}";
    return out;
}

}  // namespace guide
