// The crowded level both tick benchmarks play: 127 creatures and 128 sliders.
#pragma once

// Builds the level into the game state (allocating it when needed) and puts the 9 x 9 view over
// the block lanes. Nothing in it ends the attempt: the hero is walled off.
void BuildCrowdedLevel();
// Registers the tick benchmarks; `label` names the drawing they run with.
void RegisterTickBenchmarks(const char* label);
