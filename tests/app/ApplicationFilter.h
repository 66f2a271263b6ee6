#pragma once

#include "app/AppEventFilter.h"

#include <wx/event.h>

class MainWindowLink;

namespace apptest {

/// The application's event filter, as the program installs it, in front of the test's windows.
class ApplicationFilter : public wxEventFilter {
public:
    explicit ApplicationFilter(MainWindowLink* mainWindow) : m_mainWindow(mainWindow)
    {
        wxEvtHandler::AddFilter(this);
    }
    ~ApplicationFilter() override { wxEvtHandler::RemoveFilter(this); }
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
