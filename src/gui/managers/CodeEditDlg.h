#pragma once

#include "gui/dialogs/Q7ManagerDialog.h"

#include <wx/colour.h>

#include <memory>

class Code;
class Q7Button;
class Q7TextCtrl;
class wxCommandEvent;

/// The least edit dialog of a code: its name and its colour. Closing with OK (the close button,
/// Return, a click outside) renames and recolours the code, each as one undo step, when they
/// changed; cancelling (Escape) changes nothing. A code that is gone by then is left alone.
/// Reused for every code; main thread only.
class CodeEditDlg : public Q7ManagerDialog {
public:
    /// `defaultColour` is shown while no code is loaded.
    CodeEditDlg(const wxColour& defaultColour, wxTopLevelWindow* parent);
    ~CodeEditDlg() override;

    /// Loads the code's name and colour.
    void setCode(const std::shared_ptr<Code>& code);
    std::shared_ptr<Code> getCode() const { return m_code.lock(); }
    /// The middle of the name field below the dialog's top edge.
    int getDefaultPositionOffset() const override;
    void clear() override;

    Q7TextCtrl* getNameCtrl() const { return m_name; }
    Q7Button* getColourButton() const { return m_colourButton; }
    /// The colour the dialog will give the code.
    const wxColour& getChosenColour() const { return m_colour; }
    void setChosenColour(const wxColour& colour);

protected:
    void beforeOk() override;

private:
    void onColourButton(wxCommandEvent& event);
    void onCloseButton(wxCommandEvent& event);

    wxColour m_defaultColour;
    wxColour m_colour;
    std::weak_ptr<Code> m_code;
    Q7TextCtrl* m_name = nullptr;
    Q7Button* m_colourButton = nullptr;
};
