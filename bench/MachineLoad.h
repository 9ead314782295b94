#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace bench {

/// Restricts this process, and so every thread and child process it starts after, to the cores
/// of `request` ("2,3"), to the first two it may use when empty, or leaves it as it is for
/// "all". Gives what was done, for the table's heading.
std::string pinToCores(const std::string &request);

// CPU-bound threads beside the rows: the machine as busy as when other work runs on it. They stop
// by themselves after `seconds`, and at the latest when this object goes; they cannot outlive
// the process.
class BusyWorkers
{
public:
    BusyWorkers(int count, int seconds);
    ~BusyWorkers();
    BusyWorkers(const BusyWorkers &) = delete;
    BusyWorkers &operator=(const BusyWorkers &) = delete;

private:
    std::atomic<bool> m_stop{false};
    std::atomic<unsigned> m_sink{0};
    std::vector<std::thread> m_workers;
};

} // namespace bench
