#pragma once

#include "support/OwnDisplay.h"

#include <boost/filesystem.hpp>

#include <spawn.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace mainframetest {

/// Starts this test program again as a child that runs only the tests of `filter`, with
/// `variable` ("NAME=value") added to its environment; -1 when it could not be started.
inline pid_t startThisProgramAsChild(const std::string& filter, const std::string& variable)
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        environment.emplace_back(*entry);
    }
    environment.push_back(variable);
    return testsupport::startThisProgram(filter, std::move(environment));
}

}  // namespace mainframetest
