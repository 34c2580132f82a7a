// key_queue.h -- key presses on their way from SDL's event filter to the current screen
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

union SDL_Event;

// First in, first out queue of SDL 1.2 key symbols. The event filter is its only
// producer and the race screen's update step its only consumer; both run on the
// one thread, so nothing is locked.
class KeyQueue {
public:
    void push(uint32_t code) { codes.push_back(code); }
    bool empty() const { return codes.empty(); }
    // Takes the code at the front; the queue must not be empty.
    uint32_t take()
    {
        uint32_t code = codes.front();
        codes.pop_front();
        return code;
    }
    size_t size() const { return codes.size(); }

private:
    std::deque<uint32_t> codes;
};

extern KeyQueue keyQueue;
// The frame loop runs while this is non-zero; the Escape key clears it.
extern int32_t running;

// The keypad's 2, 4, 6 and 8 become the arrow keys; every other symbol stays.
uint32_t translateKeypad(uint32_t sym);

// SDL 1.2 event filter: queues key-downs (keypad arrows as arrows), turns
// Escape into the end of the loop, and lets only the quit request into SDL's
// own queue (returns 1 for it, 0 for every other event).
int eventFilter(const SDL_Event* event);

// Installs eventFilter and drops every event SDL queued before it but a quit
// request, so that from here on SDL's queue holds nothing but quit requests.
void installEventFilter();
