#pragma once

#include <cstdint>

/// The switchable features of the program. NONE (0) names no feature.
enum class FeatureId : std::uint8_t {
    NONE = 0,
    AI_SHORT_IMPULSE_CREATE = 1,
    AI_SHORT_IMPULSE_READ = 2,
    AI_DIALOG_CREATE = 3,
    AI_DIALOG_READ = 4,
    AI_COMMENT_IMPULSE = 5,
    Q7X_SERVICE = 6,
    FOOT_SWITCH = 7,
    PERSON_HIGHLIGHT = 8,
    PERFORMANCE_LOG = 9,
};

/// The conditions that switch features; a feature is on when all it requires hold.
enum class FeatureCondition : std::uint8_t {
    /// Required by every feature; set at the end of start-up.
    STARTUP_FINISHED = 0,
    /// Whether the feature is released in this version; set once at start-up.
    RELEASED = 1,
    /// Set at start-up from the command-line switches.
    COMMAND_LINE = 2,
    /// Whether the active project holds content of the feature (the AI read features).
    CONTENT_PRESENT = 4,
    /// Required by no feature: once set by the test hotkeys it alone decides the feature.
    TEST_OVERRIDE = 5,
    /// The AI preference (the AI create features).
    AI_PREFERENCE = 6,
};
