// level_files.h -- a level's picture and mask loaded as the game loads them, without a window
#pragma once

#include <SDL.h>

#include "track/mask.h"

// The picture "data/level%02dimage.jpg"; shows the game's message and ends the
// process when it cannot be loaded. The caller frees it.
SDL_Surface* loadLevelPicture(int levelNumber);

// The mask's colours, checked against the picture's size with the game's messages.
MaskColours loadLevelMaskColours(int levelNumber);
