#pragma once

#include "ScreenProbe.h"

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

/// One whole-project search in a started q7 through its window: the search view opened with its
/// key (Ctrl+F7), `term` typed into its field, then Return, timed to the first results painted
/// below the filter and to the last change of the status line (the final count), with the
/// longest main-loop pause meanwhile (`PingProbe`). The rows, each named `what` and its
/// measure; screenshots before and after into `shots` + "-before.ppm" / "-after.ppm".
std::vector<std::pair<std::string, std::string>> measureSearch(ScreenProbe& probe, pid_t pid,
                                                               const std::string& term,
                                                               const std::string& what,
                                                               const std::string& shots);

/// The row names `measureSearch` makes for `what`, in table order.
std::vector<std::string> searchRowNames(const std::string& what);
