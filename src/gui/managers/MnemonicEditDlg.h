#pragma once

#include "gui/managers/EntityEditDlg.h"

class Q7TextCtrl;

/// The edit dialog of a text substitution, named by its id in the process-wide list: the
/// abbreviation and the text element that replaces it. Neither field is checked; OK (the close
/// button, Enter in either field) changes both as one command when either differs. Main thread
/// only.
class MnemonicEditDlg : public EntityEditDlg {
public:
    static constexpr int FRAME_ID = 271;
    static constexpr int ABBREVIATION_ID = 270;
    static constexpr int REPLACEMENT_ID = 275;

    /// Built hidden.
    static MnemonicEditDlg* create(wxTopLevelWindow* parent);
    ~MnemonicEditDlg() override;

    /// Loads the substitution (empty fields for an id not in the list); focuses the
    /// abbreviation.
    void setMnemonicId(int id);
    int getMnemonicId() const { return m_id; }
    void clear() override;
    /// OK at once: there is nothing to check.
    void validateAndOk() override;

    Q7TextCtrl* getAbbreviationCtrl() const { return m_name; }
    Q7TextCtrl* getReplacementCtrl() const { return m_replacement; }

protected:
    explicit MnemonicEditDlg(wxTopLevelWindow* parent);
    void beforeOk() override;
    std::optional<std::wstring> currentName() const override;
    std::shared_ptr<Command> createRenameCommand(const std::wstring& name) const override;

private:
    /// One change command carrying both texts, unless both are unchanged or the entry is gone.
    void updateMnemonic();

    int m_id = -1;
    Q7ExtendedLabel* m_replacementCaption = nullptr;
    Q7TextCtrl* m_replacement = nullptr;
};
