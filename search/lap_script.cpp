// lap_script.cpp -- a lap's controls written as a short driving script, its blocks named by the corner they take
//
// A command runs in the first step whose run time has reached the sum of the
// waits before it, and the first step, at 10 ms, runs every command before
// the first wait: so the first step's commands come before any wait, and
// those of step k (k > 1) after waits that sum to k x 10 ms.
#include "search/lap_script.h"

#include "sim/script_run.h"

namespace {

std::string cornerComment(const std::vector<GuideCorner>& corners, int32_t number)
{
    if (number < 1 || number > static_cast<int32_t>(corners.size()))
        return "# Corner " + std::to_string(number) + ".";
    const GuideCorner& corner = corners[number - 1];
    char radius[32];
    snprintf(radius, sizeof radius, "%g", corner.radiusPx);
    return "# Corner " + std::to_string(number) + ": " + std::to_string(corner.degrees) + " degrees " + corner.turn
           + ", radius " + radius + " px.";
}

}  // namespace

std::string lapScriptText(const std::vector<Controls>& controls, const std::vector<int32_t>& cornerBeforeSteps,
                          const std::vector<GuideCorner>& corners, const std::vector<std::string>& header)
{
    std::string text;
    for (const std::string& line : header)
        text += line.empty() ? "#\n" : "# " + line + "\n";
    Controls inForce;
    uint32_t scheduledMs = 0;
    int32_t namedCorner = 0;
    for (size_t step = 0; step < controls.size(); ++step) {
        const Controls& wanted = controls[step];
        if (wanted == inForce)
            continue;
        const uint32_t runsAtMs = step == 0 ? 0 : static_cast<uint32_t>(step + 1) * StepLengthMs;
        if (runsAtMs > scheduledMs) {
            text += "wait " + std::to_string(runsAtMs - scheduledMs) + "\n";
            scheduledMs = runsAtMs;
        }
        const int32_t corner = step < cornerBeforeSteps.size() ? cornerBeforeSteps[step] : 0;
        if (step == 0) {
            text += "\n# Off the line.\n";
        } else if (corner != namedCorner) {
            text += "\n" + cornerComment(corners, corner) + "\n";
        }
        namedCorner = corner;
        if (wanted.throttle != inForce.throttle)
            text += std::string(keyword(wanted.throttle)) + "\n";
        if (wanted.steering != inForce.steering)
            text += std::string(keyword(wanted.steering)) + "\n";
        inForce = wanted;
    }
    return text;
}
