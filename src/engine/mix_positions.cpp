#include "engine/mix_positions.h"

#include <cfloat>
#include <cmath>

namespace zk::engine {
namespace {

void addSingle(PositionRuns& out, double p) {
    if (out.runs) out.runs[out.size] = {p, 0.0, 1};
    ++out.size;
}

// Positions p + s1, ..., p + n·s1 after p, which is the last position added: it joins them
// when it stands alone, so a run starts at each stepped position.
void addRun(PositionRuns& out, double p, double s1, std::size_t n) {
    if (out.runs) {
        PositionRun& last = out.runs[out.size - 1];
        if (last.count == 1 && last.base == p) {
            last.step = s1;
            last.count += std::uint32_t(n);
            return;
        }
        if (last.step == s1 && last.base + double(last.count) * s1 == p + s1) {
            last.count += std::uint32_t(n);  // the same binade's run goes on
            return;
        }
        out.runs[out.size] = {p + s1, s1, std::uint32_t(n)};
    }
    ++out.size;
}

}  // namespace

std::size_t chainRun(double p, double step, double bound, std::size_t limit, double& roundedStep) {
    if (limit == 0 || !(step > 0.0) || !std::isfinite(step) || !(p >= DBL_MIN) || !std::isfinite(p)) return 0;
    int exponent = 0;
    std::frexp(p, &exponent);  // p lies in [2^(exponent-1), 2^exponent)
    const double top = std::ldexp(1.0, exponent);
    const double grid = std::ldexp(1.0, exponent - 53);
    const double first = p + step, neighbour = p + grid + step;
    if (!(first < top) || !(neighbour < top) || !(first < bound)) return 0;
    // Both sums lie on the grid, so these differences are exact. They differ only when the
    // step is a tie, which rounds towards an even last bit and so depends on p.
    const double s1 = first - p;
    if (s1 != neighbour - (p + grid)) return 0;
    roundedStep = s1;
    if (s1 == 0.0) return limit;  // a step below half the grid never moves p
    // Every sum taken must stay inside the binade (p + k·s1 + grid < top) and every value below
    // the bound; two steps of margin cover the rounding of these quotients.
    const double room = std::fmin((top - p) / s1, (bound - p) / s1) - 2.0;
    if (!(room >= 1.0)) return 0;
    return room >= double(limit) ? limit : std::size_t(room);
}

namespace {

// The sequence from p: runs wherever they can be taken in closed form, otherwise one step at a
// time through `stepOnce`, which says false where the sequence ends. Returns how many positions
// were added.
template <typename StepOnce>
std::size_t chainPositions(double& p, double step, double frames, std::size_t count, PositionRuns& out,
                           StepOnce stepOnce) {
    if (count == 0) return 0;
    addSingle(out, p);
    std::size_t k = 1;
    while (k < count) {
        double s1 = 0.0;
        if (const std::size_t run = chainRun(p, step, frames, count - k, s1); run > 0) {
            addRun(out, p, s1, run);
            p += double(run) * s1;  // exact: the value lies on p's grid
            k += run;
            continue;
        }
        if (!stepOnce(p)) return k;
        addSingle(out, p);
        ++k;
    }
    return count;
}

}  // namespace

double loopPositions(double p, double step, double frames, std::size_t count, PositionRuns& out) {
    chainPositions(p, step, frames, count, out, [&](double& q) {
        q += step;
        while (q >= frames) q -= frames;
        // A forward step never leaves a wrapped position below 0; only a backward one can.
        if (step < 0.0)
            while (q < 0.0) q += frames;
        return true;
    });
    return p;
}

std::size_t oneShotPositions(double& p, double step, double frames, std::size_t count, PositionRuns& out) {
    // The one-shot ends at the first sum at or past its end: the rest of the block is silence.
    return chainPositions(p, step, frames, count, out, [&](double& q) { return (q += step) < frames; });
}

}  // namespace zk::engine
