// run_files.h -- the files a run or a contest writes: the --trace CSV and the --picture PNG
#pragma once

#include <string>
#include <vector>

#include "sim/caption_font.h"
#include "sim/contest_picture.h"
#include "sim/output_file.h"
#include "sim/raster.h"
#include "sim/run_log.h"
#include "sim/script_run.h"

class Level;
struct SDL_Surface;

// One CSV row per step: time, x, y, heading (radians), speed, checkpoints,
// finished. The file is created with its header at once, beside its target
// (sim/output_file.h); every failure shows the game's "File error" message
// and ends the process.
class RunTrace : public RunObserver {
public:
    explicit RunTrace(const std::string& path);
    void stepped(const Vehicle& car) override;
    // Closes the complete file; commit() then puts it in the target's place.
    void close();
    void commit();

private:
    OutputFile file;
};

// The level picture with the run drawn over it. The font for the caption is
// loaded and the file created at once, beside its target, so that a missing
// font or a bad path fails before the run; every failure shows the game's
// message and ends the process.
class RunPictureFile {
public:
    RunPictureFile(const std::string& path, SDL_Surface* levelPicture, bool withGrid);
    // One run, with its result line as the caption.
    void write(const std::vector<RunPoint>& points, const RunResult& result);
    // A contest's best runs, with their legend (sim/contest_picture.h) off the level's track.
    void write(const std::vector<PicturedRun>& runs, const Level& level);
    // Puts the written file in the target's place.
    void commit();

private:
    void save();

    std::string path;
    Raster picture;
    CaptionFont font;
    OutputFile file;
};
