// recording_screen.h -- a test screen that records what the shell asks of it
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/key_queue.h"
#include "app/screen.h"

// Records each call the shell makes: update stores the step's game time and the key queue it got,
// render counts frames, enter and leave append to the log only when one was given, and the two
// hooks let a test act from inside a step or a frame.
class RecordingScreen : public Screen {
public:
    RecordingScreen(const char* name, std::vector<std::string>* log) : name(name), log(log) {}

    int update(uint32_t time, KeyQueue& keys) override
    {
        stepTimes.push_back(time);
        lastKeys = &keys;
        if (onUpdate)
            onUpdate();
        return 1;
    }
    void render(SDL_Surface*) override
    {
        ++renders;
        // Taken before the hook runs, so each entry counts only the steps that came before that
        // frame.
        stepsAtRender.push_back(stepTimes.size());
        if (onRender)
            onRender();
    }
    void enter(uint32_t time) override
    {
        if (log)
            log->push_back(name + ".enter(" + std::to_string(time) + ")");
    }
    void leave() override
    {
        if (log)
            log->push_back(name + ".leave");
    }

    std::string name;
    std::vector<std::string>* log;
    std::vector<uint32_t> stepTimes;
    std::vector<size_t> stepsAtRender;  // steps run so far at each render
    int renders = 0;
    KeyQueue* lastKeys = nullptr;
    std::function<void()> onUpdate;
    std::function<void()> onRender;
};
