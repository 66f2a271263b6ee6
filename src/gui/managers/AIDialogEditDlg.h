#pragma once

#include "gui/managers/NameEditDlg.h"

#include <memory>

class AIDialog;

/// The least edit dialog of an AI dialog: its name (see `NameEditDlg`), and whether closing it
/// should jump to the dialog. A dialog that is gone by the time the dialog closes is left alone.
class AIDialogEditDlg : public NameEditDlg {
public:
    /// Created hidden.
    static AIDialogEditDlg* create(wxTopLevelWindow* parent);
    ~AIDialogEditDlg() override;

    void setDialog(const std::shared_ptr<AIDialog>& dialog);
    std::shared_ptr<AIDialog> getDialog() const { return m_dialog.lock(); }
    void setJumpToDialog(bool jump) { m_jumpToDialog = jump; }
    bool isJumpToDialog() const { return m_jumpToDialog; }
    void clear() override;

protected:
    explicit AIDialogEditDlg(wxTopLevelWindow* parent);
    std::optional<std::wstring> currentName() const override;
    void rename(const std::wstring& name) override;

private:
    std::weak_ptr<AIDialog> m_dialog;
    bool m_jumpToDialog = false;
};
