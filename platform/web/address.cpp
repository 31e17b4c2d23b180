// SPDX-License-Identifier: MIT
// The page's address as its command line.  See address.h.
#include "platform/web/address.h"

namespace web {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool partsWords(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

std::vector<std::string> commandLineOf(std::string_view query) {
    if (!query.empty() && query.front() == '?') query.remove_prefix(1);
    std::vector<std::string> words;
    std::string word;
    auto endWord = [&] {
        if (!word.empty()) words.push_back(word);
        word.clear();
    };
    for (std::size_t i = 0; i < query.size(); ++i) {
        char c = query[i];
        if (c == '+') {
            endWord();
            continue;
        }
        if (c == '%' && i + 2 < query.size() && hexValue(query[i + 1]) >= 0 && hexValue(query[i + 2]) >= 0) {
            c = static_cast<char>(hexValue(query[i + 1]) * 16 + hexValue(query[i + 2]));
            i += 2;
        }
        if (partsWords(c)) {
            endWord();
            continue;
        }
        // No command line carries a NUL: it would end the word for the game.
        if (c != '\0') word += c;
    }
    endWord();
    return words;
}

}  // namespace web
