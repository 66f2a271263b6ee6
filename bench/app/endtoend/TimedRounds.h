#pragma once

#include "ScreenProbe.h"

#include <functional>
#include <vector>

/// Times `samples` rounds of each input in turn (the later ones put back what the first did),
/// with a pause of 150 to 300 ms after each; gives up after five rounds of which none showed.
std::vector<std::vector<double>> timeRounds(ScreenProbe& probe, int samples,
                                            const std::vector<std::function<void()>>& inputs);
