// SPDX-License-Identifier: MIT
// The pointer's rule.  See pointer.h.
#include "platform/pointer.h"

#include <cstdlib>

#include "platform/pc98/jis_keys.h"
#include "platform/pc98/text_console.h"
#include "platform/platform.h"

namespace pointer {

namespace {

// The cell of the box under a dot, 0 for none.
int boxCellOf(Dot dot) {
    if (dot.x < 0 || dot.y < 0 || dot.x >= pc98::ScreenDotsWide || dot.y >= pc98::ScreenDotsTall) {
        return 0;
    }
    return boxCellAt(dot.x / pc98::CellDotsWide + 1, dot.y / pc98::CellDotsTall + 1);
}

// What a key types on this keyboard: its one key-buffer entry, or 0 when it
// types nothing or more than one character.
std::uint16_t entryOf(const pc98::Keyboard& keyboard, Key key) {
    pc98::Keyboard trial = keyboard;
    trial.flush();
    trial.setKeyState(0);
    trial.press(key.scan, key.character);
    return trial.count() == 1 ? trial.peek() : 0;
}

// Whether a key picks the cell: what it types, as the game maps it.
bool picks(const pc98::Keyboard& keyboard, Key key, int cell) {
    std::uint16_t entry = entryOf(keyboard, key);
    return entry != 0 && cellPickedBy(entry) == cell;
}

// The key that picks a cell in the layout in force: of the keys a player
// would press for a cell, the first that does.  The numeric pad's block
// (the desktop layout's), the function keys (a notebook block's top row),
// then the main keyboard's keys, each without SHIFT.
bool cellKey(const pc98::Keyboard& keyboard, int cell, Key& found) {
    namespace scan = pc98::scan;
    auto tryKey = [&](Key key) {
        if (!picks(keyboard, key, cell)) return false;
        found = key;
        return true;
    };
    for (std::uint8_t editing : {scan::HomeClr, scan::Help}) {
        if (tryKey(Key {editing, 0})) return true;
    }
    for (int i = 0; i < pc98::PadKeys; ++i) {
        auto character = static_cast<std::uint8_t>(pc98::PadCharacters[i]);
        if (tryKey(Key {static_cast<std::uint8_t>(scan::PadMinus + i), character})) return true;
    }
    if (tryKey(Key {scan::Return, '\r'})) return true;
    for (int f = 0; f < 10; ++f) {
        if (tryKey(Key {static_cast<std::uint8_t>(scan::F1 + f), 0})) return true;
    }
    for (char32_t c = '!'; c <= '~'; ++c) {
        pc98::JisKey key = pc98::jisKeyOf(c);
        if (key.found && !key.shifted && tryKey(Key {key.scan, static_cast<std::uint8_t>(c)})) return true;
    }
    return false;
}

void add(Keys& keys, Key key) { keys.keys[keys.count++] = key; }

}  // namespace

Keys keysOf(Dot press, Dot release, const pc98::Keyboard& keyboard, bool keysPending) {
    Keys keys;
    if (!playAwaitsKey()) {
        return keys;
    }
    // A quarter of a box cell, each way, in dots.
    const BoxCellSize size = boxCellSize();
    const int quarterWide = size.columns * pc98::CellDotsWide / 4;
    const int quarterTall = size.rows * pc98::CellDotsTall / 4;
    const int dx = release.x - press.x;
    const int dy = release.y - press.y;
    const int cell = boxCellOf(press);
    Key key {};
    if (std::abs(dx) < quarterWide && std::abs(dy) < quarterTall) {
        if (cell != 0 && cellKey(keyboard, cell, key)) add(keys, key);
        return keys;
    }
    if (cell != 0 && (keysPending || pieceAnchorAt(cell) != pickedAnchor()) && cellKey(keyboard, cell, key)) {
        add(keys, key);
    }
    namespace scan = pc98::scan;
    if (std::abs(dx) >= std::abs(dy)) {
        add(keys, Key {dx > 0 ? scan::Right : scan::Left, 0});
    } else {
        add(keys, Key {dy > 0 ? scan::Down : scan::Up, 0});
    }
    return keys;
}

void strike(pc98::Keyboard& keyboard, Dot press, Dot release) {
    Keys keys = keysOf(press, release, keyboard, !keyboard.empty());
    for (int i = 0; i < keys.count; ++i) {
        keyboard.press(keys.keys[i].scan, keys.keys[i].character);
    }
}

}  // namespace pointer
