// SPDX-License-Identifier: MIT
// The terminal's key decoder fed any bytes, in pieces, at any moments, with
// the kitty protocol on and off, the console's polled modifiers and answers
// to the game's queries awaited.  Every key that comes out is a PC-98 key,
// every key state a PC-98 key-state byte, and time always moves the decoder
// on: once its deadline has passed, the next deadline lies later, so a host
// sleeping to it never spins.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "key_decoder.h"

namespace {

[[noreturn]] void fault(const char* what, unsigned value) {
    std::fprintf(stderr, "key decoder fault: %s (%u)\n", what, value);
    std::abort();
}

void check(const std::vector<term::InputEvent>& events) {
    for (const term::InputEvent& e : events) {
        if (e.keyState & ~0x1Fu) fault("key-state bits beyond CTRL", e.keyState);
        if (e.kind == term::InputEvent::Kind::Key && e.scan > 0x74) fault("no PC-98 scan code", e.scan);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    term::DecoderOptions options;
    options.linuxConsole = in.ConsumeBool();
    term::KeyDecoder decoder(options);
    std::uint64_t now = 1000000;
    std::vector<term::InputEvent> events;
    while (in.remaining_bytes() > 0) {
        events.clear();
        switch (in.ConsumeIntegralInRange<int>(0, 7)) {
        case 0:
            decoder.setKittyActive(in.ConsumeBool());
            if (in.ConsumeBool()) decoder.awaitAnswers(in.ConsumeBool(), now);
            break;
        case 1: {
            bool shift = in.ConsumeBool(), ctrl = in.ConsumeBool(), alt = in.ConsumeBool();
            decoder.setPolledModifiers(shift, ctrl, alt, events);
            break;
        }
        case 2: decoder.releaseKeyModifiers(events); break;
        case 3: {
            // Sleep to the decoder's deadline, as the host does.
            std::uint64_t deadline = decoder.nextDeadlineUs();
            if (deadline == std::numeric_limits<std::uint64_t>::max()) break;
            if (deadline > now) now = deadline;
            decoder.tick(now, events);
            if (decoder.nextDeadlineUs() <= now) fault("deadline does not move on", 0);
            break;
        }
        default: {
            now += in.ConsumeIntegralInRange<std::uint64_t>(0, 200000);
            std::string bytes = in.ConsumeRandomLengthString(48);
            decoder.feed(bytes.data(), bytes.size(), now, events);
            break;
        }
        }
        check(events);
        if (decoder.keyState() & ~0x1Fu) fault("key state beyond CTRL", decoder.keyState());
    }
    return 0;
}
