#pragma once

#include <wx/weakref.h>

#include <vector>

class ToolBar;

/// Enables the "current view" export entry of the joined tool bars while the selected view has
/// something to export. The view selector reports that through `setViewExportable`. Tool bars
/// are held weakly; a destroyed one drops out. Main thread only.
class ToolBarExportViewController {
public:
    static ToolBarExportViewController* getInstance();

    /// Joins `toolBar` and applies the current state to it; a bar added twice is kept once.
    void addToolBar(ToolBar* toolBar);
    void removeToolBar(ToolBar* toolBar);
    /// Whether the selected view has something to export; applied to every joined bar.
    void setViewExportable(bool exportable);
    bool isViewExportable() const { return m_exportable; }

private:
    ToolBarExportViewController() = default;

    std::vector<wxWeakRef<ToolBar>> m_toolBars;
    bool m_exportable = false;
};

/// Enables the table export of the joined tool bars while the active project holds both texts
/// and codes, as reported through `setTextsAndCodes`. Tool bars are held weakly. Main thread
/// only.
class ToolBarRegistriesController {
public:
    static ToolBarRegistriesController* getInstance();

    void addToolBar(ToolBar* toolBar);
    void removeToolBar(ToolBar* toolBar);
    /// Whether the active project holds texts and codes; applied to every joined bar.
    void setTextsAndCodes(bool present);

private:
    ToolBarRegistriesController() = default;

    std::vector<wxWeakRef<ToolBar>> m_toolBars;
};
