#pragma once

#include "gui/editorwindow/EditorActionObserveable.h"
#include "gui/toolbar/ToolBarActionObserveable.h"
#include "utils/GlobalEventCatcher.h"

#include <vector>

class Editor;
class ToolBar;

/// The program-wide memo switch: the memo buttons of the tool bars, the show/hide-memos hotkey
/// and the editors of the views and pins show or hide memos together. The switch starts on and
/// is not stored. Main thread only.
class ToolBarEditorController : public GlobalEventCatcher {
public:
    /// The process-wide instance; the first call registers it for key-down events behind the
    /// catchers registered before. Never destroyed.
    static ToolBarEditorController* getInstance();

    /// A controller that is not registered for keys, for tests.
    ToolBarEditorController() = default;
    ~ToolBarEditorController() override = default;
    ToolBarEditorController(const ToolBarEditorController&) = delete;
    ToolBarEditorController& operator=(const ToolBarEditorController&) = delete;

    /// Shows the switch on the tool bar's memo button and follows the button.
    void addToolBar(ToolBar* toolBar);
    /// Forgets the tool bar (its window is about to go).
    void removeToolBar(ToolBar* toolBar);
    /// Gives the editor the switch and shows its own state on the tool bars when it becomes
    /// active.
    void addEditor(Editor* editor);
    /// Forgets every entry of the editor.
    void removeEditor(Editor* editor);

    bool isMemosShown() const { return m_memosShown; }

    /// The show/hide-memos hotkey inverts the switch (once per key press); other events go on.
    bool handleEvent(wxEvent& event) override;

    /// The switch takes the pressed button's state; the other tool bars and every editor follow.
    SlotResult onToolBarMemoButton(ToolBarActionSlotData data);
    /// The tool bars show the activated editor's own state.
    SlotResult onEditorActive(EditorActionSlotData data);

private:
    void apply(bool shown);
    void showOnToolBars(bool shown);

    bool m_memosShown = true;
    std::vector<ToolBar*> m_toolBars;
    std::vector<Editor*> m_editors;
    long m_lastToggleTime = -1;
};
