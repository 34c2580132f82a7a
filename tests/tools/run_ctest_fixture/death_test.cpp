// death_test.cpp -- a death test of the run_ctest fixture whose child dies by SIGSEGV in its first run only
//
// The child is to end with status 1. gtest reports a child that died by a
// signal as a plain failure of the test, "Terminated by signal 11", which
// tools/run_ctest.sh must take for the crash it is. FIXTURE_RUNS names the
// file that counts the runs.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Adds this run to the file and returns the number of runs so far, 0 if the file cannot be written.
int countThisRun()
{
    const char* runsFile = std::getenv("FIXTURE_RUNS");
    const std::string path = runsFile ? runsFile : "";
    if (!(std::ofstream(path, std::ios::app) << "run\n"))
        return 0;
    std::ifstream runs(path);
    int count = 0;
    for (std::string line; std::getline(runs, line);)
        ++count;
    return count;
}

}  // namespace

TEST(DeathTestChild, EndsWithStatusOne)
{
    const int runs = countThisRun();
    ASSERT_GT(runs, 0) << "cannot write " << std::getenv("FIXTURE_RUNS");
    const bool firstRun = runs == 1;
    EXPECT_EXIT(
        {
            if (firstRun)
                std::raise(SIGSEGV);
            std::exit(1);
        },
        ::testing::ExitedWithCode(1), "");
}
