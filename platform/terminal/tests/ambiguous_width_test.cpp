// SPDX-License-Identifier: MIT
// The start-up look at how wide the terminal draws ambiguous-width
// characters: its answer found among whatever else came in, and the
// environment's override.
#include "ambiguous_width.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using term::ambiguous::Width;

TEST(AmbiguousWidthProbe, AnswerAmongOtherInput) {
    struct Case {
        const char* name;
        std::string read;
        Width width;
        std::string kept;
    };
    const Case cases[] = {
        {"one column", "\x1b[2;2R", Width::Narrow, ""},
        {"two columns", "\x1b[2;3R", Width::Wide, ""},
        {"nothing yet", "", Width::Unknown, ""},
        {"keys only", "ab\x1b[A", Width::Unknown, "ab\x1b[A"},
        {"half an answer", "x\x1b[2;", Width::Unknown, "x\x1b[2;"},
        {"keys around it", "a\x1b[A\x1b[2;3Rb\x1b[?0u", Width::Wide, "a\x1b[A" "b\x1b[?0u"},
        {"F3 with a modifier is a key", "\x1b[1;3R\x1b[2;2R", Width::Narrow, "\x1b[1;3R"},
        {"a lone ESC before it", "\x1b\x1b[2;3R", Width::Wide, "\x1b"},
        {"another row", "\x1b[5;3R", Width::Unknown, "\x1b[5;3R"},
        {"no column", "\x1b[2R", Width::Unknown, "\x1b[2R"},
        {"first column", "\x1b[2;1R", Width::Narrow, ""},
        {"a number too long", "\x1b[2;99999999999R", Width::Unknown, "\x1b[2;99999999999R"},
    };
    for (const Case& c : cases) {
        std::string bytes = c.read;
        EXPECT_EQ(term::ambiguous::takeAnswer(bytes), c.width) << c.name;
        EXPECT_EQ(bytes, c.kept) << c.name;
    }
}

// In a one-row terminal the probe's line is row 1: its answer names row 1,
// and is the answer there, not SHIFT+F3.
TEST(AmbiguousWidthProbe, OneRowTerminal) {
    const int row = term::ambiguous::answerRow(1);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(term::ambiguous::answerRow(2), 2);
    EXPECT_EQ(term::ambiguous::answerRow(25), 2);
    std::string bytes = "a\x1b[1;2Rb";
    EXPECT_EQ(term::ambiguous::takeAnswer(bytes, row), Width::Narrow);
    EXPECT_EQ(bytes, "ab");
    bytes = "\x1b[1;3R";
    EXPECT_EQ(term::ambiguous::takeAnswer(bytes, row), Width::Wide);
}

// The answer split over two reads: found once the rest is there.
TEST(AmbiguousWidthProbe, AnswerSplitOverReads) {
    std::string bytes = "k\x1b[2";
    EXPECT_EQ(term::ambiguous::takeAnswer(bytes), Width::Unknown);
    bytes += ";3Rm";
    EXPECT_EQ(term::ambiguous::takeAnswer(bytes), Width::Wide);
    EXPECT_EQ(bytes, "km");
}

TEST(AmbiguousWidthProbe, EnvironmentOverride) {
    EXPECT_EQ(term::ambiguous::fromEnvironment("wide"), Width::Wide);
    EXPECT_EQ(term::ambiguous::fromEnvironment("narrow"), Width::Narrow);
    EXPECT_EQ(term::ambiguous::fromEnvironment(nullptr), Width::Unknown);
    EXPECT_EQ(term::ambiguous::fromEnvironment(""), Width::Unknown);
    EXPECT_EQ(term::ambiguous::fromEnvironment("WIDE2"), Width::Unknown);
}

}  // namespace
