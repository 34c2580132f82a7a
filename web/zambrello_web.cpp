// zambrello_web.cpp -- the whole boundary between the game's C++ and the web page
//
// The page puts the data files and the player's script into the module's
// file system, makes its canvas's WebGL context current and calls
// zambrelloStartRace. From then on the browser calls browserFrame at every
// animation frame, which runs the desktop's frame loop (app/frame_loop.cpp)
// until it draws: the same game clock, the same fixed steps, the same race
// screen. Keys come in through zambrelloPressKey, as the desktop's event
// filter queues them. What the desktop shows in a warning box goes to the
// page instead, and so does what the page shows beside the canvas: a new
// run with the loader's messages about its script (with their line
// numbers), and the finish, worded as the simulator words it. The page's
// side of these calls is `zambrelloPage` (web/src/game_module.ts).
#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/frame_loop.h"
#include "app/key_queue.h"
#include "app/warning_box.h"
#include "race/race_screen.h"
#include "sim/level_targets.h"
#include "sim/run_json.h"
#include "sim/run_report.h"
#include "sim/script_run.h"
#include "vehicle/driving_script.h"
#include "vehicle/run_clock.h"

// The page's side: each calls the function of that name of Module.zambrelloPage.
EM_JS(void, pageWarning, (const char* caption, const char* message), {
    Module["zambrelloPage"]["warning"](UTF8ToString(caption), UTF8ToString(message));
});
EM_JS(void, pageStopped, (const char* caption, const char* message), {
    Module["zambrelloPage"]["stopped"](UTF8ToString(caption), UTF8ToString(message));
});
EM_JS(void, pageRunStarted, (), { Module["zambrelloPage"]["runStarted"](); });
EM_JS(void, pageRejectedLine, (uint32_t lineNumber, const char* caption, const char* message), {
    Module["zambrelloPage"]["rejectedLine"](lineNumber, UTF8ToString(caption), UTF8ToString(message));
});
EM_JS(void, pageRunFinished, (const char* resultLine), {
    Module["zambrelloPage"]["runFinished"](UTF8ToString(resultLine));
});
EM_JS(void, pageFirstFrame, (), { Module["zambrelloPage"]["firstFrame"](); });

namespace {

// The warning box's buffer: the message is cut to 999 characters.
constexpr size_t messageBufferSize = 1000;

// The race screen as the page follows it: after each of the race's steps,
// what changed for the page. A step that restarts the run sets the run's
// start time to its own, which no earlier run had.
class PageRace : public Screen {
public:
    explicit PageRace(RaceScreen& race) : race(race)
    {
        stepsPerSecond = race.stepsPerSecond;
        race.rejectedLineReporter = [this](const RejectedLine& line) { newRunLines.push_back(line); };
    }

    int update(uint32_t time, KeyQueue& keys) override
    {
        race.update(time, keys);
        tellPage();
        return 1;
    }
    void render(SDL_Surface* surface) override
    {
        race.render(surface);
        if (!frameDrawn)
            pageFirstFrame();
        frameDrawn = true;
    }
    void enter(uint32_t time) override
    {
        race.enter(time);
        tellPage();
    }
    void leave() override { race.leave(); }

private:
    void tellPage()
    {
        if (!runShown || race.runStartTime != shownRunStartTime) {
            runShown = true;
            shownRunStartTime = race.runStartTime;
            finishShown = false;
            pageRunStarted();
            for (const RejectedLine& line : newRunLines)
                pageRejectedLine(line.lineNumber, line.caption, line.message.c_str());
        }
        newRunLines.clear();
        if (race.vehicle.finished && !finishShown) {
            finishShown = true;
            RunResult finish;
            finish.finished = true;
            finish.finishTimeMs = race.vehicle.finishTime;
            pageRunFinished(resultLine(finish).c_str());
        }
    }

    RaceScreen& race;
    std::vector<RejectedLine> newRunLines;  // the restart's messages, until the step that made it ends
    bool runShown = false;
    uint32_t shownRunStartTime = 0;
    bool finishShown = false;
    bool frameDrawn = false;
};

PageRace* pageRace = nullptr;

// The most passes of the frame loop in one animation frame. Each pass closes
// a quarter of the gap between the game clock and the real time, so a few
// dozen leave the clock where the desktop's loop would: 1 to 3 ms behind.
constexpr int passesPerAnimationFrame = 32;

// The desktop's frame loop sleeps 1 ms in a pass that has nothing to draw;
// in the browser the page waits for its next animation frame instead, and
// presents what was drawn when this returns.
void browserFrame()
{
    for (int pass = 0; pass < passesPerAnimationFrame; ++pass) {
        smoothClock();
        if (runSteps(*currentScreen, gameTime)) {
            currentScreen->render(screenSurface);
            return;
        }
    }
}

// The simulator's run of the script file at `scriptPath` on the race's level.
RunResult simulatedRun(const char* scriptPath)
{
    std::string scriptText;
    std::string reason;
    if (!readScriptFile(scriptPath, scriptText, reason))
        fatalError("File error", "%s", cannotOpenMessage(scriptPath, reason).c_str());
    return runScript(scriptText, raceScreen->level, DefaultMaxRunTimeMs);
}

std::string formatMessage(const char* format, va_list arguments)
{
    char text[messageBufferSize];
    vsnprintf(text, sizeof text, format, arguments);
    return text;
}

}  // namespace

// The warning box of the page: the message goes beside the script editor.
void reportError(const char* caption, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const std::string message = formatMessage(format, arguments);
    va_end(arguments);
    pageWarning(caption, message.c_str());
}

// The game ends as the desktop's does, with status 1; the page says so and
// the browser stops calling the frame loop.
void fatalError(const char* caption, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const std::string message = formatMessage(format, arguments);
    va_end(arguments);
    emscripten_cancel_main_loop();
    pageStopped(caption, message.c_str());
    exit(1);
}

extern "C" {

// Starts level `levelNumber` with the script file at `scriptPath`, as the
// desktop's start-up does, on the WebGL context the page made current. The
// data files are read from data/ and the script from its path whenever a
// run starts. Call it once.
EMSCRIPTEN_KEEPALIVE void zambrelloStartRace(int levelNumber, const char* scriptPath)
{
    // The race screen keeps the path's pointer, as it keeps argv's.
    static const std::string keptScriptPath = scriptPath;
    resetClock();
    raceScreen = new RaceScreen(keptScriptPath.c_str());
    raceScreen->setLevelNumber(levelNumber);
    pageRace = new PageRace(*raceScreen);
    showScreen(pageRace);
    emscripten_set_main_loop(browserFrame, 0, false);
}

// A key press on the canvas, as an SDL 1.2 key symbol: queued as the
// desktop's event filter queues it. Space restarts the run. The page keeps
// Escape, which cannot close it.
EMSCRIPTEN_KEEPALIVE void zambrelloPressKey(uint32_t keySymbol)
{
    keyQueue.push(translateKeypad(keySymbol));
}

// What `zambrello-sim LEVEL SCRIPT` prints for the script file at `scriptPath`
// on the race's level: the simulator's run of it, worked out at once, told
// at its lines. The text lives until the next call.
EMSCRIPTEN_KEEPALIVE const char* zambrelloRunReport(const char* scriptPath)
{
    static std::string report;
    const RunResult result = simulatedRun(scriptPath);
    report = runReportText(result, scriptPath, ReportDetail::Events, {}, loadLevelTargets(raceScreen->levelNumber));
    return report.c_str();
}

// The same run as `zambrello-sim LEVEL SCRIPT --json` prints it.
EMSCRIPTEN_KEEPALIVE const char* zambrelloRunJson(const char* scriptPath)
{
    static std::string json;
    const RunResult result = simulatedRun(scriptPath);
    json = jsonText(runJson(result, scriptPath, raceScreen->levelNumber, loadLevelTargets(raceScreen->levelNumber)));
    return json.c_str();
}

// A run time as the race's clock shows it, MM:SS.hh. The text lives until the next call.
EMSCRIPTEN_KEEPALIVE const char* zambrelloRunTimeText(uint32_t runTimeMs)
{
    static std::string text;
    text = formatRunTime(runTimeMs);
    return text.c_str();
}

}  // extern "C"
