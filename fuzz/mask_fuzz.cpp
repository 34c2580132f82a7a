// mask_fuzz.cpp -- any bytes as a level mask file: the picture reader, the mask checks, the decoding and the probe
//
// The bytes are read as the game reads "data/levelNNmask.png" (through
// readImage, by content and not by name): PNG and JPEG reach their decoders,
// anything else is refused before any decoder sees it. A picture the game
// would take is checked, decoded and probed all over, its edges and beyond
// included; one it would refuse must have a message.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "gfx/image_file.h"
#include "track/level.h"
#include "track/mask.h"
#include "vehicle/vehicle.h"

namespace {

void checkDecodedMask(const Level& level, int32_t width, int32_t height)
{
    FUZZ_CHECK(level.maskWidth == width && level.maskHeight == height);
    FUZZ_CHECK(level.checkpointCount >= 0 && level.checkpointCount <= 3);
    FUZZ_CHECK(level.startX >= 0 && level.startX < width && level.startY >= 0 && level.startY < height);
    for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
        const uint8_t cell = level.mask[i];
        FUZZ_CHECK(cell == Open || cell == Checkpoint1 || cell == Checkpoint2 || cell == Goal || cell == Checkpoint3
                   || cell == Wall);
    }
}

// Probe circles on a grid over the mask and well beyond its edges, then a
// short drive from the start; the probe must stay inside the mask wherever the car is.
void probeEverywhere(Level& level)
{
    Vehicle vehicle;
    const int32_t stepPx = 37;
    for (int32_t y = -100; y < level.maskHeight + 100; y += stepPx) {
        for (int32_t x = -100; x < level.maskWidth + 100; x += stepPx) {
            vehicle.reset(0, static_cast<float>(x), static_cast<float>(y), 0);
            level.probe(vehicle);
        }
    }
    vehicle.reset(0, level.startX, level.startY, level.startHeading);
    vehicle.driveForward();
    vehicle.steerRight();
    for (uint32_t runTimeMs = 10; runTimeMs <= 2000; runTimeMs += 10)
        vehicle.step(runTimeMs, level);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SDL_Surface* surface = readImage(data, size);
    if (!surface)
        return 0;
    const int32_t width = surface->w;
    const int32_t height = surface->h;

    // Against a picture of another size the mask is always refused, with both sizes in the message.
    const std::string wrongSize = maskSurfaceProblem(*surface, 12, "data/level12mask.png", width + 1, height);
    FUZZ_CHECK(!wrongSize.empty());

    const std::string problem = maskSurfaceProblem(*surface, 12, "data/level12mask.png", width, height);
    FUZZ_CHECK(problem.empty() == (width > 0 && height > 0 && surface->format->BitsPerPixel > 8));
    std::vector<uint8_t> rgb;
    if (problem.empty() && readMaskColours(*surface, rgb)) {
        FUZZ_CHECK(rgb.size() == static_cast<size_t>(width) * height * 3);
        Level level;
        decodeMask(level, width, height, rgb.data());
        checkDecodedMask(level, width, height);
        probeEverywhere(level);
    }
    SDL_FreeSurface(surface);
    return 0;
}
