// input_script.h - the input scripts of level sources and of zindle-sim ("R8 S . 20 U4"):
// one play step of held keys per entry.
#pragma once

#include <string>
#include <vector>

struct ScriptStep {
    int key = 0;  // the arrow's key code; 0: none
    bool shoot = false;
    bool Idle() const { return key == 0 && !shoot; }
};

// Parses a script: tokens U, D, L, R (an arrow held), S (shoot) and . (nothing), each
// with an optional count of steps attached ("R8"); a bare number after a token
// repeats that token that many more times (". 20" is 21 steps). Separators are spaces,
// tabs, newlines and commas. False with error set on an unknown token or a count with
// nothing before it.
bool ParseScript(const std::string& text, std::vector<ScriptStep>& steps, std::string& error);
