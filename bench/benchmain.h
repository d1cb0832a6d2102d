#pragma once

#include <optional>
#include <string>

namespace bench {

// A figure of ours set beside its floor. Both are benchmark names; the figure compared is
// the median real time of each, or the median of a counter when one is named. A goal is met
// when the ratio stays within maxRatio and ours within maxMs, for whichever of the two is set.
struct Goal
{
    std::string label;
    std::string ours;
    std::string floor;
    std::string counter;
    std::optional<double> maxRatio;
    std::optional<double> maxMs;
};

void addGoal(const Goal &goal);

// Runs the registered benchmarks with repetitions in random order (unless the command line
// says otherwise) and closes with one table of goals: ours, floor, ratio and whether it is met.
int runBenchmarks(int argc, char **argv);

} // namespace bench
