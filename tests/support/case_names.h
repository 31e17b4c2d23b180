// SPDX-License-Identifier: MIT
// Names for the cases of parameterised tests, as test listings show them
// after the test's name: a description made one word ("a short line at
// connect" -> AShortLineAtConnect), or a command line spelt out in letters
// and digits ({"1", "/F6"} -> 1_SlashF6).
#pragma once

#include <string>
#include <vector>

namespace gametest {

// Each run of letters and digits with its first letter made a capital; the
// rest left out (an apostrophe joins the words on either side).
inline std::string caseName(const std::string& description) {
    std::string name;
    bool wordStarts = true;
    for (char c : description) {
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        bool digit = c >= '0' && c <= '9';
        if (c == '\'') continue;  // the data's reply: DatasReply
        if (!letter && !digit) {
            wordStarts = true;
            continue;
        }
        name += wordStarts && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        wordStarts = false;
    }
    return name.empty() ? "Empty" : name;
}

// The words of a command line joined by _, each character a letter or digit
// as it is, a sign by its name, any other byte as x and its two hex digits.
inline std::string argumentsName(const std::vector<std::string>& words) {
    if (words.empty()) return "NoArguments";
    std::string name;
    for (const std::string& word : words) {
        if (!name.empty()) name += '_';
        if (word.empty()) name += "Empty";
        for (char c : word) {
            auto byte = static_cast<unsigned char>(c);
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
                name += c;
            } else if (c == '/') {
                name += "Slash";
            } else if (c == '-') {
                name += "Minus";
            } else if (c == '+') {
                name += "Plus";
            } else if (c == ' ') {
                name += "Space";
            } else {
                const char* hex = "0123456789ABCDEF";
                name += 'x';
                name += hex[byte >> 4];
                name += hex[byte & 15];
            }
        }
    }
    return name;
}

}  // namespace gametest
