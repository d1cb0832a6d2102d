#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace bench {

// One of the things compared: prepare() (which may be empty) runs untimed before each timed
// run().
struct Side
{
    std::string name;
    std::function<void()> prepare;
    std::function<void()> run;
};

// Times every side once per iteration, taking turns in a rotating order, so that ours and
// its floor meet the machine in the same state. Reports each side's median in milliseconds
// as the counter "<name>_ms"; the iteration's time is the sum of all sides.
void timeInTurns(benchmark::State &state, std::vector<Side> sides);

double median(std::vector<double> values);

// A figure of ours set beside its floor: two counters of one benchmark, taken as the median
// over the repetitions. A goal is met when the ratio stays within maxRatio and ours within
// maxOurs, for whichever of the two is set.
struct Goal
{
    std::string label;
    std::string benchmark;
    std::string ours = "ours_ms";
    std::string floor = "floor_ms";
    std::optional<double> maxRatio = {};
    std::optional<double> maxOurs = {};
    std::string unit = "ms";
};

void addGoal(const Goal &goal);

// Runs the registered benchmarks with repetitions in random order (unless the command line
// says otherwise) and closes with one table of goals: ours, floor, ratio and whether it is met.
int runBenchmarks(int argc, char **argv);

} // namespace bench
