// SPDX-License-Identifier: MIT
// The page's address as its command line: the words of its query.
#include "platform/web/address.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/support/case_names.h"

namespace {

// One query and the exact words expected from it, in order; an empty list means the query gives no
// words at all.
struct Case {
    const char* name;
    // A C string, so a raw NUL would cut it short; the NUL case spells it `%00`.
    const char* query;
    std::vector<std::string> words;
};

// In `?2%x+%4` the first `%` stays because `x` is no hex digit, and the second because only one
// character follows it.
const Case cases[] = {
    {"no query", "", {}},
    {"a question mark alone", "?", {}},
    {"a course", "?3", {"3"}},
    {"a course and a layout switch", "?3+/F6", {"3", "/F6"}},
    {"without the question mark", "3+/F6", {"3", "/F6"}},
    {"the switch first", "?/F6+4", {"/F6", "4"}},
    {"a percent-encoded slash", "?3+%2FF6", {"3", "/F6"}},
    {"an encoded space parts words too", "?3%20/f5", {"3", "/f5"}},
    {"an encoded plus stays in its word", "?%2B3", {"+3"}},
    {"empty words dropped", "?++3++/F6+", {"3", "/F6"}},
    {"a percent sign before no hex digits is itself", "?2%x+%4", {"2%x", "%4"}},
    {"a NUL is dropped", "?2%00x", {"2x"}},
    {"a byte above ASCII as the switch's third", "?1+/F%E3%81%82", {"1", "/F\xE3\x81\x82"}},
    {"lower-case hex digits", "?%2f%46%36", {"/F6"}},
    {"an ampersand is part of a word", "?3&x=1", {"3&x=1"}},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Case's namespace; without
// it a failure would print the struct's raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Address : public testing::TestWithParam<Case> {};

TEST_P(Address, IsTheCommandLinesWords) { EXPECT_EQ(web::commandLineOf(GetParam().query), GetParam().words); }

// The names made here must differ from case to case, as GoogleTest rejects duplicates.
INSTANTIATE_TEST_SUITE_P(Queries, Address, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& info) { return gametest::caseName(info.param.name); });

}  // namespace
