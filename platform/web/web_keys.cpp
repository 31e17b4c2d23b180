// SPDX-License-Identifier: MIT
#include "platform/web/web_keys.h"

#include "platform/pc98/jis_keys.h"
#include "platform/pc98/keyboard.h"

namespace web {

namespace {

// What the JIS key with this scan code types, with or without SHIFT; 0 for
// nothing.
std::uint8_t typedBy(std::uint8_t scan, bool shifted) {
    for (char32_t c = 0x20; c < 0x7F; ++c) {
        pc98::JisKey key = pc98::jisKeyOf(c);
        if (key.found && key.scan == scan && key.shifted == shifted) return static_cast<std::uint8_t>(c);
    }
    return 0;
}

bool isLetter(std::uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

StruckKey mainKey(std::uint8_t placeCharacter, std::uint8_t keycap, std::uint8_t state) {
    pc98::JisKey place = pc98::jisKeyOf(placeCharacter);
    if (!place.found) return {};
    const bool shift = (state & pc98::StateShift) != 0;
    StruckKey key {place.scan, 0};
    if ((state & pc98::StateCtrl) != 0) {
        std::uint8_t c = keycap != 0 ? keycap : typedBy(place.scan, false);
        key.character = c >= 0x40 && c < 0x80 ? static_cast<std::uint8_t>(c & 0x1F) : c;
        return key;
    }
    if ((state & pc98::StateKana) != 0) {
        if (std::uint8_t kana = pc98::kanaOf(place.scan, shift)) {
            key.character = kana;
            return key;
        }
    }
    const bool caps = (state & pc98::StateCaps) != 0;
    if (!shift && keycap != 0) {
        key.character = keycap;
        return key;
    }
    // The JIS key's own character; the letters follow SHIFT xor CAPS, and a
    // key with nothing of its own under SHIFT (0) types its plain one.
    std::uint8_t plain = typedBy(place.scan, false);
    std::uint8_t c = shift ? typedBy(place.scan, true) : plain;
    if (c == 0) c = plain;
    if (isLetter(c) && caps) c = static_cast<std::uint8_t>(c ^ 0x20);
    key.character = c;
    return key;
}

}  // namespace web
