// sprite.h -- pictures made into textures, and the 2D pixel view they are drawn in
#pragma once

#include <cstdint>

#include "gfx/sprite_data.h"

struct SDL_Surface;
struct SDL_Rect;

// Uploads the surface (or the rectangle `rect` of it) into a new power-of-two
// RGBA texture and writes the picture's texture coordinates into `coords`
// (its texLeft, texTop, texRight, texBottom only). Returns the texture name,
// 0 when the work surface cannot be made. The surface is left as it was.
uint32_t textureFromSurface(SDL_Surface* surface, Sprite& coords, const SDL_Rect* rect = nullptr);

// Loads an image file into a sprite; shows "Cannot load image: %s" and exits on failure.
Sprite loadSprite(const char* path);

void deleteTexture(uint32_t* texture);

// x, y: the picture's top-left corner in screen pixels; r, g, b, a multiply the texels.
void drawSprite(const Sprite& sprite, float x, float y, float r, float g, float b, float a);

// x, y: the picture's centre; angle in radians, clockwise on the screen.
void drawSpriteRotated(const Sprite& sprite, float x, float y, float angle, float r, float g, float b, float a);

// Orthographic pixel view, origin top-left, y down; blending and texturing on.
void begin2D(int32_t width, int32_t height);
void end2D();
