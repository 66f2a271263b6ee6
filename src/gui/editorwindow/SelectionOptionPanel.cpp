#include "gui/editorwindow/SelectionOptionPanel.h"

SelectionOptionPanel::SelectionOptionPanel(wxWindow* editor, EditorPassageHandler* handler)
    : wxWindow(editor, wxID_ANY, wxDefaultPosition, wxSize(1, 1)), m_handler(handler)
{
    Hide();
}

SelectionOptionPanel::~SelectionOptionPanel() = default;
