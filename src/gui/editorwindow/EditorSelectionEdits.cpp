/*
 * Applies a change to the text of the editor's selections in three ways: deleting it, styling it
 * or coding it. The methods go through the selections, pass over those they cannot use and tie the
 * resulting commands together. Styling and coding leave out ranges held by a data lock and say so
 * in the status line after the rest is done. Deletion executes its commands one by one, because
 * each shifts the text that later ones have to find, and returns the last one for the caller to
 * bundle.
 */
#include "commands/CaretCommandFactory.h"
#include "commands/Command.h"
#include "commands/CommandBundle.h"
#include "commands/CommandChain.h"
#include "commands/ContextCommand.h"
#include "commands/DocumentCommand.h"
#include "commands/PassageCommand.h"
#include "commands/PersonCommand.h"
#include "commands/StylingCommand.h"
#include "data/Code.h"
#include "data/Coding.h"
#include "data/DataLock.h"
#include "data/DataLockRegistry.h"
#include "data/Document.h"
#include "data/DocumentPositionTracker.h"
#include "data/PassageRegistry.h"
#include "data/Selection.h"
#include "data/StyleList.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/dialogs/Q7DialogBase.h"
#include "gui/editor/Block.h"
#include "gui/editorwindow/Editor.h"
#include "gui/editorwindow/EditorInternals.h"
#include "gui/editorwindow/SelectionOptionPanel.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"
#include "utils/TextReplacementMap.h"

#include <wx/utils.h>

#include <algorithm>

namespace {

constexpr int CODING_CONTEXT = 8;
constexpr int DELETE_CONTEXT = 10;
constexpr int CARET_FLAGS = 9;

}  // namespace

// Asks for the state of the keyboard at the moment of the call, not at the time of the event that
// started the command.
bool Editor::isKeepSelectionsModifierDown() const
{
    return wxGetKeyState(WXK_SHIFT) || wxGetKeyState(WXK_CONTROL);
}

// Links its main commands one to the next: old caret, context start, deletions, context end, new
// caret. They are all executed on return, so a caller bundles the result and must not execute it
// again. When no selection can be deleted, the context commands still run and the result is not
// null.
Command* Editor::deleteTextInSelections()
{
    correctCurrentSelection();
    // The vector is a copy, but its pointers lead to the editor's own selections, so
    // `mapPositions` below moves those as well.
    std::vector<std::shared_ptr<Selection>> sorted = m_selections;
    std::stable_sort(sorted.begin(), sorted.end(), compare_shared_selection);

    std::shared_ptr<Document> caretDocument;
    std::shared_ptr<Command> caretCommand;
    std::unique_ptr<DocumentPositionTracker> tracker;
    if (Block* caretBlock = getBlockWithCaret(); caretBlock != nullptr) {
        caretDocument = caretBlock->getDocument();
        const int caret = caretBlock->getCaretPos();
        caretCommand = CaretCommandFactory::get().createSetCaretCommand(caretDocument, caret,
                                                                        CARET_SCROLL, CARET_FLAGS);
        if (caretCommand) {
            caretCommand->execute();
        }
        // Follows the old caret position through the deletions, so that the new caret can be set
        // at the matching place in the shortened text.
        tracker = std::make_unique<DocumentPositionTracker>(caretDocument, std::vector<int>{caret});
    }

    const std::shared_ptr<Project> project = getUsedProject();
    std::shared_ptr<Command> last = ContextCommand::createStartCommand(DELETE_CONTEXT, project);
    if (caretCommand) {
        caretCommand->executeAndBundleWith(last);
    } else {
        last->execute();
    }
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const std::shared_ptr<Document> document = sorted[i]->getDocument();
        const Range range = sorted[i]->getRange();
        if (!document || !document->allowsUserTextEditing() || range.getLength() <= 0) {
            continue;
        }
        // The later selections of the document keep covering their text.
        const TextReplacementMap map({{range, 0}}, true);
        // With 5 to 10 and 20 to 25 selected in one document, removing the first range moves the
        // second to 15 to 20 before its turn comes. Selections in other documents stay as they
        // are.
        for (std::size_t j = i + 1; j < sorted.size(); ++j) {
            if (sorted[j]->getDocument() == document) {
                sorted[j]->mapPositions(map);
            }
        }
        std::shared_ptr<Command> deletion =
            DocumentCommand::createDeleteContentCommand(document, range);
        last->executeAndBundleWith(deletion);
        // Removing text can leave speaker marks without a purpose; their deletion is chained to
        // the one that caused it.
        CommandChain chain(deletion.get());
        PersonCommand::chainDeleteUnnecessaryPersonMarkers(chain, document);
        chain.execute();
        last = deletion;
    }
    int newCaret = -1;
    if (tracker) {
        newCaret = tracker->get(0);
        tracker.reset();
    }
    std::shared_ptr<Command> end = ContextCommand::createEndCommand(DELETE_CONTEXT, project);
    last->executeAndBundleWith(end);
    last = end;
    if (caretDocument) {
        std::shared_ptr<Command> caretAfter = CaretCommandFactory::get().createSetCaretCommand(
            caretDocument, newCaret, CARET_SCROLL, CARET_FLAGS);
        if (caretAfter) {
            end->executeAndBundleWith(caretAfter);
            last = caretAfter;
        }
    }
    clearSelections();
    resetPlayRange();
    Refresh(true);
    m_selectionOptionPanel->update();
    // The history holds the commands from here on.
    return last.get();
}

void Editor::styleSelections(Style style)
{
    correctCurrentSelection();
    CommandBundle bundle(getUsedProject());
    bool locked = false;
    for (const auto& selection : m_selections) {
        const std::shared_ptr<Document>& document = selection->getDocument();
        if (!document) {
            continue;
        }
        // One locked range does not stop the others: it is skipped and reported once after the
        // loop.
        if (DataLockRegistry::testLock(StyleRangeLock(document->getId(), selection->getRange()))) {
            locked = true;
            continue;
        }
        // `Style::NONE` means removal: each of the five styles gets a delete command of its own,
        // so two unlocked selections add ten commands.
        if (style != Style::NONE) {
            bundle.addCommand(
                StylingCommand::createInsertCommand(document, selection->getRange(), style));
            continue;
        }
        for (const Style each : {Style::BOLD, Style::ITALIC, Style::UNDERLINE, Style::STRIKETHROUGH,
                                 Style::EMPHASIS}) {
            bundle.addCommand(
                StylingCommand::createDeleteCommand(document, selection->getRange(), each));
        }
    }
    // The loop only collects commands; the text is styled here in one go.
    bundle.executeCommands();
    if (locked) {
        sayInStatusLine("SELECTION_BEING_WRITTEN_STATUS");
    }
    Refresh(true);
}

void Editor::codeSelections(const std::shared_ptr<Code>& code)
{
    if (!code) {
        return;
    }
    // The copy keeps the selections at hand for the visibility check at the end, when
    // `clearSelections` may already have emptied the editor's list.
    const std::vector<std::shared_ptr<Selection>> selections = m_selections;
    // The coding context is given for two or more selections; a single one passes -1 instead.
    CommandChain chain(code->getProject(), selections.size() >= 2 ? CODING_CONTEXT : -1);
    bool locked = false;
    for (const auto& selection : selections) {
        const std::shared_ptr<Document> document = selection->getDocument();
        if (!document) {
            continue;
        }
        // Trimming changes the selection itself, so the lock test, the new coding and the later
        // visibility check all work with the trimmed range. A selection with nothing left is
        // passed over.
        selection->trim();
        if (selection->getLength() <= 0) {
            continue;
        }
        if (DataLockRegistry::testLock(CodingRangeLock(document->getId(), selection->getRange()))) {
            locked = true;
            continue;
        }
        const Range range = selection->getRange();
        // The step captures document, range and code by value, so it does not depend on the
        // selection when the chain runs it.
        chain.addDeferred([document, range, code](CommandChain& steps) {
            std::shared_ptr<Coding> coding;
            PassageCommand::chainNewCoding(steps, document, range, code, coding);
        });
    }
    chain.execute();
    if (locked) {
        sayInStatusLine("SELECTION_BEING_WRITTEN_STATUS");
    }
    if (!isKeepSelectionsModifierDown()) {
        clearSelections();
    }
    Refresh(true);

    // With underlines switched off the limit is 0, so a single coding already brings the hint.
    // With a limit of 3, a passage with 4 codings does, whether or not they were all made just
    // now. The loop ends at the first such passage, so one message appears at most.
    const int allowed = isShowUnderlines() ? getMaxUnderlines() : 0;
    for (const auto& selection : selections) {
        if (!selection->getDocument()) {
            continue;
        }
        const auto codings =
            PassageRegistry::getCodings(selection->getDocument(), selection->getRange());
        if (static_cast<int>(codings.size()) > allowed) {
            MessageDlg::notify(Q7DialogBase::resolveDialogParent(this),
                               languagePrefs != nullptr
                                   ? languagePrefs->GetPref("CODING_NOT_VISIBLE_HINT")
                                   : wxString(),
                               PREFID_CODING_NOT_VISIBLE_HINT);
            break;
        }
    }
}
