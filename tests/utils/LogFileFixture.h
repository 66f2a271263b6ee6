#pragma once

#include "support/TempDir.h"
#include "utils/LogManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

/// Gives each test a log file of its own in a temporary folder and leaves the log manager
/// without a file afterwards.
class LogFileFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        LogManager* manager = LogManager::getInstance();
        manager->clearForTests();
        manager->setChainToStdOutput(false);
        manager->init(m_dir.path().wstring(), 5);
        manager->initializeLogger(4711);
    }

    void TearDown() override
    {
        LogManager::getInstance()->clearForTests();
        LogManager::getInstance()->setChainToStdOutput(false);
    }

    /// Everything written to this test's log file so far.
    std::string logText() const
    {
        std::ifstream in(LogManager::getInstance()->getLogFilePath().string(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    TempDir m_dir;
};
