// SPDX-License-Identifier: MIT
// The move count as a Japanese speaker reads it.  The game says its move count
// as digits and ｶｲ ("6ｶｲ"), which a voice reads digit name by digit name
// (roku kai); the speech server is handed the reading instead (ロッカイ,
// rokkai), with the sound changes the counter 回 brings: イッカイ, ロッカイ,
// ハッカイ, ジュッカイ, ヒャッカイ, and so on.  Minutes (分) are read the same
// way when the time is spoken (イップン, サンプン, ロップン).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace speech {

// The reading, in full-width katakana as UTF-8, of a Shift-JIS word of exactly
// the form the game gives its move count: a 16-bit signed count in decimal
// (no leading zeros, a minus sign for counts after the wrap) followed by ｶｲ.
// Any other word has no reading here.
std::optional<std::string> countReading(std::string_view sjisWord);

// The counters a count is read with: 回 (the moves, カイ) and 分 (minutes,
// フン, which becomes プン after a cut-short number or ン: イップン, サンプン).
enum class Counter { Kai, Fun };

// The reading of a count and its counter, for any count of the 16-bit range.
std::string countReading(int count, Counter counter = Counter::Kai);

// The count of a Shift-JIS word of the move count's form (above); none for any
// other word.
std::optional<int> countOfWord(std::string_view sjisWord);

}  // namespace speech
