// input_script.cpp - the parser of input scripts.
#include "input_script.h"

#include <cctype>
#include <cstddef>

// Expands script text into one entry per play step, in a single pass from left to right. Each
// token yields a step and a count, and the last step is remembered so that a bare number can
// repeat it. Steps are appended to what the vector already holds, and those read before an error
// stay in it.
bool ParseScript(const std::string& text, std::vector<ScriptStep>& steps, std::string& error) {
    std::size_t i = 0;
    ScriptStep last;
    bool haveLast = false;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\n' || c == ',') {
            ++i;
            continue;
        }
        ScriptStep step;
        std::size_t count = 1;
        if (std::isdigit(static_cast<unsigned char>(c))) {
            if (!haveLast) {
                error = "a count with nothing before it";
                return false;
            }
            step = last;
            count = 0;
        } else {
            switch (c) {
                case 'U': step.key = 200; break;
                case 'D': step.key = 208; break;
                case 'L': step.key = 203; break;
                case 'R': step.key = 205; break;
                case 'S': step.shoot = true; break;
                case '.': break;
                default: error = std::string("unknown token '") + c + "'"; return false;
            }
            // Moving past the letter lets the digit loop read an attached count: "R8" gives 8
            // steps, "R" alone gives 1.
            ++i;
        }
        std::size_t digits = 0;
        std::size_t number = 0;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            number = number * 10 + static_cast<std::size_t>(text[i] - '0');
            ++digits;
            ++i;
        }
        if (digits > 0) count = number;
        // One token adds at most a million steps. "R0" adds none but is still remembered, so "R0
        // 5" gives five.
        for (std::size_t n = 0; n < count && n < 1000000; ++n) steps.push_back(step);
        last = step;
        haveLast = true;
    }
    return true;
}
