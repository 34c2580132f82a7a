// run_files.cpp -- the files a run or a contest writes: the --trace CSV and the --picture PNG
#include "sim/run_files.h"

#include "app/warning_box.h"
#include "gfx/glyph_scan.h"
#include "sim/png_writer.h"
#include "sim/run_picture.h"
#include "vehicle/vehicle.h"

// The OutputFile member is constructed before the body runs, so the header row is already in the
// stream when the first stepped() call appends a row.
RunTrace::RunTrace(const std::string& path) : file(path)
{
    fputs("time,x,y,heading,speed,checkpoints,finished\n", file.stream());
}

void RunTrace::stepped(const Vehicle& car)
{
    // The %.9g format gives nine significant digits, enough for each float to read back as the
    // same float; the finished flag is written as 1 or 0.
    fprintf(file.stream(), "%u,%.9g,%.9g,%.9g,%.9g,%d,%d\n", car.time, car.x, car.y, car.heading, car.speed,
            car.checkpointsPassed, car.finished ? 1 : 0);
}

void RunTrace::close()
{
    file.close();
}

void RunTrace::commit()
{
    file.commit();
}

// Members are built in declaration order (path, picture, font, file), so the raster exists before
// the grid is drawn, and the font loads before the file is created.
RunPictureFile::RunPictureFile(const std::string& path, SDL_Surface* levelPicture, bool withGrid)
    : path(path), picture(Raster::fromSurface(levelPicture)), font(FontPath), file(path)
{
    // The grid goes into the raster now, so a later write() draws the run over it.
    if (withGrid)
        drawGrid(picture, font);
}

void RunPictureFile::write(const std::vector<RunPoint>& points, const RunResult& result)
{
    drawRun(picture, points, result.events, result.maxSpeedPxPerStep, font);
    drawCaption(picture, font, resultLine(result).c_str(), result.maxSpeedPxPerStep);
    save();
}

void RunPictureFile::write(const std::vector<PicturedRun>& runs, const Level& level)
{
    drawContest(picture, font, runs, level);
    save();
}

void RunPictureFile::commit()
{
    file.commit();
}

void RunPictureFile::save()
{
    // save() only writes and closes; the target is replaced only when the caller also calls
    // commit().
    if (!writePng(file.stream(), picture))
        fatalError("File error", "Cannot write %s", path.c_str());
    file.close();
}
