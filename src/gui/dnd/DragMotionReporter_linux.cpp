/*
 * Compares the pointer's screen position with the last one seen on each timer tick and calls back
 * only when it differs, so a resting pointer causes no calls.
 */
#include "gui/dnd/DragMotionReporter.h"

#if defined(__WXGTK__)

#include <wx/gdicmn.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <utility>

namespace {

/// About one look per frame of a 60 Hz display.
constexpr int INTERVAL_MS = 15;

class PointerWatch : public DragMotionReporter, public wxTimer {
public:
    explicit PointerWatch(std::function<void()> onMotion)
        : m_onMotion(std::move(onMotion)), m_last(wxGetMousePosition())
    {
        Start(INTERVAL_MS);
    }
    ~PointerWatch() override { Stop(); }

    void Notify() override
    {
        const wxPoint now = wxGetMousePosition();
        if (now != m_last) {
            // Stored before the callback, so that a tick arriving while the callback runs an event
            // loop does not report the same position again.
            m_last = now;
            m_onMotion();
        }
    }

private:
    std::function<void()> m_onMotion;
    wxPoint m_last;
};

}  // namespace

std::unique_ptr<DragMotionReporter> DragMotionReporter::create(std::function<void()> onMotion)
{
    return std::make_unique<PointerWatch>(std::move(onMotion));
}

#endif
