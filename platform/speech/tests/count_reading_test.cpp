// SPDX-License-Identifier: MIT
#include "platform/speech/count_reading.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/pc98/shift_jis.h"
#include "platform/sjis_literal.h"
#include "platform/speech/speech_client.h"

namespace {

// The word the game forms for a count: "%dｶｲ" in Shift-JIS.
std::string countWord(int count) {
    char word[16];
    std::snprintf(word, sizeof word, "%d\xB6\xB2", count);
    return word;
}

TEST(CountReading, ReadsTheCountAsAJapaneseSpeakerDoes) {
    struct Case {
        int count;
        const char* reading;
    } cases[] = {
        {0, "ゼロカイ"},
        {1, "イッカイ"},  // ikkai
        {2, "ニカイ"},
        {3, "サンカイ"},
        {4, "ヨンカイ"},
        {6, "ロッカイ"},  // rokkai
        {7, "ナナカイ"},
        {8, "ハッカイ"},  // hakkai
        {9, "キューカイ"},
        {10, "ジュッカイ"},  // jukkai
        {11, "ジューイッカイ"},
        {20, "ニジュッカイ"},
        {46, "ヨンジューロッカイ"},
        {100, "ヒャッカイ"},  // hyakkai
        {101, "ヒャクイッカイ"},
        {125, "ヒャクニジューゴカイ"},
        {300, "サンビャッカイ"},
        {600, "ロッピャッカイ"},
        {800, "ハッピャッカイ"},
        {1000, "センカイ"},
        {1100, "センヒャッカイ"},
        {3000, "サンゼンカイ"},
        {8000, "ハッセンカイ"},
        {8888, "ハッセンハッピャクハチジューハッカイ"},
        {10000, "イチマンカイ"},  // ichiman-kai
        {11000, "イチマンセンカイ"},
        {20010, "ニマンジュッカイ"},
        {32767, "サンマンニセンナナヒャクロクジューナナカイ"},
        {-1, "マイナスイッカイ"},
        {-10, "マイナスジュッカイ"},
        {-32768, "マイナスサンマンニセンナナヒャクロクジューハッカイ"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(speech::countReading(countWord(c.count)), c.reading) << c.count;
        EXPECT_EQ(speech::textToSay(countWord(c.count)), c.reading) << c.count;
    }
}

// Every count the 16-bit move count can hold, as the game writes it, has a
// reading, and the same one as the count itself.
TEST(CountReading, EveryCountOfTheSixteenBitRangeIsRead) {
    for (int count = -32768; count <= 32767; ++count) {
        std::optional<std::string> reading = speech::countReading(countWord(count));
        ASSERT_TRUE(reading.has_value()) << count;
        ASSERT_EQ(*reading, speech::countReading(count)) << count;
        ASSERT_TRUE(reading->ends_with("カイ")) << count;
        ASSERT_EQ(reading->find_first_of("0123456789-"), std::string::npos) << count;
    }
}

// Words not of exactly the count's form go as they are.
TEST(CountReading, OtherWordsGoAsTheyAre) {
    // clang-format off
    const char* words[] = {
        "ｶｲ"_sj,       "3ｶ"_sj,       "3ｲ"_sj,      "ｲﾄﾞｰ"_sj,      "3"_sj,         " "_sj,
        "03ｶｲ"_sj,     "00ｶｲ"_sj,     "-0ｶｲ"_sj,    "+3ｶｲ"_sj,      " 3ｶｲ"_sj,      "3ｶｲ "_sj,
        "3ｶｲｶｲ"_sj,    "--3ｶｲ"_sj,    "-ｶｲ"_sj,     "32768ｶｲ"_sj,   "-32769ｶｲ"_sj,  "123456ｶｲ"_sj,
        "3回"_sj,      "３ｶｲ"_sj,     "3カイ"_sj,   "1ｶｲ2ｶｲ"_sj,    "",
    };
    // clang-format on
    for (const char* word : words) {
        EXPECT_FALSE(speech::countReading(std::string(word)).has_value()) << pc98::utf8OfShiftJis(word);
        EXPECT_EQ(speech::textToSay(word), pc98::utf8OfShiftJis(word));
    }
}

}  // namespace
