// Paragraph breaks with the Enter additions of transcription (timestamps, the next speaker) and
// soft line breaks.
#include "commands/AssignPersonCommand.h"
#include "commands/CommandChain.h"
#include "commands/ContextCommand.h"
#include "commands/DocumentCommand.h"
#include "commands/EmptyCommand.h"
#include "commands/TimestampCommand.h"
#include "controllers/wiring/GlobalMode.h"
#include "controllers/wiring/UserDocumentActions.h"
#include "data/Document.h"
#include "data/Person.h"
#include "data/PersonRegistry.h"
#include "data/Text.h"
#include "gui/editor/Block.h"
#include "gui/editorwindow/Editor.h"
#include "gui/editorwindow/EditorCommand.h"
#include "gui/editorwindow/EditorInternals.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include <wx/wupdlock.h>

#include <algorithm>
#include <optional>

namespace {

/// The bundle head: the caller's command, or a new empty one that `owned` keeps.
Command* headOf(Command* command, std::shared_ptr<Command>& owned,
                const std::shared_ptr<Project>& project)
{
    // The caller's own command takes precedence, and `owned` then stays empty. A newly made head
    // lives as long as `owned`, so the caller of this function must keep that variable until its
    // last use of the returned pointer.
    if (command != nullptr) {
        return command;
    }
    owned = std::make_shared<EmptyCommand>(project);
    return owned.get();
}

}  // namespace

// Bundles every edit of one Enter press under `head`. `modes` lists the global modes in which the
// extras apply; in other modes the method adds the plain break alone.
void Editor::insertLineBreak(Command* command, Block* block,
                             std::initializer_list<GlobalMode> modes)
{
    // A caret position beyond the content would index outside the text further down, so such a
    // block is turned away before anything is written.
    if (block == nullptr || !block->getDocument() ||
        block->getCaretPos() > block->getDocument()->getContentLength() ||
        !block->getDocument()->allowsUserTextEditing()) {
        return;
    }
    const std::shared_ptr<Document> document = block->getDocument();
    std::shared_ptr<Command> owned;
    Command* head = headOf(command, owned, getUsedProject());
    // The typed text goes in before the break.
    writeBuffer();
    // Edits can split blocks and move the caret, so the block is looked up again here and after
    // the later steps instead of trusting the pointer passed in.
    block = getBlockWithCaret();
    if (block == nullptr) {
        return;
    }
    head->executeAndBundleWith(
        EditorCommand::createSetCaretCommand(document, block->getCaretPos(), CARET_SCROLL, 9));

    const bool listed =
        std::find(modes.begin(), modes.end(), GlobalModeHolder::get()) != modes.end();
    const bool personOnEnter = mainPref(PREFID_PERSON_ON_ENTER);
    const bool timestampOnEnter = mainPref(PREFID_TIMESTAMP_ON_ENTER);
    auto text = std::dynamic_pointer_cast<Text>(document);
    // The plain path: one break, no stamp and no speaker. It is taken when the mode is not listed,
    // when both preferences are off, or when the document is not a Text of type 1.
    if (!listed || (!personOnEnter && !timestampOnEnter) || !text || document->getDocType() != 1) {
        const int caret = block->getCaretPos();
        if (constrainUserInsertion(document, Range(caret, 0), PAR_SIGN).text) {
            head->executeAndBundleWith(
                DocumentCommand::createInsertLineBreakCommand(document, caret));
        }
        return;
    }

    const bool available = isTimestampAvailable(text);
    // Kept from before the selection is deleted and the break goes in; pickNextPersonForLineBreak
    // looks for the current speaker at this position.
    const int startPosition = block->getCaretPos();
    if (hasSelections()) {
        // The deletion is joined with bundleWith, not executeAndBundleWith: it is recorded under
        // the head without being executed here.
        head->bundleWith(deleteTextInSelections());
        block = getBlockWithCaret();
        if (block == nullptr) {
            return;
        }
    }
    if (!constrainUserInsertion(document, Range(block->getCaretPos(), 0), PAR_SIGN).text) {
        return;
    }
    const wxString type =
        mainPrefs != nullptr ? mainPrefs->GetPref(PREFID_TIMESTAMP_ON_ENTER_TYPE) : wxString();
    const bool endStamp =
        available && timestampOnEnter &&
        (type == PREFOPT_TIMESTAMP_ON_PARA_END || type == PREFOPT_TIMESTAMP_ON_PARA_START_AND_END);
    const bool startStamp = available && timestampOnEnter &&
                            (type == PREFOPT_TIMESTAMP_ON_PARA_START ||
                             type == PREFOPT_TIMESTAMP_ON_PARA_START_AND_END);
    const bool playOnPos = mainPref(PREFID_CORRECTION_MODE) && text->isAutomaticTranscript();
    // Read once, so that with the start-and-end preference the stamp before the break and the one
    // after it carry the same media time.
    const Timestamp time(static_cast<long>(state.mediaTime));
    // The break, its timestamps and the next speaker lay the changed blocks out once, at the end.
    std::optional<RenderBatch> batch(std::in_place, *this);
    if (endStamp) {
        const int caret = block->getCaretPos();
        // Puts a space between the preceding word and the stamp. For the text "ab" with the caret
        // at 2, character 1 is 'b', so a space goes in at 2. At caret 0 the first test stops the
        // lookup of character -1.
        if (caret > 0 && document->getContent()[caret - 1] != L' ') {
            head->executeAndBundleWith(DocumentCommand::createWhiteSpaceCommand(document, caret));
        }
        if (playOnPos) {
            notifyEditorAction(EditorAction::PLAY_ON_POS);
        }
        head->executeAndBundleWith(
            TimestampCommand::createNewTimestampCommand(text, block->getCaretPos(), time));
    }
    // The caret is read again because the space and the stamp above come before the break, which
    // must follow them.
    head->executeAndBundleWith(
        DocumentCommand::createInsertLineBreakCommand(document, block->getCaretPos()));
    block = getBlockWithCaret();
    if (block == nullptr) {
        return;
    }
    if (personOnEnter && UserDocumentActions::canAssignPerson(document)) {
        if (auto person = pickNextPersonForLineBreak(text, startPosition)) {
            const std::shared_ptr<Project> project = text->getProject();
            // The start and end commands of the context enclose the speaker change, so the chain
            // has to be executed between them and the end command must come after it.
            head->executeAndBundleWith(ContextCommand::createStartCommand(PERSON_CONTEXT, project));
            CommandChain chain(head);
            AssignPersonCommand::chainPersonChange(chain, text,
                                                   DocPos(document, block->getCaretPos()), *person,
                                                   MergeIntent{1, 2}, nullptr);
            chain.execute();
            head->executeAndBundleWith(ContextCommand::createEndCommand(PERSON_CONTEXT, project));
            block = getBlockWithCaret();
            if (block == nullptr) {
                return;
            }
        }
    }
    if (startStamp) {
        if (playOnPos) {
            notifyEditorAction(EditorAction::PLAY_ON_POS);
        }
        head->executeAndBundleWith(
            TimestampCommand::createNewTimestampCommand(text, block->getCaretPos(), time));
        block = getBlockWithCaret();
        if (block == nullptr) {
            return;
        }
        const int caret = block->getCaretPos();
        // The order of the tests matters: the character at the caret is read only when the caret
        // lies before the block's end. A stamp at the end of the block gets a space too, and one
        // already followed by a space gets none.
        if (caret == block->getEnd() ||
            (caret < block->getEnd() && document->getContent()[caret] != L' ')) {
            head->executeAndBundleWith(DocumentCommand::createWhiteSpaceCommand(document, caret));
        }
    }
    // Ends the batch here, so that the scrolling below works on blocks laid out anew. On the early
    // returns above, the destructor of the optional ends it.
    batch.reset();
    block = getBlockWithCaret();
    if (block != nullptr && block->getCaretPos() != 0) {
        head->executeAndBundleWith(
            EditorCommand::createSetCaretCommand(document, block->getCaretPos(), CARET_SCROLL, 9));
    } else if (!isCaretInView()) {
        // What the edits' own renders would have done without the batch.
        const wxWindowUpdateLocker paintAfterTheCommand(this);
        scrollToCaret();
    }
    // The renders of the commands refresh the rows they changed or moved; the rows above the
    // break show what they showed.
}

// Inserts the soft break as ordinary text at the caret, so the paragraph goes on and neither
// stamps nor speakers are added.
void Editor::insertNewLine(Command* command, Block* block)
{
    if (block == nullptr || !block->getDocument() ||
        !block->getDocument()->allowsUserTextEditing()) {
        return;
    }
    const std::shared_ptr<Document> document = block->getDocument();
    std::shared_ptr<Command> owned;
    Command* head = headOf(command, owned, getUsedProject());
    if (hasSelections()) {
        head->bundleWith(deleteTextInSelections());
        block = getBlockWithCaret();
        if (block == nullptr) {
            return;
        }
    }
    const int caret = block->getCaretPos();
    if (constrainUserInsertion(document, Range(caret, 0), NEW_LIGN_SIGN).text) {
        head->executeAndBundleWith(
            DocumentCommand::createInsertTextCommand(document, caret, NEW_LIGN_SIGN, {}));
    }
}

bool Editor::isTimestampAvailable(const std::shared_ptr<Text>& text) const
{
    if (!text) {
        return false;
    }
    const std::shared_ptr<MediaProvider> provider = state.lastPlayerMediaProvider.lock();
    // The text must be the very object the player last used. It is converted to its MediaProvider
    // base before comparing, since the address of a base may differ from that of the whole object.
    return provider && provider.get() == static_cast<MediaProvider*>(text.get());
}

std::optional<std::shared_ptr<Person>>
Editor::pickNextPersonForLineBreak(const std::shared_ptr<Text>& text, int position) const
{
    if (!text || !PersonRegistry::hasPersons(text)) {
        return std::nullopt;
    }
    int n = 1;
    if (const auto active = PersonRegistry::getActivePersonAtCaret(text, position);
        active && *active) {
        const int index = PersonRegistry::getPersonPosition(*active);
        if (index >= 0) {
            // Alternates between the first two speakers: index 0 gives 2, index 1 gives 1, index 2
            // gives 2 again. Without an active speaker, or with a negative index, n stays 1.
            n = ((index + 1) % 2) + 1;
        }
    }
    return PersonRegistry::getNthPerson(text, n);
}
