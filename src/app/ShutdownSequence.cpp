/*
 * Collects named steps and runs them in the order they were added; a step that throws is logged
 * and the rest still run, except those marked to run only while no step has failed.
 */
#include "ShutdownSequence.h"

#include <wx/log.h>

#include <exception>

void ShutdownSequence::add(const wxString& name, std::function<void()> step,
                           std::function<bool()> condition)
{
    m_steps.push_back({name, std::move(step), std::move(condition), false});
}

void ShutdownSequence::addWhenClean(const wxString& name, std::function<void()> step,
                                    std::function<bool()> condition)
{
    m_steps.push_back({name, std::move(step), std::move(condition), true});
}

bool ShutdownSequence::run()
{
    bool clean = true;
    for (const Step& step : m_steps) {
        if (step.onlyWhenClean && !clean) {
            continue;
        }
        try {
            // Tested here and not when the step was added, so it sees what earlier steps changed.
            // A false condition is no failure, but one that throws is.
            if (step.condition && !step.condition()) {
                continue;
            }
            if (step.action) {
                step.action();
            }
        } catch (const std::exception& e) {
            wxLogError("Cleanup %s failed: %s", step.name, wxString::FromUTF8(e.what()));
            clean = false;
        } catch (...) {
            wxLogError("Cleanup %s failed", step.name);
            clean = false;
        }
    }
    return clean;
}
