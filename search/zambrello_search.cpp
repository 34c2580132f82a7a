// zambrello_search.cpp -- zambrello-search's entry and options: the fastest clean lap of a level, as a driving script
//
//   zambrello-search LEVEL --guide FILE [--per-kind N] [--speed-band V] [--across-bands N]
//                          [--heading-band DEG] [--beam N] [--cell-px PX] [--cell-degrees DEG]
//                          [--cell-speed V] [--max-time MS] [-j N] [--output FILE] [--from SCRIPT]
//
// Loads the level's mask as the simulator does and its lap guide (written by
// tools/content/lap_guide.py from the level's description), runs the beam
// search (search/beam_search.h), drops the control changes the lap can do
// without (search/lap_polish.h) and writes the lap as a script
// (search/lap_script.h) to FILE or stdout. With --from it searches nothing
// and writes the lap SCRIPT drives so, as the search with the same settings
// would have written it. The script is then run as the
// simulator runs it: it must finish cleanly in the very time the search
// found, or nothing is written. A line on stderr tells the time, the commands
// and how long the search took. Exit status: 0 a lap found; 2 none within
// the settings; 1 a file that cannot be read or written, or bad arguments.
#include <CLI/CLI.hpp>
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/warning_box.h"
#include "search/beam_search.h"
#include "search/corner_map.h"
#include "search/lap_field.h"
#include "search/lap_guide.h"
#include "search/lap_polish.h"
#include "search/lap_script.h"
#include "sim/command_main.h"
#include "sim/contest_run.h"
#include "sim/level_files.h"
#include "sim/script_run.h"
#include "track/level.h"
#include "vehicle/driving_script.h"
#include "vehicle/run_clock.h"

namespace {

struct Options {
    int levelNumber = 0;
    std::string guidePath;
    std::string outputPath;
    std::string fromPath;  // a lap to write again instead of searching
    BeamSettings beam;
};

void defineOptions(CLI::App& app, Options& options)
{
    app.description("Searches the fastest clean lap of a level and writes it as a driving script.");
    app.add_option("LEVEL", options.levelNumber, "the level's number (data/levelNNmask.png)")
        ->required()
        ->check(CLI::Range(1, 99999));
    app.add_option("--guide", options.guidePath, "the level's lap guide, from tools/content/lap_guide.py")
        ->required()
        ->type_name("FILE");
    app.add_option("--per-kind", options.beam.carsPerKind, "cars kept of each kind after each step")
        ->check(CLI::Range(1u, 10000000u))
        ->type_name("N")
        ->capture_default_str();
    app.add_option("--speed-band", options.beam.speedBandPxPerStep, "a car's kind: its speed (px per step) ...")
        ->check(CLI::Range(0.01f, 10.0f))
        ->type_name("V")
        ->capture_default_str();
    app.add_option("--across-bands", options.beam.acrossBands, "... its place across the track, in N bands ...")
        ->check(CLI::Range(1u, 100u))
        ->type_name("N")
        ->capture_default_str();
    app.add_option("--heading-band", options.beam.headingBandDegrees, "... and its heading to the track")
        ->check(CLI::Range(1.0f, 360.0f))
        ->type_name("DEG")
        ->capture_default_str();
    app.add_option("--beam", options.beam.beamWidth, "then at most N cars, those furthest along (0: no limit)")
        ->check(CLI::Range(0u, 10000000u))
        ->type_name("N")
        ->capture_default_str();
    app.add_option("--cell-px", options.beam.cellPx, "cars this close in position ...")
        ->check(CLI::Range(LeastCellPx, 100.0f))
        ->type_name("PX")
        ->capture_default_str();
    app.add_option("--cell-degrees", options.beam.cellDegrees, "... heading ...")
        ->check(CLI::Range(LeastCellDegrees, 90.0f))
        ->type_name("DEG")
        ->capture_default_str();
    app.add_option("--cell-speed", options.beam.cellSpeedPxPerStep, "... and speed (px per step) are merged")
        ->check(CLI::Range(LeastCellSpeedPxPerStep, 5.0f))
        ->type_name("V")
        ->capture_default_str();
    app.add_option("--max-time", options.beam.maxTimeMs, "look for no lap longer than this (ms)")
        ->check(CLI::Range(StepLengthMs, 3600000u))
        ->type_name("MS")
        ->capture_default_str();
    options.beam.threads = processorCount();
    app.add_option("-j,--threads", options.beam.threads, "threads that step the cars (the lap is the same for any)")
        ->check(CLI::Range(1u, 256u))
        ->type_name("N")
        ->capture_default_str();
    app.add_option("--output", options.outputPath, "write the script here instead of stdout")->type_name("FILE");
    app.add_option("--from", options.fromPath,
                   "search nothing: write again the lap this script drives, found by a search with these settings")
        ->type_name("SCRIPT");
}

std::string readTextFile(const std::string& path)
{
    std::string text;
    std::string reason;
    if (!readScriptFile(path.c_str(), text, reason))
        fatalError("File error", "%s", cannotOpenMessage(path, reason).c_str());
    return text;
}

// `text` cut into lines of at most `columns` characters, at spaces.
std::vector<std::string> wrapped(const std::string& text, size_t columns)
{
    std::vector<std::string> lines = {""};
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string word = text.substr(start, end - start);
        if (!lines.back().empty() && lines.back().size() + 1 + word.size() > columns)
            lines.push_back("");
        lines.back() += (lines.back().empty() ? "" : " ") + word;
        start = end + 1;
    }
    return lines;
}

// How the lap was found, for the script's first lines: the settings as
// options, so that the same search can be run again.
std::vector<std::string> headerLines(const LapGuide& guide, const Options& options, uint32_t finishTimeMs)
{
    const BeamSettings& beam = options.beam;
    char settings[240];
    snprintf(settings, sizeof settings,
             "--per-kind %u --speed-band %g --across-bands %u --heading-band %g --beam %u --cell-px %g "
             "--cell-degrees %g --cell-speed %g.",
             beam.carsPerKind, beam.speedBandPxPerStep, beam.acrossBands, beam.headingBandDegrees, beam.beamWidth,
             beam.cellPx, beam.cellDegrees, beam.cellSpeedPxPerStep);
    char level[16];
    snprintf(level, sizeof level, "%02d", options.levelNumber);
    return wrapped("Level " + std::to_string(options.levelNumber) + " (" + guide.name
                       + "): the record lap, the fastest clean lap the lap search (zambrello-search) found. It tried "
                         "every pair of throttle and steering commands at every step and kept, of each kind of car "
                         "(speed, place across the track, heading to it), those furthest along the lap; a search is "
                         "no proof, and a faster lap may well exist. Finishes in "
                       + formatRunTime(finishTimeMs) + ". Corners are numbered as levels/level" + level
                       + ".toml numbers them. Settings: " + settings,
                   98);
}

int searchCommandLine(int argc, char** argv)
{
    CLI::App app("", "zambrello-search");
    Options options;
    defineOptions(app, options);
    CLI11_PARSE(app, argc, argv);

    const auto began = std::chrono::steady_clock::now();
    LapGuide guide;
    try {
        guide = parseLapGuide(readTextFile(options.guidePath));
    } catch (const std::runtime_error& error) {
        fatalError("Guide error", "%s: %s", options.guidePath.c_str(), error.what());
    }
    Level level;
    SDL_Surface* picture = loadLevelPicture(options.levelNumber);
    level.loadMask(options.levelNumber, picture->w, picture->h);
    SDL_FreeSurface(picture);
    std::optional<LapField> field;
    try {
        field.emplace(level, guide.barriers);
    } catch (const std::runtime_error& error) {
        fatalError("Guide error", "level %d: %s", options.levelNumber, error.what());
    }

    const CornerMap cornerMap(guide, level.maskWidth, level.maskHeight);
    LapFound lap;
    if (options.fromPath.empty()) {
        lap = searchLap(level, *field, cornerMap, options.beam);
    } else {
        lap.controls =
            controlsOfScript(readTextFile(options.fromPath), level, options.beam.maxTimeMs, lap.finishTimeMs);
        lap.finished = !lap.controls.empty();
    }
    if (!lap.finished) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        fprintf(stderr, "level %d: no clean lap within %s (%.1f s, %.0f million car steps)\n", options.levelNumber,
                formatRunTime(options.beam.maxTimeMs).c_str(), seconds, lap.carSteps / 1e6);
        return 2;
    }
    lap.controls = withFewerChanges(level, lap.controls, lap.finishTimeMs);
    lap.commands = controlChanges(lap.controls);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

    std::vector<int32_t> corners;
    for (const BeamPlace& place : placesBeforeSteps(level, *field, lap.controls))
        corners.push_back(cornerMap.cornerAt(place.x, place.y));
    const std::string script =
        lapScriptText(lap.controls, corners, guide.corners, headerLines(guide, options, lap.finishTimeMs));

    const RunResult replay = runScript(script, level, lap.finishTimeMs);
    if (!replay.finished || replay.finishTimeMs != lap.finishTimeMs || replay.wallStops != 0 || !replay.errors.empty())
        fatalError("Search error", "level %d: the script written does not drive the lap found (%s, %u wall stops)",
                   options.levelNumber, resultLine(replay).c_str(), replay.wallStops);

    FILE* out = options.outputPath.empty() ? stdout : fopen(options.outputPath.c_str(), "w");
    if (out == nullptr || fputs(script.c_str(), out) < 0 || (out != stdout && fclose(out) != 0))
        fatalError("File error", "Cannot write %s", options.outputPath.empty() ? "stdout" : options.outputPath.c_str());

    fprintf(stderr, "level %d: a clean lap in %s (%u ms), %u commands; ", options.levelNumber,
            formatRunTime(lap.finishTimeMs).c_str(), lap.finishTimeMs, lap.commands);
    if (options.fromPath.empty())
        fprintf(stderr, "%.0f million car steps in %.1f s (%.1f million a second), at most %zu cars\n",
                lap.carSteps / 1e6, seconds, lap.carSteps / 1e6 / seconds, lap.widestBeam);
    else
        fprintf(stderr, "written again from %s in %.1f s\n", options.fromPath.c_str(), seconds);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    return runHeadlessCommand(searchCommandLine, argc, argv);
}
