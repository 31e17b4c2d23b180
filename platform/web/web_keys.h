// SPDX-License-Identifier: MIT
// A key of the page's main keyboard as the PC-98 key it strikes, by the
// desktop keyboard's rule (platform/pc98/desktop_keyboard.h), the window's
// too.
#pragma once

#include <cstdint>

#include "platform/pc98/desktop_keyboard.h"

namespace web {

// placeCharacter: a character the JIS key at the key's place types (the
// page knows each place, KeyboardEvent.code, by the JIS keycap there), 0
// for a main key with no place on the JIS keyboard; keycap: the printable
// ASCII character the key types on the desktop's own layout with no
// modifier held (KeyboardEvent.key as the page last saw it so, or the
// browser's keyboard map), 0 where it is not known; state: the key-state
// byte.
pc98::DesktopKey mainKey(std::uint8_t placeCharacter, std::uint8_t keycap, std::uint8_t state);

}  // namespace web
