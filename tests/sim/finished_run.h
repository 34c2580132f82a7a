// finished_run.h -- a run result that finished, the start of the report tests' fixtures
#pragma once

#include <cstdint>

#include "sim/script_run.h"

// A run that finished at `finishMs` after passing every one of the level's
// `checkpoints`; the tests add the splits, events and errors they look at.
inline RunResult finishedRun(uint32_t finishMs, int32_t checkpoints = 0)
{
    RunResult run;
    run.finished = true;
    run.finishTimeMs = finishMs;
    run.lastStepMs = finishMs;
    run.checkpointsPassed = checkpoints;
    run.checkpointCount = checkpoints;
    return run;
}
