// SPDX-License-Identifier: MIT
// The terminal back end without its I/O: what comes in from the terminal
// goes through the key decoder into the machine's keyboard, and what the
// console shows goes through the renderer back out.  The front end feeds it
// from the tty; tests feed it from a script and a terminal emulator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "key_decoder.h"
#include "platform/pc98/keyboard.h"
#include "platform/pc98/text_console.h"
#include "renderer.h"

namespace term {

class Session {
public:
    // The kitty keyboard flags asked for: disambiguate (1), event types (2),
    // alternate keys (4), every key as an escape code (8), the text (16).
    static constexpr int KittyFlags = 31;

    Session(pc98::TextConsole& console, pc98::Keyboard& keyboard, DecoderOptions options, ColourMode colours);

    // Bytes from the terminal, read at nowUs.  True when a key or a change
    // of the key state went into the keyboard.
    bool input(const char* bytes, std::size_t length, std::uint64_t nowUs);
    // Time has passed with nothing read.
    bool tick(std::uint64_t nowUs);
    // The Linux console's shift state.
    bool modifiersPolled(bool shift, bool ctrl, bool alt);
    // When tick next has something to do.
    std::uint64_t nextDeadlineUs() const { return decoder_.nextDeadlineUs(); }

    // Call whenever the game may have taken keys (before a frame, a wait):
    // SHIFT or GRPH that came with a key is let go once the key is gone,
    // and a key held back behind a new CTRL goes into the key buffer.
    void noteKeysTaken();

    // The letters of the keys that asked for words since the last call
    // (platform/readout.h); the front end asks for them.
    std::vector<char> takeRequests() {
        std::vector<char> taken;
        taken.swap(requests_);
        return taken;
    }

    // What the terminal answered calls for: the kitty flags pushed, or
    // modifyOtherKeys switched on.  Each is reported once.
    enum class Protocol { None, Kitty, ModifyOtherKeys };
    Protocol takeProtocolChange();

    // The bytes that bring a columns x rows terminal up to date; nothing
    // when nothing changed.  repaint: its contents are unknown.
    void frame(int columns, int rows, bool repaint, std::string& out);

    // The game has asked the terminal what it speaks (and, with
    // cursorReport, where the cursor is); see KeyDecoder::awaitAnswers.
    void awaitAnswers(bool cursorReport, std::uint64_t sinceUs) { decoder_.awaitAnswers(cursorReport, sinceUs); }

    // The terminal draws ambiguous-width characters two columns wide.
    void setAmbiguousWide(bool wide) { renderer_.setAmbiguousWide(wide); }

private:
    bool apply();

    pc98::TextConsole& console_;
    pc98::Keyboard& keyboard_;
    DecoderOptions options_;
    KeyDecoder decoder_;
    Renderer renderer_;
    std::vector<InputEvent> events_;
    std::vector<char> requests_;
    std::uint64_t shownGeneration_ = 0;
    bool drawn_ = false;
    int columns_ = 0;
    int rows_ = 0;
    Protocol protocol_ = Protocol::None;
    bool protocolReported_ = false;
    // The key that brought SHIFT or GRPH, as its place in the key buffer
    // (1 the head); 0 for none.
    int heldPlace_ = 0;
    std::uint64_t takenSeen_ = 0;  // the keyboard's count of keys taken, when last looked at
    // On a PC-98 CTRL goes down before the key it is held with, and the
    // game sees CTRL held before the key arrives.  A terminal sends the two
    // at once: the key that brings CTRL is held back until the game has
    // been back once and could look at the key state.  seenState_ is the
    // key state when the game last handed over to the host.
    std::vector<InputEvent> heldBack_;
    std::uint8_t seenState_ = 0;
};

}  // namespace term
