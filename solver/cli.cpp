// SPDX-License-Identifier: MIT
#include "solver/cli.h"

#include <ostream>

namespace solver::cli {

namespace {

// Turns a command line into a request, solves each course asked for and prints one line per
// course. run hands the arguments to parseArguments, which returns either a filled Request or a
// ready error text; each solution then becomes one string through moveNotation or keysToPress.
// Results go to out and faults to err. The exit code is 0 on success, 1 when a course cannot be
// won or the output cannot be written, and 2 for bad arguments.
constexpr const char* program = "zomo-solve";

// False for an empty word, so that an empty argument is refused as no course number and
// courseNamed gets at least one digit. Signs and blanks fail too.
bool isDigits(const std::string& word) {
    if (word.empty()) return false;
    for (char c : word) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

std::string lower(std::string word) {
    for (char& c : word) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return word;
}

// -1 when the word names no layout.
int layoutNamed(const std::string& word) {
    std::string w = lower(word);
    if (w == "desktop") return 0;
    if (w == "f5") return 1;
    if (w == "f6") return 2;
    return -1;
}

// An argument as a message quotes it: whole when short, else its first
// characters and "..." (never cutting a UTF-8 character in two), so that a
// huge argument does not come back whole.
constexpr std::size_t QuotedLength = 40;

std::string shortened(const std::string& word) {
    if (word.size() <= QuotedLength) {
        return word;
    }
    // With "xx" before a run of three-byte characters, byte 40 is the last byte of a character
    // that starts at 38, so the cut steps from 40 over 39 to 38 and keeps twelve whole characters.
    std::size_t cut = QuotedLength;
    // A continuation byte: cut before its character instead (at most three
    // steps back, whatever bytes the argument holds).
    while (cut > QuotedLength - 3 && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return word.substr(0, cut) + "...";
}

std::string quoted(const std::string& word) { return "'" + shortened(word) + "'"; }

// The course a word of digits names, leading zeros ignored; 0 for none (a
// number too long for any course counts as none).
int courseNamed(const std::string& digits) {
    // Zeros go first, so the length test sees only the digits that count: "0006" leaves "6", and
    // "00" leaves nothing and gives 0. With at most two digits left, stoi cannot overflow.
    std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos || digits.size() - first > 2) {
        return 0;
    }
    int n = std::stoi(digits.substr(first));
    return n <= CourseCount ? n : 0;
}

Parsed failure(std::string message) {
    Parsed p;
    p.error = std::string(program) + ": " + message;
    return p;
}

const char* arrow(Direction direction) {
    switch (direction) {
    case DirectionRight: return "→";
    case DirectionLeft: return "←";
    case DirectionUp: return "↑";
    default: return "↓";
    }
}

char letter(Direction direction) {
    switch (direction) {
    case DirectionRight: return 'R';
    case DirectionLeft: return 'L';
    case DirectionUp: return 'U';
    default: return 'D';
    }
}

}  // namespace

const char* const usage =
    "usage: zomo-solve [COURSE] [--keys desktop|f5|f6]\n"
    "Prints the fewest one-cell slides that win each course (or COURSE, 1 to 5):\n"
    "the course number, the number of moves and the solution.  A move is the\n"
    "anchor cell of the piece before the slide (1..20, row by row from the top\n"
    "left; a piece's anchor is its top-left cell) and R, L, U or D for right,\n"
    "left, up or down.  With --keys the solution is written as the keys to press\n"
    "in that key layout: a piece's cell key whenever the moving piece changes,\n"
    "then an arrow key for each slide.\n";

Parsed parseArguments(const std::vector<std::string>& arguments) {
    Parsed parsed;
    Request& request = parsed.request;
    bool courseGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        if (word == "-h" || word == "--help") {
            // Parsing goes on after --help, so a fault in a later argument still wins over the
            // help text.
            request.help = true;
            continue;
        }
        if (word == "--keys" || word.rfind("--keys=", 0) == 0) {
            std::string layout;
            if (word == "--keys") {
                if (i + 1 >= arguments.size()) {
                    return failure("--keys needs a layout: desktop, f5 or f6");
                }
                // Takes the next word whatever it looks like, and moves i past it so that the loop
                // does not read it again as a course.
                layout = arguments[++i];
            } else {
                layout = word.substr(7);
            }
            int n = layoutNamed(layout);
            if (n < 0) {
                return failure("unknown layout " + quoted(layout) + " for --keys: desktop, f5 or f6");
            }
            request.output = Output::Keys;
            request.layout = n;
            continue;
        }
        if (word.size() > 1 && word[0] == '-') {
            return failure("unknown option " + quoted(word));
        }
        if (!isDigits(word)) {
            return failure(quoted(word) + " is not a course number (1 to 5)");
        }
        int course = courseNamed(word);
        if (course == 0) {
            return failure("there is no course " + shortened(word) + ": the courses are 1 to 5");
        }
        // Comes after the range check, so "1 9" is reported as a missing course 9 and not as a
        // second course. Naming the same course twice, as in "1 01", is refused as well.
        if (courseGiven) {
            return failure("one course at most, but " + quoted(word) + " is a second one");
        }
        courseGiven = true;
        request.courses.push_back(course);
    }
    if (!courseGiven) {
        for (int course = 1; course <= CourseCount; ++course) request.courses.push_back(course);
    }
    parsed.ok = true;
    return parsed;
}

std::string moveNotation(const std::vector<Move>& moves) {
    std::string out;
    for (const Move& m : moves) {
        if (!out.empty()) out += ' ';
        out += std::to_string(m.anchor);
        out += letter(m.direction);
    }
    return out;
}

std::string keysToPress(const std::vector<Move>& moves, int layout) {
    std::string out;
    auto add = [&out](const std::string& key) {
        if (!out.empty()) out += ' ';
        out += key;
    };
    int picked = 0;  // where the picked piece's anchor stands now
    for (const Move& m : moves) {
        // The piece picked last stands on picked, so an equal anchor means that it slides on and
        // needs no new cell key. The starting 0 is no cell, so the first move gets its cell key.
        if (m.anchor != picked) add(cellKeyName(m.anchor, layout));
        add(arrow(m.direction));
        picked = m.anchor + anchorStep[m.direction];
    }
    return out;
}

namespace {

// The exit code once everything has been printed: 0, or 1 with a line on err
// when the output could not be written (a full disk, a closed stdout).
int written(std::ostream& out, std::ostream& err) {
    // Text may still sit in a buffer, and a full disk shows only when it is written out, so the
    // flush comes before the test. A stream that failed earlier stays failed, so one test at the
    // end covers the printing before it.
    out.flush();
    if (!out) {
        err << program << ": the output could not be written\n";
        return 1;
    }
    return 0;
}

}  // namespace

int run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    Parsed parsed = parseArguments(arguments);
    if (!parsed.ok) {
        err << parsed.error << "\n";
        return 2;
    }
    const Request& request = parsed.request;
    if (request.help) {
        out << usage;
        return written(out, err);
    }
    for (int course : request.courses) {
        Solution solution = solveCourse(course);
        if (!solution.found) {
            err << program << ": course " << course << " cannot be won\n";
            return 1;
        }
        out << course << ' ' << solution.moves.size() << ' '
            << (request.output == Output::Keys ? keysToPress(solution.moves, request.layout)
                                               : moveNotation(solution.moves))
            << "\n";
    }
    return written(out, err);
}

}  // namespace solver::cli
