/*
 * Keeps one flag for showing memos and passes it to the joined tool bars and editors. A pressed
 * memo button and the hotkey both go through `apply`, which stores the flag and updates both
 * lists, while an editor that becomes active changes only the buttons. Tool bars and editors are
 * held as raw pointers, so each has to be removed before it is destroyed.
 */
#include "gui/wiring/ToolBarEditorController.h"

#include "gui/editorwindow/Editor.h"
#include "gui/toolbar/ToolBar.h"
#include "settings/HotkeyManager.h"
#include "utils/Definitions.h"
#include "utils/GlobalEventManager.h"

#include <wx/event.h>

#include <algorithm>

ToolBarEditorController* ToolBarEditorController::getInstance()
{
    static ToolBarEditorController* const instance = [] {
        auto* made = new ToolBarEditorController();
        GlobalEventManager::registerCatcher(made, wxEVT_KEY_DOWN, false);
        return made;
    }();
    return instance;
}

void ToolBarEditorController::addToolBar(ToolBar* toolBar)
{
    if (toolBar == nullptr) {
        return;
    }
    // The button is set before the action is connected, so this first value cannot come back as a
    // button press.
    toolBar->setMemoButSelected(m_memosShown);
    m_toolBars.push_back(toolBar);
    toolBar->connectToolBarAction(ToolBarAction::ON_MEMO_BUT,
                                  &ToolBarEditorController::onToolBarMemoButton, this);
}

void ToolBarEditorController::removeToolBar(ToolBar* toolBar)
{
    // A bar that was never added, or is already removed, is left alone, so a repeated call does no
    // harm.
    if (std::find(m_toolBars.begin(), m_toolBars.end(), toolBar) == m_toolBars.end()) {
        return;
    }
    std::erase(m_toolBars, toolBar);
    static_cast<ToolBarActionObserveable*>(toolBar)->disconnect(
        ToolBarAction::ON_MEMO_BUT, &ToolBarEditorController::onToolBarMemoButton, this);
}

void ToolBarEditorController::addEditor(Editor* editor)
{
    if (editor == nullptr) {
        return;
    }
    editor->setShowMemos(m_memosShown);
    m_editors.push_back(editor);
    editor->connectEditorAction(EditorAction::ACTIVE, &ToolBarEditorController::onEditorActive,
                                this);
}

void ToolBarEditorController::removeEditor(Editor* editor)
{
    if (std::find(m_editors.begin(), m_editors.end(), editor) == m_editors.end()) {
        return;
    }
    std::erase(m_editors, editor);
    static_cast<EditorActionObserveable*>(editor)->disconnect(
        EditorAction::ACTIVE, &ToolBarEditorController::onEditorActive, this);
}

void ToolBarEditorController::showOnToolBars(bool shown)
{
    for (ToolBar* toolBar : m_toolBars) {
        // Bars that already show the value are skipped, among them the one whose button was just
        // pressed.
        if (toolBar->isMemoButSelected() != shown) {
            toolBar->setMemoButSelected(shown);
        }
    }
}

void ToolBarEditorController::apply(bool shown)
{
    m_memosShown = shown;
    showOnToolBars(shown);
    for (Editor* editor : m_editors) {
        // Editors are told without a comparison, so one whose own state differed from the switch
        // is brought back in line.
        editor->setShowMemos(shown);
    }
}

SlotResult ToolBarEditorController::onToolBarMemoButton(ToolBarActionSlotData data)
{
    if (auto* toolBar = dynamic_cast<ToolBar*>(data.source)) {
        apply(toolBar->isMemoButSelected());
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult ToolBarEditorController::onEditorActive(EditorActionSlotData data)
{
    if (auto* editor = dynamic_cast<Editor*>(data.source)) {
        // `m_memosShown` keeps its value here, and a later hotkey press inverts that value, not
        // the one the buttons show.
        showOnToolBars(editor->isShowMemos());
    }
    return SlotResult::NEXT_SLOT;
}

bool ToolBarEditorController::handleEvent(wxEvent& event)
{
    auto* key = dynamic_cast<wxKeyEvent*>(&event);
    if (key == nullptr || event.GetEventType() != wxEVT_KEY_DOWN ||
        !HotkeyManager::getInstance()->isHotkeyEvent(*key, KEYID_SHOW_HIDE_MEMOS)) {
        return true;
    }
    // Two deliveries of one press carry the same timestamp. The first turns true into false;
    // without this test the second would turn it back to true. The repeat is passed on, not
    // consumed.
    if (event.GetTimestamp() == m_lastToggleTime) {
        // The same key press seen a second time.
        return true;
    }
    apply(!m_memosShown);
    m_lastToggleTime = event.GetTimestamp();
    return false;
}
