// probe_samples.h -- where the collision probe's 16 samples fall in the mask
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
void probeSampleIndicesOneByOne(float x, float y, float radius, int32_t maskWidth, float lastColumn,
                                float lastRow, int32_t index[ProbeSampleCount]);
