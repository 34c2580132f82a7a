// no_dialog.cpp -- keeps every message of these tests on stderr, never in a dialog box
#include <cstdlib>

namespace {
[[maybe_unused]] const int noDialog = setenv("ZAMBRELLO_NO_DIALOG", "1", 1);
}
