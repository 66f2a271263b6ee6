#pragma once

#include <wx/window.h>

class EditorPassageHandler;

/// The floating panel next to an editor's selection. For now it is a hidden child window that
/// never shows itself.
class SelectionOptionPanel : public wxWindow {
public:
    SelectionOptionPanel(wxWindow* editor, EditorPassageHandler* handler);
    ~SelectionOptionPanel() override;

    /// Re-evaluates the panel's place; it stays hidden for now.
    void update() {}

private:
    EditorPassageHandler* m_handler;
};
