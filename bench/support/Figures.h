#pragma once

#include <algorithm>
#include <sys/resource.h>
#include <vector>

// The median and the worst of a benchmark's repeated measurements.
struct Figures
{
    double median = 0;
    double worst = 0;
};

inline Figures figuresOf(std::vector<double> values)
{
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.back()};
}

// The process's peak resident memory so far.
inline double peakMemoryMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0; // kilobytes on Linux
}
