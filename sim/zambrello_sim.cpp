// zambrello_sim.cpp -- zambrello-sim's entry and options: a driving script run without a window, or a level checked
//
//   zambrello-sim LEVEL SCRIPT [--trace FILE] [--max-time MS] [--picture FILE.png [--grid]]
//                              [--json | --quiet | --verbose]
//   zambrello-sim --rank LEVEL SCRIPT... [--max-time MS] [--picture FILE.png [--grid]] [--json] [-j N]
//   zambrello-sim --check LEVEL
//
// Loads the level and the script exactly as the game does (the picture only
// for its size, unless a picture of the run is wanted), steps the car every
// 10 ms of run time up to MS (default 600000) and stops after the step that
// finishes the run (sim/script_run.h). Stdout gets a line per event at the
// script line in force (sim/run_report.h), or one JSON object
// (sim/run_json.h); its last line is the result, "Finished in MM:SS.hh (N ms)",
// exit 0, or "Not finished after MM:SS.hh (C of K checkpoints)", exit 2. A
// level with target times in data/targets.json (sim/level_targets.h) gets
// the target a finished run reached, in the text, the JSON and the ranking.
// Messages go to stderr as "CAPTION: MESSAGE", those about skipped script
// lines as "SCRIPT:LINE: CAPTION: MESSAGE"; fatal ones exit 1, and so do bad
// arguments, with the usage. --rank runs every script on the level, N at a
// time (sim/contest_run.h), and prints their ranking (sim/ranking.h) as a
// table (sim/contest_table.h) or one JSON object (sim/contest_json.h); exit 0
// when every script could be read, 1 otherwise. --check reports on a level
// without driving it (sim/level_report.h). The options are declared once,
// for the parser and for --help alike.
#include <CLI/CLI.hpp>
#include <SDL.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/warning_box.h"
#include "gfx/glyph_scan.h"
#include "sim/command_main.h"
#include "sim/contest_json.h"
#include "sim/contest_run.h"
#include "sim/contest_table.h"
#include "sim/level_files.h"
#include "sim/level_report.h"
#include "sim/level_targets.h"
#include "sim/output_paths.h"
#include "sim/ranking.h"
#include "sim/run_files.h"
#include "sim/run_json.h"
#include "sim/run_log.h"
#include "sim/run_report.h"
#include "sim/script_run.h"
#include "track/level.h"
#include "vehicle/decimal_number.h"
#include "vehicle/driving_script.h"

namespace {

// An empty argument is still an argument: "--trace ''" fails as the path it is.
struct Options {
    std::string levelArgument;
    std::vector<std::string> scriptPaths;
    std::optional<std::string> tracePath;
    std::optional<std::string> picturePath;
    std::optional<std::string> checkLevelArgument;
    uint32_t maxTimeMs = DefaultMaxRunTimeMs;
    uint32_t threads = processorCount();
    bool grid = false;
    bool json = false;
    bool quiet = false;
    bool verbose = false;
    bool rank = false;
};

// The most threads -j takes.
constexpr uint32_t MaxThreads = 256;

// Digits only, from `least` to `most`.
bool readWholeNumber(const std::string& text, uint32_t least, uint32_t most, uint32_t& number)
{
    if (text.empty() || text[0] < '0' || text[0] > '9')
        return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = strtoull(text.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || value < least || value > most)
        return false;
    number = static_cast<uint32_t>(value);
    return true;
}

// The help and the usage, written from the options themselves: the three forms
// of the command line, then a line per argument with its type and what it does.
class UsageFormatter : public CLI::Formatter {
public:
    //   usage: NAME LEVEL SCRIPT [--trace FILE] ...
    //          NAME --rank LEVEL SCRIPT... [--max-time MS] ...
    //          NAME --check LEVEL
    // A run lists the options that do not need --rank, a ranking those that
    // --rank does not exclude. The arguments wrap at 70 columns after the
    // name, under the first one.
    std::string make_usage(const CLI::App* app, std::string name) const override
    {
        const CLI::Option* rank = app->get_option("--rank");
        const CLI::Option* check = app->get_option("--check");
        std::vector<std::string> positionals;
        for (const CLI::Option* positional : app->get_options([](const CLI::Option* o) { return o->get_positional(); }))
            positionals.push_back(positional->get_name(true));
        std::vector<std::string> runForm = positionals;
        std::vector<std::string> rankForm = {rank->get_name()};
        rankForm.insert(rankForm.end(), positionals.begin(), positionals.end());
        rankForm.back() += "...";
        for (const CLI::Option* option : app->get_options([](const CLI::Option* o) { return o->nonpositional(); })) {
            if (option == rank || option == check || option == app->get_help_ptr() || option == app->get_version_ptr())
                continue;
            const std::string form = "[" + option->get_name() + make_option_opts(option) + "]";
            if (option->get_needs().count(const_cast<CLI::Option*>(rank)) == 0)
                runForm.push_back(form);
            if (rank->get_excludes().count(const_cast<CLI::Option*>(option)) == 0)
                rankForm.push_back(form);
        }
        return "usage: " + formLines(name, runForm) + "       " + formLines(name, rankForm) + "       "
               + formLines(name, {check->get_name() + make_option_opts(check)});
    }
    // The value's name alone; what an option needs or excludes is in its description.
    std::string make_option_opts(const CLI::Option* option) const override
    {
        return option->nonpositional() && !option->get_type_name().empty() ? " " + option->get_type_name() : "";
    }

private:
    // NAME and the arguments, wrapped, with a newline at the end.
    static std::string formLines(const std::string& name, const std::vector<std::string>& arguments)
    {
        const std::string indent(std::string("usage: ").size() + name.size(), ' ');
        std::string lines = name;
        size_t lineLength = 0;
        for (const std::string& argument : arguments) {
            if (lineLength > 0 && lineLength + 1 + argument.size() > 70) {
                lines += "\n" + indent;
                lineLength = 0;
            }
            lines += " " + argument;
            lineLength += 1 + argument.size();
        }
        return lines + "\n";
    }
};

// An option or positional argument whose value lands in `value`.
CLI::Option* addText(CLI::App& app, const char* name, std::optional<std::string>& value, const char* help)
{
    return app.add_option_function<std::string>(
        name, [&value](const std::string& text) { value = text; }, help);
}

void defineOptions(CLI::App& app, const std::shared_ptr<UsageFormatter>& formatter, Options& options)
{
    app.description("Runs a driving script on a level without a window, exactly as the game drives it, and\n"
                    "reports how the run went at the script's lines; ranks many scripts on a level; or\n"
                    "checks a level.");
    formatter->column_width(24);
    app.formatter(formatter);
    app.set_version_flag("--version", "zambrello-sim " ZAMBRELLO_VERSION, "print the version");
    app.footer("Exit status: 0 finished (or a clean level; with --rank, every script read and ranked),\n"
               "2 not finished (or warnings about the level),\n"
               "1 an error or a bad command line.");

    app.add_option("LEVEL", options.levelArgument,
                   "the level's number, for data/levelNNimage.jpg and data/levelNNmask.png");
    app.add_option("SCRIPT", options.scriptPaths, "the driving script; with --rank, one or more");
    CLI::Option* trace =
        addText(app, "--trace", options.tracePath, "write one CSV row per step to FILE")->type_name("FILE");
    const auto readMaxTime = [&options](const std::string& text) {
        if (!readWholeNumber(text, 0, UINT32_MAX, options.maxTimeMs))
            throw CLI::ValidationError("--max-time", "MS must be a whole number from 0 to 4294967295");
    };
    app.add_option_function<std::string>("--max-time", readMaxTime,
                                         "stop the run at MS of run time (default 600000, ten minutes)")
        ->type_name("MS");
    CLI::Option* picture =
        addText(app, "--picture", options.picturePath, "draw the run over the level picture")->type_name("FILE.png");
    app.add_flag("--grid", options.grid, "draw a coordinate grid under the run (with --picture)")->needs(picture);
    CLI::Option* json = app.add_flag("--json", options.json, "write the run as one JSON object");
    CLI::Option* quiet = app.add_flag("--quiet", options.quiet, "print the result line alone");
    CLI::Option* verbose =
        app.add_flag("--verbose", options.verbose, "also print each script command as it runs, with the car's state");
    json->excludes(quiet)->excludes(verbose);
    quiet->excludes(verbose);

    // A ranking prints a table, or its JSON, and drives no run step by step
    // for a trace.
    CLI::Option* rank = app.add_flag("--rank", options.rank,
                                     "run every SCRIPT on the level and rank them in a table (--picture: the best\n"
                                     "five runs, --json: every run as one JSON object)");
    rank->excludes(trace)->excludes(quiet)->excludes(verbose);
    const auto readThreads = [&options](const std::string& text) {
        if (!readWholeNumber(text, 1, MaxThreads, options.threads))
            throw CLI::ValidationError("-j", "N must be a whole number from 1 to " + std::to_string(MaxThreads));
    };
    app.add_option_function<std::string>("-j", readThreads,
                                         "with --rank: run N scripts at a time (default: the number of processors)")
        ->type_name("N")
        ->needs(rank);

    // A check takes the level alone.
    CLI::Option* check =
        addText(app, "--check", options.checkLevelArgument, "report what level LEVEL holds and what looks wrong")
            ->type_name("LEVEL");
    for (CLI::Option* option : app.get_options()) {
        if (option != check && option != app.get_help_ptr() && option != app.get_version_ptr())
            check->excludes(option);
    }
}

// The level's mask in `level` and its picture, which the caller frees; every
// failure shows the game's message and ends the process.
SDL_Surface* loadLevel(const std::string& levelArgument, Level& level, int& levelNumber)
{
    levelNumber = readDecimalInt32(levelArgument.c_str());
    SDL_Surface* picture = loadLevelPicture(levelNumber);
    level.loadMask(levelNumber, picture->w, picture->h);
    return picture;
}

int runOnce(const Options& options)
{
    int levelNumber = 0;
    Level level;
    SDL_Surface* levelPicture = loadLevel(options.levelArgument, level, levelNumber);
    const std::optional<TargetTimes> targets = loadLevelTargets(levelNumber);
    std::string scriptText;
    std::string reason;
    const std::string& scriptPath = options.scriptPaths.front();
    if (!readScriptFile(scriptPath.c_str(), scriptText, reason))
        fatalError("File error", "%s", cannotOpenMessage(scriptPath, reason).c_str());

    std::vector<RunObserver*> observers;
    std::unique_ptr<RunPictureFile> picture;
    RunLog path;
    if (options.picturePath) {
        picture = std::make_unique<RunPictureFile>(*options.picturePath, levelPicture, options.grid);
        observers.push_back(&path);
    }
    SDL_FreeSurface(levelPicture);
    std::unique_ptr<RunTrace> trace;
    if (options.tracePath) {
        trace = std::make_unique<RunTrace>(*options.tracePath);
        observers.push_back(trace.get());
    }
    CommandLog commands;
    if (options.verbose)
        observers.push_back(&commands);

    const RunResult result = runScript(scriptText, level, options.maxTimeMs, observers, SettledRun::EndWhenPinned);
    fputs(scriptErrorsText(result, scriptPath).c_str(), stderr);
    // Both outputs complete before either replaces its target.
    if (trace)
        trace->close();
    if (picture)
        picture->write(path.takePoints(), result);
    if (trace)
        trace->commit();
    if (picture)
        picture->commit();

    if (options.json) {
        fputs(jsonText(runJson(result, scriptPath, levelNumber, targets)).c_str(), stdout);
    } else {
        const ReportDetail detail = options.quiet     ? ReportDetail::Result
                                    : options.verbose ? ReportDetail::Commands
                                                      : ReportDetail::Events;
        fputs(runReportText(result, scriptPath, detail, commands.commands, targets).c_str(), stdout);
    }
    return result.finished ? 0 : 2;
}

// Ends the process with a message when an output would replace a file the
// run reads (a script, the level's files, the targets, the font) or the
// other output, before anything is written.
void refuseClashingOutputs(const Options& options)
{
    std::vector<NamedPath> outputs;
    if (options.picturePath)
        outputs.push_back({"--picture", *options.picturePath});
    if (options.tracePath)
        outputs.push_back({"--trace", *options.tracePath});
    const int levelNumber = readDecimalInt32(options.levelArgument.c_str());
    std::vector<NamedPath> inputs = {{"the level picture", levelPicturePath(levelNumber)},
                                     {"the level mask", levelMaskPath(levelNumber)},
                                     {"the targets file", TargetsPath},
                                     {"the font", FontPath}};
    for (const std::string& scriptPath : options.scriptPaths)
        inputs.push_back({"the script", scriptPath});
    const std::string clash = outputClash(outputs, inputs);
    if (!clash.empty())
        fatalError("File error", "%s", clash.c_str());
}

// Every script on the level, ranked. The messages about the scripts come in
// the order of the command line, whichever thread ran them.
int rankScripts(const Options& options)
{
    int levelNumber = 0;
    Level level;
    SDL_Surface* levelPicture = loadLevel(options.levelArgument, level, levelNumber);
    const std::optional<TargetTimes> targets = loadLevelTargets(levelNumber);
    std::unique_ptr<RunPictureFile> picture;
    if (options.picturePath)
        picture = std::make_unique<RunPictureFile>(*options.picturePath, levelPicture, options.grid);
    SDL_FreeSurface(levelPicture);

    const std::vector<ContestEntry> entries =
        runContest(options.scriptPaths, level, options.maxTimeMs, options.threads, picture ? PicturedRunCount : 0);
    bool everyScriptRead = true;
    for (const ContestEntry& entry : entries) {
        if (entry.run) {
            fputs(scriptErrorsText(*entry.run, entry.scriptPath).c_str(), stderr);
        } else {
            reportError(entry.runFailed ? "Error" : "File error", "%s", noRunMessage(entry).c_str());
            everyScriptRead = false;
        }
    }
    const std::vector<Standing> standings = rankEntries(entries);
    if (picture) {
        picture->write(picturedRuns(entries, standings, level, options.maxTimeMs), level);
        picture->commit();
    }
    if (options.json)
        fputs(jsonText(contestJson(entries, standings, levelNumber, options.maxTimeMs, targets)).c_str(), stdout);
    else
        fputs(contestTable(entries, standings, targets).c_str(), stdout);
    return everyScriptRead ? 0 : 1;
}

int runCommandLine(int argc, char** argv)
{
    CLI::App app;
    const auto formatter = std::make_shared<UsageFormatter>();
    Options options;
    defineOptions(app, formatter, options);
    try {
        app.parse(argc, argv);
        // A check takes the level alone; a run takes a level and a script, a
        // ranking a level and one script or more.
        if (!options.checkLevelArgument && options.scriptPaths.empty())
            throw CLI::RequiredError(options.levelArgument.empty() ? "LEVEL and SCRIPT are required"
                                                                   : "SCRIPT is required",
                                     CLI::ExitCodes::RequiredError);
        if (!options.rank && options.scriptPaths.size() > 1)
            throw CLI::ExtrasError(
                std::vector<std::string>(options.scriptPaths.begin() + 1, options.scriptPaths.end()));
    } catch (const CLI::CallForHelp&) {
        fputs(app.help().c_str(), stdout);
        return 0;
    } catch (const CLI::CallForVersion& version) {
        printf("%s\n", version.what());
        return 0;
    } catch (const CLI::ParseError& error) {
        fprintf(stderr, "%s: %s\n%s", app.get_name().c_str(), error.what(),
                formatter->make_usage(&app, app.get_name()).c_str());
        return 1;
    }
    if (options.checkLevelArgument)
        return reportLevelCheck(readDecimalInt32(options.checkLevelArgument->c_str()));
    refuseClashingOutputs(options);
    return options.rank ? rankScripts(options) : runOnce(options);
}

}  // namespace

int main(int argc, char** argv)
{
    return runHeadlessCommand(runCommandLine, argc, argv);
}
