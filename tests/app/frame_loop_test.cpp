// frame_loop_test.cpp -- the frame loop in a real SDL window: quit requests, the event queue, drawing
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "app/frame_loop.h"
#include "app/key_queue.h"
#include "app/startup.h"
#include "recording_screen.h"

namespace {

// Renders after which a test gives up on the loop ending by itself.
const int renderLimit = 200;

bool quitWaiting()
{
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUITMASK) > 0;
}

int pushEvent(Uint8 type)
{
    SDL_Event event = {};
    event.type = type;
    return SDL_PushEvent(&event);
}

// What SDL's event pumping does with one event from the window system: the
// filter sees it first and decides whether it enters SDL's queue. (A pushed
// event skips the filter, so pushing alone would not show what it keeps.)
void deliverThroughFilter(SDL_Event event)
{
    if (eventFilter(&event))
        SDL_PushEvent(&event);
}

class FrameLoop : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(getenv("DISPLAY")) << "needs an X display; tools/run_tests.sh starts one";
        ASSERT_EQ(initSdl(), 0) << SDL_GetError();
        screenSurface = setVideoMode(800, 600, 32);
        ASSERT_NE(screenSurface, nullptr) << SDL_GetError();
        installEventFilter();
        running = 1;
        screen.stepsPerSecond = 100;
        screen.onRender = [this] {
            if (screen.renders >= renderLimit)
                running = 0;
        };
        currentScreen = &screen;
        resetClock();
    }
    void TearDown() override
    {
        currentScreen = nullptr;
        running = 1;
        SDL_Quit();
    }

    RecordingScreen screen{"screen", nullptr};
};

}  // namespace

TEST_F(FrameLoop, SetVideoModeOpensADoubleBufferedOpenGLWindow)
{
    EXPECT_EQ(screenSurface->w, 800);
    EXPECT_EQ(screenSurface->h, 600);
    EXPECT_TRUE(screenSurface->flags & SDL_OPENGL);
    int value = 0;
    SDL_GL_GetAttribute(SDL_GL_DOUBLEBUFFER, &value);
    EXPECT_EQ(value, 1);
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &value);
    EXPECT_GE(value, 16);
    SDL_GL_GetAttribute(SDL_GL_RED_SIZE, &value);
    EXPECT_GE(value, 8);
}

TEST_F(FrameLoop, DoesNotStartWhenRunningIsAlreadyCleared)
{
    running = 0;
    SDL_Delay(30);
    runFrameLoop();
    EXPECT_TRUE(screen.stepTimes.empty());
    EXPECT_EQ(screen.renders, 0);
}

TEST_F(FrameLoop, AWaitingQuitRequestEndsThePassBeforeAnyStepAndStaysQueued)
{
    SDL_Delay(30);  // steps are due, yet none may run
    ASSERT_EQ(pushEvent(SDL_QUIT), 0);
    runFrameLoop();
    EXPECT_TRUE(screen.stepTimes.empty());
    EXPECT_EQ(screen.renders, 0);
    EXPECT_TRUE(quitWaiting());
}

TEST_F(FrameLoop, StepsAndDrawsUntilAQuitRequestThenStopsAtTheNextPass)
{
    screen.onRender = [this] {
        if (screen.renders == 3)
            pushEvent(SDL_QUIT);
        if (screen.renders >= renderLimit)
            running = 0;
    };
    runFrameLoop();
    ASSERT_EQ(screen.renders, 3);
    // Nothing ran after the frame in which the request arrived.
    EXPECT_EQ(screen.stepTimes.size(), screen.stepsAtRender.back());
    for (size_t i = 0; i < screen.stepTimes.size(); ++i)
        EXPECT_EQ(screen.stepTimes[i], 10 * (i + 1));
    EXPECT_GE(gameTime, screen.stepTimes.back() - 9);
}

TEST_F(FrameLoop, AFloodOfEventsInOnePumpNeverCrowdsOutTheQuitRequestBehindIt)
{
    // SDL's queue holds 128 events. One pump that brings a thousand mouse
    // motions, key presses and releases, and then the quit request (a stall,
    // or a warning box that held the game up) must still end the loop.
    int quitPushResult = -2;
    screen.onRender = [&] {
        if (screen.renders == 3) {
            for (int i = 0; i < 1000; ++i) {
                deliverThroughFilter(SDL_Event{SDL_MOUSEMOTION});
                SDL_Event key = {};
                key.type = i % 2 ? SDL_KEYUP : SDL_KEYDOWN;
                key.key.keysym.sym = SDLK_a;
                deliverThroughFilter(key);
            }
            SDL_Event quit = {};
            quit.type = SDL_QUIT;
            quitPushResult = eventFilter(&quit) ? SDL_PushEvent(&quit) : -3;
        }
        if (screen.renders >= renderLimit)
            running = 0;
    };
    runFrameLoop();
    EXPECT_EQ(quitPushResult, 0) << "the quit request did not reach SDL's queue";
    EXPECT_EQ(screen.renders, 3);
    EXPECT_EQ(keyQueue.size(), 500u) << "every key-down is still taken";
    while (!keyQueue.empty())
        keyQueue.take();
}

TEST_F(FrameLoop, InstallingTheFilterDropsWhatSdlQueuedBeforeItButAQuitRequest)
{
    // SDL queues the window's own events while it opens the window, before
    // the filter is there; a quit request from that time stays.
    SDL_SetEventFilter(nullptr);
    ASSERT_EQ(pushEvent(SDL_QUIT), 0);
    int pushed = 0;
    while (pushEvent(pushed % 2 ? SDL_ACTIVEEVENT : SDL_VIDEOEXPOSE) == 0)
        ASSERT_LT(++pushed, 100000) << "SDL's queue never filled";
    installEventFilter();

    SDL_Event left[256];
    ASSERT_EQ(SDL_PeepEvents(left, 256, SDL_PEEKEVENT, SDL_ALLEVENTS), 1);
    EXPECT_EQ(left[0].type, SDL_QUIT);
    EXPECT_EQ(pushEvent(SDL_QUIT), 0) << "no room for a later quit request";
    runFrameLoop();
    EXPECT_TRUE(screen.stepTimes.empty());
}

TEST_F(FrameLoop, EscapeEndsTheLoopBeforeTheNextPass)
{
    // The filter clears `running` for an Escape key-down; the loop looks at
    // the flag before every pass.
    screen.onRender = [this] {
        if (screen.renders == 2) {
            SDL_GetKeyState(nullptr)[SDLK_ESCAPE] = 1;
            SDL_Event escape = {};
            escape.type = SDL_KEYDOWN;
            escape.key.keysym.sym = SDLK_ESCAPE;
            eventFilter(&escape);
            SDL_GetKeyState(nullptr)[SDLK_ESCAPE] = 0;
        }
        if (screen.renders >= renderLimit)
            running = 0;
    };
    runFrameLoop();
    EXPECT_EQ(screen.renders, 2);
    EXPECT_EQ(running, 0);
}
