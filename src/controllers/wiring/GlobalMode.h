#pragma once

/// The program's global mode: analysis or transcription.
enum class GlobalMode : int { ANALYSIS = 1, TRANSCRIPTION = 2 };

/// Holds the current global mode for the code that only reads it; the mode switch sets it.
/// Analysis until set. Main thread only.
class GlobalModeHolder {
public:
    GlobalModeHolder() = delete;

    static GlobalMode get() { return s_mode; }
    /// Returns the previous mode.
    static GlobalMode set(GlobalMode mode)
    {
        const GlobalMode previous = s_mode;
        s_mode = mode;
        return previous;
    }

private:
    static inline GlobalMode s_mode = GlobalMode::ANALYSIS;
};
