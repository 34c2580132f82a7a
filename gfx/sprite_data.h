// sprite_data.h -- a sprite as plain data: its texture's name, the picture's texture coordinates and size
#pragma once

#include <cstdint>

// A picture inside a power-of-two texture: the texture name, the picture's
// texture coordinates and its size in pixels. Copied by value; it does not own
// the texture, whoever loaded it calls deleteTexture (gfx/sprite.h). Plain
// data, so the car and the level hold one without needing GL.
struct Sprite {
    uint32_t texture = 0;  // 0: no texture
    float texLeft = 0;
    float texTop = 0;
    float texRight = 0;
    float texBottom = 0;
    int32_t width = 0;
    int32_t height = 0;
};
