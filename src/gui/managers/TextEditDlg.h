#pragma once

#include "gui/managers/NameEditDlg.h"

#include <memory>

class Text;

/// The least edit dialog of a text: its name (see `NameEditDlg`). A text that is gone by the
/// time the dialog closes is left alone.
class TextEditDlg : public NameEditDlg {
public:
    explicit TextEditDlg(wxTopLevelWindow* parent);
    ~TextEditDlg() override;

    void setText(const std::shared_ptr<Text>& text);
    std::shared_ptr<Text> getText() const { return m_text.lock(); }
    void clear() override;

protected:
    std::optional<std::wstring> currentName() const override;
    void rename(const std::wstring& name) override;

private:
    std::weak_ptr<Text> m_text;
};
