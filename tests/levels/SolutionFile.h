// The solutions of the shipped levels: levels/solutions.txt, one line per level,
// "LEVEL SEED SCRIPT" (SCRIPT in the replay driver's syntax); blank lines and '#' lines are ignored.
#pragma once

#include <ostream>
#include <string>
#include <vector>

struct Solution {
    int level = 0;
    unsigned long seed = 0;
    std::string script;
    int line = 0;  // in the file, for messages
};

// The solutions in file order; a line that does not parse comes back with level 0.
std::vector<Solution> ReadSolutions(const std::string& path);

inline void PrintTo(const Solution& s, std::ostream* out) { *out << "level " << s.level << " seed " << s.seed; }
