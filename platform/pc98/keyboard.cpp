// SPDX-License-Identifier: MIT
// The PC-98 keyboard buffer, key state and function-key table.  See
// keyboard.h.

#include "platform/pc98/keyboard.h"

#include <algorithm>

namespace pc98 {

namespace {

// F-key entries (keys 1-20 and 32-41) hold up to 15 bytes before their NUL,
// the editing keys (21-31) up to 5.
constexpr int FunctionKeyLength = 15;
constexpr int EditorKeyLength = 5;
constexpr std::uint8_t LabelMark = 0xFE;  // then 5 label bytes, then what is typed
constexpr int LabelLength = 5;

bool isEditorKey(int keyNumber) { return keyNumber >= 21 && keyNumber <= 31; }

// Both limits are below DefinitionBytes, so a stored definition always keeps at least one NUL
// after its text.
int maximumLength(int keyNumber) { return isEditorKey(keyNumber) ? EditorKeyLength : FunctionKeyLength; }

// Keys without an entry in the table below (21, 22, 30 and 32 to 41) start out empty and type
// nothing.
struct Default {
    int keyNumber;
    const char* text;
};

// A fresh PC-98 MS-DOS.  F1-F10 carry a label for the function-key row.
constexpr Default Defaults[] = {
    {1, "\xFE C1  \x1BS"},   {2, "\xFE CU  \x1BT"},  {3, "\xFE CA  \x1BU"},  {4, "\xFE S1  \x1BV"},
    {5, "\xFE SU  \x1BW"},   {6, "\xFEVOID \x1B" "E"}, {7, "\xFENWL  \x1BJ"}, {8, "\xFEINS  \x1BP"},
    {9, "\xFEREP  \x1BQ"},   {10, "\xFE ^Z  \x1BZ"},
    {11, "dir a:\r"},        {12, "dir b:\r"},       {13, "copy "},          {14, "del "},
    {15, "ren "},            {16, "chkdsk a:\r"},    {17, "chkdsk b:\r"},    {18, "type "},
    {19, "date\r"},          {20, "time\r"},
    {23, "\x1BP"},           {24, "\x1B" "D"},       {25, "\x0B"},           {26, "\x08"},
    {27, "\x0C"},            {28, "\x0A"},           {29, "\x1A"},           {31, "\x1E"},
};

}  // namespace

Keyboard::Keyboard() { resetDefinitions(); }

// ---- key buffer --------------------------------------------------------------

bool Keyboard::push(std::uint16_t entry) {
    if (count_ == KeyBufferEntries) {
        return false;
    }
    // The buffer is a ring: the next free slot lies count_ places after head_. With head_ 14 and 3
    // entries waiting, it is (14 + 3) % 16 = 1.
    entries_[(head_ + count_) % KeyBufferEntries] = entry;
    ++count_;
    return true;
}

std::uint16_t Keyboard::peek() const { return count_ == 0 ? 0 : entries_[head_]; }

std::uint16_t Keyboard::takeEntry() {
    if (count_ == 0) {
        return 0;
    }
    const std::uint16_t entry = entries_[head_];
    head_ = (head_ + 1) % KeyBufferEntries;
    --count_;
    // Only entries that really leave are counted; a call on an empty buffer returns before this.
    ++taken_;
    return entry;
}

int Keyboard::take() {
    // Tested here as well because takeEntry's 0 for an empty buffer would read as character 0.
    if (count_ == 0) {
        return -1;
    }
    return takeEntry() & 0xFF;
}

void Keyboard::flush() {
    // Must come before count_ is cleared, or the flushed entries would be missing from taken().
    taken_ += static_cast<std::uint64_t>(count_);
    head_ = 0;
    count_ = 0;
}

// ---- keys --------------------------------------------------------------------

int Keyboard::functionKeyNumber(std::uint8_t scanCode, bool shift) {
    // F3 (0x64) is key 3, or key 13 with SHIFT.
    if (scanCode >= scan::F1 && scanCode <= scan::F1 + 9) {
        return scanCode - scan::F1 + (shift ? 11 : 1);
    }
    if (scanCode >= scan::Vf1 && scanCode <= scan::Vf1 + 4) {
        return scanCode - scan::Vf1 + (shift ? 37 : 32);
    }
    // HOME CLR lies inside the ROLL UP to HELP range below, which would give it 29 whatever SHIFT
    // does, so it has to be tested first.
    if (scanCode == scan::HomeClr) {
        return shift ? 31 : 29;
    }
    if (scanCode >= scan::RollUp && scanCode <= scan::Help) {
        return scanCode - scan::RollUp + 21;  // ROLL UP 21 ... HELP 30
    }
    return 0;
}

void Keyboard::press(std::uint8_t scanCode, std::uint8_t character) {
    // SHIFT is read from the stored key state, so a front end has to call setKeyState before
    // press.
    const int keyNumber = functionKeyNumber(scanCode, (keyState_ & StateShift) != 0);
    if (keyNumber == 0) {
        push(static_cast<std::uint16_t>(scanCode << 8 | character));
        return;
    }
    const std::uint8_t* definition = definitions_[keyNumber - 1];
    int start = 0;
    // The label is for display only and is skipped. For the default F1, start ends at 6 and the
    // key types ESC and S, as entries 0x621B and 0x6253. A NUL inside the label ends the skip
    // early, and then nothing is typed.
    if (!isEditorKey(keyNumber) && definition[0] == LabelMark) {
        start = 1;
        while (start <= LabelLength && definition[start] != 0) {
            ++start;
        }
    }
    for (int i = start; i < DefinitionBytes && definition[i] != 0; ++i) {
        // When the buffer fills up midway, the characters already pushed stay and the rest of the
        // definition is lost.
        if (!push(static_cast<std::uint16_t>(scanCode << 8 | definition[i]))) {
            return;
        }
    }
}

// ---- function-key service ----------------------------------------------------

void Keyboard::getDefinition(int keyNumber, std::uint8_t* buffer) const {
    if (keyNumber < 1 || keyNumber > FunctionKeys || buffer == nullptr) {
        return;
    }
    // The whole entry is copied, label and NUL padding included, so buffer needs room for
    // DefinitionBytes bytes.
    std::copy(definitions_[keyNumber - 1], definitions_[keyNumber - 1] + DefinitionBytes, buffer);
}

void Keyboard::setDefinition(int keyNumber, const std::uint8_t* definition) {
    if (keyNumber < 1 || keyNumber > FunctionKeys || definition == nullptr) {
        return;
    }
    std::uint8_t* entry = definitions_[keyNumber - 1];
    // Clearing first keeps the tail of a longer old definition from showing behind a shorter new
    // one.
    std::fill(entry, entry + DefinitionBytes, 0);
    const int limit = maximumLength(keyNumber);
    // Copying stops at the NUL or at the key's limit, so longer text is cut without notice. The
    // label mark and its 5 bytes count towards the 15, which leaves 9 for what is typed.
    for (int i = 0; i < limit && definition[i] != 0; ++i) {
        entry[i] = definition[i];
    }
}

void Keyboard::resetDefinitions() {
    // Every entry is cleared, not just those with a default, so that definitions given to the
    // other keys disappear too.
    for (auto& entry : definitions_) {
        std::fill(entry, entry + DefinitionBytes, 0);
    }
    for (const Default& d : Defaults) {
        setDefinition(d.keyNumber, reinterpret_cast<const std::uint8_t*>(d.text));
    }
}

}  // namespace pc98
