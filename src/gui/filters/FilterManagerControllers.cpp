/*
 * Ties four side panels to the shared logic of ManagerFilterController, which sees a panel only
 * through a selection link. A user's selection raises the panel's signal, whose slot calls
 * `onManagerSelection`; that reads the link and writes the difference into the active filters. In
 * the other direction the controller pushes the filters' union through the link, and the panel's
 * own signal brings that change back as an echo. Each controller is a single shared instance, and
 * it needs its manager set before either direction reaches a panel.
 */
#include "gui/filters/FilterManagerControllers.h"

#include "gui/managers/AIDialogManager.h"
#include "gui/managers/CodeManager.h"
#include "gui/managers/GroupManager.h"
#include "gui/managers/TextEditDlg.h"
#include "gui/managers/TextManager.h"

namespace {

/// A side panel's selection as the member `Selection` of its data record; `setData` announces
/// the panel's selection when it changes.
template <typename Panel, typename Data, typename Item,
          std::vector<std::weak_ptr<Item>> Data::*Selection>
class PanelSelectionLink : public ManagerSelectionLink<Item> {
public:
    using Items = typename ManagerSelectionLink<Item>::Items;
    // The panel is not owned: it must stay alive until the link is replaced or dropped by setting
    // a null manager.
    explicit PanelSelectionLink(Panel* panel) : m_panel(panel) {}
    Items getSelection() override { return m_panel->getData().*Selection; }
    void setSelection(const Items& items) override
    {
        // Starts from a default record, so the panel gets default values for everything but the
        // selection.
        Data data;
        data.*Selection = items;
        m_panel->setData(data);
    }

private:
    Panel* m_panel;
};

using CodeManagerSelectionLink =
    PanelSelectionLink<CodeManager, CodeManagerData, Code, &CodeManagerData::selection>;
using TextManagerSelectionLink =
    PanelSelectionLink<TextManager, TextManagerData, Text, &TextManagerData::selectedTexts>;
using GroupManagerSelectionLink =
    PanelSelectionLink<GroupManager, GroupManagerData, Group, &GroupManagerData::selectedGroups>;
using AIDialogManagerSelectionLink = PanelSelectionLink<AIDialogManager, AIDialogManagerData,
                                                        AIDialog, &AIDialogManagerData::selection>;

}  // namespace

CodeFilterManagerController* CodeFilterManagerController::getInstance()
{
    // Created on the first call and not deleted here, so filters destroyed late in the program can
    // still call `removeFilter` on it.
    static CodeFilterManagerController* instance = new CodeFilterManagerController();
    return instance;
}

void CodeFilterManagerController::setCodeManager(CodeManager* manager)
{
    m_codeManager = manager;
    if (manager == nullptr) {
        setManagerLink(nullptr);
        return;
    }
    // The link goes in before the subscription because `onManagerSelection` returns early without
    // one. Linking pushes nothing; the panel gets the filters' items at the controller's next
    // push.
    setManagerLink(std::make_unique<CodeManagerSelectionLink>(manager));
    manager->connectCodeManagerAction(CodeManagerAction::SELECT_CODE,
                                      &CodeFilterManagerController::onCodeSelection, this);
}

// With two active filters holding {A} and {B}, the last known selection is {B, A}. If the user
// changes the panel to {B, C}, A counts as removed and C as added, so the filters end with {C} and
// {B, C}.
SlotResult CodeFilterManagerController::onCodeSelection(CodeManagerActionSlotData data)
{
    if (data.source != nullptr) {
        onManagerSelection();
    }
    return SlotResult::NEXT_SLOT;
}

TextFilterManagerController* TextFilterManagerController::getInstance()
{
    static TextFilterManagerController* instance = new TextFilterManagerController();
    return instance;
}

void TextFilterManagerController::setTextManager(TextManager* manager)
{
    m_textManager = manager;
    if (manager == nullptr) {
        setManagerLink(nullptr);
        return;
    }
    setManagerLink(std::make_unique<TextManagerSelectionLink>(manager));
    manager->connectTextManagerAction(TextManagerAction::SELECT_TEXT,
                                      &TextFilterManagerController::onTextSelection, this);
}

SlotResult TextFilterManagerController::onTextSelection(TextManagerActionSlotData data)
{
    if (data.source != nullptr) {
        onManagerSelection();
    }
    return SlotResult::NEXT_SLOT;
}

void TextFilterManagerController::beforeManagerSelection()
{
    // Asked each time: the list makes its edit dialog on first use.
    TextEditDlg* dialog = m_textManager != nullptr ? m_textManager->getTextEditDlg() : nullptr;
    // This also runs when a filter's activation changes the list's selection, so switching views
    // can close an open edit.
    if (dialog != nullptr && dialog->IsShown()) {
        dialog->cancel();
    }
}

GroupFilterManagerController* GroupFilterManagerController::getInstance()
{
    static GroupFilterManagerController* instance = new GroupFilterManagerController();
    return instance;
}

void GroupFilterManagerController::setGroupManager(GroupManager* manager)
{
    m_groupManager = manager;
    if (manager == nullptr) {
        setManagerLink(nullptr);
        return;
    }
    setManagerLink(std::make_unique<GroupManagerSelectionLink>(manager));
    manager->connectGroupManagerAction(GroupManagerAction::SELECT_GROUP,
                                       &GroupFilterManagerController::onGroupSelection, this);
}

// The difference is written to each active filter, even to one such as AIDialogFilter whose
// criteria it leaves unchanged.
SlotResult GroupFilterManagerController::onGroupSelection(GroupManagerActionSlotData data)
{
    if (data.source != nullptr) {
        onManagerSelection();
    }
    return SlotResult::NEXT_SLOT;
}

AIDialogFilterManagerController* AIDialogFilterManagerController::getInstance()
{
    static AIDialogFilterManagerController* instance = new AIDialogFilterManagerController();
    return instance;
}

void AIDialogFilterManagerController::setDialogManager(AIDialogManager* manager)
{
    m_dialogManager = manager;
    if (manager == nullptr) {
        setManagerLink(nullptr);
        return;
    }
    setManagerLink(std::make_unique<AIDialogManagerSelectionLink>(manager));
    manager->connectAIDialogManagerAction(AIDialogManagerAction::SELECT_AIDIALOG,
                                          &AIDialogFilterManagerController::onDialogSelection,
                                          this);
}

// When the panel goes from {A} to {B}, an AIDialogFilter holding A is given {B} and switches to
// it; deselecting A gives it an empty list, which empties it.
SlotResult AIDialogFilterManagerController::onDialogSelection(AIDialogManagerActionSlotData data)
{
    if (data.source != nullptr) {
        onManagerSelection();
    }
    return SlotResult::NEXT_SLOT;
}
