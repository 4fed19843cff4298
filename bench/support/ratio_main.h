#pragma once

// A benchmark main that also prints the ratios the speed goals are written in,
// each measured in this one run: "name: a / b = r (target <= t)".
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <map>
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
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                cpuNs[run.benchmark_name()] = run.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

inline int runWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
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
        std::printf("%s: %s / %s = %.4f (target <= %.4f) %s\n", r.label.c_str(), r.numerator.c_str(),
                    r.denominator.c_str(), ratio, r.target, ok ? "met" : "MISSED");
    }
    benchmark::Shutdown();
    return failures == 0 ? 0 : 1;
}

} // namespace benchsupport
