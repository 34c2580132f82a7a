// contest_limits_test.cpp -- a contest of thousands of scripts, refused ones, too few threads, too little memory
//
// Each contest is compared with the same one on a single thread: the
// results must land in their own entries whatever ran them, and a script
// that cannot be read or run costs its own row and nothing else.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "sim/contest_json.h"
#include "sim/contest_run.h"
#include "sim/contest_table.h"
#include "test_level.h"
#include "tests/sim/script_folder.h"

namespace {

// The straight level with checkpoint 1 at x 70 and the goal at x 120:
// "forward" finishes in 810 ms, and every 10 ms of waiting first adds 10.
struct FinishLevel : StraightLevel {
    FinishLevel() { fill(70, 0, 72, 119, Checkpoint1).fill(120, 0, 125, 119, Goal); }
};

std::string contestText(const std::vector<ContestEntry>& entries)
{
    return contestTable(entries, rankEntries(entries));
}

// A storing slip between a worker's index and the entry it fills shows only
// when workers overlap: thousands of scripts that each finish in a few
// steps, each at its own time, give them every chance to.
TEST(ContestRun, ThousandsOfTinyScriptsLandInTheirOwnEntriesOnAnyNumberOfThreads)
{
    ScriptFolder scripts;
    std::vector<std::string> paths;
    paths.reserve(3000);
    for (int i = 0; i < 3000; ++i)
        paths.push_back(
            scripts.write(std::to_string(i) + ".txt", "wait " + std::to_string(10 * i + 10) + "\nforward\n"));
    // The goal 3 px ahead of the probe: "forward" finishes in its 17th step.
    TestLevel level(160, 120, 30, 60, 0);
    level.fill(57, 0, 60, 119, Goal);
    const std::vector<ContestEntry> oneThread = runContest(paths, level, 40000, 1);
    for (size_t i = 0; i < paths.size(); ++i) {
        ASSERT_EQ(oneThread[i].scriptPath, paths[i]);
        ASSERT_TRUE(oneThread[i].run && oneThread[i].run->finished) << paths[i];
        ASSERT_EQ(oneThread[i].run->finishTimeMs, 10 * i + 10 + 160) << paths[i];
    }
    const std::string expected = contestText(oneThread);
    // Overlaps are a matter of chance on a busy machine: several contests give more of them.
    for (unsigned threads : {2u, 3u, 4u, 8u, 2u, 3u, 4u, 8u})
        EXPECT_EQ(contestText(runContest(paths, level, 40000, threads)), expected) << threads << " threads";
}

// Only the best runs keep their script's text, for the picture to drive them
// again: the best in the ranking's order, whichever thread finished first.
TEST(ContestRun, OnlyTheBestRunsKeepTheirScriptsText)
{
    ScriptFolder scripts;
    std::vector<std::string> paths, texts;
    for (int i = 0; i < 40; ++i) {
        // Finish times go up and down with i; every fifth script never starts.
        const int waitMs = 10 * ((i * 17) % 40);
        texts.push_back(i % 5 == 4 ? "brake\n" : "wait " + std::to_string(waitMs + 10) + "\nforward\n");
        paths.push_back(scripts.write(std::to_string(i) + ".txt", texts.back()));
    }
    FinishLevel level;
    for (unsigned threads : {1u, 4u}) {
        const std::vector<ContestEntry> entries = runContest(paths, level, 5000, threads, 3);
        const std::vector<Standing> standings = rankEntries(entries);
        for (size_t place = 0; place < standings.size(); ++place) {
            const size_t i = standings[place].entry;
            EXPECT_EQ(entries[i].scriptText, place < 3 ? texts[i] : "") << threads << " threads, place " << place;
        }
    }
    for (const ContestEntry& entry : runContest(paths, level, 5000, 2))
        EXPECT_EQ(entry.scriptText, "") << "none kept unless asked";
}

// A FIFO without a writer would block the reader, /dev/zero would fill the
// memory: each is refused before it is read, with its reason, and the rest rank.
TEST(ContestRun, ARefusedScriptIsAnEntryThatSaysWhy)
{
    ScriptFolder scripts;
    const std::string fifo = scripts.folder + "/fifo.txt";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string large = scripts.write("large.txt", "");
    ASSERT_EQ(truncate(large.c_str(), static_cast<off_t>(largestScriptFileBytes + 1)), 0);
    const std::vector<std::string> paths = {
        scripts.write("a.txt", "forward\n"), fifo, "/dev/zero", large, scripts.folder + "/missing.txt",
        scripts.write("b.txt", "forward\n")};
    FinishLevel level;
    const std::vector<ContestEntry> entries = runContest(paths, level, 5000, 2);
    const struct {
        bool run;
        const char* reason;
    } expected[] = {{true, ""},
                    {false, "not a regular file"},
                    {false, "not a regular file"},
                    {false, "larger than 16 MiB"},
                    {false, ""},
                    {true, ""}};
    for (size_t i = 0; i < paths.size(); ++i) {
        EXPECT_EQ(entries[i].run.has_value(), expected[i].run) << paths[i];
        EXPECT_FALSE(entries[i].runFailed) << paths[i];
        EXPECT_EQ(entries[i].noRunReason, expected[i].reason) << paths[i];
    }
}

// Whether a thread can be started now.
bool threadStarts()
{
    try {
        std::thread([] {}).join();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

// A user and group no process of the machine runs as, so that the child's
// tasks are the only ones the limit counts.
constexpr uid_t UnusedId = 54321;

// In a child process: becomes that user when root, allows the user `tasks`
// tasks, and says whether a thread could start and whether the contest on 8
// threads ranks as `expected`.
[[noreturn]] void rankWithTasks(rlim_t tasks, const std::vector<std::string>& paths, Level& level,
                                const std::string& expected)
{
    if (geteuid() == 0 && (setgid(UnusedId) != 0 || setuid(UnusedId) != 0))
        _exit(3);
    const rlimit limit = {tasks, tasks};
    if (setrlimit(RLIMIT_NPROC, &limit) != 0)
        _exit(4);
    const bool started = threadStarts();
    const bool same = contestText(runContest(paths, level, 5000, 8)) == expected;
    fprintf(stderr, "thread started: %d, same: %d\n", started, same);
    _exit(0);
}

// With `ulimit -u`, starting a thread fails: the contest runs on as many as
// could be started, down to the calling thread alone, with the same results.
// The limit counts the tasks of the real user, and root is above it: the
// child becomes a user of its own first, then allows itself one task
// (itself: no thread at all) or two (one more thread).
TEST(ContestRunDeathTest, TooFewThreadsToBeHadRunOnFewerDownToOne)
{
    ScriptFolder scripts;
    ASSERT_EQ(chmod(scripts.folder.c_str(), 0755), 0);
    std::vector<std::string> paths;
    for (int i = 0; i < 30; ++i) {
        paths.push_back(
            scripts.write(std::to_string(i) + ".txt", "wait " + std::to_string(10 * i + 10) + "\nforward\n"));
        ASSERT_EQ(chmod(paths.back().c_str(), 0644), 0) << "readable by the child's user, whatever the umask";
    }
    FinishLevel level;
    const std::string expected = contestText(runContest(paths, level, 5000, 1));
    for (rlim_t tasks : {1, 2}) {
        SCOPED_TRACE(std::to_string(tasks) + " tasks allowed");
        EXPECT_EXIT(rankWithTasks(tasks, paths, level, expected), testing::ExitedWithCode(0),
                    tasks == 1 ? "^thread started: 0, same: 1\n$" : "^thread started: 1, same: 1\n$");
    }
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool addressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool addressSanitizer = true;
#else
constexpr bool addressSanitizer = false;
#endif
#else
constexpr bool addressSanitizer = false;
#endif

// The address space the process has now, from /proc/self/statm, in bytes.
rlim_t addressSpaceBytes()
{
    unsigned long pages = 0;
    FILE* statm = fopen("/proc/self/statm", "r");
    if (statm) {
        if (fscanf(statm, "%lu", &pages) != 1)
            pages = 0;
        fclose(statm);
    }
    return static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

// 16 MiB of "left" is 3.4 million commands, some 190 MB once parsed: under a
// limit of 120 MB more address space than the process has, that run throws
// bad_alloc. It becomes that script's row, and the scripts before and after
// it still run. On one thread, so that no other run meets the limit at the
// same moment.
TEST(ContestRunDeathTest, AnExceptionInARunIsThatScriptsRowWithTheReason)
{
    if (addressSanitizer)
        GTEST_SKIP() << "the sanitizer's shadow memory takes the address space a limit would measure";
    ScriptFolder scripts;
    std::string lefts;
    while (lefts.size() + 5 <= largestScriptFileBytes)
        lefts += "left\n";
    const std::vector<std::string> paths = {scripts.write("a.txt", "forward\n"), scripts.write("huge.txt", lefts),
                                            scripts.write("b.txt", "wait 20\nforward\n")};
    lefts = std::string();
    FinishLevel level;
    EXPECT_EXIT(
        {
            rlimit limit;
            getrlimit(RLIMIT_AS, &limit);
            limit.rlim_cur = addressSpaceBytes() + (rlim_t{120} << 20);
            setrlimit(RLIMIT_AS, &limit);
            const std::vector<ContestEntry> entries = runContest(paths, level, 5000, 1);
            limit.rlim_cur = limit.rlim_max;
            setrlimit(RLIMIT_AS, &limit);
            fputs(contestText(entries).c_str(), stderr);
            _exit(0);
        },
        testing::ExitedWithCode(0),
        "^Place  Result                      Splits    Wall stops  Script\n"
        "    1  00:00.81                    00:00.40           0  /tmp/zambrello-contest\\.[^ ]*/a\\.txt\n"
        "    2  00:00.82                    00:00.41           0  /tmp/zambrello-contest\\.[^ ]*/b\\.txt\n"
        "    -  cannot run \\(out of memory\\)  -                  -  /tmp/zambrello-contest\\.[^ ]*/huge\\.txt\n$");
}

}  // namespace
