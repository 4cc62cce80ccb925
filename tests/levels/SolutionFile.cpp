/*
 * Turns the solutions file into Solution records, keeping unparsable lines as level 0 so that the
 * tests can report them by line number.
 */
#include "SolutionFile.h"

#include <fstream>
#include <sstream>

std::vector<Solution> ReadSolutions(const std::string& path)
{
    std::vector<Solution> solutions;
    std::ifstream in(path);
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        if (text.empty() || text[0] == '#')
            continue;
        Solution s;
        s.line = line;
        std::istringstream fields(text);
        if (!(fields >> s.level >> s.seed) || s.level <= 0)
            s.level = 0;
        // The script is the rest of the line, inner spaces included.
        std::getline(fields >> std::ws, s.script);
        if (s.script.empty())
            s.level = 0;
        solutions.push_back(s);
    }
    return solutions;
}
