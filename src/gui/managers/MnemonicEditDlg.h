#pragma once

#include "gui/dialogs/Q7ManagerDialog.h"

class Q7TextCtrl;
class wxCommandEvent;

/// The least edit dialog of a text substitution: its abbreviation and its replacement text.
/// Closing with OK (the close button, Return in the abbreviation, a click outside) changes the
/// substitution as one undo step when either text changed; cancelling (Escape) changes nothing.
/// A substitution that is gone by then is left alone. Reused for every entry; main thread only.
class MnemonicEditDlg : public Q7ManagerDialog {
public:
    explicit MnemonicEditDlg(wxTopLevelWindow* parent);
    ~MnemonicEditDlg() override;

    /// Loads the substitution with `id` from the process-wide list (empty fields when absent).
    void setMnemonicId(int id);
    int getMnemonicId() const { return m_id; }
    /// The middle of the abbreviation field below the dialog's top edge.
    int getDefaultPositionOffset() const override;
    void clear() override;

    Q7TextCtrl* getAbbreviationCtrl() const { return m_abbreviation; }
    Q7TextCtrl* getReplacementCtrl() const { return m_replacement; }

protected:
    void beforeOk() override;

private:
    void onCloseButton(wxCommandEvent& event);

    int m_id = 0;
    Q7TextCtrl* m_abbreviation = nullptr;
    Q7TextCtrl* m_replacement = nullptr;
};
