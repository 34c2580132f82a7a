// fuzz_check.h -- the fuzz targets' own checks: a broken promise ends the run as a finding
#pragma once

#include <cstdio>
#include <cstdlib>

// Unlike assert, also checked in release builds; libFuzzer saves the input that failed.
#define FUZZ_CHECK(condition)                                                             \
    do {                                                                                  \
        if (!(condition)) {                                                               \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            abort();                                                                      \
        }                                                                                 \
    } while (0)
