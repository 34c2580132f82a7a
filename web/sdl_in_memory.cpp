// sdl_in_memory.cpp -- the SDL 1.2 calls the shared code makes, for the WebAssembly build: surfaces, a memory stream,
// the clock
//
// The shared code reads pictures into SDL surfaces, copies them between
// formats with blits and reads their pixels (gfx/, track/, sim/). The SDL
// that comes with the WebAssembly compiler keeps a surface in a canvas,
// which node has not got and which a browser may change colours in, so the
// WebAssembly build links these instead: surfaces in plain memory, of 8
// (paletted), 24 and 32 bits with 8-bit channels, as SDL 1.2's PNG and JPEG
// decoders make them (web/picture_decoders.cpp makes them here). Their
// flags, masks, pitch and per-surface alpha follow SDL 1.2's rules, so the
// shared code sees what it sees on the desktop. A blit copies, converting
// the format; the shared code switches a source's alpha blending off before
// each blit, so a blit that would blend is refused rather than half done.
#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "gfx/surface_pixel.h"

namespace {

// Where a channel's 8-bit mask puts it in a pixel value; SDL's shift and loss.
void describeChannel(Uint32 mask, Uint8& shift, Uint8& loss)
{
    shift = 0;
    loss = 8;
    if (mask == 0)
        return;
    while (!(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    loss = 0;
    for (Uint32 bits = 0xFF; (mask & bits) != bits; bits >>= 1)
        ++loss;
}

SDL_PixelFormat* newFormat(int depth, Uint32 rmask, Uint32 gmask, Uint32 bmask, Uint32 amask)
{
    auto* format = static_cast<SDL_PixelFormat*>(calloc(1, sizeof(SDL_PixelFormat)));
    if (!format)
        return nullptr;
    format->BitsPerPixel = static_cast<Uint8>(depth);
    format->BytesPerPixel = static_cast<Uint8>((depth + 7) / 8);
    format->alpha = SDL_ALPHA_OPAQUE;
    if (depth == 8) {
        format->palette = static_cast<SDL_Palette*>(calloc(1, sizeof(SDL_Palette)));
        SDL_Color* colors = static_cast<SDL_Color*>(calloc(256, sizeof(SDL_Color)));
        if (!format->palette || !colors) {
            free(colors);
            free(format->palette);
            free(format);
            return nullptr;
        }
        format->palette->ncolors = 256;
        format->palette->colors = colors;
        return format;
    }
    format->Rmask = rmask;
    format->Gmask = gmask;
    format->Bmask = bmask;
    format->Amask = amask;
    describeChannel(rmask, format->Rshift, format->Rloss);
    describeChannel(gmask, format->Gshift, format->Gloss);
    describeChannel(bmask, format->Bshift, format->Bloss);
    describeChannel(amask, format->Ashift, format->Aloss);
    return format;
}

Uint8 channel(Uint32 pixel, Uint32 mask, Uint8 shift, Uint8 loss)
{
    return static_cast<Uint8>(((pixel & mask) >> shift) << loss);
}

Uint32 placeChannel(Uint8 value, Uint32 mask, Uint8 shift, Uint8 loss)
{
    return (static_cast<Uint32>(value >> loss) << shift) & mask;
}

void writePixel(SDL_Surface* surface, int x, int y, Uint32 value)
{
    Uint8* p = static_cast<Uint8*>(surface->pixels) + y * surface->pitch + x * surface->format->BytesPerPixel;
    // Little-endian, as WebAssembly is: the value's lowest byte first.
    for (int i = 0; i < surface->format->BytesPerPixel; ++i, value >>= 8)
        p[i] = static_cast<Uint8>(value);
}

// One axis of a copy of `length` pixels from `from` in a source `sourceSize`
// long to `to` in a destination `destinationSize` long, cut to both.
struct Span {
    int from;
    int to;
    int length;
};
Span clipAxis(int from, int to, int length, int sourceSize, int destinationSize)
{
    const int skip = std::max({0, -from, -to});
    from += skip;
    to += skip;
    length = std::min({length - skip, sourceSize - from, destinationSize - to});
    return {from, to, std::max(length, 0)};
}

int memorySeek(SDL_RWops* stream, int offset, int whence)
{
    Uint8* base = stream->hidden.mem.base;
    Uint8* stop = stream->hidden.mem.stop;
    Uint8* from = whence == RW_SEEK_SET ? base : whence == RW_SEEK_CUR ? stream->hidden.mem.here : stop;
    const long place = (from - base) + static_cast<long>(offset);
    if (place < 0 || place > stop - base)
        return -1;
    stream->hidden.mem.here = base + place;
    return static_cast<int>(place);
}

int memoryRead(SDL_RWops* stream, void* buffer, int size, int count)
{
    if (size <= 0 || count <= 0)
        return 0;
    const long whole = (stream->hidden.mem.stop - stream->hidden.mem.here) / size;
    const int taken = whole < count ? static_cast<int>(whole) : count;
    memcpy(buffer, stream->hidden.mem.here, static_cast<size_t>(taken) * size);
    stream->hidden.mem.here += static_cast<size_t>(taken) * size;
    return taken;
}

int refuseWrite(SDL_RWops*, const void*, int, int)
{
    return -1;
}

int memoryClose(SDL_RWops* stream)
{
    free(stream);
    return 0;
}

}  // namespace

extern "C" {

SDL_Surface* SDL_CreateRGBSurface(Uint32 /*flags*/, int width, int height, int depth, Uint32 Rmask, Uint32 Gmask,
                                  Uint32 Bmask, Uint32 Amask)
{
    if (width < 0 || height < 0 || (depth != 8 && depth != 24 && depth != 32))
        return nullptr;
    auto* surface = static_cast<SDL_Surface*>(calloc(1, sizeof(SDL_Surface)));
    if (!surface)
        return nullptr;
    surface->format = newFormat(depth, Rmask, Gmask, Bmask, Amask);
    if (!surface->format) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    // Rows are padded to four bytes, as SDL pads them, and a row's length
    // must fit SDL 1.2's 16-bit pitch. A byte more than the pixels need, so
    // that a surface 0 wide or high still gets its memory.
    const int64_t pitch = (int64_t{width} * surface->format->BytesPerPixel + 3) & ~int64_t{3};
    if (pitch > UINT16_MAX) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    surface->pitch = static_cast<Uint16>(pitch);
    surface->pixels = calloc(static_cast<size_t>(surface->pitch) * height + 1, 1);
    if (!surface->pixels) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    surface->w = width;
    surface->h = height;
    surface->flags = Amask ? SDL_SRCALPHA : SDL_SWSURFACE;
    surface->clip_rect = SDL_Rect{0, 0, static_cast<Uint16>(width), static_cast<Uint16>(height)};
    surface->refcount = 1;
    return surface;
}

void SDL_FreeSurface(SDL_Surface* surface)
{
    if (!surface)
        return;
    if (surface->format) {
        if (surface->format->palette)
            free(surface->format->palette->colors);
        free(surface->format->palette);
        free(surface->format);
    }
    free(surface->pixels);
    free(surface);
}

int SDL_LockSurface(SDL_Surface* surface)
{
    ++surface->locked;
    return 0;
}

void SDL_UnlockSurface(SDL_Surface* surface)
{
    if (surface->locked > 0)
        --surface->locked;
}

void SDL_GetRGBA(Uint32 pixel, const SDL_PixelFormat* const format, Uint8* r, Uint8* g, Uint8* b, Uint8* a)
{
    if (format->palette) {
        const SDL_Color colour = format->palette->colors[pixel & 0xFF];
        *r = colour.r;
        *g = colour.g;
        *b = colour.b;
        *a = SDL_ALPHA_OPAQUE;
        return;
    }
    *r = channel(pixel, format->Rmask, format->Rshift, format->Rloss);
    *g = channel(pixel, format->Gmask, format->Gshift, format->Gloss);
    *b = channel(pixel, format->Bmask, format->Bshift, format->Bloss);
    *a = format->Amask ? channel(pixel, format->Amask, format->Ashift, format->Aloss) : SDL_ALPHA_OPAQUE;
}

void SDL_GetRGB(Uint32 pixel, const SDL_PixelFormat* const format, Uint8* r, Uint8* g, Uint8* b)
{
    Uint8 alpha;
    SDL_GetRGBA(pixel, format, r, g, b, &alpha);
}

// SDL 1.2's rule: switching blending off also makes the per-surface alpha opaque.
int SDL_SetAlpha(SDL_Surface* surface, Uint32 flag, Uint8 alpha)
{
    if (flag & SDL_SRCALPHA) {
        surface->flags |= SDL_SRCALPHA;
        surface->format->alpha = alpha;
        if (flag & SDL_RLEACCELOK)
            surface->flags |= SDL_RLEACCELOK;
        else
            surface->flags &= ~SDL_RLEACCELOK;
    } else {
        surface->flags &= ~SDL_SRCALPHA;
        surface->format->alpha = SDL_ALPHA_OPAQUE;
    }
    return 0;
}

// Copies the source rectangle (the whole surface when null), cut to both
// surfaces, to the destination point (0, 0 when null). A source without an
// alpha channel arrives with its per-surface alpha, opaque unless set
// otherwise, as SDL 1.2's copying blits give it.
int SDL_UpperBlit(SDL_Surface* src, SDL_Rect* srcrect, SDL_Surface* dst, SDL_Rect* dstrect)
{
    if ((src->flags & SDL_SRCALPHA) || dst->format->palette)
        return -1;
    const SDL_Rect whole = {0, 0, static_cast<Uint16>(src->w), static_cast<Uint16>(src->h)};
    const SDL_Rect& from = srcrect ? *srcrect : whole;
    const Span x = clipAxis(from.x, dstrect ? dstrect->x : 0, from.w, src->w, dst->w);
    const Span y = clipAxis(from.y, dstrect ? dstrect->y : 0, from.h, src->h, dst->h);
    const SDL_PixelFormat& out = *dst->format;
    for (int row = 0; row < y.length; ++row) {
        for (int column = 0; column < x.length; ++column) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(readPixel(src, x.from + column, y.from + row), src->format, &r, &g, &b, &a);
            if (!src->format->Amask)
                a = src->format->alpha;
            writePixel(dst, x.to + column, y.to + row,
                       placeChannel(r, out.Rmask, out.Rshift, out.Rloss)
                           | placeChannel(g, out.Gmask, out.Gshift, out.Gloss)
                           | placeChannel(b, out.Bmask, out.Bshift, out.Bloss)
                           | placeChannel(a, out.Amask, out.Ashift, out.Aloss));
        }
    }
    if (dstrect)
        *dstrect = SDL_Rect{static_cast<Sint16>(x.to), static_cast<Sint16>(y.to), static_cast<Uint16>(x.length),
                            static_cast<Uint16>(y.length)};
    return 0;
}

SDL_RWops* SDL_RWFromConstMem(const void* memory, int size)
{
    if (!memory || size < 0)
        return nullptr;
    auto* stream = static_cast<SDL_RWops*>(calloc(1, sizeof(SDL_RWops)));
    if (!stream)
        return nullptr;
    stream->seek = memorySeek;
    stream->read = memoryRead;
    stream->write = refuseWrite;
    stream->close = memoryClose;
    // The stream only reads; SDL's own type keeps the pointers non-const too.
    stream->hidden.mem.base = static_cast<Uint8*>(const_cast<void*>(memory));
    stream->hidden.mem.here = stream->hidden.mem.base;
    stream->hidden.mem.stop = stream->hidden.mem.base + size;
    return stream;
}

// Milliseconds since the first call: the game clock's real time.
Uint32 SDL_GetTicks(void)
{
    static const double firstCallMs = emscripten_get_now();
    return static_cast<Uint32>(emscripten_get_now() - firstCallMs);
}

}  // extern "C"
