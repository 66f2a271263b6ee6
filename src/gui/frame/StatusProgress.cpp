/*
 * Ties the status line's bar to the life of one object, by way of StatusController. The three
 * update forms lead to the int one, the single place where a new percentage is stored and shown.
 */
#include "gui/frame/StatusProgress.h"

#include "gui/frame/StatusController.h"

#include <wx/colour.h>
#include <wx/gdicmn.h>

#include <cmath>

StatusProgress::StatusProgress(const wxString& text, bool show)
    : m_show(show && !text.empty()), m_text(text)
{
    if (m_show) {
        StatusController::getInstance()->setStatusText(m_text, -1, 0, wxNullColour);
    }
}

StatusProgress::~StatusProgress()
{
    if (m_show) {
        StatusController::getInstance()->setStatusText(m_text, END_TIMEOUT, 100, wxNullColour);
    }
}

bool StatusProgress::update(int percent)
{
    if (percent < 0 || percent > 100 || percent <= m_percent) {
        return false;
    }
    m_percent = percent;
    if (m_show) {
        StatusController::getInstance()->setStatusText(m_text, -1, m_percent, wxNullColour);
    }
    return true;
}

bool StatusProgress::update(double percent)
{
    const double floored = std::floor(percent);
    // Written as a negated range so that NaN is refused too; converting it to int would be
    // undefined.
    if (!(floored >= 0.0 && floored <= 100.0)) {
        return false;
    }
    return update(static_cast<int>(floored));
}

bool StatusProgress::update(int done, int total)
{
    // update(0) returns false, as m_percent starts at 0 and never falls. Otherwise 1 of 3 gives
    // 33.3 and is stored as 33.
    if (total == 0 || done > total) {
        return update(0);
    }
    return update(static_cast<double>(done) / static_cast<double>(total) * 100.0);
}
