// SPDX-License-Identifier: MIT
#include "session.h"

namespace term {

Session::Session(pc98::TextConsole& console, pc98::Keyboard& keyboard, DecoderOptions options, ColourMode colours)
    : console_(console),
      keyboard_(keyboard),
      options_(options),
      decoder_(options),
      renderer_(colours),
      takenSeen_(keyboard.taken()) {}

bool Session::apply() {
    bool any = false;
    bool keyStruck = false;
    for (const InputEvent& e : events_) {
        switch (e.kind) {
        case InputEvent::Kind::Key:
            // While the terminal is too small for the screen no key reaches
            // the game: a player cannot see what it would do.
            if (renderer_.showingSizeMessage()) break;
            keyboard_.setKeyState(e.keyState);
            any = true;
            if (!heldBack_.empty() || ((e.keyState & pc98::StateCtrl) && !(seenState_ & pc98::StateCtrl))) {
                heldBack_.push_back(e);  // CTRL first; the key (and any after it) on the next look
                break;
            }
            keyboard_.press(e.scan, e.character);
            keyStruck = true;
            break;
        case InputEvent::Kind::KeyState:
            keyboard_.setKeyState(e.keyState);
            any = true;
            break;
        case InputEvent::Kind::Request: requests_.push_back(static_cast<char>(e.character)); break;
        case InputEvent::Kind::KittySupported:
            if (protocol_ == Protocol::None) {
                protocol_ = Protocol::Kitty;
                decoder_.setKittyActive(true);
            }
            break;
        case InputEvent::Kind::DeviceAttributes:
            // No kitty answer came before it: xterm's modifyOtherKeys at
            // least tells SHIFT+SPACE from SPACE.  The Linux console has its
            // shift state polled instead.
            if (protocol_ == Protocol::None && !options_.linuxConsole) {
                protocol_ = Protocol::ModifyOtherKeys;
            }
            break;
        }
    }
    events_.clear();
    if (keyStruck) {
        heldPlace_ = decoder_.keyModifiersHeld() ? keyboard_.count() : 0;
    }
    takenSeen_ = keyboard_.taken();
    return any;
}

bool Session::input(const char* bytes, std::size_t length, std::uint64_t nowUs) {
    decoder_.feed(bytes, length, nowUs, events_);
    return apply();
}

bool Session::tick(std::uint64_t nowUs) {
    decoder_.tick(nowUs, events_);
    return apply();
}

bool Session::modifiersPolled(bool shift, bool ctrl, bool alt) {
    decoder_.setPolledModifiers(shift, ctrl, alt, events_);
    return apply();
}

void Session::noteKeysTaken() {
    if (heldPlace_ > 0) {
        std::uint64_t taken = keyboard_.taken() - takenSeen_;
        heldPlace_ = taken >= static_cast<std::uint64_t>(heldPlace_) ? 0 : heldPlace_ - static_cast<int>(taken);
        if (heldPlace_ <= 0) {
            heldPlace_ = 0;
            decoder_.releaseKeyModifiers(events_);
            apply();
        }
    }
    if (!heldBack_.empty()) {
        // The game has been back since CTRL came, and could see it: now the
        // keys, under the key state as it is (a later change is newer).
        for (const InputEvent& e : heldBack_) {
            if (!renderer_.showingSizeMessage()) keyboard_.press(e.scan, e.character);
        }
        heldBack_.clear();
        if (decoder_.keyModifiersHeld()) heldPlace_ = keyboard_.count();
    }
    seenState_ = keyboard_.keyState();
    takenSeen_ = keyboard_.taken();
}

Session::Protocol Session::takeProtocolChange() {
    if (protocol_ == Protocol::None || protocolReported_) {
        return Protocol::None;
    }
    protocolReported_ = true;
    return protocol_;
}

void Session::frame(int columns, int rows, bool repaint, std::string& out) {
    noteKeysTaken();
    if (repaint || columns != columns_ || rows != rows_) {
        renderer_.invalidate();
        drawn_ = false;
        columns_ = columns;
        rows_ = rows;
    }
    std::vector<pc98::SecretRun> hidden = console_.takeSecretRuns();
    if (drawn_ && hidden.empty() && console_.generation() == shownGeneration_) {
        return;
    }
    renderer_.render(console_, hidden, columns, rows, out);
    shownGeneration_ = console_.generation();
    drawn_ = true;
}

}  // namespace term
