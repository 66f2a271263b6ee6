#pragma once

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace testsupport {

/// What the command prints on its standard output; its exit status in `status`.
inline std::string run(const std::string& command, int* status = nullptr)
{
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return out;
    }
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        out += buffer.data();
    }
    const int result = ::pclose(pipe);
    if (status != nullptr) {
        *status = result;
    }
    return out;
}

inline bool installed(const std::string& check)
{
    return std::system((check + " >/dev/null 2>&1").c_str()) == 0;
}

/// A Python script for /usr/bin/python3 (no single quotes) with the arguments quoted.
inline std::string python(const std::string& script, const std::vector<std::string>& arguments)
{
    std::string command = "/usr/bin/python3 -c '" + script + "'";
    for (const std::string& argument : arguments) {
        command += " '" + argument + "'";
    }
    return run(command + " 2>&1");
}

}  // namespace testsupport
