// The files that bench_manager_start starts the manager on, written from the game's level-set
// header; kept apart from the manager's headers, which hold the manager's own copy of its values.
#pragma once

// A set of count levels (0 to 65535) with a title, a hint and a password each, and empty layers.
// 0, or 1 when the file cannot be written, 2 for a count out of range.
int WriteSet(long count, const char* path);
// A score file for the set at setPath holding a solved level's progress for every level. 0 or 1.
int WriteScores(long count, const char* setPath, const char* path);
