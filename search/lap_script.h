// lap_script.h -- a lap's controls written as a short driving script, its blocks named by the corner they take
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "search/car_controls.h"
#include "search/lap_guide.h"

// The script that drives `controls` (one per step, the first step's first):
// the header's lines, each as a comment, then a command only where a control
// changes, after the wait that brings its step. cornerBeforeSteps[k] is the
// corner whose stretch the car is in when step k + 1's commands run; each
// block of commands in a new stretch starts with a comment naming the corner,
// from `corners`.
std::string lapScriptText(const std::vector<Controls>& controls, const std::vector<int32_t>& cornerBeforeSteps,
                          const std::vector<GuideCorner>& corners, const std::vector<std::string>& header);
