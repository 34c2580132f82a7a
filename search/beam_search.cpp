// beam_search.cpp -- the lap search: a beam of cars stepped under every pair of controls, the furthest of each kind
// kept
//
// All cars of the beam stand at the same run time. Each step, every car is
// driven one step under each of the twelve pairs of throttle and steering
// settings, by the game's own Vehicle::step and probe; a step that touches a
// wall ends that car. The first step in which a car finishes gives the lap.
//
// Of the cars left, those that share a small cell (position, heading, speed,
// checkpoints passed, throttle setting) are merged into the one furthest
// along the lap (search/lap_field.h). The throttle setting is in the cell so
// that a car that has just begun to brake is not merged into one that has
// not; the steering is not, since a step sets it afresh.
//
// Then the beam keeps, of every kind of car, the carsPerKind furthest along:
// a car's kind is its speed, its place across the track and its heading to
// the track, each in coarse bands. Keeping the cars furthest along of all
// would keep only the fastest, which brake too late for a hairpin and all
// end in its wall, or those cutting closest inside, which cannot make its
// turn; kind by kind, the beam keeps the slower cars that braked in time and
// the cars on the outside too.
//
// Every choice is made by one total order over the stepped cars (further
// along, then fewer control changes, then the earlier car and controls), and
// each car's steps land in slots of their own whatever thread drove them, so
// the lap found is the same for any number of threads.
#include "search/beam_search.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <thread>

#include "search/control_history.h"
#include "search/corner_map.h"
#include "search/lap_field.h"
#include "search/whole_below.h"
#include "sim/script_run.h"
#include "sim/wall_stops.h"
#include "track/level.h"
#include "vehicle/vehicle.h"

namespace {

constexpr double Pi = 3.141592653589793;

struct BeamCar {
    float x, y, heading, speed;
    double progressPx;
    int32_t checkpointsPassed;
    uint32_t controlChanges;  // commands the script needs so far
    Controls controls;        // set for the last step
    uint32_t node;            // the last step in the control history
};

enum class StepOutcome : uint8_t { Wall, Driving, Finished };

BeamCar startingCar(const Level& level, const LapField& field)
{
    const double progressPx = field.progressAt(level.startX, level.startY, 0);
    return {level.startX, level.startY, level.startHeading, 0, progressPx, 0, 0, Controls{}, ControlHistory::Root};
}

// Drives `from` one step, the one at run time timeMs, under `controls`, with
// `car` as the game's car; the car after it in `to` unless the step hit a wall.
StepOutcome stepCar(Vehicle& car, const BeamCar& from, Controls controls, uint32_t timeMs, Level& level,
                    const LapField& field, BeamCar& to)
{
    car.x = from.x;
    car.y = from.y;
    car.heading = from.heading;
    car.speed = from.speed;
    car.checkpointsPassed = from.checkpointsPassed;
    car.finished = false;
    applyControls(car, controls);
    car.step(timeMs, level);
    if (stoppedByWall(car, from.speed))
        return StepOutcome::Wall;
    const uint32_t changes = (controls.throttle != from.controls.throttle)
                             + (controls.steering != from.controls.steering);
    to = {car.x,
          car.y,
          car.heading,
          car.speed,
          field.progressAt(car.x, car.y, car.checkpointsPassed),
          car.checkpointsPassed,
          from.controlChanges + changes,
          controls,
          from.node};
    return car.finished ? StepOutcome::Finished : StepOutcome::Driving;
}

// An angle in radians brought to 0 .. 2 pi.
double oneTurn(double angle)
{
    constexpr double TurnsPerRadian = 1 / (2 * Pi);
    return angle - 2 * Pi * static_cast<double>(wholeBelow(angle * TurnsPerRadian));
}

// A car's cell, packed: 14 bits each for x, y, heading and speed, 4 for the
// checkpoints, 2 for the throttle. The settings' least sizes keep every
// band within its bits on an 800 x 600 level.
class CellBands {
public:
    explicit CellBands(const BeamSettings& settings)
        : perPx(1 / static_cast<double>(settings.cellPx)),
          perRadian(180 / (Pi * static_cast<double>(settings.cellDegrees))),
          perSpeed(1 / static_cast<double>(settings.cellSpeedPxPerStep))
    {
    }
    uint64_t cellOf(const BeamCar& car) const
    {
        const auto band = [](double value, double perBand) {
            return static_cast<uint64_t>(wholeBelow(value * perBand)) & 0x3FFF;
        };
        return band(car.x, perPx) | band(car.y, perPx) << 14 | band(oneTurn(car.heading), perRadian) << 28
               | band(car.speed + static_cast<double>(Vehicle::maxSpeed), perSpeed) << 42
               | static_cast<uint64_t>(car.checkpointsPassed & 0xF) << 56
               | static_cast<uint64_t>(car.controls.throttle) << 60;
    }

private:
    double perPx;  // bands per px: the inverse of the size, as multiplying is cheaper
    double perRadian;
    double perSpeed;
};

// A car's kind: its speed, place across the track and heading to the track,
// each in its band, numbered from 0 to count() - 1. Cars that drive
// backwards share the lowest speed band, and cars that face away from the
// way ahead by more than a quarter turn share one heading band each side:
// they are seldom on the way to a good lap, and so get few places.
class KindBands {
public:
    KindBands(const BeamSettings& settings, double trackWidthPx)
        : perSpeed(1 / static_cast<double>(settings.speedBandPxPerStep)), acrossBands(settings.acrossBands),
          perAcrossPx(settings.acrossBands / trackWidthPx),
          perRadian(180 / (Pi * static_cast<double>(settings.headingBandDegrees))),
          speedBands(static_cast<uint32_t>(std::ceil(Vehicle::maxSpeed * perSpeed)) + 1),
          headingBands(2 * static_cast<uint32_t>(std::ceil(Pi / 2 * perRadian)) + 2)
    {
    }
    uint32_t count() const { return speedBands * acrossBands * headingBands; }
    uint32_t kindOf(const BeamCar& car, const CornerMap::Place& place) const
    {
        const auto band = [](double value, double perBand, uint32_t bands) {
            return static_cast<uint32_t>(std::clamp<int64_t>(wholeBelow(value * perBand), 0, bands - 1));
        };
        const uint32_t speed = band(car.speed, perSpeed, speedBands);
        const uint32_t across = band(place.offsetPx * perAcrossPx + acrossBands / 2.0, 1, acrossBands);
        // -pi .. pi; the bands between the first and the last cover -pi/2 .. pi/2.
        const double toTrack = oneTurn(car.heading - place.lineHeading + Pi) - Pi;
        uint32_t heading = headingBands - 1;
        if (toTrack < -Pi / 2)
            heading = 0;
        else if (toTrack <= Pi / 2)
            heading = 1 + band(toTrack + Pi / 2, perRadian, headingBands - 2);
        return (speed * acrossBands + across) * headingBands + heading;
    }

private:
    // Bands per unit: the inverses of the sizes, as multiplying is cheaper.
    double perSpeed;
    uint32_t acrossBands;
    double perAcrossPx;
    double perRadian;
    uint32_t speedBands;
    uint32_t headingBands;
};

// One car of the beam after one step under one pair of controls: slot
// parent x ControlsCount + controls.
struct SteppedCar {
    BeamCar car;
    uint64_t cell;
    uint32_t kind;
    StepOutcome outcome;
};

// What a step of the whole beam gave, besides the stepped cars themselves.
struct BeamStep {
    std::vector<uint32_t> carsOfKind;  // how many cars that hit no wall each kind has
    std::optional<uint32_t> finisher;  // the slot of the finisher with the fewest commands, the first of those
    // Takes in what another share of the cars gave.
    void add(const BeamStep& other, const std::vector<SteppedCar>& stepped)
    {
        for (size_t kind = 0; kind < carsOfKind.size(); ++kind)
            carsOfKind[kind] += other.carsOfKind[kind];
        if (other.finisher && (!finisher || betterFinisher(*other.finisher, *finisher, stepped)))
            finisher = other.finisher;
    }
    static bool betterFinisher(uint32_t a, uint32_t b, const std::vector<SteppedCar>& stepped)
    {
        const uint32_t changesA = stepped[a].car.controlChanges;
        const uint32_t changesB = stepped[b].car.controlChanges;
        return changesA != changesB ? changesA < changesB : a < b;
    }
};

// Steps every car of the beam under every pair of controls, on `threads`
// threads, each car's steps into its own slots.
BeamStep stepBeam(const std::vector<BeamCar>& beam, uint32_t timeMs, Level& level, const LapField& field,
                  const CornerMap& corners, const BeamSettings& settings, const CellBands& cells,
                  const KindBands& kinds, std::vector<SteppedCar>& stepped)
{
    stepped.resize(beam.size() * ControlsCount);
    const auto stepCars = [&](size_t first, size_t end, BeamStep& share) {
        share.carsOfKind.assign(kinds.count(), 0);
        Vehicle car;
        for (size_t i = first; i < end; ++i) {
            for (int c = 0; c < ControlsCount; ++c) {
                const uint32_t slot = static_cast<uint32_t>(i * ControlsCount + c);
                SteppedCar& out = stepped[slot];
                out.outcome = stepCar(car, beam[i], controlsOf(c), timeMs, level, field, out.car);
                if (out.outcome == StepOutcome::Wall)
                    continue;
                out.cell = cells.cellOf(out.car);
                out.kind = kinds.kindOf(out.car, corners.placeOf(out.car.x, out.car.y));
                ++share.carsOfKind[out.kind];
                if (out.outcome == StepOutcome::Finished
                    && (!share.finisher || BeamStep::betterFinisher(slot, *share.finisher, stepped)))
                    share.finisher = slot;
            }
        }
    };
    const size_t threads = std::clamp<size_t>(settings.threads, 1, std::max<size_t>(beam.size() / 64, 1));
    std::vector<BeamStep> shares(threads);
    std::vector<std::thread> workers;
    for (size_t t = 1; t < threads; ++t)
        workers.emplace_back(stepCars, beam.size() * t / threads, beam.size() * (t + 1) / threads, std::ref(shares[t]));
    stepCars(0, beam.size() / threads, shares[0]);
    for (std::thread& worker : workers)
        worker.join();
    for (size_t t = 1; t < threads; ++t)
        shares[0].add(shares[t], stepped);
    return shares[0];
}

// A stepped car as the selection sees it, its sort keys at hand.
struct RankedCar {
    double progressPx;
    uint32_t controlChanges;
    uint32_t slot;
    uint64_t cell;
    // The order every choice follows: further along, then fewer control
    // changes, then the earlier slot.
    bool operator<(const RankedCar& other) const
    {
        if (progressPx != other.progressPx)
            return progressPx > other.progressPx;
        if (controlChanges != other.controlChanges)
            return controlChanges < other.controlChanges;
        return slot < other.slot;
    }
};

// The cells taken so far within one kind, by open addressing; marks tell
// this kind's entries from those of the kinds before, so the set is never
// cleared.
class CellSet {
public:
    explicit CellSet(uint32_t most)
    {
        size_t size = 16;
        while (size < 4 * static_cast<size_t>(most))
            size *= 2;
        slots.resize(size);
    }
    void clear() { ++mark; }
    // Adds `cell`; false when it was there already.
    bool insert(uint64_t cell)
    {
        const size_t mask = slots.size() - 1;
        for (size_t i = (cell * 0x9E3779B97F4A7C15ull) >> 40 & mask;; i = (i + 1) & mask) {
            if (slots[i].mark != mark) {
                slots[i] = {cell, mark};
                return true;
            }
            if (slots[i].cell == cell)
                return false;
        }
    }

private:
    struct Entry {
        uint64_t cell = 0;
        uint32_t mark = 0;
    };
    std::vector<Entry> slots;
    uint32_t mark = 1;
};

// The slots of the cars the beam keeps: of each kind, the car furthest along
// in each of the carsPerKind cells furthest along; of those, when there are
// more than beamWidth (unless it is 0), the beamWidth furthest along. The
// kinds are shared out among the threads.
void furthestOfEachKind(const std::vector<SteppedCar>& stepped, const std::vector<uint32_t>& carsOfKind,
                        uint32_t carsPerKind, uint32_t beamWidth, unsigned threads, std::vector<uint32_t>& kept)
{
    const uint32_t kindCount = static_cast<uint32_t>(carsOfKind.size());
    std::vector<uint32_t> kindStart(kindCount + 1, 0);
    for (uint32_t kind = 0; kind < kindCount; ++kind)
        kindStart[kind + 1] = kindStart[kind] + carsOfKind[kind];
    std::vector<RankedCar> byKind(kindStart[kindCount]);
    std::vector<uint32_t> next(kindStart.begin(), kindStart.end() - 1);
    for (uint32_t slot = 0; slot < stepped.size(); ++slot) {
        const SteppedCar& car = stepped[slot];
        if (car.outcome != StepOutcome::Wall)
            byKind[next[car.kind]++] = {car.car.progressPx, car.car.controlChanges, slot, car.cell};
    }

    // Each kind's cars, best first, the first of each cell taken up to
    // carsPerKind; they stay at the front of the kind's range.
    std::vector<uint32_t> keptOfKind(kindCount, 0);
    // No kind can give more than the whole beam.
    const ptrdiff_t mostOfKind = beamWidth > 0 ? std::min(carsPerKind, beamWidth) : carsPerKind;
    const auto selectKinds = [&](uint32_t firstKind, uint32_t endKind) {
        CellSet taken(static_cast<uint32_t>(mostOfKind));
        for (uint32_t kind = firstKind; kind < endKind; ++kind) {
            const auto first = byKind.begin() + kindStart[kind];
            const auto end = byKind.begin() + kindStart[kind + 1];
            taken.clear();
            // Sorted a chunk at a time: a few more than carsPerKind
            // usually hold carsPerKind cells.
            auto out = first;
            for (auto chunk = first; chunk != end && out - first < mostOfKind;) {
                const auto chunkEnd = chunk + std::min<ptrdiff_t>(end - chunk, 2 * mostOfKind);
                std::nth_element(chunk, chunkEnd - 1, end);
                std::sort(chunk, chunkEnd);
                for (auto car = chunk; car != chunkEnd && out - first < mostOfKind; ++car) {
                    if (taken.insert(car->cell))
                        *out++ = *car;
                }
                chunk = chunkEnd;
            }
            keptOfKind[kind] = static_cast<uint32_t>(out - first);
        }
    };
    // Ranges of kinds holding about as many cars each.
    const size_t workers = std::clamp<size_t>(threads, 1, std::max<size_t>(byKind.size() / 4096, 1));
    std::vector<uint32_t> bounds = {0};
    for (size_t w = 1; w < workers; ++w) {
        const uint32_t wanted = static_cast<uint32_t>(byKind.size() * w / workers);
        bounds.push_back(static_cast<uint32_t>(
            std::upper_bound(kindStart.begin() + bounds.back(), kindStart.end() - 1, wanted) - kindStart.begin()));
    }
    bounds.push_back(kindCount);
    std::vector<std::thread> pool;
    for (size_t w = 1; w < workers; ++w)
        pool.emplace_back(selectKinds, bounds[w], bounds[w + 1]);
    selectKinds(bounds[0], bounds[1]);
    for (std::thread& worker : pool)
        worker.join();

    std::vector<RankedCar> chosen;
    for (uint32_t kind = 0; kind < kindCount; ++kind)
        chosen.insert(chosen.end(), byKind.begin() + kindStart[kind],
                      byKind.begin() + kindStart[kind] + keptOfKind[kind]);
    if (beamWidth > 0 && chosen.size() > beamWidth) {
        std::nth_element(chosen.begin(), chosen.begin() + beamWidth, chosen.end());
        chosen.resize(beamWidth);
        std::sort(chosen.begin(), chosen.end(), [](const RankedCar& a, const RankedCar& b) { return a.slot < b.slot; });
    }
    kept.clear();
    for (const RankedCar& car : chosen)
        kept.push_back(car.slot);
}

}  // namespace

LapFound searchLap(Level& level, const LapField& field, const CornerMap& corners, const BeamSettings& settings)
{
    LapFound found;
    const CellBands cells(settings);
    const KindBands kinds(settings, corners.widthPx());
    ControlHistory history;
    std::vector<BeamCar> beam = {startingCar(level, field)};
    std::vector<SteppedCar> stepped;
    std::vector<uint32_t> kept;
    for (uint32_t timeMs = StepLengthMs; timeMs <= settings.maxTimeMs && !beam.empty(); timeMs += StepLengthMs) {
        const BeamStep step = stepBeam(beam, timeMs, level, field, corners, settings, cells, kinds, stepped);
        found.carSteps += stepped.size();

        // The first step in which any car finishes is the fastest lap; of its
        // finishers, the one with the fewest commands.
        if (step.finisher) {
            const BeamCar& car = stepped[*step.finisher].car;
            found.finished = true;
            found.finishTimeMs = timeMs;
            found.controls = history.path(car.node);
            found.controls.push_back(car.controls);
            found.commands = car.controlChanges;
            return found;
        }

        furthestOfEachKind(stepped, step.carsOfKind, settings.carsPerKind, settings.beamWidth, settings.threads, kept);
        beam.clear();
        for (uint32_t slot : kept) {
            BeamCar car = stepped[slot].car;
            car.node = history.add(car.node, car.controls);
            beam.push_back(car);
        }
        found.widestBeam = std::max(found.widestBeam, beam.size());
        // The dropped cars' history is freed once it outgrows the beam a few times over.
        if (history.size() > 4 * beam.size() + 65536) {
            std::vector<uint32_t*> liveNodes;
            liveNodes.reserve(beam.size());
            for (BeamCar& car : beam)
                liveNodes.push_back(&car.node);
            history.compact(liveNodes);
        }
    }
    return found;
}

std::vector<BeamPlace> placesBeforeSteps(Level& level, const LapField& field, const std::vector<Controls>& controls)
{
    std::vector<BeamPlace> before;
    Vehicle car;
    BeamCar at = startingCar(level, field);
    uint32_t timeMs = 0;
    for (Controls stepControls : controls) {
        before.push_back({at.x, at.y});
        timeMs += StepLengthMs;
        if (stepCar(car, at, stepControls, timeMs, level, field, at) == StepOutcome::Wall)
            break;
    }
    return before;
}
