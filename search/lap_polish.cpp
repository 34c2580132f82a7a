// lap_polish.cpp -- a lap with fewer commands: control changes dropped where the lap still finishes as soon, cleanly
#include "search/lap_polish.h"

#include "search/lap_script.h"
#include "sim/script_run.h"

namespace {

// The time of the clean finish the script of `controls` drives, or 0 when
// it does not finish cleanly by limitMs.
uint32_t cleanFinishMs(Level& level, const std::vector<Controls>& controls, uint32_t limitMs)
{
    const RunResult run = runScript(lapScriptText(controls, {}, {}, {}), level, limitMs);
    return run.finished && run.wallStops == 0 && run.finishTimeMs <= limitMs ? run.finishTimeMs : 0;
}

// Each control of a step, so that one loop serves both.
template <typename Setting>
using ControlOf = Setting Controls::*;

// The most changes of one control dropped at once: a swerve (right, left,
// straight) is two changes that only go together.
constexpr int MostChangesDropped = 3;

// `controls` with the changes of one control from `step` on dropped, the
// first `changes` of them: the setting before `step` holds on until the
// change after those. False when the control does not change at `step`.
template <typename Setting>
bool dropChanges(std::vector<Controls>& controls, size_t step, ControlOf<Setting> control, int changes)
{
    const Setting before = step == 0 ? Controls{}.*control : controls[step - 1].*control;
    if (controls[step].*control == before)
        return false;
    Setting previous = before;  // as the step before k had it
    for (size_t k = step; k < controls.size(); ++k) {
        const Setting setting = controls[k].*control;
        if (k > step && setting != previous && --changes == 0)
            break;
        previous = setting;
        controls[k].*control = before;
    }
    return true;
}

// Records the controls each step of a run drove under, from the commands it
// ran (the car itself brakes once it has finished).
class ControlsRecorder : public RunObserver {
public:
    void commandApplied(const AppliedCommand& command) override
    {
        for (int index = 0; index < ControlsCount; ++index) {
            const Controls each = controlsOf(index);
            if (command.command == keyword(each.throttle))
                inForce.throttle = each.throttle;
            if (command.command == keyword(each.steering))
                inForce.steering = each.steering;
        }
    }
    void stepped(const Vehicle&) override { controls.push_back(inForce); }
    std::vector<Controls> controls;

private:
    Controls inForce;
};

}  // namespace

std::vector<Controls> withFewerChanges(Level& level, std::vector<Controls> controls, uint32_t& finishTimeMs)
{
    for (bool droppedAny = true; droppedAny;) {
        droppedAny = false;
        for (size_t step = 0; step < controls.size(); ++step) {
            for (int candidate = 0; candidate < 2 * MostChangesDropped; ++candidate) {
                std::vector<Controls> fewer = controls;
                const int changes = 1 + candidate / 2;
                const bool changed = candidate % 2 == 0 ? dropChanges(fewer, step, &Controls::throttle, changes)
                                                        : dropChanges(fewer, step, &Controls::steering, changes);
                if (!changed)
                    continue;
                const uint32_t fewerMs = cleanFinishMs(level, fewer, finishTimeMs);
                if (fewerMs == 0)
                    continue;
                fewer.resize(fewerMs / StepLengthMs);
                controls = std::move(fewer);
                finishTimeMs = fewerMs;
                droppedAny = true;
            }
        }
    }
    return controls;
}

std::vector<Controls> controlsOfScript(const std::string& scriptText, Level& level, uint32_t maxTimeMs,
                                       uint32_t& finishTimeMs)
{
    ControlsRecorder recorder;
    const RunResult run = runScript(scriptText, level, maxTimeMs, {&recorder});
    finishTimeMs = 0;
    if (!run.finished || run.wallStops != 0 || recorder.controls.size() != run.finishTimeMs / StepLengthMs)
        return {};
    finishTimeMs = run.finishTimeMs;
    return recorder.controls;
}

uint32_t controlChanges(const std::vector<Controls>& controls)
{
    uint32_t changes = 0;
    Controls before;
    for (const Controls& step : controls) {
        changes += (step.throttle != before.throttle) + (step.steering != before.steering);
        before = step;
    }
    return changes;
}
