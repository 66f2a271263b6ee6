/*
 * Forwards set-up and tear-down to the static crash logger and keeps one flag in a process-wide
 * instance.
 */
#include "CrashHandler.h"

#include "SignalExceptionHandler.h"

CrashHandler* CrashHandler::getInstance()
{
    static CrashHandler instance;
    return &instance;
}

bool CrashHandler::setUp()
{
    return SignalExceptionHandler::initialize();
}

void CrashHandler::tearDown()
{
    SignalExceptionHandler::cleanup();
}

void CrashHandler::fixMainLoop()
{
    m_mainLoopFixed = true;
}
