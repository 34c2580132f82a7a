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
//
// The page asks the simulator, in the same module, about each script it
// runs: the report's lines with the car's state at every command (what
// --verbose prints), the run drawn on transparent layers as --picture draws
// it, and the race's run time, so that it shows each event as the race on
// the canvas reaches it. As the player types, the loader says which lines
// it would skip.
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
#include "gfx/glyph_scan.h"
#include "race/race_screen.h"
#include "sim/caption_font.h"
#include "sim/level_targets.h"
#include "sim/raster.h"
#include "sim/run_json.h"
#include "sim/run_log.h"
#include "sim/run_picture.h"
#include "sim/run_report.h"
#include "sim/script_run.h"
#include "vehicle/driving_script.h"
#include "vehicle/run_clock.h"
#include "vehicle/vehicle.h"

// The page's side: each calls the function of that name of Module.zambrelloPage.
// The bodies are JavaScript, which clang-format would lay out as C++.
// clang-format off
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
// clang-format on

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

// The simulator's run of the script file at `scriptPath` on the race's
// level, as `zambrello-sim LEVEL SCRIPT` runs it.
RunResult simulatedRun(const char* scriptPath, const std::vector<RunObserver*>& observers = {})
{
    std::string scriptText;
    std::string reason;
    if (!readScriptFile(scriptPath, scriptText, reason))
        fatalError("File error", "%s", cannotOpenMessage(scriptPath, reason).c_str());
    return runScript(scriptText, raceScreen->level, DefaultMaxRunTimeMs, observers, SettledRun::EndWhenPinned);
}

// The last run zambrelloRunDetails worked out, for the layers drawn of it.
struct SimulatedRun {
    std::vector<RunPoint> points;
    RunResult result;
};
SimulatedRun lastRun;

// A picture the page lays over the canvas: RGBA, the level's size.
std::vector<uint8_t> layerPixels;

// The font of the layers' labels, as --picture draws them.
const CaptionFont& layerFont()
{
    static const CaptionFont font(FontPath);
    return font;
}

const char* keptText(std::string text)
{
    static std::string kept;
    kept = std::move(text);
    return kept.c_str();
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

// The simulator's run of the script file at `scriptPath` on the race's
// level, worked out at once: what `zambrello-sim LEVEL SCRIPT --json` prints,
// and besides "report", the lines `--verbose` prints before its target and
// result lines as {"kind" ("command", "event" or "end"), "line", "time_ms",
// "text", "x", "y"}; "report_text", what `zambrello-sim LEVEL SCRIPT` prints;
// "target_line" and "result_line", its last lines without their newlines.
// The text lives until the next call.
EMSCRIPTEN_KEEPALIVE const char* zambrelloRunDetails(const char* scriptPath)
{
    CommandLog commands;
    RunLog path;
    lastRun.result = simulatedRun(scriptPath, {&commands, &path});
    lastRun.points = path.takePoints();
    const RunResult& result = lastRun.result;
    const std::optional<TargetTimes> targets = loadLevelTargets(raceScreen->levelNumber);

    nlohmann::ordered_json details = runJson(result, scriptPath, raceScreen->levelNumber, targets);
    nlohmann::ordered_json& report = details["report"] = nlohmann::ordered_json::array();
    static const char* const kindNames[] = {"command", "event", "end"};
    for (const ReportEntry& entry : reportEntries(result, ReportDetail::Commands, commands.commands))
        report.push_back({{"kind", kindNames[static_cast<int>(entry.kind)]},
                          {"line", entry.line},
                          {"time_ms", entry.timeMs},
                          {"text", entry.text},
                          {"x", entry.x},
                          {"y", entry.y}});
    details["report_text"] = runReportText(result, scriptPath, ReportDetail::Events, {}, targets);
    std::string target = targetLine(result, targets);
    if (!target.empty())
        target.pop_back();
    details["target_line"] = target;
    details["result_line"] = resultLine(result);
    return keptText(jsonText(details));
}

// The last run of zambrelloRunDetails drawn as `zambrello-sim --picture`
// draws it over the level (its path coloured by speed, the start, the
// checkpoints, the wall stops, the finish), on a transparent layer the
// level's size: RGBA bytes, row-major, until the next layer is asked for.
EMSCRIPTEN_KEEPALIVE const uint8_t* zambrelloRunLayer()
{
    layerPixels = drawnOverNothing(raceScreen->level.maskWidth, raceScreen->level.maskHeight, [](Raster& layer) {
        if (!lastRun.points.empty())
            drawRun(layer, lastRun.points, lastRun.result.events, lastRun.result.maxSpeedPxPerStep, layerFont());
    });
    return layerPixels.data();
}

// The coordinate grid of `zambrello-sim --picture --grid` on a transparent
// layer, as zambrelloRunLayer gives it.
EMSCRIPTEN_KEEPALIVE const uint8_t* zambrelloGridLayer()
{
    layerPixels = drawnOverNothing(raceScreen->level.maskWidth, raceScreen->level.maskHeight,
                                   [](Raster& layer) { drawGrid(layer, layerFont()); });
    return layerPixels.data();
}

EMSCRIPTEN_KEEPALIVE int32_t zambrelloLayerWidth()
{
    return raceScreen->level.maskWidth;
}

EMSCRIPTEN_KEEPALIVE int32_t zambrelloLayerHeight()
{
    return raceScreen->level.maskHeight;
}

// The race's run time at its last step, in ms: where the race on the canvas is.
EMSCRIPTEN_KEEPALIVE uint32_t zambrelloRaceTimeMs()
{
    return raceScreen->elapsed;
}

// What the loader says about `scriptText`'s skipped lines, as the race's
// warning box would: [{"line", "caption", "message"}], in line order.
EMSCRIPTEN_KEEPALIVE const char* zambrelloScriptMessages(const char* scriptText)
{
    nlohmann::ordered_json messages = nlohmann::ordered_json::array();
    Vehicle scratch;
    parseScript(scratch, scriptText, [&messages](const RejectedLine& rejected) {
        messages.push_back(
            {{"line", rejected.lineNumber}, {"caption", rejected.caption}, {"message", rejected.message}});
    });
    return keptText(jsonText(messages));
}

// The first words of the script language's commands: ["wait", "forward", ...].
EMSCRIPTEN_KEEPALIVE const char* zambrelloCommandKeywords()
{
    return keptText(nlohmann::ordered_json(commandKeywords()).dump());
}

// A run time as the race's clock shows it, MM:SS.hh. The text lives until the next call.
EMSCRIPTEN_KEEPALIVE const char* zambrelloRunTimeText(uint32_t runTimeMs)
{
    return keptText(formatRunTime(runTimeMs));
}

}  // extern "C"
