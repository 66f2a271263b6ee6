#pragma once

#include "MainWindowLink.h"

#include <wx/frame.h>

/// The main window of a program whose user interface registers none (the application shell
/// run on its own, as its tests do): an empty frame with the main window's id and the program's
/// title, answering every question of the application with the defaults of `MainWindowLink`.
/// Owned by the GUI library once created.
class PlaceholderMainFrame : public wxFrame, public MainWindowLink {
public:
    PlaceholderMainFrame(const wxPoint& position, const wxSize& size);

    wxTopLevelWindow* getWindow() override { return this; }
};
