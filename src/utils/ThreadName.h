#pragma once

#include <cstddef>
#include <string>

/// The name of the current thread for log entries and crash reports: "(unnamed)" in every
/// thread until set, "MainThread" on the main thread once start-up has set it, the worker's
/// name in threads started by `SafeThread`. Per thread, so reading it needs no lock; never null.
extern thread_local const char* gThreadName;

/// Sets `gThreadName` of the calling thread to a copy of `name`, kept until the thread ends.
/// Does not touch the operating system's thread name.
void setCurrentThreadName(const std::string& name);

/// Gives the calling thread `name` in the operating system (debuggers, `top -H`). Linux keeps
/// at most 15 bytes, so a longer name is cut there (at a character boundary); failures are
/// ignored. Not for the main thread: on Linux the process name follows the main thread's name.
void setOsThreadName(const std::string& name);

/// The part of `name` that the operating system keeps as a thread name: at most `maxBytes`
/// bytes of UTF-8, never ending inside a character.
std::string osThreadName(const std::string& name, std::size_t maxBytes = 15);
