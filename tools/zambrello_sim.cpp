// zambrello_sim.cpp -- runs a driving script on a level without a window and reports how it went
//
//   zambrello-sim LEVEL SCRIPT [--trace FILE] [--max-time MS]
//
// Loads the level and the script exactly as the game does (the picture only
// for its size), steps the car every 10 ms of run time up to MS (default
// 600000) and stops after the step that finishes the run. Last line on
// stdout: "Finished in MM:SS.hh (N ms)", exit 0, or "Not finished after
// MM:SS.hh (C of K checkpoints)", exit 2. Messages go to stderr as
// "CAPTION: MESSAGE", those about skipped script lines as
// "SCRIPT:LINE: CAPTION: MESSAGE"; fatal ones and bad arguments exit 1.
#include <SDL.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/warning_box.h"
#include "gfx/image_file.h"
#include "track/level.h"
#include "vehicle/decimal_number.h"
#include "vehicle/driving_script.h"
#include "vehicle/run_clock.h"
#include "vehicle/vehicle.h"

namespace {

constexpr uint32_t StepLengthMs = 10;

struct Options {
    const char* levelArgument = nullptr;
    const char* scriptPath = nullptr;
    const char* tracePath = nullptr;
    uint32_t maxTimeMs = 600000;
};

// Digits only, within 32 bits.
bool readMilliseconds(const char* text, uint32_t& milliseconds)
{
    if (*text < '0' || *text > '9')
        return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = strtoull(text, &end, 10);
    if (*end != '\0' || errno == ERANGE || value > UINT32_MAX)
        return false;
    milliseconds = static_cast<uint32_t>(value);
    return true;
}

bool readOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (strcmp(argument, "--trace") == 0 && i + 1 < argc) {
            options.tracePath = argv[++i];
        } else if (strcmp(argument, "--max-time") == 0 && i + 1 < argc) {
            if (!readMilliseconds(argv[++i], options.maxTimeMs))
                return false;
        } else if (strncmp(argument, "--", 2) == 0) {
            return false;
        } else if (!options.levelArgument) {
            options.levelArgument = argument;
        } else if (!options.scriptPath) {
            options.scriptPath = argument;
        } else {
            return false;
        }
    }
    return options.scriptPath != nullptr;
}

// The mask is checked against the picture's size; nothing else of the picture is needed.
void loadLevel(Level& level, int levelNumber)
{
    char picturePath[64];
    snprintf(picturePath, sizeof picturePath, "data/level%02dimage.jpg", levelNumber);
    SDL_Surface* picture = loadImage(picturePath);
    const int pictureWidth = picture->w;
    const int pictureHeight = picture->h;
    SDL_FreeSurface(picture);
    level.loadMask(levelNumber, pictureWidth, pictureHeight);
}

// "SCRIPT:LINE: CAPTION: MESSAGE", the form editors and terminals jump to.
RejectedLineReporter reportWithLineNumber(const char* scriptPath)
{
    return [scriptPath](const RejectedLine& rejected) {
        fprintf(stderr, "%s:%u: %s: %s\n", scriptPath, rejected.lineNumber, rejected.caption,
                rejected.message.c_str());
    };
}

FILE* openTrace(const char* path)
{
    FILE* trace = fopen(path, "w");
    if (!trace)
        fatalError("File error", "Cannot create %s", path);
    fputs("time,x,y,heading,speed,checkpoints,finished\n", trace);
    return trace;
}

void writeTraceRow(FILE* trace, const Vehicle& vehicle)
{
    fprintf(trace, "%u,%.9g,%.9g,%.9g,%.9g,%d,%d\n", vehicle.time, vehicle.x, vehicle.y,
            vehicle.heading, vehicle.speed, vehicle.checkpointsPassed, vehicle.finished ? 1 : 0);
}

void closeTrace(FILE* trace, const char* path)
{
    if (ferror(trace) | (fclose(trace) != 0))
        fatalError("File error", "Cannot write %s", path);
}

}  // namespace

int main(int argc, char** argv)
{
    // Messages go to stderr; this tool never opens a dialog.
    setenv("ZAMBRELLO_NO_DIALOG", "1", 1);

    Options options;
    if (!readOptions(argc, argv, options)) {
        fprintf(stderr, "usage: %s LEVEL SCRIPT [--trace FILE] [--max-time MS]\n", argv[0]);
        return 1;
    }

    Level level;
    loadLevel(level, readDecimalInt32(options.levelArgument));
    Vehicle vehicle;
    loadScript(vehicle, options.scriptPath, reportWithLineNumber(options.scriptPath));
    vehicle.reset(0, level.startX, level.startY, level.startHeading);
    FILE* trace = options.tracePath ? openTrace(options.tracePath) : nullptr;

    uint32_t lastStepMs = 0;
    for (uint64_t runTimeMs = StepLengthMs; runTimeMs <= options.maxTimeMs; runTimeMs += StepLengthMs) {
        vehicle.step(static_cast<uint32_t>(runTimeMs), level);
        lastStepMs = static_cast<uint32_t>(runTimeMs);
        if (trace)
            writeTraceRow(trace, vehicle);
        if (vehicle.finished)
            break;
    }
    if (trace)
        closeTrace(trace, options.tracePath);

    if (vehicle.finished) {
        printf("Finished in %s (%u ms)\n", formatRunTime(vehicle.finishTime).c_str(), vehicle.finishTime);
        return 0;
    }
    printf("Not finished after %s (%d of %d checkpoints)\n", formatRunTime(lastStepMs).c_str(),
           vehicle.checkpointsPassed, level.checkpointCount);
    return 2;
}
