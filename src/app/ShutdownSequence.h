#pragma once

#include <wx/string.h>

#include <functional>
#include <vector>

/// Runs the steps of a shut-down in order, each isolated: a step that throws is logged at the
/// error level as "Cleanup <name> failed: <message>" (or "Cleanup <name> failed" for an
/// exception that is not a standard one), the run is marked as not clean and goes on with the
/// next step. A step added with `whenClean` runs only while no earlier step failed.
class ShutdownSequence {
public:
    /// A step runs when its condition (read when its turn comes) holds; an empty condition
    /// always holds.
    void add(const wxString& name, std::function<void()> step,
             std::function<bool()> condition = {});
    /// As `add`, but the step runs only while every earlier step succeeded.
    void addWhenClean(const wxString& name, std::function<void()> step,
                      std::function<bool()> condition = {});

    /// Runs the steps; whether all that ran succeeded. Throws nothing.
    bool run();

private:
    struct Step {
        wxString name;
        std::function<void()> action;
        std::function<bool()> condition;
        bool onlyWhenClean = false;
    };
    std::vector<Step> m_steps;
};
