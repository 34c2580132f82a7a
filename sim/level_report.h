// level_report.h -- zambrello-sim --check: what a level holds and what looks broken in it
#pragma once

// The way a car with this heading (degrees: 0 right, 90 down the screen)
// faces, in words: "right", "down-right", "down", ... "up-right", each for
// the 45 degrees around its direction.
const char* facingWords(double headingDegrees);

// Loads level N as the game does (every load failure ends the process with the
// game's message and status 1), prints its size, start point and the way the
// car faces there, checkpoints and goal on stdout and each warning on stderr as
// "MASK_PATH: warning: TEXT". Returns the exit status: 0 for a clean level, 2
// when there are warnings.
int reportLevelCheck(int levelNumber);
