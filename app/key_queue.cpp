// key_queue.cpp -- the event filter that feeds key presses to the queue and catches Escape
//
// SDL's own queue is small (128 events) and drops what arrives once it is
// full, so one pump that brings a flood of mouse motion could drop the quit
// request behind it. Nothing reads SDL's queue but the frame loop's look for
// a quit request, so the filter keeps only that request there: key presses
// go to the KeyQueue and every other event is dropped once seen. What SDL
// queued while it opened the window, before the filter was there, is dropped
// when the filter is installed.
#include "app/key_queue.h"

#include <SDL.h>

KeyQueue keyQueue;
int32_t running = 1;

uint32_t translateKeypad(uint32_t sym)
{
    switch (sym) {
    case SDLK_KP2:
        return SDLK_DOWN;
    case SDLK_KP4:
        return SDLK_LEFT;
    case SDLK_KP6:
        return SDLK_RIGHT;
    case SDLK_KP8:
        return SDLK_UP;
    default:
        return sym;
    }
}

int eventFilter(const SDL_Event* event)
{
    if (event->type == SDL_QUIT)
        return 1;
    if (event->type != SDL_KEYDOWN)
        return 0;
    // SDL records a key in its state array before calling the filter, so this
    // catches Escape's own key-down and every key pressed while it is held.
    if (SDL_GetKeyState(nullptr)[SDLK_ESCAPE] == 1) {
        running = 0;
        return 0;
    }
    keyQueue.push(translateKeypad(event->key.keysym.sym));
    return 0;
}

void installEventFilter()
{
    SDL_SetEventFilter(eventFilter);
    SDL_Event events[64];
    while (SDL_PeepEvents(events, 64, SDL_GETEVENT, SDL_ALLEVENTS & ~SDL_QUITMASK) > 0) {
    }
}
