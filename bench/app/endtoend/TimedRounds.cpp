#include "TimedRounds.h"

#include <algorithm>

std::vector<std::vector<double>> timeRounds(ScreenProbe& probe, int samples,
                                            const std::vector<std::function<void()>>& inputs)
{
    std::vector<std::vector<double>> times(inputs.size());
    for (int s = 0; s < samples; ++s) {
        bool seen = false;
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            times[i].push_back(probe.time(inputs[i]));
            seen = seen || times[i].back() >= 0;
            sleepMs(150 + (s * 37 + static_cast<int>(i) * 53) % 150);
        }
        // A program that shows nothing of the input does not hold the run up for long.
        if (!seen && s >= 4 &&
            std::all_of(times[0].begin(), times[0].end(), [](double t) { return t < 0; })) {
            break;
        }
    }
    return times;
}
