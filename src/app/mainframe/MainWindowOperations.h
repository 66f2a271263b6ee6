#pragma once

#include <wx/string.h>

/// The operations the main window's commands start: the preference window, merging, the
/// REFI-QDA import and export, and the exports. The base does nothing (the call is logged); the
/// window's own set carries out merging, REFI-QDA and the exports, tests install recorders.
/// Main thread only.
class MainWindowOperations {
public:
    /// The project summaries, each exported from a snapshot of the active project.
    enum class Summary { AI_DOCUMENTATION, CASE_SUMMARIES, THEMATIC_SUMMARIES, GROUP_COMMENTS };

    virtual ~MainWindowOperations() = default;

    /// The preference window at `page` (-1: the page shown last; 7: the information page).
    virtual void showPreferences(int page);
    virtual void mergeProject();
    /// A new group in the groups panel.
    virtual void newGroup();
    /// Imports a REFI-QDA file; `extension` is ".qdpx" or ".qdc" in lower case.
    virtual void loadRefiFile(const wxString& extension, const wxString& path);
    virtual void exportQdpx();
    virtual void exportAllTexts(bool asSrt);
    virtual void exportSummary(Summary summary);
    virtual void exportTable();
    virtual void exportView();
    virtual void printView();
    /// The text (or AI dialog) clicked last in its side panel.
    virtual void exportLastClickedText(bool asSrt);
    virtual void exportLastClickedAIDialog();
};
