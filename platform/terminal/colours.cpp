// SPDX-License-Identifier: MIT
// The renderer's pen: the PC-98's eight colours with reverse, underline
// and blink as SGR sequences, in 24-bit colour, xterm's 256 colours or the
// sixteen ANSI colours, changing only what differs from the pen in use.
#include <string>

#include "platform/pc98/display.h"
#include "renderer.h"
#include "renderer_parts.h"

namespace term {

using rendering::appendNumber;

namespace {

// The ANSI colour number (R 1, G 2, B 4) of a PC-98 colour index (B 1, R 2, G 4).
int ansiOf(int colour) { return ((colour & 2) ? 1 : 0) | ((colour & 4) ? 2 : 0) | ((colour & 1) ? 4 : 0); }

// Pure PC-98 colours in xterm's palette: black, blue, red, magenta, green,
// cyan, yellow, white.
constexpr int palette256[8] = {16, 21, 196, 201, 46, 51, 226, 231};

}  // namespace

ColourMode colourModeFor(const char* term, const char* colorterm) {
    std::string t = term ? term : "";
    std::string c = colorterm ? colorterm : "";
    if (t == "linux" || t == "vt100" || t == "vt220" || t == "dumb" || t.rfind("linux", 0) == 0) {
        return ColourMode::Basic;
    }
    if (c == "truecolor" || c == "24bit") {
        return ColourMode::TrueColour;
    }
    return ColourMode::Palette256;
}

void Renderer::appendColour(int colour, bool background, std::string& out) const {
    switch (mode_) {
    case ColourMode::TrueColour: {
        pc98::Rgb rgb = pc98::rgbOf(colour);
        out += background ? "48;2;" : "38;2;";
        appendNumber(rgb.red, out);
        out += ';';
        appendNumber(rgb.green, out);
        out += ';';
        appendNumber(rgb.blue, out);
        break;
    }
    case ColourMode::Palette256:
        out += background ? "48;5;" : "38;5;";
        appendNumber(palette256[colour & 7], out);
        break;
    case ColourMode::Basic:
        // Bright foregrounds; the Linux console has only dark backgrounds.
        if (background) {
            appendNumber(40 + ansiOf(colour), out);
        } else {
            appendNumber(colour == 0 ? 30 : 90 + ansiOf(colour), out);
        }
        break;
    }
}

void Renderer::usePen(std::uint8_t style, std::string& out) {
    int colour = style & 7;
    bool reverse = style & StyleReverse;
    if (pen_ != PenUnknown && pen_ != PenHidden && mode_ != ColourMode::Basic) {
        // Only what differs from the pen in use; the ground stays black.
        out += "\x1b[";
        bool first = true;
        auto add = [&](const char* code) {
            if (!first) out += ';';
            out += code;
            first = false;
        };
        if ((pen_ ^ style) & StyleReverse) add(reverse ? "7" : "27");
        if ((pen_ ^ style) & StyleUnderline) add((style & StyleUnderline) ? "4" : "24");
        if ((pen_ ^ style) & StyleBlink) add((style & StyleBlink) ? "5" : "25");
        if ((pen_ & 7) != colour) {
            if (!first) out += ';';
            appendColour(colour, false, out);
        }
        out += 'm';
        pen_ = style;
        return;
    }
    out += "\x1b[0;";
    if (style & StyleUnderline) out += "4;";
    if (style & StyleBlink) out += "5;";
    if (reverse && mode_ == ColourMode::Basic) {
        // Reverse video as colours: SGR 7 would swap the Linux console's
        // brightness onto the glyph.
        out += "30;";
        appendColour(colour, true, out);
    } else {
        if (reverse) out += "7;";
        appendColour(colour, false, out);
        out += ';';
        appendColour(0, true, out);
    }
    out += 'm';
    pen_ = style;
}

void Renderer::useHiddenPen(std::string& out) {
    // Concealed, and drawn in the background's own colour where the terminal
    // does not conceal.
    out += "\x1b[0;8;";
    appendColour(0, false, out);
    out += ';';
    appendColour(0, true, out);
    out += 'm';
    pen_ = PenHidden;
}

}  // namespace term
