// SPDX-License-Identifier: MIT
// Writes the glyph table of the PC-98 text screen's pictures from GNU
// Unifont's Japanese forms (Debian's unifont package, unifont_jp.hex):
//
//   gen_font_table /usr/share/unifont/unifont_jp.hex font_table.cpp
//
// Half-width: the one-byte codes 0x20-0x7E and 0xA1-0xDF, 8 x 16, with the
// yen sign at 0x5C as on the PC-98.  Full-width: every two-byte Shift-JIS
// code that CP932 (glibc's iconv) maps to a character, 16 x 16, but the NEC
// rows 9-12 (0x8540-0x86FC: half-width forms and the box glyphs, which the
// rasteriser draws itself) and the user-defined area.  Glyphs that Unifont
// draws 8 dots wide (Greek, Cyrillic, some signs) stand in the middle of
// their 16; box drawing is stretched to the whole 16 so its lines join.
#include <iconv.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::vector<std::uint8_t> bytesOf(const std::string& hex) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(static_cast<std::uint8_t>(hexValue(hex[i]) * 16 + hexValue(hex[i + 1])));
    }
    return out;
}

// The Unicode character of a two-byte Shift-JIS code, or 0.
std::uint32_t unicodeOf(iconv_t cd, int code) {
    char in[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    unsigned char out[16];
    char* inp = in;
    char* outp = reinterpret_cast<char*>(out);
    std::size_t inLeft = 2, outLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0 ||
        sizeof out - outLeft != 4) {
        return 0;
    }
    std::uint32_t cp = 0;
    for (int i = 3; i >= 0; --i) cp = cp << 8 | out[i];  // little-endian
    return cp;
}

void writeBytes(std::ostream& out, const std::uint8_t* bytes, int count) {
    char buffer[8];
    for (int i = 0; i < count; ++i) {
        std::snprintf(buffer, sizeof buffer, "0x%02X,", bytes[i]);
        out << buffer;
    }
}

using Glyphs = std::unordered_map<std::uint32_t, std::string>;  // code point: its hex rows

// The glyphs of a Unifont .hex file ("CODE:ROWS" lines); false if it cannot
// be read.
bool readGlyphs(const char* path, Glyphs& glyphs) {
    std::ifstream hexFile(path);
    if (!hexFile) return false;
    for (std::string line; std::getline(hexFile, line);) {
        std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        glyphs[static_cast<std::uint32_t>(std::stoul(line.substr(0, colon), nullptr, 16))] = line.substr(colon + 1);
    }
    return true;
}

struct HalfWidth {
    std::uint8_t rows[256][16] = {};
    bool present[256] = {};
    int count = 0;
};

// The one-byte codes, 8 x 16 each; false (and why) if Unifont lacks one.
bool halfWidthGlyphs(const Glyphs& glyphs, HalfWidth& half) {
    for (int code = 0x20; code <= 0xDF; ++code) {
        if (code > 0x7E && code < 0xA1) continue;
        auto cp = static_cast<std::uint32_t>(code == 0x5C ? 0xA5 : code < 0x80 ? code : 0xFF61 + (code - 0xA1));
        auto it = glyphs.find(cp);
        if (it == glyphs.end() || it->second.size() != 32) {
            std::cerr << "gen_font_table: no 8 x 16 glyph for byte " << std::hex << code << "\n";
            return false;
        }
        std::vector<std::uint8_t> rows = bytesOf(it->second);
        for (std::size_t r = 0; r < 16; ++r) half.rows[code][r] = rows[r];
        half.present[code] = true;
        ++half.count;
    }
    return true;
}

// A glyph 8 dots wide in 16: box drawing stretched over the whole 16 so
// that its lines join, anything else in the middle.
std::vector<std::uint8_t> widened(const std::vector<std::uint8_t>& narrowRows, std::uint32_t cp) {
    const bool boxDrawing = cp >= 0x2500 && cp <= 0x257F;
    std::vector<std::uint8_t> rows(32, 0);
    for (std::size_t r = 0; r < 16; ++r) {
        unsigned narrow = narrowRows[r];
        unsigned row16 = 0;
        if (boxDrawing) {
            for (int x = 0; x < 16; ++x) {
                if (narrow & (0x80u >> (x / 2))) row16 |= 0x8000u >> x;
            }
        } else {
            row16 = narrow << 4;
        }
        rows[r * 2] = static_cast<std::uint8_t>(row16 >> 8);
        rows[r * 2 + 1] = static_cast<std::uint8_t>(row16 & 0xFF);
    }
    return rows;
}

struct FullWidth {
    std::map<int, std::vector<std::uint8_t>> rows;  // by code, in order
    int unmapped = 0, missing = 0;
};

// Every two-byte code CP932 maps to a character, 16 x 16 each, but the NEC
// rows 9-12 (the rasteriser draws those) and the user-defined area.
FullWidth fullWidthGlyphs(const Glyphs& glyphs, iconv_t cd) {
    FullWidth wide;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (lead > 0x9F && lead < 0xE0) continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F) continue;
            int code = lead << 8 | trail;
            if (code >= 0x8540 && code <= 0x86FC) continue;  // NEC rows 9-12
            if (code >= 0xF040 && code <= 0xF9FC) continue;  // user-defined
            std::uint32_t cp = unicodeOf(cd, code);
            if (cp == 0 || (cp >= 0xE000 && cp <= 0xF8FF)) {
                ++wide.unmapped;
                continue;
            }
            auto it = glyphs.find(cp);
            std::vector<std::uint8_t> bytes = it == glyphs.end() ? std::vector<std::uint8_t>() : bytesOf(it->second);
            if (bytes.size() == 32) {
                wide.rows[code] = bytes;
            } else if (bytes.size() == 16) {
                wide.rows[code] = widened(bytes, cp);
            } else {
                ++wide.missing;
            }
        }
    }
    return wide;
}

// The table as C++ source (platform/raster/font_table.h); false if it
// cannot be written.
bool writeTable(const char* path, const HalfWidth& half, const FullWidth& wide) {
    std::ofstream out(path);
    out << "// Generated by tools/gen_font_table.cpp from GNU Unifont (unifont_jp.hex,\n"
           "// GPL-2+, as Debian's unifont package states); do not edit.\n"
           "#include \"font_table.h\"\n\nnamespace raster::font_table {\n\n";
    out << "const std::uint8_t halfRows[256][16] = {\n";
    for (int code = 0; code < 256; ++code) {
        out << "{";
        writeBytes(out, half.rows[code], 16);
        out << "},\n";
    }
    out << "};\n\nconst bool halfPresent[256] = {";
    for (int code = 0; code < 256; ++code)
        out << (half.present[code] ? "true," : "false,") << (code % 16 == 15 ? "\n" : "");
    out << "};\n\nconst int wideCount = " << wide.rows.size() << ";\n\nconst std::uint16_t wideCodes[] = {\n";
    int n = 0;
    for (const auto& [code, rows] : wide.rows) {
        char buffer[10];
        std::snprintf(buffer, sizeof buffer, "0x%04X,", code);
        out << buffer << (++n % 16 == 0 ? "\n" : "");
    }
    out << "};\n\nconst std::uint8_t wideRows[][32] = {\n";
    for (const auto& [code, rows] : wide.rows) {
        out << "{";
        writeBytes(out, rows.data(), 32);
        out << "},\n";
    }
    out << "};\n\n}  // namespace raster::font_table\n";
    out.close();
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: gen_font_table unifont_jp.hex font_table.cpp\n";
        return 2;
    }
    Glyphs glyphs;
    if (!readGlyphs(argv[1], glyphs)) {
        std::cerr << "gen_font_table: cannot read " << argv[1] << "\n";
        return 1;
    }
    HalfWidth half;
    if (!halfWidthGlyphs(glyphs, half)) return 1;
    iconv_t cd = iconv_open("UTF-32LE", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        std::cerr << "gen_font_table: iconv has no CP932\n";
        return 1;
    }
    FullWidth wide = fullWidthGlyphs(glyphs, cd);
    iconv_close(cd);
    if (!writeTable(argv[2], half, wide)) {
        std::cerr << "gen_font_table: cannot write " << argv[2] << "\n";
        return 1;
    }
    std::cout << "gen_font_table: " << half.count << " half-width and " << wide.rows.size() << " full-width glyphs ("
              << wide.unmapped << " codes without a character, " << wide.missing << " without a glyph)\n";
    return 0;
}
