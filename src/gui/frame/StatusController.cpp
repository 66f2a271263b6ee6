/*
 * Passes each status message on to the registered status lines. The text and progress methods
 * differ only in the arguments they fill in; all end in `forEachLine`, which checks the thread and
 * walks the list. Lines are held by weak references, so the list owns none of them and may contain
 * entries whose line is gone.
 */
#include "gui/frame/StatusController.h"

#include "gui/frame/StatusCtrl.h"
#include "gui/styles/Colours.h"
#include "utils/MainThread.h"

#include <algorithm>
#include <functional>

StatusController* StatusController::getInstance()
{
    static StatusController* const instance = new StatusController();
    return instance;
}

StatusController::~StatusController() = default;

void StatusController::addStatusCtrl(StatusCtrl* statusCtrl)
{
    if (statusCtrl == nullptr || !MainThread::expect("StatusController::addStatusCtrl")) {
        return;
    }
    // Entries of destroyed lines are dropped here, so the list does not grow when lines are
    // created and destroyed repeatedly.
    std::erase_if(m_statusCtrls, [](const wxWeakRef<StatusCtrl>& line) { return !line; });
    const bool known = std::any_of(m_statusCtrls.begin(), m_statusCtrls.end(),
                                   [statusCtrl](const auto& line) { return line == statusCtrl; });
    if (!known) {
        m_statusCtrls.emplace_back(statusCtrl);
    }
}

void StatusController::removeStatusCtrl(StatusCtrl* statusCtrl)
{
    std::erase_if(m_statusCtrls, [statusCtrl](const wxWeakRef<StatusCtrl>& line) {
        // An emptied reference matches as well, so removing one line also clears out those already
        // destroyed.
        return !line || line == statusCtrl;
    });
}

void StatusController::setStatusText(const wxString& text, int timeout, int value,
                                     const wxColour& colour)
{
    // Capturing by reference is fine because `forEachLine` calls the lambda before it returns and
    // does not keep it.
    forEachLine("StatusController::setStatusText",
                [&](StatusCtrl& line) { line.setStatusText(text, timeout, value, colour); });
}

void StatusController::showProgress(const wxString& text, int value)
{
    forEachLine("StatusController::showProgress",
                [&](StatusCtrl& line) { line.showProgress(text, value); });
}

void StatusController::forEachLine(const char* caller, const std::function<void(StatusCtrl&)>& show)
{
    if (!MainThread::expect(caller)) {
        return;
    }
    // A line may be destroyed by what repainting another one lets run; iterate over a copy.
    const std::vector<wxWeakRef<StatusCtrl>> lines = m_statusCtrls;
    for (const wxWeakRef<StatusCtrl>& line : lines) {
        // The copied references still follow their windows, so a line destroyed earlier in this
        // loop yields null here and is skipped.
        if (StatusCtrl* statusCtrl = line.get()) {
            show(*statusCtrl);
        }
    }
}

void StatusController::setStatusText(const wxString& text)
{
    setStatusText(text, TEXT_TIMEOUT, -1, wxNullColour);
}

void StatusController::setErrorText(const wxString& text)
{
    setStatusText(text, TEXT_TIMEOUT, -1, STATUS_ALERT_CLR);
}

void StatusController::addErrorText(const wxString& text)
{
    forEachLine("StatusController::addErrorText", [&](StatusCtrl& line) {
        line.setStatusTextAfter(STATUS_ALERT_CLR, text, TEXT_TIMEOUT, STATUS_ALERT_CLR);
    });
}
