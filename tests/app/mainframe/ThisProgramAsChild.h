#pragma once

#include <boost/filesystem.hpp>

#include <spawn.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace mainframetest {

/// Starts this test program again as a child that runs only the tests of `filter`, with
/// `variable` ("NAME=value") added to its environment; -1 when it could not be started.
inline pid_t startThisProgramAsChild(const std::string& filter, const std::string& variable)
{
    std::vector<char*> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        environment.push_back(*entry);
    }
    environment.push_back(const_cast<char*>(variable.c_str()));
    environment.push_back(nullptr);
    std::string program = boost::filesystem::read_symlink("/proc/self/exe").string();
    std::string filterArgument = "--gtest_filter=" + filter;
    char* arguments[] = {program.data(), filterArgument.data(), nullptr};
    pid_t child = -1;
    if (::posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments, environment.data()) !=
        0) {
        return -1;
    }
    return child;
}

}  // namespace mainframetest
