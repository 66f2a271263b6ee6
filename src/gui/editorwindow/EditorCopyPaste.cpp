// Copying the selections to the clipboard and pasting the clipboard into the editor.
#include "clipboard/ClipboardPaste.h"
#include "clipboard/Q7Clipboard.h"
#include "clipboard/wx/WxClipboardBackend.h"
#include "commands/AssignPersonCommand.h"
#include "commands/CommandChain.h"
#include "commands/DocumentCommand.h"
#include "commands/PersonCommand.h"
#include "data/Document.h"
#include "data/DocumentPositionTracker.h"
#include "data/DocumentUtils.h"
#include "data/Selection.h"
#include "data/Text.h"
#include "gui/editor/Block.h"
#include "gui/editorwindow/Editor.h"
#include "gui/editorwindow/EditorCommand.h"
#include "gui/editorwindow/EditorInternals.h"
#include "gui/editorwindow/SelectionUtils.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"
#include "utils/LongWork.h"
#include "utils/timestamp/Timestamp.h"

#include <wx/log.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

constexpr int FIXED_WIDTH_LINE = 62;
constexpr int TAB_WIDTH = 4;
/// From this many selected characters on, a copy takes longer than the window may wait.
constexpr std::size_t LONG_COPY_CHARACTERS = 200000;

/// Deletes the range and the speaker marks it leaves without text, grouped with `last`.
void deleteGrouped(std::shared_ptr<Command>& last, const std::shared_ptr<Document>& document,
                   const Range& range)
{
    auto deletion = DocumentCommand::createDeleteContentCommand(document, range);
    Command::executeInChain(last, deletion);
    CommandChain chain(deletion.get());
    PersonCommand::chainDeleteUnnecessaryPersonMarkers(chain, document);
    chain.execute();
}

/// The clipboard text reduced to what the policy allowed: no timestamps, stylings or marks.
void reduceToPlainText(MaterializedClipboardSelection& content, const std::wstring& allowed)
{
    if (allowed == content.content) {
        return;
    }
    content = MaterializedClipboardSelection{};
    content.content = allowed;
    content.paraStarts = DocumentUtils::getParaStartsFromParaSeps(allowed);
}

/// Text from elsewhere never brings placeholders of timestamps or speakers: they would have no
/// timestamp or speaker range behind them.
std::wstring withoutPlaceholders(std::wstring text)
{
    std::erase_if(text, [](wchar_t c) { return c == TS_STRING[0] || c == PERSON_STRING[0]; });
    return text;
}

}  // namespace

Q7Clipboard& Editor::getEditorClipboard()
{
    static Q7Clipboard clipboard(std::make_unique<WxClipboardBackend>());
    return clipboard;
}

bool Editor::copySelectionsToClipboard(SelectionCopyType type)
{
    writeBuffer();
    const SelectionUtils::Selections all(m_selections.begin(), m_selections.end());
    // The cut at the comments and the ordering only move the selected characters about, so the
    // selections as they are tell a long copy before it begins.
    std::size_t length = 0;
    for (const auto& selection : all) {
        length += static_cast<std::size_t>(std::max(selection->getRange().getLength(), 0));
    }
    // A long selection is copied as long work: the window paints, the status line says so,
    // and a quit stops the copy with the clipboard as it was (it is written at the end only).
    std::optional<LongWork> work;
    if (length >= LONG_COPY_CHARACTERS) {
        work.emplace(languageStringOrKey("COPY_RUNNING"), LongWork::OnQuit::STOP);
        // The first step answers at once: the selection that Ctrl+A made just before has held
        // the window already.
        LongWork::paceCurrent();
    }
    try {
        // The window answers during the walk of the chain, which may change meanwhile: the walk
        // asks for its start again then.
        const SelectionUtils::Selections ordered = SelectionUtils::sortSelectionsInBlockOrder(
            SelectionUtils::splitSelectionsByMemos(all), [this] { return m_firstBlock; },
            m_indexBlocks.empty() ? m_previousIndexBlocks : m_indexBlocks);
        if (!getEditorClipboard().copy(ordered, Timestamp::getConfiguredFormat(), type, L"\n")) {
            wxLogMessage("CANT SET DATA TO CLIPBOARD");
        }
    } catch (const WorkStopped&) {
        // The program ends; the clipboard holds what it held before.
        return false;
    }
    return true;
}

int Editor::insertPositionBesidePending(const std::shared_ptr<Document>& document, int position,
                                        const std::vector<std::shared_ptr<Selection>>& pending)
{
    const int before = AssignPersonCommand::pastePosition(document, position);
    if (before == position) {
        return position;
    }
    for (const auto& selection : pending) {
        if (selection->getDocument() == document && selection->getRange().getEnd() > before) {
            return position;
        }
    }
    return before;
}

void Editor::paste()
{
    writeBuffer();
    const ClipboardReadResult read = getEditorClipboard().read();
    std::shared_ptr<Command> last;
    std::vector<std::shared_ptr<Selection>> sorted = m_selections;
    std::stable_sort(sorted.begin(), sorted.end(), compare_shared_selection);
    const std::shared_ptr<Selection> current = m_selections.empty() ? nullptr : m_selections.back();
    const bool own = read.content.has_value();
    std::wstring foreign;
    if (!own) {
        foreign = withoutPlaceholders(read.plainText);
        if (foreign.empty()) {
            return;
        }
        DocumentUtils::convertNewlineToParaStart(foreign);
    }
    std::vector<std::shared_ptr<Command>> timestampSearches;

    // The text for one target: the kept content resolved for the document, or the foreign text.
    const auto contentFor = [&](const std::shared_ptr<Document>& document) {
        if (own) {
            return getEditorClipboard().materializeCombinedFor(document);
        }
        MaterializedClipboardSelection plain;
        plain.content = foreign;
        plain.paraStarts = DocumentUtils::getParaStartsFromParaSeps(foreign);
        return plain;
    };
    // Inserts at the position; returns the end of what was inserted.
    const auto insertAt = [&](MaterializedClipboardSelection& content,
                              const std::shared_ptr<Document>& document, int position) {
        if (own) {
            return ClipboardPaste::insert(content, document, position, last);
        }
        const int length = static_cast<int>(content.content.size());
        Command::executeInChain(last, DocumentCommand::createInsertTextCommand(
                                          document, position, content.content, content.paraStarts));
        Command::executeInChain(last, AssignPersonCommand::createParagraphBreakBeforeMarkerCommand(
                                          document, position + length));
        if (m_fixedWidth > 0) {
            document->convertTabsInSpaces(FIXED_WIDTH_LINE, TAB_WIDTH);
        }
        if (std::dynamic_pointer_cast<Text>(document)) {
            timestampSearches.push_back(DocumentCommand::createFindAndReplaceTimestampsCommand(
                document, Range(position, length)));
        }
        return position + length;
    };

    if (!sorted.empty()) {
        std::shared_ptr<Document> caretDocument = current->getDocument();
        std::unique_ptr<DocumentPositionTracker> tracker;
        if (!own) {
            Command::executeInChain(
                last, EditorCommand::createSetCaretCommand(
                          caretDocument, current->getRange().getEnd(), CARET_SCROLL, 9));
        }
        while (!sorted.empty()) {
            const std::shared_ptr<Selection> selection = sorted.back();
            sorted.pop_back();
            const std::shared_ptr<Document> document = selection->getDocument();
            if (!document || !document->allowsUserTextEditing()) {
                continue;
            }
            MaterializedClipboardSelection content = contentFor(document);
            const Range range = selection->getRange();
            const EditorInsertionConstraint allowed =
                constrainUserInsertion(document, range, content.content);
            if (!allowed.text) {
                continue;
            }
            reduceToPlainText(content, *allowed.text);
            deleteGrouped(last, document, range);
            const int position = insertPositionBesidePending(document, range.getStart(), sorted);
            const int end = insertAt(content, document, position);
            if (selection == current) {
                tracker =
                    std::make_unique<DocumentPositionTracker>(document, std::vector<int>{end});
            }
        }
        if (tracker) {
            const int end = tracker->get(0);
            tracker.reset();
            Command::executeInChain(
                last, EditorCommand::createSetCaretCommand(caretDocument, end, CARET_SCROLL, 9));
        }
        clearSelections();
    } else {
        Block* block = getBlockWithCaret();
        if (block == nullptr || !block->getDocument() ||
            !block->getDocument()->allowsUserTextEditing()) {
            return;
        }
        const std::shared_ptr<Document> document = block->getDocument();
        const int caret = block->getCaretPos();
        MaterializedClipboardSelection content = contentFor(document);
        const EditorInsertionConstraint allowed =
            constrainUserInsertion(document, Range(caret, 0), content.content);
        if (!allowed.text) {
            notifyEditorAction(EditorAction::EDITOR_TYPING);
            return;
        }
        reduceToPlainText(content, *allowed.text);
        Command::executeInChain(
            last, EditorCommand::createSetCaretCommand(document, caret, CARET_SCROLL, 9));
        const int end =
            insertAt(content, document, AssignPersonCommand::pastePosition(document, caret));
        // The timestamps found in pasted text shorten it: the caret follows through a tracker.
        auto tracker = std::make_unique<DocumentPositionTracker>(document, std::vector<int>{end});
        for (const auto& search : timestampSearches) {
            Command::executeInChain(last, search);
        }
        timestampSearches.clear();
        const int finalEnd = tracker->get(0);
        tracker.reset();
        Command::executeInChain(
            last, EditorCommand::createSetCaretCommand(document, finalEnd, CARET_SCROLL, 9));
    }
    for (const auto& search : timestampSearches) {
        Command::executeInChain(last, search);
    }
    notifyEditorAction(EditorAction::EDITOR_TYPING);
    Refresh(true);
}
