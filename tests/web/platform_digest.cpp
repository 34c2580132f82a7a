// platform_digest.cpp -- what the car model takes from the platform, as digests that the native and the WebAssembly
// builds must share
//
//   platform-digest masks                  a line per shipped level: its mask's size, start pose,
//                                          checkpoint count and a digest of its decoded cells
//   platform-digest maths                  digests of the start heading's atan2 over every pixel
//                                          offset a level can have, and of headingTrig over a
//                                          sample of headings
//   platform-digest library-headings OUT   every heading from 2^-26 to 2048 (both signs) that
//                                          headingTrig leaves to the maths library, into OUT
//   platform-digest library-trig FILE      a digest of headingTrig's floats for the headings in FILE
//
// The WebAssembly build has its own maths library and its own PNG decoder.
// Run from the repository (data/ is read from the working folder) by both
// builds, each mode must print the same: the masks decode to the same cells,
// and the library's sine, cosine and arc tangent round to the same floats
// wherever the car model asks for them (tests/web/platform_agreement.sh).
// Below 2^-26 both libraries give sin x = x and cos x = 1 exactly, and a car
// turns its heading by 2^-26 nowhere but at zero; beyond 2048 a heading is
// reached only by circling for longer than ten minutes. The list of library
// headings is made by the native build: the sample and the list are the same
// headings for both.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "sim/level_files.h"
#include "tests/vehicle/float_bits.h"
#include "track/level.h"
#include "track/mask.h"
#include "vehicle/heading_trig.h"

namespace {

// FNV-1a, 64 bits.
class Digest {
public:
    void add(const void* data, size_t size)
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < size; ++i)
            hash = (hash ^ bytes[i]) * 0x100000001b3;
    }
    template <class T>
    void add(const T& value)
    {
        add(&value, sizeof value);
    }
    unsigned long long value() const { return hash; }

private:
    uint64_t hash = 0xcbf29ce484222325;
};

void printMasks()
{
    char path[64];
    for (int levelNumber = 1;; ++levelNumber) {
        snprintf(path, sizeof path, "data/level%02dmask.png", levelNumber);
        FILE* mask = fopen(path, "rb");
        if (!mask)
            return;
        fclose(mask);
        const MaskColours colours = loadLevelMaskColours(levelNumber);
        Level level;
        decodeMask(level, colours.width, colours.height, colours.rgb.data());
        Digest cells;
        cells.add(level.mask, static_cast<size_t>(level.maskWidth) * level.maskHeight);
        printf("level %d: %dx%d, start %08x %08x, heading %08x, %d checkpoints, cells %016llx\n", levelNumber,
               level.maskWidth, level.maskHeight, bitsOf(level.startX), bitsOf(level.startY),
               bitsOf(level.startHeading), level.checkpointCount, cells.value());
    }
}

// The start heading points from the marker to the start point: whole pixels
// of a picture no larger than 2048 x 2048.
void printStartHeadings()
{
    constexpr int widest = 2047;
    Digest headings;
    for (int dy = -widest; dy <= widest; ++dy) {
        for (int dx = -widest; dx <= widest; ++dx)
            headings.add(bitsOf(static_cast<float>(std::atan2(static_cast<double>(dy), static_cast<double>(dx)))));
    }
    printf("start headings: %016llx\n", headings.value());
}

void addTrig(Digest& digest, uint32_t headingBits)
{
    HeadingTrig trig;
    headingTrig(floatOfBits(headingBits), trig);
    digest.add(headingBits);
    digest.add(bitsOf(trig.cosine));
    digest.add(bitsOf(trig.sine));
}

// Every 4093rd float from 0 to 10^7 radians, both signs: the quick way's
// floats where it answers, the library's where it does not.
void printHeadingSample()
{
    Digest trig;
    const uint32_t last = bitsOf(1e7f);
    for (uint32_t bits = 0; bits <= last; bits += 4093) {
        addTrig(trig, bits);
        addTrig(trig, bits | 0x80000000u);
    }
    printf("heading sample: %016llx\n", trig.value());
}

int writeLibraryHeadings(const char* path)
{
    FILE* out = fopen(path, "wb");
    if (!out)
        return 1;
    for (uint32_t bits = bitsOf(0x1p-26f); bits < bitsOf(2048.0f); ++bits) {
        for (uint32_t sign : {0u, 0x80000000u}) {
            HeadingTrig trig;
            if (!headingTrigWithoutLibrary(floatOfBits(bits | sign), trig))
                fprintf(out, "%08x\n", bits | sign);
        }
    }
    return fclose(out) == 0 ? 0 : 1;
}

int printLibraryTrig(const char* path)
{
    FILE* in = fopen(path, "rb");
    if (!in)
        return 1;
    Digest trig;
    unsigned int bits;
    size_t count = 0;
    while (fscanf(in, "%x", &bits) == 1) {
        addTrig(trig, bits);
        ++count;
    }
    fclose(in);
    printf("library headings: %zu, %016llx\n", count, trig.value());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "masks" && argc == 2) {
        printMasks();
        return 0;
    }
    if (mode == "maths" && argc == 2) {
        printStartHeadings();
        printHeadingSample();
        return 0;
    }
    if (mode == "library-headings" && argc == 3)
        return writeLibraryHeadings(argv[2]);
    if (mode == "library-trig" && argc == 3)
        return printLibraryTrig(argv[2]);
    fprintf(stderr, "usage: %s masks | maths | library-headings OUT | library-trig FILE\n", argv[0]);
    return 1;
}
