// zambrello_sim.cpp -- runs a driving script on a level without a window and reports how it went
//
//   zambrello-sim LEVEL SCRIPT [--trace FILE] [--max-time MS] [--picture FILE.png]
//   zambrello-sim --check LEVEL
//
// Loads the level and the script exactly as the game does (the picture only
// for its size, unless a picture of the run is wanted), steps the car every
// 10 ms of run time up to MS (default 600000) and stops after the step that
// finishes the run. Last line on stdout: "Finished in MM:SS.hh (N ms)", exit
// 0, or "Not finished after MM:SS.hh (C of K checkpoints)", exit 2. Messages
// go to stderr as "CAPTION: MESSAGE", those about skipped script lines as
// "SCRIPT:LINE: CAPTION: MESSAGE"; fatal ones and bad arguments exit 1.
// --picture draws the run over the level picture (sim/run_picture.h);
// --check reports on a level without driving it (sim/level_report.h).
#include <SDL.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "app/warning_box.h"
#include "sim/caption_font.h"
#include "sim/level_files.h"
#include "sim/level_report.h"
#include "sim/png_writer.h"
#include "sim/raster.h"
#include "sim/run_log.h"
#include "sim/run_picture.h"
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
    const char* picturePath = nullptr;
    const char* checkLevelArgument = nullptr;
    bool maxTimeGiven = false;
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
        } else if (strcmp(argument, "--picture") == 0 && i + 1 < argc) {
            options.picturePath = argv[++i];
        } else if (strcmp(argument, "--check") == 0 && i + 1 < argc && !options.checkLevelArgument) {
            options.checkLevelArgument = argv[++i];
        } else if (strcmp(argument, "--max-time") == 0 && i + 1 < argc) {
            if (!readMilliseconds(argv[++i], options.maxTimeMs))
                return false;
            options.maxTimeGiven = true;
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
    // A check takes the level alone; a run takes a level and a script.
    if (options.checkLevelArgument)
        return !options.levelArgument && !options.tracePath && !options.picturePath && !options.maxTimeGiven;
    return options.scriptPath != nullptr;
}

// "SCRIPT:LINE: CAPTION: MESSAGE", the form editors and terminals jump to.
RejectedLineReporter reportWithLineNumber(const char* scriptPath)
{
    return [scriptPath](const RejectedLine& rejected) {
        fprintf(stderr, "%s:%u: %s: %s\n", scriptPath, rejected.lineNumber, rejected.caption,
                rejected.message.c_str());
    };
}

FILE* createFile(const char* path)
{
    FILE* file = fopen(path, "wb");
    if (!file)
        fatalError("File error", "Cannot create %s", path);
    return file;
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

// What --picture needs before the run: the level picture, the font for the
// caption, and the file, created now so that a bad path fails before the run.
struct PictureOutput {
    PictureOutput(const char* path, SDL_Surface* levelPicture)
        : path(path), picture(Raster::fromSurface(levelPicture)), font("data/font.png"), file(createFile(path))
    {
    }
    void write(const RunLog& log, float maxSpeed, const std::string& caption)
    {
        drawRun(picture, log, maxSpeed, font);
        drawCaption(picture, font, caption.c_str(), maxSpeed);
        if (!writePng(file, picture))
            fatalError("File error", "Cannot write %s", path);
    }

    const char* path;
    Raster picture;
    CaptionFont font;
    FILE* file;
};

int runScript(const Options& options)
{
    const int levelNumber = readDecimalInt32(options.levelArgument);
    SDL_Surface* levelPicture = loadLevelPicture(levelNumber);
    Level level;
    level.loadMask(levelNumber, levelPicture->w, levelPicture->h);
    Vehicle vehicle;
    loadScript(vehicle, options.scriptPath, reportWithLineNumber(options.scriptPath));
    vehicle.reset(0, level.startX, level.startY, level.startHeading);

    std::unique_ptr<PictureOutput> picture;
    if (options.picturePath)
        picture = std::make_unique<PictureOutput>(options.picturePath, levelPicture);
    SDL_FreeSurface(levelPicture);
    FILE* trace = nullptr;
    if (options.tracePath) {
        trace = createFile(options.tracePath);
        fputs("time,x,y,heading,speed,checkpoints,finished\n", trace);
    }

    RunLog log(vehicle);
    uint32_t lastStepMs = 0;
    for (uint64_t runTimeMs = StepLengthMs; runTimeMs <= options.maxTimeMs; runTimeMs += StepLengthMs) {
        log.beforeStep(vehicle);
        vehicle.step(static_cast<uint32_t>(runTimeMs), level);
        log.afterStep(vehicle);
        lastStepMs = static_cast<uint32_t>(runTimeMs);
        if (trace)
            writeTraceRow(trace, vehicle);
        if (vehicle.finished)
            break;
    }
    if (trace)
        closeTrace(trace, options.tracePath);

    char result[128];
    if (vehicle.finished)
        snprintf(result, sizeof result, "Finished in %s (%u ms)", formatRunTime(vehicle.finishTime).c_str(),
                 vehicle.finishTime);
    else
        snprintf(result, sizeof result, "Not finished after %s (%d of %d checkpoints)",
                 formatRunTime(lastStepMs).c_str(), vehicle.checkpointsPassed, level.checkpointCount);
    if (picture)
        picture->write(log, vehicle.maxSpeed, result);
    printf("%s\n", result);
    return vehicle.finished ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv)
{
    // Messages go to stderr; this tool never opens a dialog.
    setenv("ZAMBRELLO_NO_DIALOG", "1", 1);

    Options options;
    if (!readOptions(argc, argv, options)) {
        fprintf(stderr,
                "usage: %s LEVEL SCRIPT [--trace FILE] [--max-time MS] [--picture FILE.png]\n"
                "       %s --check LEVEL\n",
                argv[0], argv[0]);
        return 1;
    }
    if (options.checkLevelArgument)
        return reportLevelCheck(readDecimalInt32(options.checkLevelArgument));
    return runScript(options);
}
