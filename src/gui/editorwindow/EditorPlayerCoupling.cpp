/*
 * Connects the editor to a media player without calling it directly: requests leave through
 * `notifyEditorAction`, with their details put in `state`. In the other direction the media state
 * and time come in through setters, and `setMediaState` marks what is playing. Inserting a
 * timestamp is a round trip: `insertCurrentTimestamp` checks the caret and asks for a time, and
 * `insertTimestamp` takes the milliseconds and edits the text. The caret may have moved in
 * between, so the second step checks it again.
 */
#include "gui/editorwindow/Editor.h"

#include "commands/AssignPersonCommand.h"
#include "commands/DocumentCommand.h"
#include "commands/EmptyCommand.h"
#include "commands/TimestampCommand.h"
#include "data/DocumentRegistry.h"
#include "data/MediaProvider.h"
#include "data/Text.h"
#include "gui/draw/ScrollBar.h"
#include "gui/editor/Block.h"
#include "gui/editorwindow/EditorCommand.h"
#include "gui/editorwindow/EditorInternals.h"
#include "gui/editorwindow/EditorPassageHandler.h"
#include "gui/editorwindow/SelectionOptionPanel.h"
#include "utils/Definitions.h"

#include <optional>

void Editor::requestPlayRange(const DocRange& range)
{
    // Set before the notification, so that a listener reading `state.playRange` while it handles
    // the action finds the new range.
    state.playRange = range;
    notifyEditorAction(EditorAction::PLAY_RANGE);
}

void Editor::requestPlayOnPosition()
{
    notifyEditorAction(EditorAction::PLAY_ON_POS);
}

void Editor::requestInsertTimestamp()
{
    notifyEditorAction(EditorAction::INSERT_TIMESTAMP);
}

void Editor::requestStopPlayback()
{
    notifyEditorAction(EditorAction::STOP_PLAYBACK);
}

void Editor::clickTimestamp(const std::shared_ptr<Document>& text, const Timestamp& timestamp)
{
    // A document that is no `MediaProvider` leaves the provider remembered earlier in place, while
    // the timestamp is replaced either way.
    if (auto provider = std::dynamic_pointer_cast<MediaProvider>(text); provider) {
        state.lastEditorMediaProvider = provider;
    }
    state.lastTimestamp = timestamp;
    notifyEditorAction(EditorAction::TIMESTAMP_CLICKED);
}

// Shows playback in one of two places: on the panel's play button when the playing range is
// exactly the passage held by `m_passageHandler`, otherwise on the blocks the range touches. With
// 10 to 20 playing, a held passage from 10 to 20 presses the button; one from 10 to 15 leaves it
// released and the blocks are marked.
void Editor::setMediaState(int mediaState)
{
    state.mediaState = mediaState;
    const std::shared_ptr<Passage> handled = m_passageHandler->getPassage();
    const DocRange& play = state.playRange;
    const bool handledPlays = mediaState == MEDIA_STATE_PLAYING && handled && play.getDocument() &&
                              handled->getDocument() == play.getDocument() &&
                              handled->getRange() == play.getRange();
    m_selectionOptionPanel->setPlaySelected(handledPlays);
    // Blocks that do not play are told so too, which takes away the marks of an earlier range or
    // state.
    for (Block* block = m_firstBlock; block != nullptr; block = block->getNextBlock()) {
        block->setPlaying(mediaState == MEDIA_STATE_PLAYING && !handledPlays &&
                          play.getDocument() && block->getDocument() == play.getDocument() &&
                          block->getRange().intersects(play.getRange()));
    }
    Refresh();
}

void Editor::setMediaTime(std::int64_t millis)
{
    state.mediaTime = millis;
}

void Editor::setLastPlayerMediaProvider(const std::shared_ptr<MediaProvider>& provider)
{
    state.lastPlayerMediaProvider = provider;
}

// More than a getter: a caret in a document that has media makes that document the remembered
// provider. Otherwise the earlier one is returned. The result is weak, so a caller has to lock it
// and expect it to be gone.
std::weak_ptr<MediaProvider> Editor::getLastEditorMediaProvider()
{
    if (Block* block = getBlockWithCaret(); block != nullptr) {
        if (auto provider = std::dynamic_pointer_cast<MediaProvider>(block->getDocument());
            provider && provider->hasMedia()) {
            state.lastEditorMediaProvider = provider;
        }
    }
    return state.lastEditorMediaProvider;
}

void Editor::onPlayButton(wxCommandEvent& /*event*/)
{
    const std::shared_ptr<Passage> passage = m_passageHandler->getPassage();
    if (!passage || (m_editorStyle & STYLE_PANEL_PLAY) == 0 || !passage->getDocument() ||
        !passage->getDocument()->allowsPlayback()) {
        return;
    }
    // A pressed button turns the click into a stop, and it is released at once without waiting for
    // the player's report.
    if (m_selectionOptionPanel->isPlaySelected()) {
        notifyEditorAction(EditorAction::STOP_PLAYBACK);
        m_selectionOptionPanel->setPlaySelected(false);
        return;
    }
    // The button shows pressed once the player reports that it plays (`setMediaState`).
    if (std::dynamic_pointer_cast<Text>(passage->getDocument())) {
        requestPlayRange(DocRange(passage->getDocument(), passage->getRange()));
    }
}

void Editor::setScrollBarPickerClr(const wxColour& colour)
{
    m_scrollBar->setPickerClr(colour);
    m_scrollBar->Refresh();
}

void Editor::onChildFocus(wxChildFocusEvent& event)
{
    // A child (the selection panel's controls) has the keyboard: the caret stops blinking.
    if (event.GetWindow() != this) {
        m_focused = false;
    }
    event.Skip();
}

// True means that the request was sent, not that a timestamp already stands in the text.
bool Editor::insertCurrentTimestamp()
{
    Block* block = getBlockWithCaret();
    if (block == nullptr) {
        return false;
    }
    const std::shared_ptr<Document>& document = block->getDocument();
    if (!document || block->getCaretPos() > document->getContentLength() ||
        !document->allowsUserTextEditing()) {
        return false;
    }
    auto provider = std::dynamic_pointer_cast<MediaProvider>(document);
    if (!provider) {
        return false;
    }
    // The player's controller answers with the time it chooses (`insertTimestamp`).
    state.lastEditorMediaProvider = provider;
    notifyEditorAction(EditorAction::INSERT_TIMESTAMP);
    return true;
}

// A document can be shown in several blocks with ranges of their own, so the end of a block need
// not be the end of the document.
bool Editor::endsShownBlock(const Document* document, int position) const
{
    for (Block* block = Block::findFirstBlockForDoc(m_firstBlock, document); block != nullptr;
         block = block->getNextBlockForSameDoc()) {
        if (block->getEnd() == position) {
            return true;
        }
    }
    return false;
}

bool Editor::insertTimestamp(std::int64_t millis)
{
    auto head = std::make_shared<EmptyCommand>(getUsedProject());
    return insertTimestamp(head.get(), millis);
}

bool Editor::insertTimestamp(Command* head, std::int64_t millis)
{
    Block* block = getBlockWithCaret();
    if (block == nullptr || head == nullptr) {
        return false;
    }
    auto text = std::dynamic_pointer_cast<Text>(block->getDocument());
    if (!text || block->getCaretPos() > text->getContentLength() ||
        !text->allowsUserTextEditing()) {
        return false;
    }
    const std::shared_ptr<Document> document = text;
    // Typed text still waiting in the buffer is written first, so that the positions read below
    // take it into account.
    writeBuffer();
    head->execute();
    if (hasSelections()) {
        // The deletion has already been executed, so it is only bundled here; the caret's block is
        // then fetched afresh because the text under it has changed.
        head->bundleWith(deleteTextInSelections());
        block = getBlockWithCaret();
        if (block == nullptr) {
            return false;
        }
    }
    // The edits below lay the changed blocks out once, at the end.
    std::optional<RenderBatch> batch(std::in_place, *this);
    // On a speaker mark that opens a paragraph the timestamp ends the previous paragraph.
    int position = AssignPersonCommand::pastePosition(document, block->getCaretPos());
    if (position == 0 && text->getContentLength() > 0 && text->getContent()[0] == PERSON_CHAR) {
        head->executeAndBundleWith(DocumentCommand::createInsertLineBreakCommand(document, 0));
    }
    // Read after the line break, which can move the caret, and before the inserts below, which
    // `advance` makes up for.
    block = getBlockWithCaret();
    const int caret = block != nullptr ? block->getCaretPos() : position;
    const std::shared_ptr<Document> caretDocument =
        block != nullptr ? block->getDocument() : DocumentRegistry::getNullDocument();

    // The inserts all happen at `position`, from back to front: the space behind, the timestamp,
    // the space before. Each one pushes the earlier ones to the right, so `position` needs no
    // correction.
    if (position < text->getContentLength() && !text->isWhiteSpace(position) &&
        !endsShownBlock(document.get(), position)) {
        head->executeAndBundleWith(DocumentCommand::createWhiteSpaceCommand(document, position));
    }
    head->executeAndBundleWith(TimestampCommand::createNewTimestampCommand(
        text, position, Timestamp(static_cast<long>(millis))));
    // Has to come before the leading space is inserted, since that moves the timestamp one place
    // on and the range would miss it.
    applyToggleStyle(head, document, Range(position, static_cast<int>(TS_STRING.size())));
    // Counts the timestamp and the space behind it, plus the leading space if one is added. With
    // the caret at 2 in "abcd" and a mark of one character, both spaces are inserted and the caret
    // goes to 2 + 3 = 5, right before "c".
    int advance = 2;
    if (position > 0 && !text->isWhiteSpace(position - 1)) {
        head->executeAndBundleWith(DocumentCommand::createWhiteSpaceCommand(document, position));
        advance = 3;
    }
    // The caret command scrolls to the caret on the laid-out view.
    batch.reset();
    if (caretDocument && caretDocument != DocumentRegistry::getNullDocument()) {
        head->executeAndBundleWith(EditorCommand::createSetCaretCommand(
            caretDocument, caret + advance, CARET_SCROLL, CARET_SCROLL));
    }
    // The renders of the commands refresh the rows they changed: the rest of the view stays.
    return true;
}
