// SPDX-License-Identifier: MIT
#include "count_reading.h"

#include <cstdlib>

namespace speech {

namespace {

// ｶｲ in Shift-JIS: the game's counter after the digits.
constexpr std::string_view CounterSjis = "\xB6\xB2";

// A digit as a number word, and the ones digit right before the counter,
// where 1, 6 and 8 are cut short (イッカイ, ロッカイ, ハッカイ).
const char* const digitWord[10] = {"", "イチ", "ニ", "サン", "ヨン", "ゴ", "ロク", "ナナ", "ハチ", "キュー"};
const char* const onesBeforeCounter[10] = {"", "イッ", "ニ", "サン", "ヨン", "ゴ", "ロッ", "ナナ", "ハッ", "キュー"};

// The hundreds (with their voiced and cut-short forms), and the same cut short
// before the counter (ヒャッカイ, サンビャッカイ).
const char* const hundredsWord[10] = {"",         "ヒャク",     "ニヒャク",   "サンビャク", "ヨンヒャク",
                                      "ゴヒャク", "ロッピャク", "ナナヒャク", "ハッピャク", "キューヒャク"};
const char* const hundredsBeforeCounter[10] = {"",         "ヒャッ",     "ニヒャッ",   "サンビャッ", "ヨンヒャッ",
                                               "ゴヒャッ", "ロッピャッ", "ナナヒャッ", "ハッピャッ", "キューヒャッ"};

// The thousands; 1,000 alone is セン.
const char* const thousandsWord[10] = {"",       "セン",     "ニセン",   "サンゼン", "ヨンセン",
                                       "ゴセン", "ロクセン", "ナナセン", "ハッセン", "キューセン"};

// The counter after the number's reading: フン turns プン after a cut-short
// number (ッ) or ン.
std::string withCounter(std::string reading, Counter counter) {
    if (counter == Counter::Kai) {
        return reading + "カイ";
    }
    bool hard = reading.ends_with("ッ") || reading.ends_with("ン");
    return reading + (hard ? "プン" : "フン");
}

}  // namespace

std::string countReading(int count, Counter counter) {
    std::string reading = count < 0 ? "マイナス" : "";
    long n = std::labs(static_cast<long>(count));
    if (n == 0) {
        return withCounter(reading + "ゼロ", counter);
    }
    long tenThousands = n / 10000;
    int thousands = static_cast<int>(n / 1000 % 10);
    int hundreds = static_cast<int>(n / 100 % 10);
    int tens = static_cast<int>(n / 10 % 10);
    int ones = static_cast<int>(n % 10);
    if (tenThousands > 0) {
        // The game's counts stop at 32,768: at most 3 (サンマン).
        reading += digitWord[tenThousands];
        reading += "マン";
    }
    reading += thousandsWord[thousands];
    bool hundredsLast = tens == 0 && ones == 0;
    reading += hundredsLast ? hundredsBeforeCounter[hundreds] : hundredsWord[hundreds];
    if (tens > 0) {
        if (tens > 1) {
            reading += digitWord[tens];
        }
        reading += ones == 0 ? "ジュッ" : "ジュー";  // ジュッカイ, ジューイッカイ
    }
    reading += onesBeforeCounter[ones];
    return withCounter(reading, counter);
}

std::optional<int> countOfWord(std::string_view sjisWord) {
    if (sjisWord.size() <= CounterSjis.size() || !sjisWord.ends_with(CounterSjis)) {
        return std::nullopt;
    }
    std::string_view number = sjisWord.substr(0, sjisWord.size() - CounterSjis.size());
    bool negative = number.front() == '-';
    std::string_view digits = negative ? number.substr(1) : number;
    // As the game writes a 16-bit count in decimal: one to five digits, no
    // leading zero, and no "-0".
    if (digits.empty() || digits.size() > 5 || (digits.front() == '0' && (digits.size() > 1 || negative))) {
        return std::nullopt;
    }
    long value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    if (negative) {
        value = -value;
    }
    if (value < -32768 || value > 32767) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

std::optional<std::string> countReading(std::string_view sjisWord) {
    if (std::optional<int> count = countOfWord(sjisWord)) {
        return countReading(*count);
    }
    return std::nullopt;
}

}  // namespace speech
