// heading_trig.h -- the cosine and sine of the car's heading, as the library's cos and sin round to float
#pragma once

struct HeadingTrig {
    float cosine;
    float sine;
};

// static_cast<float>(std::cos(double(heading))) and the same with std::sin,
// bit for bit, for every float heading. A car that turns needs new ones at
// every step.
void headingTrig(float heading, HeadingTrig& trig);

// The quick way behind headingTrig, without the library: false, leaving
// `trig` alone, when it cannot be sure of the library's float, which is a
// few headings in a million, and beyond 2^19 quarter turns, infinities and NaN.
bool headingTrigWithoutLibrary(float heading, HeadingTrig& trig);
