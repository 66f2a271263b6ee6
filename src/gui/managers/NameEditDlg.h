#pragma once

#include "gui/dialogs/Q7ManagerDialog.h"

#include <optional>
#include <string>

class Q7TextCtrl;

/// The least edit dialog of an item that has a name: one name field and a close button. Closing
/// with OK (the close button, Return, a click outside) hands a changed, non-empty name to
/// `rename` when the item still exists; cancelling (Escape) changes nothing. Reused for every
/// item of its kind; main thread only.
class NameEditDlg : public Q7ManagerDialog {
public:
    explicit NameEditDlg(wxTopLevelWindow* parent);
    ~NameEditDlg() override;

    /// The middle of the name field below the dialog's top edge.
    int getDefaultPositionOffset() const override;
    Q7TextCtrl* getNameCtrl() const { return m_name; }

protected:
    /// Shows `name` in the field.
    void showName(const std::wstring& name);
    /// The item's current name; none when the item is gone.
    virtual std::optional<std::wstring> currentName() const = 0;
    /// Gives the item the new name as one undo step.
    virtual void rename(const std::wstring& name) = 0;
    void beforeOk() override;

private:
    Q7TextCtrl* m_name = nullptr;
};
