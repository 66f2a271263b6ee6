#pragma once

#include "gui/managers/TextManagerActionObserveable.h"
#include "utils/GlobalEventCatcher.h"

#include <memory>
#include <optional>

class Person;
class TextManager;
class wxKeyEvent;

/// Assigns speakers in the text view's editor from the text list panel and from the ten person
/// hotkeys, without panel and editor knowing each other: a click on a person row, a person
/// added while the editor has selections, and the first default person of a new text (with
/// "Two people turn taking" in transcription mode) are assigned to the editor's selections or at
/// its caret as one undo step. A person hotkey takes the n-th person of the target text itself;
/// it is consumed whenever there is a target text, even when that text has fewer persons. A
/// process-wide instance, created on first use and never destroyed; main thread only.
class TextManagerEditorController : public GlobalEventCatcher {
public:
    /// The window id of the text view's editor.
    static constexpr int TEXT_VIEW_EDITOR_ID = 372;
    /// Undo contexts of an assignment to selections and of a speaker change at the caret.
    static constexpr int SELECTIONS_CONTEXT = 4;
    static constexpr int CARET_CONTEXT = 16;

    static TextManagerEditorController* getInstance();
    ~TextManagerEditorController() override;

    /// Joins the panel's person announcements; null detaches.
    void setTextManager(TextManager* manager);
    TextManager* getTextManager() const { return m_manager; }

    /// Assigns the person to the text view editor's selections, or at its caret.
    void assignPerson(const std::shared_ptr<Person>& person);
    /// The person number 1 to 10 whose hotkey the key event is; none otherwise.
    static std::optional<int> getPerson(const wxKeyEvent& event);
    /// The key-down catcher of the person hotkeys; false consumes the event.
    bool handleEvent(wxEvent& event) override;

    SlotResult onPersonsFilledUp(TextManagerActionSlotData data);
    SlotResult onPersonAdded(TextManagerActionSlotData data);
    SlotResult onPersonClicked(TextManagerActionSlotData data);

private:
    TextManagerEditorController();

    TextManager* m_manager = nullptr;
};
