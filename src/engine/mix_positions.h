#pragma once
// The positions at which the render reads a sound: a chain of sums p += step, one per output
// sample. Between wraps and binade changes the chain advances by one exact amount, so a block's
// positions are kept as a few runs, each value base + j × step bit for bit what the chain gives.

#include <cstddef>
#include <cstdint>

namespace zk::engine {

struct PositionRun {
    double base;  // the run's first position
    double step;  // position j of the run is base + j × step, exactly (0 for a single position)
    std::uint32_t count;
};

// Collects a block's runs; a null array only counts positions.
struct PositionRuns {
    PositionRun* runs = nullptr;
    std::size_t size = 0;
};

/* chainRun
How many more steps of the chain p, p + step, ... (each sum rounded) can be written as
p + k × s1 with one rounded step s1 (returned through `roundedStep`), for k = 1 .. the result,
while every value stays below `bound`; at most `limit`. Within one binade of p every sum is
rounded to the same grid, so the chain advances by the same amount each time, unless the step
falls exactly half-way between two grid points. 0 when no such run can be taken from p (a
non-positive or non-finite step, p not a positive normal number, the next sum leaving p's
binade or reaching the bound): the caller takes that one step itself. */
std::size_t chainRun(double p, double step, double bound, std::size_t limit, double& roundedStep);

/* loopPositions
The looped sequence of `count` positions: p, then for each next one p += step, wrapped into
0..frames (subtracting, or for a backward step adding, frames). Appends its runs to `out` and
returns the last position. */
double loopPositions(double p, double step, double frames, std::size_t count, PositionRuns& out);

/* oneShotPositions
The one-shot sequence: p, then p += step for each next position while p < frames. Appends the
runs of the positions before the sound ends and returns how many there are (`count` when it
did not end); `p` is left at the last sum taken (the first at or past the end when it ended). */
std::size_t oneShotPositions(double& p, double step, double frames, std::size_t count, PositionRuns& out);

}  // namespace zk::engine
