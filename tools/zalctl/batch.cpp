/*
 * RunBatch builds one PortRun per target and runs them all at once, each filling its own slot of
 * the reports, which stay in the order of the targets. CombinedStatus then folds the ports' exit
 * statuses into the run's single one.
 */
#include "batch.h"

#include <algorithm>
#include <memory>
#include <thread>

namespace zalctl {

std::vector<PortReport> RunBatch(const std::vector<PortTarget>& targets, const Job& job,
                                 Console& console) {
  std::vector<std::unique_ptr<PortRun>> runs;
  for (const PortTarget& t : targets) runs.push_back(std::make_unique<PortRun>(t, job, console));
  std::vector<PortReport> reports(targets.size());
  // A single target runs on the calling thread, and no thread is started.
  if (runs.size() == 1) {
    reports[0] = runs[0]->Run();
    return reports;
  }
  {
    // The jthreads join when this block ends, so every report has been written before the reports
    // are returned.
    std::vector<std::jthread> threads;
    for (std::size_t i = 0; i < runs.size(); ++i)
      threads.emplace_back([&, i] { reports[i] = runs[i]->Run(); });
  }
  return reports;
}

int CombinedStatus(Command command, const std::vector<int>& statuses) {
  if (command == Command::Probe)
    return std::ranges::any_of(statuses, [](int s) { return s == 0; }) ? 0 : 1;
  // Looking for the statuses in this order returns the worst one present; for example, {0, 3, 1}
  // gives 1.
  static constexpr int kWorstFirst[] = {2, 1, 3};
  for (int s : kWorstFirst)
    if (std::ranges::find(statuses, s) != statuses.end()) return s;
  return 0;
}

}  // namespace zalctl
