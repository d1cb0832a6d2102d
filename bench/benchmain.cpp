#include "benchmain.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <ostream>

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

std::vector<Goal> &goals()
{
    static std::vector<Goal> all;
    return all;
}

std::string format(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The console report as usual, then the goals, each set beside its floor from the medians
// of this one run.
class GoalReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Aggregate ||
                run.aggregate_name != "median")
                continue;
            for (const auto &[name, counter] : run.counters)
                m_medians[run.run_name.function_name][name] = counter.value;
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
    std::optional<double> figure(const std::string &benchmark, const std::string &counter) const
    {
        const auto found = m_medians.find(benchmark);
        if (found == m_medians.end())
            return std::nullopt;
        const auto value = found->second.find(counter);
        if (value == found->second.end())
            return std::nullopt;
        return value->second;
    }

    void printGoal(std::ostream &out, const Goal &goal) const
    {
        const std::optional<double> ours = figure(goal.benchmark, goal.ours);
        const std::optional<double> floor = figure(goal.benchmark, goal.floor);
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
        if (goal.maxOurs) {
            met = met && *ours < *goal.maxOurs;
            wanted += (wanted.empty() ? "" : ", ") +
                      ("ours < " + format(*goal.maxOurs) + " " + goal.unit);
        }
        const bool judged = !wanted.empty();
        std::snprintf(line, sizeof line, "GOAL | %s | %.3f %s | %.3f %s | %.3f | %s | %s |\n",
                      goal.label.c_str(), *ours, goal.unit.c_str(), *floor, goal.unit.c_str(),
                      ratio, judged ? wanted.c_str() : "-",
                      !judged ? "reported"
                      : met   ? "met"
                              : "NOT MET");
        out << line;
    }

    std::map<std::string, std::map<std::string, double>> m_medians;
};

} // namespace

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void timeInTurns(benchmark::State &state, std::vector<Side> sides)
{
    std::vector<std::vector<double>> samples(sides.size());
    size_t turn = 0;
    for (auto _ : state) {
        double total = 0;
        for (size_t k = 0; k < sides.size(); ++k) {
            const size_t which = (turn + k) % sides.size();
            Side &side = sides[which];
            if (side.prepare)
                side.prepare();
            const auto start = Clock::now();
            side.run();
            const double ms =
                std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            samples[which].push_back(ms);
            total += ms;
        }
        ++turn;
        state.SetIterationTime(total / 1000);
    }
    for (size_t which = 0; which < sides.size(); ++which)
        state.counters[sides[which].name + "_ms"] = median(samples[which]);
}

void addGoal(const Goal &goal)
{
    goals().push_back(goal);
}

int runBenchmarks(int argc, char **argv)
{
    // Repetitions in random order spread the machine's slow spells over every benchmark; the
    // command line may still override each of these.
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
