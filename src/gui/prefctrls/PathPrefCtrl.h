#pragma once

#include "gui/prefctrls/PrefCtrl.h"

#include <functional>

class Q7Button;
class Q7Label;
class wxCommandEvent;

/// A preference control that shows a stored directory and lets the user choose another one in
/// the system's directory chooser ("CHANGE"); the choice is stored at once. It does not follow
/// changes of the key made elsewhere.
class PathPrefCtrl : public PrefCtrl {
public:
    /// The window id of the change button.
    static constexpr int CHANGE_BUTTON_ID = 289;

    /// Asks for a directory: message and the directory to start in; the empty text when the
    /// user cancelled.
    using DirectoryChooser = std::function<wxString(const wxString&, const wxString&)>;
    /// Replaces the directory chooser (tests); an empty function restores the system's.
    /// Returns the chooser it replaced.
    static DirectoryChooser setDirectoryChooser(DirectoryChooser chooser);

    PathPrefCtrl(wxWindow* parent, int id, const wxString& label,
                 PreferenceManager* preferenceManager, const wxString& key);

    /// Lets the user choose a directory (the change button's handler).
    void onDataUpdated(wxCommandEvent& event);
    /// Limits the path label to the right cell; the event goes on.
    void onSize(wxSizeEvent& event) override;
    wxWindow* getFocusObject() override;

    Q7Label* getPathLabel() const { return m_pathLabel; }
    Q7Button* getChangeButton() const { return m_changeButton; }

private:
    Q7Button* m_changeButton = nullptr;
    Q7Label* m_pathLabel = nullptr;
};
