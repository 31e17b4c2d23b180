// SPDX-License-Identifier: MIT
// The words a voice is given: every word the game says, in Japanese as it
// stands (the count as it is read) and in English by its translation; the
// minutes with their sound changes; the settings that pick the language and
// the fuller words.
#include "platform/speech/words.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "input/key_layouts.h"
#include "platform/pc98/shift_jis.h"
#include "platform/sjis_literal.h"
#include "platform/speech/count_reading.h"
#include "puzzle/board.h"

namespace {

using words::Language;

// Checks the functions that turn the game's words and settings into what a voice is given, by
// direct calls without a client or server. Words go in as Shift-JIS, written with _sj or built by
// countWord as the number followed by ｶｲ, and the results are compared as UTF-8. The tables pair
// each input with its expected text; one test instead walks the game's own lists of names, so a
// name added there without a translation fails.
std::string countWord(int count) {
    // The longest count used, -32768, needs 9 bytes with ｶｲ and the final zero.
    char word[16];
    std::snprintf(word, sizeof word, "%d\xB6\xB2", count);  // "%dｶｲ"
    return word;
}

TEST(Words, TheGamesWordsInEachLanguage) {
    // Names keep their half-width kana in Japanese; only counts are turned into a reading. -32768
    // is read as minus, 30000, 2000, 700, 60 and 8, with the counter's sound change on the 8. In
    // English 1 and -1 take "move", 0 and 46 take "moves".
    struct Case {
        std::string word;
        const char* japanese;
        const char* english;
    } cases[] = {
        {"ﾌﾟﾚｲ"_sj, "ﾌﾟﾚｲ", "play"},
        {"ｲﾄﾞｰ"_sj, "ｲﾄﾞｰ", "moved"},
        {"ﾁﾁ"_sj, "ﾁﾁ", "father"},
        {"ﾊﾊ"_sj, "ﾊﾊ", "mother"},
        {"ｹﾞｼﾞｮ"_sj, "ｹﾞｼﾞｮ", "maid"},
        {"ｹﾞﾅﾝ"_sj, "ｹﾞﾅﾝ", "manservant"},
        {"ﾑｽﾒ"_sj, "ﾑｽﾒ", "daughter"},
        {"ﾊﾞﾝﾄｰ"_sj, "ﾊﾞﾝﾄｰ", "head clerk"},
        {"ｺｿﾞｰ"_sj, "ｺｿﾞｰ", "apprentice"},
        {"ｱｷ"_sj, "ｱｷ", "empty"},
        {"ﾉｰﾄｲﾁ"_sj, "ﾉｰﾄｲﾁ", "notebook one"},
        {"ﾉｰﾄﾆ"_sj, "ﾉｰﾄﾆ", "notebook two"},
        {"ﾃﾞｽｸﾄｯﾌﾟ"_sj, "ﾃﾞｽｸﾄｯﾌﾟ", "desktop"},
        {countWord(0), "ゼロカイ", "0 moves"},
        {countWord(1), "イッカイ", "1 move"},
        {countWord(46), "ヨンジューロッカイ", "46 moves"},
        {countWord(-1), "マイナスイッカイ", "-1 move"},
        {countWord(-32768), "マイナスサンマンニセンナナヒャクロクジューハッカイ", "-32768 moves"},
        {" ", "", ""},
        {"ｹﾞﾝｻﾞｲ"_sj, "ｹﾞﾝｻﾞｲ", "ｹﾞﾝｻﾞｲ"},  // a word the table does not know goes as it is
    };
    for (const Case& c : cases) {
        EXPECT_EQ(words::spoken(c.word, Language::Japanese), c.japanese) << c.english;
        EXPECT_EQ(words::spoken(c.word, Language::English), c.english) << c.english;
    }
}

// Every name of a piece and every layout's word has its English: nothing
// Japanese is left for an English voice to spell out.
TEST(Words, EveryNameAndLayoutWordHasItsEnglish) {
    std::vector<const char*> names;
    for (const PieceKind& kind : pieceKinds) names.push_back(kind.name);
    for (const char* word : layoutWords) names.push_back(word);
    for (const char* name : names) {
        std::string english = words::spoken(name, Language::English);
        EXPECT_FALSE(english.empty()) << pc98::utf8OfShiftJis(name);
        // A word without a translation comes back in kana, whose UTF-8 bytes are all 0x80 or
        // above. The cast is needed because a signed char would be negative there and pass as less
        // than 0x80.
        for (char c : english) EXPECT_TRUE(static_cast<unsigned char>(c) < 0x80) << english;
    }
}

TEST(Words, MinutesAreReadWithTheirSoundChanges) {
    // The last part of the number decides the sound: 11 ends like 1 in イップン, 20 like 10 in ジュップン,
    // and 546 like 6 in ロップン.
    struct Case {
        int minutes;
        const char* reading;
    } cases[] = {
        {1, "イップン"},
        {2, "ニフン"},
        {3, "サンプン"},
        {4, "ヨンプン"},
        {5, "ゴフン"},
        {6, "ロップン"},
        {7, "ナナフン"},
        {8, "ハップン"},
        {9, "キューフン"},
        {10, "ジュップン"},
        {11, "ジューイップン"},
        {20, "ニジュップン"},
        {59, "ゴジューキューフン"},
        {100, "ヒャップン"},
        {546, "ゴヒャクヨンジューロップン"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(speech::countReading(c.minutes, speech::Counter::Fun), c.reading) << c.minutes;
    }
}

TEST(Words, TheSettings) {
    // English needs "en" in either case, standing alone or followed by a separator as in en_GB or
    // en-US. "english" and "e" do not count, and other languages fall back to Japanese.
    struct LanguageCase {
        const char* setting;
        Language language;
    } languages[] = {
        {nullptr, Language::Japanese}, {"", Language::Japanese},        {"ja", Language::Japanese},
        {"en", Language::English},     {"EN", Language::English},       {"en_GB.UTF-8", Language::English},
        {"en-US", Language::English},  {"english", Language::Japanese}, {"e", Language::Japanese},
        {"de", Language::Japanese},
    };
    for (const LanguageCase& c : languages) {
        EXPECT_EQ(words::languageOf(c.setting), c.language) << (c.setting ? c.setting : "(unset)");
    }
    EXPECT_STREQ(words::languageCode(Language::Japanese), "ja");
    EXPECT_STREQ(words::languageCode(Language::English), "en");
    // The whole word has to match, in either case, so "fuller" does not turn the fuller words on.
    struct FullerCase {
        const char* setting;
        bool fuller;
    } fuller[] = {{nullptr, false}, {"", false}, {"pc98", false}, {"full", true}, {"FULL", true}, {"fuller", false}};
    for (const FullerCase& c : fuller) {
        EXPECT_EQ(words::fullerWordsOf(c.setting), c.fuller) << (c.setting ? c.setting : "(unset)");
    }
}

TEST(Words, TextsSaidAsOneKeepTheirOrder) {
    // The empty text in the middle is dropped along with its separator, so no doubled 、 appears.
    EXPECT_EQ(words::joined({"イドー", "", "チチ シタ"}, Language::Japanese), "イドー、チチ シタ");
    EXPECT_EQ(words::joined({"moved", "father down"}, Language::English), "moved, father down");
    EXPECT_EQ(words::joined({"", ""}, Language::English), "");
}

}  // namespace
