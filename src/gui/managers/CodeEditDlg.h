#pragma once

#include "data/Code.h"
#include "data/CodeRegistryObserver.h"
#include "gui/managers/EntityEditDlg.h"

#include <wx/colour.h>

#include <memory>

class Q7Button;

/// The edit dialog of a code: its name, its colour (a narrow bar in front of the name; a click
/// opens `ColourDlg`) and its memos. A chosen colour that differs from the code's is one command
/// at once, which a later Cancel keeps. Closes as Cancel before any code of the active project
/// is deleted. Reused for every code; main thread only.
class CodeEditDlg : public EntityEditDlg, public CodeRegistryObserver {
public:
    static constexpr int FRAME_ID = 138;
    static constexpr int COLOUR_BUTTON_ID = 135;
    static constexpr int NAME_ID = 139;

    /// Built hidden, the colour bar showing `initial`.
    CodeEditDlg(const wxColour& initial, wxTopLevelWindow* parent);
    ~CodeEditDlg() override;

    /// Fills the dialog from the code.
    void setCode(const std::shared_ptr<Code>& code);
    const std::shared_ptr<Code>& getCode() const { return m_code; }
    void clear() override;

    /// The bar and its border in `colour`, focused and hovered in its hover colour.
    void setSelectedClr(const wxColour& colour);
    /// The colour the bar shows.
    wxColour getSelectedClr() const;
    /// Opens the colour choice at the pointer; a different colour is one command at once.
    void selectClr();
    Q7Button* getColourButton() const { return m_colourButton; }

    void afterUpdateCode(Code* code, Code::Property property) override;
    void beforeDeleteCode(Code* code) override;

protected:
    void beforeOk() override;
    void onButton(wxCommandEvent& event) override;
    std::optional<std::wstring> currentName() const override;
    std::shared_ptr<Command> createRenameCommand(const std::wstring& name) const override;

private:
    std::shared_ptr<Code> m_code;
    Q7Button* m_colourButton = nullptr;
};
