// event_filter_test.cpp -- key presses into the queue, Escape out of the loop
//
// The filter reads Escape's state from SDL's own keyboard state array, which
// SDL fills in before it calls the filter. These tests set that array's entry
// the way SDL does and hand the filter synthetic events; the end-to-end tests
// press real keys in a real window.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "app/key_queue.h"

namespace {

SDL_Event keyEvent(Uint8 type, SDLKey sym)
{
    SDL_Event event = {};
    event.type = type;
    event.key.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = sym;
    return event;
}

std::vector<uint32_t> drain(KeyQueue& queue)
{
    std::vector<uint32_t> codes;
    while (!queue.empty())
        codes.push_back(queue.take());
    return codes;
}

class EventFilter : public ::testing::Test {
protected:
    void SetUp() override
    {
        drain(keyQueue);
        running = 1;
        setEscapeHeld(false);
    }
    void TearDown() override
    {
        setEscapeHeld(false);
        running = 1;
    }
    static void setEscapeHeld(bool held) { SDL_GetKeyState(nullptr)[SDLK_ESCAPE] = held ? 1 : 0; }
};

}  // namespace

TEST_F(EventFilter, QueuesKeyDownsWithTheKeypadArrowsTranslated)
{
    struct Case {
        SDLKey sym;
        uint32_t queued;
    } cases[] = {
        {SDLK_SPACE, 32},  {SDLK_KP8, 273},     // up
        {SDLK_KP2, 274},                        // down
        {SDLK_KP6, 275},                        // right
        {SDLK_KP4, 276},                        // left
        {SDLK_KP5, 261},                        // other keypad keys stay as they are
        {SDLK_KP7, 263},   {SDLK_LSHIFT, 304},  // modifiers are keys like any other
        {SDLK_RCTRL, 305}, {SDLK_LALT, 308},   {SDLK_a, 97}, {SDLK_UP, 273},
    };
    for (const Case& c : cases) {
        SDL_Event event = keyEvent(SDL_KEYDOWN, c.sym);
        EXPECT_EQ(eventFilter(&event), 0) << c.sym << ": taken, so it never fills SDL's queue";
        EXPECT_EQ(drain(keyQueue), std::vector<uint32_t>{c.queued}) << c.sym;
    }
    EXPECT_EQ(running, 1);
}

TEST_F(EventFilter, KeepsKeysInTheOrderTheyWentDown)
{
    for (SDLKey sym : {SDLK_SPACE, SDLK_KP8, SDLK_b, SDLK_SPACE}) {
        SDL_Event event = keyEvent(SDL_KEYDOWN, sym);
        eventFilter(&event);
    }
    EXPECT_EQ(drain(keyQueue), (std::vector<uint32_t>{32, 273, 98, 32}));
}

TEST_F(EventFilter, KeepsOnlyTheQuitRequestInSdlsQueueAndQueuesNoKeyForOtherEvents)
{
    struct Case {
        const char* what;
        SDL_Event event;
        int kept;
    } cases[] = {
        {"quit request", {SDL_QUIT}, 1},
        {"key release", keyEvent(SDL_KEYUP, SDLK_SPACE), 0},
        {"Escape release", keyEvent(SDL_KEYUP, SDLK_ESCAPE), 0},
        {"mouse motion", {SDL_MOUSEMOTION}, 0},
        {"mouse button", {SDL_MOUSEBUTTONDOWN}, 0},
        {"window activity", {SDL_ACTIVEEVENT}, 0},
        {"window exposed", {SDL_VIDEOEXPOSE}, 0},
        {"user event", {SDL_USEREVENT}, 0},
    };
    for (Case& c : cases) {
        EXPECT_EQ(eventFilter(&c.event), c.kept) << c.what;
        EXPECT_TRUE(keyQueue.empty()) << c.what;
    }
    EXPECT_EQ(running, 1);
}

TEST_F(EventFilter, EscapeAndAnyKeyWhileEscapeIsHeldEndTheLoop)
{
    for (SDLKey sym : {SDLK_ESCAPE, SDLK_SPACE, SDLK_KP8}) {
        running = 1;
        setEscapeHeld(true);
        SDL_Event event = keyEvent(SDL_KEYDOWN, sym);
        EXPECT_EQ(eventFilter(&event), 0) << sym;
        EXPECT_EQ(running, 0) << sym;
        EXPECT_TRUE(keyQueue.empty()) << sym;
    }
}

TEST_F(EventFilter, OnlyAKeyDownLooksAtEscape)
{
    setEscapeHeld(true);
    SDL_Event release = keyEvent(SDL_KEYUP, SDLK_a);
    eventFilter(&release);
    EXPECT_EQ(running, 1);
}
