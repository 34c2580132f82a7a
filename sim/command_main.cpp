// command_main.cpp -- the shared entry of the headless commands: no dialog, and no exception ends in an abort
#include "sim/command_main.h"

#include <cstdlib>
#include <exception>
#include <new>

#include "app/warning_box.h"

int runHeadlessCommand(int (*commandLine)(int, char**), int argc, char** argv)
{
    setenv("ZAMBRELLO_NO_DIALOG", "1", 1);
    try {
        return commandLine(argc, argv);
    } catch (const std::bad_alloc&) {
        fatalError("Error", "Out of memory");
    } catch (const std::exception& error) {
        fatalError("Error", "%s", error.what());
    }
}
