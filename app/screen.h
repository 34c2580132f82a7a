// screen.h -- the interface through which the frame loop drives a screen
#pragma once

#include <cstdint>

class KeyQueue;
struct SDL_Surface;

class Screen {
public:
    virtual ~Screen() = default;
    // One fixed step ending at game time `time` (ms); may take keys from `keys`.
    virtual int update(uint32_t time, KeyQueue& keys) = 0;
    // Draws the present state; `surface` is the display surface.
    virtual void render(SDL_Surface* surface) = 0;
    virtual void enter(uint32_t /*time*/) {}
    virtual void leave() {}

    // Fixed steps per second of game time, 1 to 1000; a step lasts
    // 1000 / stepsPerSecond ms in integer division.
    uint32_t stepsPerSecond = 5;
};
