#pragma once

#include <algorithm>
#include <vector>

namespace bench {

// Median of the rounds: steadier than the mean against a stray slow round.
inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace bench
