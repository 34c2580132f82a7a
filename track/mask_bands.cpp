// mask_bands.cpp -- the checkpoint and goal areas of a decoded mask, and how thick each one is
#include "track/mask_bands.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "track/level.h"

namespace {

// True only for the four classes that are grouped into bands; any other cell value, such as Wall
// or Open, never starts or joins a band.
bool isBand(uint8_t cell)
{
    return cell == Checkpoint1 || cell == Checkpoint2 || cell == Checkpoint3 || cell == Goal;
}

struct Grid {
    const uint8_t* mask;
    int32_t width;
    int32_t height;

    bool inside(int32_t x, int32_t y) const { return x >= 0 && x < width && y >= 0 && y < height; }
    // Row-major: cell (x, y) sits y whole rows of `width` cells in, then x across; the product is
    // formed in size_t so a large mask cannot overflow int.
    size_t index(int32_t x, int32_t y) const { return static_cast<size_t>(y) * width + x; }
};

// Walks every line of cells in direction (dx, dy) once, and lowers each band
// cell's thickness to the length of the same-class run through it.
void measureRuns(const Grid& grid, int32_t dx, int32_t dy, float cellLengthPx, std::vector<float>& thickness)
{
    for (int32_t y = 0; y < grid.height; ++y) {
        for (int32_t x = 0; x < grid.width; ++x) {
            // A cell starts its line when one step back along (dx, dy) leaves the grid; for (1,
            // -1) that is the left column or the bottom row. So every line is walked exactly once.
            if (grid.inside(x - dx, y - dy))
                continue;  // not the first cell of its line
            int32_t cx = x, cy = y;
            while (grid.inside(cx, cy)) {
                const uint8_t cell = grid.mask[grid.index(cx, cy)];
                const int32_t runX = cx, runY = cy;
                int32_t runLength = 0;
                // This loop moves cx, cy past the whole run, so the while loop resumes at the next
                // run's first cell; runs of non-band cells are consumed here too, then skipped.
                for (; grid.inside(cx, cy) && grid.mask[grid.index(cx, cy)] == cell; cx += dx, cy += dy)
                    ++runLength;
                if (!isBand(cell))
                    continue;
                // Each step along a line counts cellLengthPx: five Goal cells in a row give 5 px,
                // three along a diagonal give about 4.24 px.
                const float runPx = runLength * cellLengthPx;
                for (int32_t i = 0; i < runLength; ++i) {
                    float& t = thickness[grid.index(runX + i * dx, runY + i * dy)];
                    // Thickness starts at infinity, so the first direction always sets it and the
                    // later ones can only lower it to the shortest run.
                    t = std::min(t, runPx);
                }
            }
        }
    }
}

// Collects the 8-connected area of the cell's class from (x, y), marking it seen.
MaskBand fillBand(const Grid& grid, int32_t x, int32_t y, const std::vector<float>& thickness, std::vector<bool>& seen)
{
    MaskBand band;
    band.cell = grid.mask[grid.index(x, y)];
    band.left = band.right = x;
    band.top = band.bottom = y;
    std::vector<float> cellThickness;
    // An explicit stack instead of recursion, so a band of many cells does not deepen the call
    // stack.
    std::vector<std::pair<int32_t, int32_t>> pending = {{x, y}};
    // Cells are marked when pushed rather than when popped, so no cell is pushed twice.
    seen[grid.index(x, y)] = true;
    while (!pending.empty()) {
        const auto [cx, cy] = pending.back();
        pending.pop_back();
        cellThickness.push_back(thickness[grid.index(cx, cy)]);
        band.left = std::min(band.left, cx);
        band.right = std::max(band.right, cx);
        band.top = std::min(band.top, cy);
        band.bottom = std::max(band.bottom, cy);
        for (int32_t ny = cy - 1; ny <= cy + 1; ++ny) {
            for (int32_t nx = cx - 1; nx <= cx + 1; ++nx) {
                // The 3 x 3 loop also visits the cell itself, which is already seen and so
                // skipped; diagonal neighbours make the area 8-connected.
                if (grid.inside(nx, ny) && !seen[grid.index(nx, ny)] && grid.mask[grid.index(nx, ny)] == band.cell) {
                    seen[grid.index(nx, ny)] = true;
                    pending.emplace_back(nx, ny);
                }
            }
        }
    }
    band.cellCount = static_cast<int32_t>(cellThickness.size());
    // cellThickness always holds at least the start cell. (size - 1) / 2 takes the lower middle
    // for an even count: with four values it picks index 1.
    const auto median = cellThickness.begin() + static_cast<ptrdiff_t>((cellThickness.size() - 1) / 2);
    // nth_element puts at that position the value a full sort would put there, without sorting the
    // rest.
    std::nth_element(cellThickness.begin(), median, cellThickness.end());
    band.thicknessPx = *median;
    return band;
}

}  // namespace

std::vector<MaskBand> findMaskBands(const uint8_t* mask, int32_t width, int32_t height)
{
    const Grid grid = {mask, width, height};
    const size_t cells = static_cast<size_t>(width) * height;
    std::vector<float> thickness(cells, std::numeric_limits<float>::infinity());
    // One diagonal step crosses sqrt 2 px, so diagonal runs are scaled by it.
    const float diagonalPx = static_cast<float>(std::sqrt(2.0));
    measureRuns(grid, 1, 0, 1, thickness);
    measureRuns(grid, 0, 1, 1, thickness);
    measureRuns(grid, 1, 1, diagonalPx, thickness);
    measureRuns(grid, 1, -1, diagonalPx, thickness);

    std::vector<MaskBand> bands;
    std::vector<bool> seen(cells, false);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // `seen` skips cells already taken by an earlier fill, so each band is reported once,
            // from its first cell in row-major order.
            if (isBand(mask[grid.index(x, y)]) && !seen[grid.index(x, y)])
                bands.push_back(fillBand(grid, x, y, thickness, seen));
        }
    }
    return bands;
}
