#pragma once

#include "gui/dialogs/Q7ManagerDialog.h"

#include <memory>

class Text;
class Q7TextCtrl;

/// The least edit dialog of a text: its name. Closing with OK (the close button, Return, a
/// click outside) renames the text as one undo step when the name changed and is not empty;
/// cancelling (Escape) changes nothing. A text that is gone by then is left alone. Reused for
/// every text; main thread only.
class TextEditDlg : public Q7ManagerDialog {
public:
    explicit TextEditDlg(wxTopLevelWindow* parent);
    ~TextEditDlg() override;

    void setText(const std::shared_ptr<Text>& text);
    std::shared_ptr<Text> getText() const { return m_text.lock(); }
    /// The middle of the name field below the dialog's top edge.
    int getDefaultPositionOffset() const override;
    void clear() override;
    Q7TextCtrl* getNameCtrl() const { return m_name; }

protected:
    void beforeOk() override;

private:
    std::weak_ptr<Text> m_text;
    Q7TextCtrl* m_name = nullptr;
};
