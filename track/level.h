// level.h -- one track: its picture, its decoded collision mask and its start pose
//
// The level is part of the core that the simulator shares, which has no GL:
// load and draw, which make and draw the picture's texture, are the game
// library's (gfx/level_and_car_draw.cpp), and the loader hands the level the
// function that releases that texture.
#pragma once

#include <cstdint>
#include <string>

#include "gfx/sprite_data.h"

class Vehicle;

// Class of one mask pixel: 4 x red + 2 x green + blue, each channel set when
// its top bit is. Start and HeadingMarker exist only while loading; they are
// stored as Open.
enum MaskCell : uint8_t {
    Open = 0,
    Start = 1,
    Checkpoint1 = 2,
    Checkpoint2 = 3,
    Goal = 4,
    HeadingMarker = 5,
    Checkpoint3 = 6,
    Wall = 7,
};

// The level's files in the working folder: "data/level%02dimage.jpg" and
// "data/level%02dmask.png".
std::string levelPicturePath(int levelNumber);
std::string levelMaskPath(int levelNumber);

class Level {
public:
    Level();
    ~Level();
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    // Loads "data/level%02dimage.jpg" as the picture, then the mask; every
    // failure shows its message and ends the process.
    void load(int levelNumber);
    // Loads and decodes "data/level%02dmask.png", checking it against the
    // picture's size. Needs no window, so the headless simulator uses it too.
    void loadMask(int levelNumber, int32_t pictureWidth, int32_t pictureHeight);
    // Draws the picture at the window's top-left corner, between begin2D and end2D.
    void draw();
    // Hands the picture's texture, if any, to releasePicture and forgets the picture.
    void releasePictureTexture();
    // Samples the mask on the car's probe circle and reports contacts to it.
    void probe(Vehicle& vehicle);

    float startX = 0;
    float startY = 0;
    float markerX = 0;
    float markerY = 0;
    float startHeading = 0;  // radians, from the marker towards the start point
    Sprite picture;
    // Set by whoever made the picture's texture; null while the level has none.
    void (*releasePicture)(Sprite& picture) = nullptr;
    uint8_t* mask = nullptr;  // maskWidth x maskHeight MaskCell values, row-major
    int32_t checkpointCount = 0;
    int32_t maskWidth = 0;
    int32_t maskHeight = 0;
};
