#pragma once

#include "gui/component/DataTransceiver.h"
#include "gui/managers/AIDialogEditDlgActionObserveable.h"
#include "gui/managers/EntityEditDlg.h"

#include <memory>

class AIDialog;

/// The data record of the AI dialog's edit dialog: the AI dialog being edited (null when
/// cleared) and whether an OK jumps to it.
struct AIDialogEditDlgData {
    std::shared_ptr<AIDialog> dialog;
    bool jumpToDialog = false;
};

/// The state record of the AI dialog's edit dialog; it carries nothing yet.
struct AIDialogEditDlgState {};

/// The edit dialog of an AI dialog: its name and its memos. It observes no registry: a rename
/// made elsewhere is not shown while it is open, and it closes as Cancel only when the active
/// project is cleared. With the jump flag set, every OK notifies `JUMP_TO_AI_DIALOG` after the
/// rename. Main thread only.
class AIDialogEditDlg : public EntityEditDlg,
                        public DataTransceiver<AIDialogEditDlgData, AIDialogEditDlgState>,
                        public AIDialogEditDlgActionObserveable {
public:
    static constexpr int FRAME_ID = 108;
    static constexpr int NAME_ID = 109;

    /// Built, connected and hidden.
    static AIDialogEditDlg* create(wxTopLevelWindow* parent);
    ~AIDialogEditDlg() override;

    void setDialog(const std::shared_ptr<AIDialog>& dialog);
    std::shared_ptr<AIDialog> getDialog() const { return data.dialog; }
    void setData(AIDialogEditDlgData newData) override;
    void setJumpToDialog(bool jump) { data.jumpToDialog = jump; }
    bool isJumpToDialog() const { return data.jumpToDialog; }
    /// Forgets the AI dialog; the jump flag stays.
    void clear() override;

protected:
    explicit AIDialogEditDlg(wxTopLevelWindow* parent);
    void createComponents() override;
    void connectComponents() override;
    void initComponents() override;
    void beforeOk() override;
    void onButton(wxCommandEvent& event) override;
    std::optional<std::wstring> currentName() const override;
    std::shared_ptr<Command> createRenameCommand(const std::wstring& name) const override;
};
