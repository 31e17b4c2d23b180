// SPDX-License-Identifier: MIT
// The whole game on the headless back end, fed a command line, keys (PC-98
// scan codes with any character), key-state bytes, keys typed at chosen
// moments (in the middle of tunes too), idle stretches of virtual time, and
// now and then a course's solution so that the win is reached.  Whenever the
// game waits for a key, the cell table, the selection and the screen must
// agree.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "invariants.h"
#include "puzzle/board.h"
#include "support.h"

namespace keys = headless::keys;

namespace {

// Keys that move the game on, so that the fuzzer reaches deep states soon.
headless::Key usefulKey(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange<int>(0, 9)) {
    case 0: return zomotest::cellKey(in.ConsumeIntegralInRange<int>(0, 2), in.ConsumeIntegralInRange<int>(1, 20));
    case 1: return zomotest::directionKey(static_cast<Direction>(in.ConsumeIntegralInRange<int>(0, 3)));
    case 2: return keys::main(static_cast<char>('1' + in.ConsumeIntegralInRange<int>(0, 4)));
    case 3: return keys::Return;
    case 4: return keys::Esc;
    case 5: return keys::Tab;
    case 6: return keys::Space;
    case 7: return keys::main('n');
    case 8: return keys::function(in.ConsumeIntegralInRange<int>(1, 10));
    default: return keys::main(static_cast<char>(in.ConsumeIntegralInRange<int>(0x20, 0x7E)));
    }
}

headless::Key anyKey(FuzzedDataProvider& in) {
    if (in.ConsumeBool()) return usefulKey(in);
    auto scan = in.ConsumeIntegral<std::uint8_t>();
    auto character = in.ConsumeIntegral<std::uint8_t>();
    return headless::Key {scan, character};
}

// SHIFT, CTRL and the rest as read by the game: CTRL (alone or with the
// locks) clicks and throws keys away for as long as it is held.
bool readAsCtrl(std::uint8_t state) { return state == 16 || state == 18 || state == 20 || state == 22; }

const std::vector<solver::Move>& solution(int course) {
    static std::vector<solver::Move> solutions[CourseCount];
    if (solutions[course - 1].empty()) solutions[course - 1] = solver::solveCourse(course).moves;
    return solutions[course - 1];
}

std::vector<std::string> commandLine(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange<int>(0, 4)) {
    case 0: return {};
    case 1: return {std::to_string(in.ConsumeIntegralInRange<int>(0, 6))};
    case 2: return {in.ConsumeBool() ? "/F5" : "/f6"};
    case 3: return {std::to_string(in.ConsumeIntegralInRange<int>(1, 5)), in.ConsumeBool() ? "/F5" : "/F6"};
    default: {
        std::vector<std::string> words;
        int count = in.ConsumeIntegralInRange<int>(1, 3);
        for (int i = 0; i < count; ++i) words.push_back(in.ConsumeRandomLengthString(6));
        return words;
    }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    std::vector<std::string> arguments = commandLine(in);
    headless::Options options;
    options.speechPresent = in.ConsumeBool();
    options.startSeconds = in.ConsumeIntegralInRange<std::uint64_t>(0, 1ull << 33);

    headless::Script script;
    std::int64_t moment = 0;  // for keys typed at a given time
    while (in.remaining_bytes() > 0) {
        switch (in.ConsumeIntegralInRange<int>(0, 9)) {
        case 0:
        case 1:
        case 2:
        case 3: script.key(usefulKey(in)); break;
        case 4: script.key(anyKey(in)); break;
        case 5: {
            auto state = in.ConsumeIntegral<std::uint8_t>();
            script.state(state);
            if (readAsCtrl(state)) {
                // Hands come off CTRL again, or keys would wait for ever.
                script.idle(in.ConsumeIntegralInRange<std::uint64_t>(1, 500));
                script.state(static_cast<std::uint8_t>(state & ~0x10));
            }
            break;
        }
        case 6:
            moment += in.ConsumeIntegralInRange<std::int64_t>(0, 3000);
            script.at(moment).key(anyKey(in));
            break;
        case 7: script.idle(in.ConsumeIntegralInRange<std::uint64_t>(0, 65000)); break;
        case 8: {
            int course = in.ConsumeIntegralInRange<int>(1, CourseCount);
            zomotest::appendMoves(script, solution(course), in.ConsumeIntegralInRange<int>(0, 2));
            break;
        }
        default:
            script.keys({keys::main(static_cast<char>('1' + in.ConsumeIntegralInRange<int>(0, 4))), keys::Return});
            break;
        }
    }

    options.onInputWait = [] {
        std::string f = zomotest::cellTableFault(cellTable);
        if (f.empty()) f = zomotest::selectionFault(cellTable, gameState.selection);
        if (f.empty()) f = zomotest::screenFault(cellTable, gameState.selection);
        if (!f.empty()) {
            std::fprintf(stderr, "game fault: %s\n", f.c_str());
            std::abort();
        }
        return false;
    };
    headless::Result run = headless::play(arguments, script, options);
    if (run.end == headless::Result::End::Exited && run.exitCode != 1) {
        std::fprintf(stderr, "game fault: exit code %d\n", run.exitCode);
        std::abort();
    }
    return 0;
}
