#pragma once

#include "gui/dialogs/Q7ManagerDialog.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class Command;
class Editor;
class Memoable;
class Q7Button;
class Q7ExtendedLabel;
class Q7TextCtrl;
class wxBoxSizer;
class wxColour;
class wxCommandEvent;
class wxKeyEvent;
class wxSizer;
class wxTextCtrl;

/// What the edit dialogs of the side panels share: a caption, a name field that must not be
/// empty, an optional memo editor and the close button ("OK"). Each change is its own command,
/// run at once: the name on OK or on the name field's text-enter event (Enter with a modifier,
/// which leaves the dialog open), the memos by the editor while the user types. Cancel (Escape,
/// the auto-closes, the clearing of the project) runs `clear` and undoes nothing.
///
/// A dialog is built once per owner and reused; the owner fills it with its entity setter and
/// opens it beside its panel, the name field's middle level with the clicked row. Main thread
/// only.
class EntityEditDlg : public Q7ManagerDialog {
public:
    ~EntityEditDlg() override;

    /// The middle of the position field (the name field unless set otherwise) below the top.
    int getDefaultPositionOffset() const override;

    /// OK when the name field holds at least one character; otherwise the message
    /// "NAME_VALIDATION_FAILED" and the focus back in the name field.
    virtual void validateAndOk();
    /// Renames the entity as one command when the field differs from its name and is not empty.
    void updateName();

    Q7TextCtrl* getNameCtrl() const { return m_name; }
    Editor* getMemoEditor() const { return m_memoEditor; }
    Q7Button* getCloseButton() const { return m_closeButton; }
    Q7ExtendedLabel* getCaptionLabel() const { return m_caption; }

    void updateSizes() override;
    /// The fixed size, grown where the content needs more (larger fonts than the sizes were
    /// made for would otherwise squeeze the memo editor to nothing).
    void relayout() override;

protected:
    /// The frame with its window id; the default close action is Cancel.
    EntityEditDlg(wxTopLevelWindow* parent, int frameId);

    /// The caption, the name field (`nameId`, with its validator, focused after showing) and,
    /// with `memoPicker` valid, the memo caption and memo editor; then the close button.
    void createCommonComponents(const wxString& captionKey, int nameId, const wxColour& memoPicker);
    /// Rows 1 and 2 of the layout: the caption and the name row (`m_nameRow`).
    void layoutNameRows(wxBoxSizer* sizer);
    /// Rows 3 and 4: the memo caption and the memo editor.
    void layoutMemoRows(wxBoxSizer* sizer);
    /// The last row: a stretch spacer, then the close button.
    void layoutButtonRow(wxBoxSizer* sizer);
    /// Adds `window` expanded with a scalable space below it.
    void addRow(wxSizer* sizer, wxWindow* window, int proportion, const BaseSize<int>& space);
    void addRow(wxSizer* sizer, wxSizer* row, int proportion, const BaseSize<int>& space);
    /// Width 320 and, above 0, the height; the padding; then the scaling.
    void finishLayout(int height);
    /// Binds the close button, the name field's text-enter event and the key-down events of the
    /// whole window tree; joins the memo editor to its two preferences.
    void connectCommon(bool withTitleChange);
    /// Enter without a modifier in one of these fields runs `onEnter` (the name field always).
    void addEnterField(Q7TextCtrl* field);
    void setPositionField(Q7TextCtrl* field) { m_positionField = field; }

    /// Fills the memo editor with the entity's memos, each as a whole document.
    void showMemos(const Memoable& entity);
    /// Empties the name field (with its undo history) and the memo editor.
    void clearCommon();

    /// The entity's current name; none when no entity is held.
    virtual std::optional<std::wstring> currentName() const = 0;
    /// The rename command of the held entity.
    virtual std::shared_ptr<Command> createRenameCommand(const std::wstring& name) const = 0;
    /// Runs the rename command; by default at once.
    virtual void runRename(const std::shared_ptr<Command>& command) const;

    virtual void onButton(wxCommandEvent& event);
    virtual void onKey(wxKeyEvent& event);
    virtual void onTitleChange(wxCommandEvent& event);
    /// What Enter in an Enter field does: `validateAndOk`.
    virtual void onEnter();
    /// Whether the name field's validator accepts its value.
    bool isNameValid() const;
    void notifyInvalid(const wxString& key);

    Q7ExtendedLabel* m_caption = nullptr;
    Q7TextCtrl* m_name = nullptr;
    wxBoxSizer* m_nameRow = nullptr;
    Q7ExtendedLabel* m_memoCaption = nullptr;
    Editor* m_memoEditor = nullptr;
    Q7Button* m_closeButton = nullptr;

private:
    Q7TextCtrl* m_positionField = nullptr;
    std::vector<wxTextCtrl*> m_enterFields;
    bool m_memoRegistered = false;
    int* m_memoMinHeight = nullptr;
};
