// probe_samples.h -- where the collision probe's 16 samples fall in the mask, and whether they touch anything
#pragma once

#include <cstdint>

constexpr int ProbeSampleCount = 16;

// The mask index (row x maskWidth + column) of each sample of the probe circle
// of radius `radius` around (x, y). Sample k is at angle theta_k, theta
// growing by 0.39269909 in float from 0; its column is x + radius x cos
// theta_k (the cosine rounded to float, the rest formed in double), rounded
// to float, clamped to 0..lastColumn and truncated; its row likewise with the
// sine and lastRow.
void probeSampleIndices(float x, float y, float radius, int32_t maskWidth, float lastColumn, float lastRow,
                        int32_t index[ProbeSampleCount]);

// The same, one sample at a time in plain scalar arithmetic: the definition
// that probeSampleIndices, which works on four samples at once where it can,
// matches bit for bit at every finite position.
void probeSampleIndicesOneByOne(float x, float y, float radius, int32_t maskWidth, float lastColumn, float lastRow,
                                int32_t index[ProbeSampleCount]);

// The probe's read of a level's mask (maskWidth x maskHeight cells): the
// indices of the samples as probeSampleIndices gives them, clamped to the
// window's 800 x 600 or to a smaller mask's own size, and whether any of
// their cells is not Open.
bool probeSampleContacts(const uint8_t* mask, int32_t maskWidth, int32_t maskHeight, float x, float y, float radius,
                         int32_t index[ProbeSampleCount]);
