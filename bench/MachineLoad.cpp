// The machine the rows run on: pinned to two cores, as on the 2-core machines the program is
// measured on, and made busy by two workers that spin beside the rows when asked.
#include "MachineLoad.h"

#include <sched.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace bench {

namespace {

std::vector<int> allowedCpus()
{
    std::vector<int> cpus;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) != 0)
        return cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &set))
            cpus.push_back(cpu);
    }
    return cpus;
}

std::vector<int> parseCpus(const std::string &list)
{
    std::vector<int> cpus;
    size_t at = 0;
    while (at < list.size()) {
        const size_t comma = list.find(',', at);
        const std::string item = list.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        char *end = nullptr;
        const long cpu = std::strtol(item.c_str(), &end, 10);
        if (item.empty() || *end != '\0' || cpu < 0 || cpu >= CPU_SETSIZE)
            return {};
        cpus.push_back(int(cpu));
        if (comma == std::string::npos)
            break;
        at = comma + 1;
    }
    return cpus;
}

} // namespace

std::string pinToCores(const std::string &request)
{
    if (request == "all")
        return "not pinned";
    std::vector<int> cpus = request.empty() ? allowedCpus() : parseCpus(request);
    if (cpus.empty())
        return "bad --cpus list: " + request;
    if (request.empty() && cpus.size() > 2)
        cpus.resize(2);
    cpu_set_t set;
    CPU_ZERO(&set);
    for (const int cpu : cpus)
        CPU_SET(cpu, &set);
    // Set before any thread starts: Qt's threads, the workers and every child process inherit it.
    if (sched_setaffinity(0, sizeof(set), &set) != 0)
        return std::string("sched_setaffinity: ") + std::strerror(errno);
    std::string text = "pinned to cores";
    for (const int cpu : cpus)
        text += ' ' + std::to_string(cpu);
    return text;
}

BusyWorkers::BusyWorkers(int count, int seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (int i = 0; i < count; ++i) {
        m_workers.emplace_back([this, deadline, i] {
            // Work on a buffer larger than the caches, as a compiler or a test run would, not a
            // loop in registers alone.
            std::vector<unsigned> memory(std::size_t(4) << 20, 0x9e3779b9u + unsigned(i));
            unsigned mix = 1;
            std::size_t at = 0;
            while (!m_stop.load(std::memory_order_relaxed)) {
                for (int k = 0; k < 100000; ++k) {
                    mix = mix * 1664525u + 1013904223u + memory[at];
                    memory[at] = mix;
                    at = (at + 4099) % memory.size();
                }
                if (std::chrono::steady_clock::now() >= deadline)
                    break;
            }
            m_sink.fetch_add(mix, std::memory_order_relaxed);
        });
    }
}

BusyWorkers::~BusyWorkers()
{
    m_stop.store(true);
    for (std::thread &worker : m_workers)
        worker.join();
}

} // namespace bench
