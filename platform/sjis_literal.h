// SPDX-License-Identifier: MIT
// Shift-JIS text literals written as UTF-8 in the source.
//
// "移動回数%s"_sj is the NUL-terminated Shift-JIS byte string of the text,
// converted while compiling: ASCII stays as it is, half-width katakana become
// their single bytes 0xA1-0xDF, every other character its two-byte CP932 code.
// A character that Shift-JIS cannot hold stops the build.  The bytes live in
// static storage, so the pointer stays valid for the whole run.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sjis {

struct JisPair {
    std::uint16_t unicode;
    std::uint16_t code;
};

inline constexpr JisPair jisTable[] = {
#include "pc98/jis_table.inc"
};

// The two-byte code of a BMP character, or 0 when CP932 has none.
constexpr std::uint16_t doubleByteCode(std::uint32_t unicode) {
    std::size_t low = 0;
    std::size_t high = sizeof jisTable / sizeof jisTable[0];
    while (low < high) {
        std::size_t middle = (low + high) / 2;
        if (jisTable[middle].unicode < unicode) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    if (low < sizeof jisTable / sizeof jisTable[0] && jisTable[low].unicode == unicode) {
        return jisTable[low].code;
    }
    return 0;
}

template <std::size_t N>
struct Utf8Literal {
    char bytes[N] {};
    constexpr Utf8Literal(const char (&text)[N]) {
        for (std::size_t i = 0; i < N; ++i) {
            bytes[i] = text[i];
        }
    }
};

template <std::size_t N>
struct Encoded {
    char bytes[N] {};  // never longer than the UTF-8 it came from
    std::size_t length = 0;
};

void characterHasNoShiftJisCode();  // not constexpr: calling it fails the build
void textIsNotUtf8();

template <std::size_t N>
constexpr Encoded<N> encode(const Utf8Literal<N>& text) {
    Encoded<N> out;
    std::size_t i = 0;
    while (i + 1 < N) {
        auto byte = static_cast<unsigned char>(text.bytes[i]);
        std::uint32_t unicode = 0;
        std::size_t extra = 0;
        if (byte < 0x80) {
            unicode = byte;
        } else if ((byte & 0xE0) == 0xC0) {
            unicode = byte & 0x1F;
            extra = 1;
        } else if ((byte & 0xF0) == 0xE0) {
            unicode = byte & 0x0F;
            extra = 2;
        } else {
            textIsNotUtf8();
        }
        if (i + extra + 1 >= N) {  // a sequence cut off by the end
            textIsNotUtf8();
        }
        for (std::size_t k = 1; k <= extra; ++k) {
            auto next = static_cast<unsigned char>(text.bytes[i + k]);
            if ((next & 0xC0) != 0x80) {
                textIsNotUtf8();
            }
            unicode = unicode << 6 | (next & 0x3F);
        }
        i += extra + 1;
        if (unicode < 0x80) {
            out.bytes[out.length++] = static_cast<char>(unicode);
        } else if (unicode >= 0xFF61 && unicode <= 0xFF9F) {
            out.bytes[out.length++] = static_cast<char>(unicode - 0xFF61 + 0xA1);
        } else {
            std::uint16_t code = doubleByteCode(unicode);
            if (code == 0) {
                characterHasNoShiftJisCode();
            }
            out.bytes[out.length++] = static_cast<char>(code >> 8);
            out.bytes[out.length++] = static_cast<char>(code & 0xFF);
        }
    }
    out.bytes[out.length] = '\0';
    return out;
}

template <Utf8Literal Text>
inline constexpr auto encoded = encode(Text);

}  // namespace sjis

template <sjis::Utf8Literal Text>
constexpr const char* operator""_sj() {
    return sjis::encoded<Text>.bytes;
}

// The byte length of a converted literal, for fixed texts whose size matters.
template <sjis::Utf8Literal Text>
constexpr std::size_t operator""_sjlen() {
    return sjis::encoded<Text>.length;
}
