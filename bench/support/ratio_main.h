#pragma once

// A benchmark main that also prints the ratios the speed goals are written in,
// each measured in this one run: "name: a / b = r (target <= t)".
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace benchsupport {

struct Ratio {
    std::string label;
    std::string numerator;
    std::string denominator;
    double target;
};

class CollectingReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> cpuNs;
    // The median of the repetitions where there are several, else the one run.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) {
                continue;
            }
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                record(name, run);
                medians.insert(name);
            } else if (run.run_type == Run::RT_Iteration && !medians.count(name)) {
                record(name, run);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::set<std::string> medians;

private:
    // The run's CPU time under its name, each of its counters as "name/counter".
    void record(const std::string& name, const Run& run) {
        cpuNs[name] = run.GetAdjustedCPUTime();
        for (const auto& [counter, value] : run.counters) {
            cpuNs[name + "/" + counter] = value.value;
        }
    }
};

inline int runWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    // Five repetitions by default, taken in turns: the ratios use their medians, so a
    // busy machine moves them less.
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=5";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    bool given = false;
    for (int i = 1; i < argc; ++i) {
        given = given || std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0;
    }
    std::string interleaving = "--benchmark_enable_random_interleaving=true";
    if (!given) {
        args.push_back(repetitions.data());
        args.push_back(aggregates.data());
        args.push_back(interleaving.data());
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    int failures = 0;
    std::printf("\n");
    for (const Ratio& r : ratios) {
        const auto a = reporter.cpuNs.find(r.numerator);
        const auto b = reporter.cpuNs.find(r.denominator);
        if (a == reporter.cpuNs.end() || b == reporter.cpuNs.end() || b->second <= 0) {
            continue;
        }
        const double ratio = a->second / b->second;
        const bool ok = ratio <= r.target;
        failures += ok ? 0 : 1;
        std::printf("%s: %s / %s = %.4f (target <= %.4f) %s\n", r.label.c_str(),
                    r.numerator.c_str(), r.denominator.c_str(), ratio, r.target,
                    ok ? "met" : "MISSED");
    }
    benchmark::Shutdown();
    return failures == 0 ? 0 : 1;
}

} // namespace benchsupport
