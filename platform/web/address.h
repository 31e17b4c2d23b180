// SPDX-License-Identifier: MIT
// The page's address as its command line: the words after `?`, as a shell
// hands its words to build/zomo, so that `index.html?3+/F6` starts as
// `zomo 3 /F6` does.  The game reads them as it reads any command line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace web {

// The words of an address's query (with or without its `?`): `+` and white
// space part them, as a space parts a shell's words; `%XX` is the byte XX,
// so `%2B` is a plus sign within a word and `%20` parts words as a space
// does; a `%` not before two hex digits is itself, and %00 is dropped (no
// command line holds a NUL).  Empty words are dropped, as a shell drops
// them.
std::vector<std::string> commandLineOf(std::string_view query);

}  // namespace web
