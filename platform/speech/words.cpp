// SPDX-License-Identifier: MIT
// The words a voice is given, in Japanese or in English.  See words.h.
#include "words.h"

#include <cctype>
#include <optional>

#include "count_reading.h"
#include "platform/pc98/shift_jis.h"

namespace words {

namespace {

// Every text below asks this one question, so a language other than Japanese gets the English
// wording.
bool japanese(Language language) { return language == Language::Japanese; }

std::string number(int n) { return std::to_string(n); }

// "1 move", "2 moves".
std::string counted(int n, const char* thing) { return number(n) + " " + thing + (n == 1 || n == -1 ? "" : "s"); }

// The game's words in English, by the words as UTF-8 (half-width katakana).
struct Translation {
    const char* word;
    const char* english;
};
// english compares these words byte for byte, so a key must keep its half-width letters with the
// voicing mark as a character of its own: ﾌﾟﾚｲ is four characters here, not three.
constexpr Translation translations[] = {
    {"ﾌﾟﾚｲ", "play"},        {"ｲﾄﾞｰ", "moved"},   {"ﾉｰﾄｲﾁ", "notebook one"}, {"ﾉｰﾄﾆ", "notebook two"},
    {"ﾃﾞｽｸﾄｯﾌﾟ", "desktop"}, {"ﾁﾁ", "father"},    {"ﾊﾊ", "mother"},          {"ｹﾞｼﾞｮ", "maid"},
    {"ｹﾞﾅﾝ", "manservant"},  {"ﾑｽﾒ", "daughter"}, {"ﾊﾞﾝﾄｰ", "head clerk"},   {"ｺｿﾞｰ", "apprentice"},
    {"ｱｷ", "empty"},
};

std::string english(std::string_view sjisWord) {
    // Counts go first because they can't be listed in the table: 6ｶｲ becomes "6 moves" through
    // counted, which also takes care of the singular.
    if (std::optional<int> count = speech::countOfWord(sjisWord)) {
        return counted(*count, "move");
    }
    // The table is in UTF-8 and the game's word in Shift-JIS, so the word is converted before it
    // is compared.
    std::string word = pc98::utf8OfShiftJis(sjisWord);
    for (const Translation& t : translations) {
        if (word == t.word) {
            return t.english;
        }
    }
    return word;  // a word the table does not know goes as it is
}

// A piece's name, as the language says it.
std::string nameOf(std::string_view sjisName, Language language) { return spoken(sjisName, language); }

// Row comes before column in both languages, with no pause between them, so that groupText can use
// the pause to separate whole places: row 2, column 3 gives "row 2 column 3" or "2ギョー 3レツ".
std::string placeText(Place p, Language language) {
    if (japanese(language)) {
        return number(p.row) + "ギョー " + number(p.column) + "レツ";
    }
    return "row " + number(p.row) + " column " + number(p.column);
}

// "tall" or "wide" for a piece of two cells; nothing for the others.
std::string sizeText(int columns, int rows, Language language) {
    // The space in front belongs to the result, so groupText can append it directly to the name,
    // and a piece of any other size leaves no stray space.
    if (columns == 1 && rows == 2) return japanese(language) ? " タテ" : " tall";
    if (columns == 2 && rows == 1) return japanese(language) ? " ヨコ" : " wide";
    return "";
}

// Both lists are indexed by the value of Way, so they must stay in the order Right, Left, Up,
// Down. The index isn't checked, so way has to be one of those four.
std::string wayText(Way way, Language language) {
    static const char* const ja[] = {"ミギ", "ヒダリ", "ウエ", "シタ"};
    static const char* const en[] = {"right", "left", "up", "down"};
    return (japanese(language) ? ja : en)[static_cast<int>(way)];
}

// The pause between the parts of one sentence, and the end of a sentence.
const char* comma(Language language) { return japanese(language) ? "、" : ", "; }
const char* stop(Language language) { return japanese(language) ? "。" : ". "; }

// The stop goes between parts and not after the last one. No parts give an empty text.
std::string sentences(const std::vector<std::string>& parts, Language language) {
    std::string text;
    for (const std::string& part : parts) {
        if (!text.empty()) text += stop(language);
        text += part;
    }
    return text;
}

// Each place brings its own pause in front, so one place or several read alike: two apprentices
// give "apprentice, row 4 column 2, row 4 column 3". A group without places is just its name and
// size.
std::string groupText(const Group& group, Language language) {
    std::string text = nameOf(group.name, language) + sizeText(group.columns, group.rows, language);
    for (const Place& place : group.places) {
        text += comma(language) + placeText(place, language);
    }
    return text;
}

// Where the daughter stands from her place above the exit.
std::string exitText(int rowsAbove, int columnsRight, Language language) {
    if (japanese(language)) {
        if (rowsAbove == 0 && columnsRight == 0) return "デグチ ノ マウエ";
        // The sign picks the side and the number is said without it: -1 gives "1レツ ヒダリ". For 0
        // this builds "0レツ ヒダリ", which is never said, because the last return of this branch drops
        // it.
        std::string columns =
            columnsRight > 0 ? number(columnsRight) + "レツ ミギ" : number(-columnsRight) + "レツ ヒダリ";
        // Both being zero was answered above, so columnsRight is not zero here.
        if (rowsAbove == 0) return "デグチ ノ " + columns;
        std::string text = "デグチ ノ " + number(rowsAbove) + "ギョー ウエ";
        return columnsRight == 0 ? text : text + "、" + columns;
    }
    if (rowsAbove == 0 && columnsRight == 0) return "at the exit";
    std::string text;
    if (rowsAbove != 0) text = counted(rowsAbove, "row") + " above the exit";
    if (columnsRight != 0) {
        std::string side = counted(columnsRight > 0 ? columnsRight : -columnsRight, "column") +
                           (columnsRight > 0 ? " right of " : " left of ");
        // The exit is named once: 2 rows and -1 columns give "2 rows above the exit, 1 column left
        // of it", while 0 rows and -1 columns give "1 column left of the exit".
        text += rowsAbove != 0 ? ", " + side + "it" : side + "the exit";
    }
    return text;
}

// 125 seconds split into 2 and 5 and give "2 minutes 5 seconds". There are no hours, so 3600
// seconds are "60 minutes".
std::string timeText(int seconds, Language language) {
    int minutes = seconds / 60;
    int rest = seconds % 60;
    if (japanese(language)) {
        std::string text = minutes > 0 ? speech::countReading(minutes, speech::Counter::Fun) : "";
        // Zero seconds are left out only after whole minutes. A time of 0 still says "0ビョー", so
        // the text is never empty.
        if (rest == 0 && minutes > 0) return text;
        return text + (minutes > 0 ? " " : "") + number(rest) + "ビョー";
    }
    std::string text = minutes > 0 ? counted(minutes, "minute") : "";
    if (rest == 0 && minutes > 0) return text;
    return text + (minutes > 0 ? " " : "") + counted(rest, "second");
}

std::string movesText(int moves, Language language) {
    return japanese(language) ? speech::countReading(moves) : counted(moves, "move");
}

}  // namespace

Language languageOf(const char* setting) {
    // This has to come before the string_view is made, which must not be built from a null
    // pointer.
    if (setting == nullptr) return Language::Japanese;
    std::string_view s = setting;
    // The length is tested first so that s[0] and s[1] exist, and s[2] is read only when there is
    // a third character. That character must be a separator: "en", "EN-us" and "en.UTF-8" are
    // English, but "eng" and "english" are not. The casts are needed because std::tolower is
    // undefined for negative char values.
    bool en = s.size() >= 2 && std::tolower(static_cast<unsigned char>(s[0])) == 'e' &&
              std::tolower(static_cast<unsigned char>(s[1])) == 'n' &&
              (s.size() == 2 || s[2] == '_' || s[2] == '-' || s[2] == '.');
    return en ? Language::English : Language::Japanese;
}

const char* languageCode(Language language) { return japanese(language) ? "ja" : "en"; }

bool fullerWordsOf(const char* setting) {
    if (setting == nullptr) return false;
    std::string value;
    for (const char* c = setting; *c != '\0'; ++c) {
        value += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    }
    // The whole value must match: "FULL" does, "full " with a space at its end does not.
    return value == "full";
}

// The order of the tests matters: the blank is dropped for both languages, English leaves before
// the Japanese reading of counts, and only a word that is no count is converted as it stands.
// nameOf passes piece names through here too.
std::string spoken(std::string_view sjisWord, Language language) {
    if (sjisWord == " " || sjisWord.empty()) {
        return "";
    }
    if (!japanese(language)) {
        return english(sjisWord);
    }
    if (std::optional<std::string> reading = speech::countReading(sjisWord)) {
        return *reading;
    }
    return pc98::utf8OfShiftJis(sjisWord);
}

std::string boardText(const Board& board, Language language) {
    std::vector<std::string> parts;
    for (std::size_t i = 0; i < board.groups.size(); ++i) {
        std::string part = groupText(board.groups[i], language);
        // The distance from the exit is added to the first group only, so the daughter's group
        // must be first: "daughter, row 1 column 2, 3 rows above the exit. father tall, row 1
        // column 1". With no groups the distance isn't said at all.
        if (i == 0) {
            part += comma(language) + exitText(board.rowsAboveExit, board.columnsRightOfExit, language);
        }
        parts.push_back(part);
    }
    return sentences(parts, language);
}

std::string pickedText(const Picked& picked, Language language) {
    std::string text = (japanese(language) ? "センタク " : "picked: ") + groupText(picked.piece, language);
    // For an empty cell the ways are not looked at, even if some are set.
    if (picked.empty) {
        return text + comma(language) + (japanese(language) ? "ウゴカス モノ ナシ" : "nothing to slide");
    }
    std::string ways;
    // w serves as the index into ways and as the value of Way, so ways must be filled in that
    // enum's order. With ways[0] and ways[3] set this gives "right or down".
    for (int w = 0; w < 4; ++w) {
        if (!picked.ways[w]) continue;
        if (!ways.empty()) ways += japanese(language) ? " ト " : " or ";
        ways += wayText(static_cast<Way>(w), language);
    }
    if (ways.empty()) {
        return text + comma(language) + (japanese(language) ? "ウゴケナイ" : "cannot slide");
    }
    return text + comma(language) + (japanese(language) ? ways + " ニ ウゴケル" : "slides " + ways);
}

std::string cellText(Place place, std::string_view name, bool picked, Language language) {
    std::string text = placeText(place, language) + comma(language) + nameOf(name, language);
    if (picked) {
        // One side of + must be a std::string, since comma and the chosen word are both plain
        // pointers.
        text += std::string(comma(language)) + (japanese(language) ? "センタクチュー" : "picked");
    }
    return text;
}

std::string edgeText(Language language) { return japanese(language) ? "ハコ ノ ハシ" : "edge of the box"; }

std::string stateText(const State& state, Language language) {
    std::string layout = nameOf(state.layoutWord, language);
    // The translated word is only "desktop" or the like, so English needs the noun after it.
    if (!japanese(language)) layout += " layout";
    std::string course = japanese(language) ? "チャレンジ " + number(state.course) : "course " + number(state.course);
    // A course on show leaves out moves and time: "course 1 on show, not started, desktop layout",
    // against "course 1, 6 moves, 1 minute 5 seconds, desktop layout" in play.
    if (!state.playing) {
        return course + (japanese(language) ? " ヲ ヒョージチュー" : " on show, not started") + comma(language) +
               layout;
    }
    return course + comma(language) + movesText(state.moves, language) + comma(language) +
           timeText(state.seconds, language) + comma(language) + layout;
}

std::string slidText(std::string_view name, Way way, Language language) {
    return nameOf(name, language) + " " + wayText(way, language);
}

std::string refusedAtEdgeText(Way way, Language language) {
    if (japanese(language)) return wayText(way, language) + " ハ ハコ ノ ハシ";
    return "cannot slide " + wayText(way, language) + ", edge of the box";
}

// The Japanese sentence puts the way first and the English one puts it after the verb, so each is
// built whole: "cannot slide left, father in the way".
std::string refusedByText(Way way, std::string_view name, Language language) {
    if (japanese(language)) return wayText(way, language) + " ニ " + nameOf(name, language) + " ガ イル";
    return "cannot slide " + wayText(way, language) + ", " + nameOf(name, language) + " in the way";
}

std::string nothingPickedText(Language language) {
    return japanese(language) ? "ナニモ エランデ イナイ" : "nothing picked";
}

std::string layoutText(int layout, Language language) {
    static const char* const ja[] = {"テンキー ノ デスクトップ ヨー", "ノートパソコン ヨー、ヒダリウエ ハ エフゴ",
                                     "ノートパソコン ヨー、ヒダリウエ ハ エフロク"};
    static const char* const en[] = {"desktop layout, the numeric pad", "notebook layout, F5 at the top left",
                                     "notebook layout, F6 at the top left"};
    // This guards the index into the lists of three. The empty text it returns is skipped by
    // joined.
    if (layout < 0 || layout > 2) return "";
    return (japanese(language) ? ja : en)[layout];
}

std::string courseText(int course, Language language) {
    return (japanese(language) ? "チャレンジ " : "course ") + number(course);
}

std::string coursePromptText(Language language) {
    if (japanese(language)) return "1 カラ 5 デ コース ヲ エラビ、リターン デ プレイ、エスケープ デ シューリョー";
    return "1 to 5 choose the course, RETURN plays it, ESC quits";
}

std::string quitQuestionText(Language language) {
    if (japanese(language)) {
        return "シューリョー シテモ ヨロシーデスカ。リターン デ シューリョー、タブ デ コースガエ、ホカノ キー デ "
               "ツヅケル";
    }
    return "quit the game? RETURN quits, TAB changes the course, any other key plays on";
}

std::string playGoesOnText(Language language) { return japanese(language) ? "ゾモラキ ケーゾク" : "playing on"; }

std::string timeShownText(int seconds, Language language) {
    return timeText(seconds, language) + (japanese(language) ? " ケーカ" : " played");
}

// The stops between sentences are written into the text, so moves and time are put in without any
// of their own.
std::string wonText(int course, int moves, int seconds, Language language) {
    if (japanese(language)) {
        return "オメデトー。チャレンジ " + number(course) + " ヲ " + movesText(moves, language) + " デ クリア、" +
               timeText(seconds, language) + "。リターン デ サイチョーセン、ホカノ キー デ シューリョー";
    }
    return "congratulations. course " + number(course) + " cleared in " + movesText(moves, language) + ", " +
           timeText(seconds, language) + ". RETURN plays again, any other key ends";
}

// Empty texts are skipped before the pause is added, so "a", "" and "b" give "a, b" with no
// doubled pause.
std::string joined(const std::vector<std::string>& texts, Language language) {
    std::string text;
    for (const std::string& t : texts) {
        if (t.empty()) continue;
        if (!text.empty()) text += comma(language);
        text += t;
    }
    return text;
}

}  // namespace words
