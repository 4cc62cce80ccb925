// The help pages shown by the help window, by keyword.
#pragma once

// The page for a keyword (compared without regard to case); the contents page for any other.
const char* HelpPage(const char* keyword);
