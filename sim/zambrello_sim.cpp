// zambrello_sim.cpp -- zambrello-sim's entry and options: a driving script run without a window, or a level checked
//
//   zambrello-sim LEVEL SCRIPT [--trace FILE] [--max-time MS] [--picture FILE.png [--grid]]
//                              [--json | --quiet | --verbose]
//   zambrello-sim --check LEVEL
//
// Loads the level and the script exactly as the game does (the picture only
// for its size, unless a picture of the run is wanted), steps the car every
// 10 ms of run time up to MS (default 600000) and stops after the step that
// finishes the run (sim/script_run.h). Stdout gets a line per event at the
// script line in force (sim/run_report.h), or one JSON object
// (sim/run_json.h); its last line is the result, "Finished in MM:SS.hh (N ms)",
// exit 0, or "Not finished after MM:SS.hh (C of K checkpoints)", exit 2.
// Messages go to stderr as "CAPTION: MESSAGE", those about skipped script
// lines as "SCRIPT:LINE: CAPTION: MESSAGE"; fatal ones exit 1, and so do bad
// arguments, with the usage. --check reports on a level without driving it
// (sim/level_report.h). The options are declared once, for the parser and
// for --help alike.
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

#include "app/warning_box.h"
#include "sim/level_files.h"
#include "sim/level_report.h"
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
    std::optional<std::string> scriptPath;
    std::optional<std::string> tracePath;
    std::optional<std::string> picturePath;
    std::optional<std::string> checkLevelArgument;
    uint32_t maxTimeMs = DefaultMaxRunTimeMs;
    bool grid = false;
    bool json = false;
    bool quiet = false;
    bool verbose = false;
};

// Digits only, within 32 bits.
bool readMilliseconds(const std::string& text, uint32_t& milliseconds)
{
    if (text.empty() || text[0] < '0' || text[0] > '9')
        return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = strtoull(text.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || value > UINT32_MAX)
        return false;
    milliseconds = static_cast<uint32_t>(value);
    return true;
}

// The help and the usage, written from the options themselves: the two forms
// of the command line, then a line per argument with its type and what it does.
class UsageFormatter : public CLI::Formatter {
public:
    //   usage: NAME LEVEL SCRIPT [--trace FILE] ...
    //          NAME --check LEVEL
    // The arguments wrap at 70 columns after the name, under the first one.
    std::string make_usage(const CLI::App* app, std::string name) const override
    {
        const std::string indent(std::string("usage: ").size() + name.size(), ' ');
        std::string usage = "usage: " + name;
        size_t lineLength = 0;
        auto add = [&](const std::string& form) {
            if (lineLength > 0 && lineLength + 1 + form.size() > 70) {
                usage += "\n" + indent;
                lineLength = 0;
            }
            usage += " " + form;
            lineLength += 1 + form.size();
        };
        for (const CLI::Option* positional : app->get_options([](const CLI::Option* o) { return o->get_positional(); }))
            add(positional->get_name(true));
        std::string check;
        for (const CLI::Option* option : app->get_options([](const CLI::Option* o) { return o->nonpositional(); })) {
            const std::string form = option->get_name() + make_option_opts(option);
            if (option->get_name() == "--check")
                check = form;
            else if (option != app->get_help_ptr())
                add("[" + form + "]");
        }
        return usage + "\n       " + name + " " + check + "\n";
    }
    // The value's name alone; what an option needs or excludes is in its description.
    std::string make_option_opts(const CLI::Option* option) const override
    {
        return option->nonpositional() && !option->get_type_name().empty() ? " " + option->get_type_name() : "";
    }
};

// An option or positional argument whose value lands in `value`.
CLI::Option* addText(CLI::App& app, const char* name, std::optional<std::string>& value, const char* help)
{
    return app.add_option_function<std::string>(name, [&value](const std::string& text) { value = text; }, help);
}

void defineOptions(CLI::App& app, const std::shared_ptr<UsageFormatter>& formatter, Options& options)
{
    app.description("Runs a driving script on a level without a window, exactly as the game drives it, and\n"
                    "reports how the run went at the script's lines; or checks a level.");
    formatter->column_width(24);
    app.formatter(formatter);
    app.footer("Exit status: 0 finished (or a clean level), 2 not finished (or warnings about the level),\n"
               "1 an error or a bad command line.");

    app.add_option("LEVEL", options.levelArgument,
                   "the level's number, for data/levelNNimage.jpg and data/levelNNmask.png");
    addText(app, "SCRIPT", options.scriptPath, "the driving script");
    addText(app, "--trace", options.tracePath, "write one CSV row per step to FILE")->type_name("FILE");
    const auto readMaxTime = [&options](const std::string& text) {
        if (!readMilliseconds(text, options.maxTimeMs))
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
    CLI::Option* verbose = app.add_flag("--verbose", options.verbose,
                                        "also print each script command as it runs, with the car's state");
    json->excludes(quiet)->excludes(verbose);
    quiet->excludes(verbose);

    // A check takes the level alone.
    CLI::Option* check =
        addText(app, "--check", options.checkLevelArgument, "report what level LEVEL holds and what looks wrong")
            ->type_name("LEVEL");
    for (CLI::Option* option : app.get_options()) {
        if (option != check && option != app.get_help_ptr())
            check->excludes(option);
    }
}

// "SCRIPT:LINE: CAPTION: MESSAGE", the form editors and terminals jump to.
void printScriptErrors(const RunResult& result, const std::string& scriptPath)
{
    for (const RejectedLine& rejected : result.errors)
        fprintf(stderr, "%s %s: %s\n", scriptPlace(scriptPath, rejected.lineNumber).c_str(), rejected.caption,
                rejected.message.c_str());
}

int runOnce(const Options& options)
{
    const int levelNumber = readDecimalInt32(options.levelArgument.c_str());
    SDL_Surface* levelPicture = loadLevelPicture(levelNumber);
    Level level;
    level.loadMask(levelNumber, levelPicture->w, levelPicture->h);
    std::string scriptText;
    const std::string& scriptPath = *options.scriptPath;
    if (!readScriptFile(scriptPath.c_str(), scriptText))
        fatalError("File error", "Cannot open %s", scriptPath.c_str());

    std::vector<RunObserver*> observers;
    std::unique_ptr<RunPictureFile> picture;
    RunLog path;
    if (options.picturePath) {
        picture = std::make_unique<RunPictureFile>(options.picturePath->c_str(), levelPicture, options.grid);
        observers.push_back(&path);
    }
    SDL_FreeSurface(levelPicture);
    std::unique_ptr<RunTrace> trace;
    if (options.tracePath) {
        trace = std::make_unique<RunTrace>(options.tracePath->c_str());
        observers.push_back(trace.get());
    }
    CommandLog commands;
    if (options.verbose)
        observers.push_back(&commands);

    const RunResult result = runScript(scriptText, level, options.maxTimeMs, observers);
    printScriptErrors(result, scriptPath);
    if (trace)
        trace->close();
    if (picture)
        picture->write(path.points, result);

    if (options.json) {
        // A script's bytes need not be UTF-8; JSON text must be.
        const std::string text = runJson(result, scriptPath, levelNumber)
                                     .dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        printf("%s\n", text.c_str());
    } else {
        const ReportDetail detail = options.quiet     ? ReportDetail::Result
                                    : options.verbose ? ReportDetail::Commands
                                                      : ReportDetail::Events;
        fputs(runReportText(result, scriptPath, detail, commands.commands).c_str(), stdout);
    }
    return result.finished ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv)
{
    // Messages go to stderr; this tool never opens a dialog.
    setenv("ZAMBRELLO_NO_DIALOG", "1", 1);

    CLI::App app;
    const auto formatter = std::make_shared<UsageFormatter>();
    Options options;
    defineOptions(app, formatter, options);
    try {
        app.parse(argc, argv);
        // A check takes the level alone; a run takes a level and a script.
        if (!options.checkLevelArgument && !options.scriptPath)
            throw CLI::RequiredError(options.levelArgument.empty() ? "LEVEL and SCRIPT are required"
                                                                   : "SCRIPT is required",
                                     CLI::ExitCodes::RequiredError);
    } catch (const CLI::CallForHelp&) {
        fputs(app.help().c_str(), stdout);
        return 0;
    } catch (const CLI::ParseError& error) {
        fprintf(stderr, "%s: %s\n%s", app.get_name().c_str(), error.what(),
                formatter->make_usage(&app, app.get_name()).c_str());
        return 1;
    }
    if (options.checkLevelArgument)
        return reportLevelCheck(readDecimalInt32(options.checkLevelArgument->c_str()));
    return runOnce(options);
}
