#pragma once

#include <cstdint>

class Project;

/// Which projects an observer hears about: by kind (`ProjectType`) and by state
/// (`ProjectState`). Bit n of a mask lets the value n through; a filter that is off lets every
/// value through, so the all-zero subscription lets everything through.
struct Subscription {
    bool byType = false;
    bool byState = false;
    std::uint64_t typeMask = 0;
    std::uint64_t stateMask = 0;

    /// All projects, or with `activeOnly` only the project that is `ACTIVE_READY`.
    static Subscription forActive(bool activeOnly);

    /// Whether a notification about `project` reaches the observer; never for null.
    bool lets(const Project* project) const;

    bool operator==(const Subscription& other) const = default;
};
