// SPDX-License-Identifier: MIT
#include "jis_keys.h"

namespace pc98 {

namespace {

// Main keys by scan code: the character without and with SHIFT (0: none),
// then the kana without and with SHIFT.
struct MainKey {
    // Scan codes run from 0x01 to 0x34 with gaps, so the lookups compare this field instead of
    // using it as an index.
    std::uint8_t scan;
    char plain;
    char shifted;
    std::uint8_t kana;
    std::uint8_t kanaShifted;
};

// Each lookup scans the rows in order and returns the first match, so a character or kana byte
// listed twice would only ever find its earlier row. The kana columns between them cover each byte
// from 0xA1 to 0xDF. A key whose kana does not change with SHIFT repeats the byte in both columns.
constexpr MainKey mainKeys[] = {
    {0x01, '1', '!', 0xC7, 0xC7}, {0x02, '2', '"', 0xCC, 0xCC}, {0x03, '3', '#', 0xB1, 0xA7},
    {0x04, '4', '$', 0xB3, 0xA9}, {0x05, '5', '%', 0xB4, 0xAA}, {0x06, '6', '&', 0xB5, 0xAB},
    {0x07, '7', '\'', 0xD4, 0xAC}, {0x08, '8', '(', 0xD5, 0xAD}, {0x09, '9', ')', 0xD6, 0xAE},
    {0x0A, '0', 0, 0xDC, 0xA6}, {0x0B, '-', '=', 0xCE, 0xCE}, {0x0C, '^', '`', 0xCD, 0xCD},
    {0x0D, '\\', '|', 0xB0, 0xB0},
    {0x10, 'q', 'Q', 0xC0, 0xC0}, {0x11, 'w', 'W', 0xC3, 0xC3}, {0x12, 'e', 'E', 0xB2, 0xA8},
    {0x13, 'r', 'R', 0xBD, 0xBD}, {0x14, 't', 'T', 0xB6, 0xB6}, {0x15, 'y', 'Y', 0xDD, 0xDD},
    {0x16, 'u', 'U', 0xC5, 0xC5}, {0x17, 'i', 'I', 0xC6, 0xC6}, {0x18, 'o', 'O', 0xD7, 0xD7},
    {0x19, 'p', 'P', 0xBE, 0xBE}, {0x1A, '@', '~', 0xDE, 0xDE}, {0x1B, '[', '{', 0xDF, 0xA2},
    {0x1D, 'a', 'A', 0xC1, 0xC1}, {0x1E, 's', 'S', 0xC4, 0xC4}, {0x1F, 'd', 'D', 0xBC, 0xBC},
    {0x20, 'f', 'F', 0xCA, 0xCA}, {0x21, 'g', 'G', 0xB7, 0xB7}, {0x22, 'h', 'H', 0xB8, 0xB8},
    {0x23, 'j', 'J', 0xCF, 0xCF}, {0x24, 'k', 'K', 0xC9, 0xC9}, {0x25, 'l', 'L', 0xD8, 0xD8},
    {0x26, ';', '+', 0xDA, 0xDA}, {0x27, ':', '*', 0xB9, 0xB9}, {0x28, ']', '}', 0xD1, 0xA3},
    {0x29, 'z', 'Z', 0xC2, 0xAF}, {0x2A, 'x', 'X', 0xBB, 0xBB}, {0x2B, 'c', 'C', 0xBF, 0xBF},
    {0x2C, 'v', 'V', 0xCB, 0xCB}, {0x2D, 'b', 'B', 0xBA, 0xBA}, {0x2E, 'n', 'N', 0xD0, 0xD0},
    {0x2F, 'm', 'M', 0xD3, 0xD3}, {0x30, ',', '<', 0xC8, 0xA4}, {0x31, '.', '>', 0xD9, 0xA1},
    {0x32, '/', '?', 0xD2, 0xA5}, {0x33, 0, '_', 0xDB, 0xDB},
    {0x34, ' ', 0, 0, 0},
};

}  // namespace

JisKey jisKeyOf(char32_t character) {
    // 0 marks an empty place in the table, so it is no character to look up, and no row holds
    // anything above 0x7E.
    if (character == 0 || character > 0x7E) {
        return {};
    }
    for (const MainKey& key : mainKeys) {
        if (key.plain != 0 && static_cast<char32_t>(key.plain) == character) {
            return JisKey {key.scan, false, true};
        }
        if (key.shifted != 0 && static_cast<char32_t>(key.shifted) == character) {
            return JisKey {key.scan, true, true};
        }
    }
    // found stays false here. The scan code alone could not tell, because 0 is also the scan code
    // of ESC.
    return {};
}

std::uint8_t kanaOf(std::uint8_t scan, bool shifted) {
    for (const MainKey& key : mainKeys) {
        // Scan 0x03 gives 0xB1, and with SHIFT 0xA7; scan 0x34, the space bar, has 0 in both
        // columns.
        if (key.scan == scan) {
            return shifted ? key.kanaShifted : key.kana;
        }
    }
    return 0;
}

JisKey jisKeyOfKana(std::uint8_t kana) {
    // Without this test a kana of 0 would match the space row, whose kana columns are 0.
    if (kana == 0) {
        return {};
    }
    // The unshifted column is searched first, so a byte that stands in both columns, such as 0xC7
    // on scan 0x01, is reported without SHIFT.
    for (const MainKey& key : mainKeys) {
        if (key.kana == kana) {
            return JisKey {key.scan, false, true};
        }
    }
    // Only bytes that need SHIFT get this far: 0xA7 is found on scan 0x03.
    for (const MainKey& key : mainKeys) {
        if (key.kanaShifted == kana) {
            return JisKey {key.scan, true, true};
        }
    }
    return {};
}

TypedKey keyOfText(char32_t cp, bool kanaLock) {
    // Forms that stand for ASCII characters.
    if (cp >= 0xFF01 && cp <= 0xFF5E) {
        // U+FF21, the full-width A, becomes 0x41 and goes on as plain ASCII.
        cp -= 0xFEE0;  // full-width ASCII from an input method
    } else if (cp == 0x3000) {
        cp = ' ';
    } else if (cp == 0xA5) {
        cp = '\\';  // the yen sign is the JIS keyboard's backslash
    } else if (cp == 0x203E) {
        cp = '~';
    }

    if (cp >= 0xFF61 && cp <= 0xFF9F) {
        // Half-width katakana: the byte, with the scan code of the key that
        // types it in kana mode.
        auto kana = static_cast<std::uint8_t>(0xA1 + (cp - 0xFF61));
        // U+FF71 gives 0xA1 + 0x10 = 0xB1, which is found on scan 0x03. The kana lock plays no
        // part on this path.
        JisKey key = jisKeyOfKana(kana);
        return TypedKey {key.scan, kana, key.shifted, true, key.found};
    }
    if (cp < 0x20 || cp > 0x7E) {
        return {};  // no key of the JIS keyboard types it
    }
    JisKey key = jisKeyOf(cp);
    if (!key.found) return {};
    auto character = static_cast<std::uint8_t>(cp);
    if (kanaLock) {
        // A kana of 0 leaves the ASCII character as it is, so a space stays a space under the
        // lock. The letter a becomes 0xC1, and #, which is scan 0x03 with SHIFT, becomes 0xA7.
        if (std::uint8_t kana = kanaOf(key.scan, key.shifted)) {
            character = kana;
        }
    }
    return TypedKey {key.scan, character, key.shifted, false, true};
}

}  // namespace pc98
