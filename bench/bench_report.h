#pragma once
// What the benchmark programs share: counting the allocations of the frames they step, and a
// reporter that prints Google Benchmark's usual table and keeps each run's time (in the
// benchmark's own unit) for the one-line summaries printed after it.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/allocation_counter.h"

namespace bench {

// Frames stepped and the allocations they made.
struct FrameCount {
  long frames = 0;
  long allocations = 0;

  // Steps one frame, counting what it allocates.
  template <class Step>
  void Count(Step&& step) {
    testing_support::StartCountingAllocations();
    step();
    allocations += testing_support::StopCountingAllocations();
    ++frames;
  }
  double PerFrame() const { return frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0; }
};

// Keeps every run's adjusted real time, in run order and by run name ("BM_Crowd/1000").
class RunTimes final : public benchmark::ConsoleReporter {
 public:
  std::vector<double> inOrder;
  std::map<std::string, double> byName;

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      inOrder.push_back(r.GetAdjustedRealTime());
      byName[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
  }
  // The times of a benchmark run with ->Arg(n), by n.
  std::map<int, double> ByArgument() const {
    std::map<int, double> out;
    for (const auto& [name, time] : byName) {
      const auto slash = name.find('/');
      if (slash != std::string::npos) out[std::stoi(name.substr(slash + 1))] = time;
    }
    return out;
  }
};

}  // namespace bench
