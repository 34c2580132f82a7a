// run_files.cpp -- the files a run or a contest writes: the --trace CSV and the --picture PNG
#include "sim/run_files.h"

#include "app/warning_box.h"
#include "sim/png_writer.h"
#include "sim/run_picture.h"
#include "vehicle/vehicle.h"

namespace {

FILE* createFile(const char* path)
{
    FILE* file = fopen(path, "wb");
    if (!file)
        fatalError("File error", "Cannot create %s", path);
    return file;
}

}  // namespace

RunTrace::RunTrace(const char* path) : path(path), file(createFile(path))
{
    fputs("time,x,y,heading,speed,checkpoints,finished\n", file);
}

void RunTrace::stepped(const Vehicle& car)
{
    fprintf(file, "%u,%.9g,%.9g,%.9g,%.9g,%d,%d\n", car.time, car.x, car.y, car.heading, car.speed,
            car.checkpointsPassed, car.finished ? 1 : 0);
}

void RunTrace::close()
{
    if (ferror(file) | (fclose(file) != 0))
        fatalError("File error", "Cannot write %s", path.c_str());
}

RunPictureFile::RunPictureFile(const char* path, SDL_Surface* levelPicture, bool withGrid)
    : path(path), picture(Raster::fromSurface(levelPicture)), font("data/font.png"), file(createFile(path))
{
    if (withGrid)
        drawGrid(picture, font);
}

void RunPictureFile::write(const std::vector<RunPoint>& points, const RunResult& result)
{
    drawRun(picture, points, result.events, result.maxSpeedPxPerStep, font);
    drawCaption(picture, font, resultLine(result).c_str(), result.maxSpeedPxPerStep);
    save();
}

void RunPictureFile::write(const std::vector<PicturedRun>& runs)
{
    drawContest(picture, font, runs);
    save();
}

void RunPictureFile::save()
{
    if (!writePng(file, picture))
        fatalError("File error", "Cannot write %s", path.c_str());
}
