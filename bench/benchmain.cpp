#include "benchmain.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace bench {

namespace {

std::vector<Goal> &goals()
{
    static std::vector<Goal> all;
    return all;
}

struct Median
{
    double ms = 0;
    std::map<std::string, double> counters;
};

// The console report as usual, then the goals: each set beside its floor from the medians
// of this one run.
class GoalReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Aggregate
                || run.aggregate_name != "median")
                continue;
            Median &median = m_medians[run.run_name.function_name];
            median.ms = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit)
                        * 1000.0;
            for (const auto &[name, counter] : run.counters)
                median.counters[name] = counter.value;
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::ostream &out = GetOutputStream();
        out << "\nGOALS (medians of this run)\n";
        for (const Goal &goal : goals())
            printGoal(out, goal);
    }

private:
    std::optional<double> figure(const std::string &name, const std::string &counter) const
    {
        const auto found = m_medians.find(name);
        if (found == m_medians.end())
            return std::nullopt;
        if (counter.empty())
            return found->second.ms;
        const auto value = found->second.counters.find(counter);
        if (value == found->second.counters.end())
            return std::nullopt;
        return value->second;
    }

    void printGoal(std::ostream &out, const Goal &goal) const
    {
        const std::optional<double> ours = figure(goal.ours, goal.counter);
        const std::optional<double> floor = figure(goal.floor, goal.counter);
        char line[512];
        if (!ours || !floor) {
            std::snprintf(line, sizeof line, "GOAL | %s | not measured |\n", goal.label.c_str());
            out << line;
            return;
        }
        const double ratio = *floor > 0 ? *ours / *floor : 0;
        bool met = true;
        std::string wanted;
        if (goal.maxRatio) {
            met = met && ratio <= *goal.maxRatio;
            wanted += "ratio <= " + format(*goal.maxRatio);
        }
        if (goal.maxMs) {
            met = met && *ours <= *goal.maxMs;
            wanted += (wanted.empty() ? "" : ", ") + ("ours < " + format(*goal.maxMs) + " ms");
        }
        const bool judged = !wanted.empty();
        std::snprintf(line, sizeof line, "GOAL | %s | %.3f ms | %.3f ms | %.3f | %s | %s |\n",
                      goal.label.c_str(), *ours, *floor, ratio, judged ? wanted.c_str() : "-",
                      !judged ? "reported" : met ? "met" : "NOT MET");
        out << line;
    }

    static std::string format(double value)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%g", value);
        return text;
    }

    std::map<std::string, Median> m_medians;
};

} // namespace

void addGoal(const Goal &goal)
{
    goals().push_back(goal);
}

int runBenchmarks(int argc, char **argv)
{
    // Repetitions in random order spread the machine's noise over ours and the floor alike;
    // the command line may still override each of these.
    std::vector<char *> args{argv[0]};
    std::string defaults[] = {"--benchmark_repetitions=20", "--benchmark_min_time=0.1",
                              "--benchmark_enable_random_interleaving=true",
                              "--benchmark_report_aggregates_only=true"};
    for (std::string &flag : defaults)
        args.push_back(flag.data());
    for (int i = 1; i < argc; ++i)
        args.push_back(argv[i]);
    int count = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 2;
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
