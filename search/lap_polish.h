// lap_polish.h -- a lap with fewer commands: control changes dropped where the lap still finishes as soon, cleanly
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "search/car_controls.h"

class Level;

// `controls` (one per step, the first step's first) with every control
// change dropped that the lap can do without: one by one, in step order and
// pass after pass, a change is dropped (the setting before it held on until
// the next change of that control) when the script then still finishes the
// level cleanly (no wall touched) by finishTimeMs, as zambrello-sim runs it.
// A beam's laps carry small swerves that gain a fraction of a pixel of
// progress and nothing at the finish; this leaves a script a player can read.
// finishTimeMs becomes the new lap's time, never later than before.
std::vector<Controls> withFewerChanges(Level& level, std::vector<Controls> controls, uint32_t& finishTimeMs);

// The controls in force in each step of the run `scriptText` drives on
// `level`, up to the step that finishes; empty, with finishTimeMs 0, unless
// it finishes cleanly within maxTimeMs.
std::vector<Controls> controlsOfScript(const std::string& scriptText, Level& level, uint32_t maxTimeMs,
                                       uint32_t& finishTimeMs);

// How many control changes the controls make from the start (released, straight).
uint32_t controlChanges(const std::vector<Controls>& controls);
