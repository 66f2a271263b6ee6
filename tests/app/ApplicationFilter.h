#pragma once

#include "app/AppEventFilter.h"
#include "app/MainWindowLink.h"

#include <wx/event.h>


namespace apptest {

/// The application's event filter, as the program installs it, in front of the test's windows.
class ApplicationFilter : public wxEventFilter {
public:
    /// As the application does, the filter drops the window when its link goes: the window's
    /// children still send events while it is torn down.
    explicit ApplicationFilter(MainWindowLink* mainWindow) : m_mainWindow(mainWindow)
    {
        wxEvtHandler::AddFilter(this);
        if (m_mainWindow != nullptr) {
            m_mainWindow->setGoneCallback([this] { m_mainWindow = nullptr; });
        }
    }
    ~ApplicationFilter() override
    {
        wxEvtHandler::RemoveFilter(this);
        if (m_mainWindow != nullptr) {
            m_mainWindow->setGoneCallback({});
        }
    }
    ApplicationFilter(const ApplicationFilter&) = delete;
    ApplicationFilter& operator=(const ApplicationFilter&) = delete;

    int FilterEvent(wxEvent& event) override
    {
        return AppEventFilter::filter(event, m_mainWindow) == 1 ? Event_Processed : Event_Skip;
    }

private:
    MainWindowLink* m_mainWindow;
};

}  // namespace apptest
