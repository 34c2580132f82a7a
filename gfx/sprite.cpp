// sprite.cpp -- pictures as power-of-two textures, drawn as textured quads in a 2D pixel view
//
// OpenGL 1.1 takes only power-of-two textures, so a picture is copied into the
// top-left corner of the smallest power-of-two RGBA texture that holds it; the
// rest stays transparent black, and the sprite's texture coordinates cover the
// picture alone. Drawing is immediate mode: one bind and one four-vertex strip.
#include "gfx/sprite.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include "gfx/image_file.h"

namespace {

// The work surface's pixels go to glTexImage2D as GL_RGBA / GL_UNSIGNED_BYTE,
// so its bytes must be R, G, B, A in memory whatever the byte order.
#if SDL_BYTEORDER == SDL_BIG_ENDIAN
constexpr Uint32 redMask = 0xFF000000;
constexpr Uint32 greenMask = 0x00FF0000;
constexpr Uint32 blueMask = 0x0000FF00;
constexpr Uint32 alphaMask = 0x000000FF;
#else
constexpr Uint32 redMask = 0x000000FF;
constexpr Uint32 greenMask = 0x0000FF00;
constexpr Uint32 blueMask = 0x00FF0000;
constexpr Uint32 alphaMask = 0xFF000000;
#endif

// The smallest power of two not below `side`; 1 for 0 and 1.
int32_t powerOfTwoSide(int32_t side)
{
    int32_t value = 1;
    while (value < side)
        value *= 2;
    return value;
}

// The four corners of a strip in drawing order: top-left, top-right,
// bottom-left, bottom-right, each with its texture coordinate.
void drawQuad(const Sprite& sprite, float left, float top, float right, float bottom)
{
    glBegin(GL_TRIANGLE_STRIP);
    glTexCoord2f(sprite.texLeft, sprite.texTop);
    glVertex2f(left, top);
    glTexCoord2f(sprite.texRight, sprite.texTop);
    glVertex2f(right, top);
    glTexCoord2f(sprite.texLeft, sprite.texBottom);
    glVertex2f(left, bottom);
    glTexCoord2f(sprite.texRight, sprite.texBottom);
    glVertex2f(right, bottom);
    glEnd();
}

}  // namespace

uint32_t textureFromSurface(SDL_Surface* surface, Sprite& coords, const SDL_Rect* rect)
{
    SDL_Rect source = {0, 0, static_cast<Uint16>(surface->w), static_cast<Uint16>(surface->h)};
    if (rect)
        source = *rect;
    int32_t width = source.w;
    int32_t height = source.h;
    int32_t textureWidth = powerOfTwoSide(width);
    int32_t textureHeight = powerOfTwoSide(height);

    coords.texLeft = 0;
    coords.texTop = 0;
    coords.texRight = static_cast<float>(width) / static_cast<float>(textureWidth);
    coords.texBottom = static_cast<float>(height) / static_cast<float>(textureHeight);

    // A new surface is cleared to zero: the padding is transparent black.
    SDL_Surface* work = SDL_CreateRGBSurface(SDL_HWSURFACE | SDL_SRCALPHA, textureWidth, textureHeight, 32, redMask,
                                             greenMask, blueMask, alphaMask);
    if (!work)
        return 0;

    // With alpha blending on, the blit would blend the picture onto the cleared
    // work surface; off, it copies the source's alpha channel as it is.
    bool alphaSwitchedOff = false;
    Uint32 savedAlphaFlags = 0;
    Uint8 savedAlpha = 0;
    if (surface->flags & SDL_SRCALPHA) {
        savedAlphaFlags = surface->flags & (SDL_SRCALPHA | SDL_RLEACCELOK);
        savedAlpha = surface->format->alpha;
        SDL_SetAlpha(surface, 0, 0);
        alphaSwitchedOff = true;
    }

    SDL_Rect destination = {0, 0, static_cast<Uint16>(width), static_cast<Uint16>(height)};
    SDL_UpperBlit(surface, &source, work, &destination);

    if (alphaSwitchedOff)
        SDL_SetAlpha(surface, savedAlphaFlags, savedAlpha);

    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, textureWidth, textureHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, work->pixels);

    SDL_FreeSurface(work);
    return texture;
}

Sprite loadSprite(const char* path)
{
    SDL_Surface* surface = loadImage(path);
    Sprite sprite;
    sprite.width = surface->w;
    sprite.height = surface->h;
    sprite.texture = textureFromSurface(surface, sprite);
    SDL_FreeSurface(surface);
    return sprite;
}

void deleteTexture(uint32_t* texture)
{
    glDeleteTextures(1, texture);
}

void drawSprite(const Sprite& sprite, float x, float y, float r, float g, float b, float a)
{
    glColor4f(r, g, b, a);
    glBindTexture(GL_TEXTURE_2D, sprite.texture);
    drawQuad(sprite, x, y, x + static_cast<float>(sprite.width), y + static_cast<float>(sprite.height));
}

void drawSpriteRotated(const Sprite& sprite, float x, float y, float angle, float r, float g, float b, float a)
{
    glPushMatrix();
    glColor4f(r, g, b, a);
    glBindTexture(GL_TEXTURE_2D, sprite.texture);
    glTranslatef(x, y, 0);
    // y points down in the pixel view, so a positive angle turns clockwise on screen.
    glRotatef(static_cast<float>(angle * 180.0 / 3.1415927f), 0, 0, 1);
    float halfWidth = static_cast<float>(sprite.width) * 0.5f;
    float halfHeight = static_cast<float>(sprite.height) * 0.5f;
    drawQuad(sprite, -halfWidth, -halfHeight, halfWidth, halfHeight);
    glPopMatrix();
}

void begin2D(int32_t width, int32_t height)
{
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, width, height);

    // One unit per pixel, origin at the top-left corner, y down.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, width, height, 0, 0, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    // The draws' colour multiplies the texels: it tints the picture and scales its alpha.
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glColor4f(1, 1, 1, 1);
}

// Restores the enable flags and both matrices only; the blend function, the
// texture mode, the viewport and the colour stay as begin2D set them.
void end2D()
{
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopAttrib();
}
