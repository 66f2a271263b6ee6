// The word in the status line when a command that takes the selection does not act on it, and
// the selection commands that the fields working with the editor hand on to it.
#include "gui/editorwindow/Editor.h"

#include "data/Document.h"
#include "data/Passage.h"
#include "gui/editorwindow/EditorPassageHandler.h"
#include "gui/frame/StatusController.h"
#include "settings/HotkeyManager.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include <wx/event.h>

#include <algorithm>

void Editor::sayInStatusLine(const char* textKey) const
{
    StatusController::getInstance()->setStatusText(languageStringOrKey(textKey));
}

void Editor::sayWhyNoMemo() const
{
    const std::shared_ptr<Passage> passage = m_passageHandler->getPassage();
    const char* reason = "MEMO_REFUSED_HERE_STATUS";
    if ((m_editorStyle & STYLE_CREATE_MEMOS) != 0 && passage && passage->getDocument()) {
        const Range range = m_passageHandler->getRange();
        if (!passage->getDocument()->allowsMemoCreation()) {
            reason = "MEMO_REFUSED_IN_MEMO_STATUS";
        } else if (range.getLength() < 1 || passage->isInvisible()) {
            reason = "MEMO_REFUSED_EMPTY_STATUS";
        } else {
            // What is left of the memo's conditions: the comment lock of an answer being written.
            reason = "SELECTION_BEING_WRITTEN_STATUS";
        }
    }
    sayInStatusLine(reason);
}

bool Editor::runSelectionCommandKey(wxKeyEvent& key)
{
    HotkeyManager* hotkeys = HotkeyManager::getInstance();
    const wxString* const commands[] = {
        &KEYID_MEMO,      &KEYID_CODE_WITH_LAST_CODE, &KEYID_BOLD,     &KEYID_ITALIC,
        &KEYID_UNDERLINE, &KEYID_STRIKETHROUGH,       &KEYID_NO_STYLE, &KEYID_COPY_REFERENCE};
    if (std::none_of(std::begin(commands), std::end(commands),
                     [&](const wxString* id) { return hotkeys->isHotkeyEvent(key, *id); })) {
        return false;
    }
    if (!hasSelections()) {
        if (!hotkeys->isHotkeyEvent(key, KEYID_MEMO)) {
            return false;
        }
        sayInStatusLine("MEMO_NO_PASSAGE_STATUS");
        return true;
    }
    return runHotkeys(key);
}
