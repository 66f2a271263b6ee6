#pragma once

#include "utils/ExceptionLogging.h"
#include "utils/LogManager.h"

#include <string>

/// Runs `body` and logs what it throws: an exception that escapes a toolkit callback (paint,
/// size, timer) would end the program. True when `body` returned normally.
template <typename Body> bool editorGuard(const char* where, Body&& body) noexcept
{
    try {
        body();
        return true;
    } catch (...) {
        LogManager::getInstance()->log(std::string("Editor: ") + where +
                                       " failed: " + ExceptionLogging::classifyCurrentException());
        return false;
    }
}
