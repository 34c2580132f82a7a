// sanitizer_findings.cpp -- a program with one deliberate fault of each kind the sanitizer build looks for
//
// Usage: sanitizer-findings heap-overflow | undefined | leak
// Built only with ZAMBRELLO_SANITIZE; sanitizer_findings_test.sh checks that
// each finding ends the process by SIGABRT under the suite's options.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Read through volatiles, so that the compiler cannot see the faults coming.
static volatile int offset = 0;
static char* volatile kept = nullptr;

int main(int argc, char** argv)
{
    const char* kind = argc > 1 ? argv[1] : "";
    if (std::strcmp(kind, "heap-overflow") == 0) {
        // Through a volatile pointer the size of the block is unknown to the
        // compiler, so ASan's check meets the read, not UBSan's object size.
        kept = static_cast<char*>(std::malloc(16));
        std::printf("%d\n", kept[16 + offset]);
        std::free(kept);
    } else if (std::strcmp(kind, "undefined") == 0) {
        int large = INT_MAX - offset;
        std::printf("%d\n", large + 1 + offset);
    } else if (std::strcmp(kind, "leak") == 0) {
        kept = static_cast<char*>(std::malloc(64));
        kept = nullptr;
    } else {
        std::fprintf(stderr, "usage: %s heap-overflow | undefined | leak\n", argv[0]);
        return 2;
    }
    return 0;
}
