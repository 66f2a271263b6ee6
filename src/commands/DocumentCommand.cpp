/*
 * Builds commands that create, register, remove, move, merge and edit documents, and carries them
 * out with their undo. The static factories only fill in fields; `doStuff` later picks the step
 * from `m_mode` and, for inserts and deletes, from whether `m_range` is the null range. Steps
 * return an inverse built from the state before the change, or an `EmptyCommand` when there is
 * nothing to do or nested commands did the work. Content edits also carry styling, passages and
 * timestamps along unless `m_adjustDependents` is off. A command keeps results between executions,
 * such as the created document and the detected timestamp format.
 */
#include "commands/DocumentCommand.h"

#include "commands/BulkTimestampReplacementCommand.h"
#include "commands/CommandRegistry.h"
#include "commands/CommandStack.h"
#include "commands/DocumentPassageSteps.h"
#include "commands/EmptyCommand.h"
#include "commands/ExecMode.h"
#include "commands/MemoOwnershipCommand.h"
#include "commands/PersonRangeAdjustment.h"
#include "commands/StylingCommand.h"
#include "commands/TimestampCommand.h"
#include "commands/TimestampReplaceQuestion.h"
#include "data/DocumentRegistry.h"
#include "data/Memo.h"
#include "data/Memoable.h"
#include "data/PassageRegistry.h"
#include "data/Project.h"
#include "data/Text.h"
#include "utils/Definitions.h"
#include "utils/LongWork.h"
#include "utils/timestamp/Timestamp.h"
#include "utils/timestamp/TimestampFormatDetector.h"

#include <boost/regex.hpp>

#include <algorithm>
#include <optional>
#include <stdexcept>

const std::wstring DocumentCommand::MEMO_SEPARATOR = L"====";

namespace {

// Null for a null document as well as for one of another type, so callers need a single check
// before using text-only properties.
std::shared_ptr<Text> asText(const std::shared_ptr<Document>& document)
{
    if (!document || document->getDocType() != 1) {
        return nullptr;
    }
    return std::dynamic_pointer_cast<Text>(document);
}

// Null unless the document is a memo that reports itself as owned; only such memos take part in
// the ownership moves on insertion and removal.
std::shared_ptr<Memo> asOwnedMemo(const std::shared_ptr<Document>& document)
{
    auto memo = std::dynamic_pointer_cast<Memo>(document);
    return memo && memo->isOwnedMemo() ? memo : nullptr;
}

}  // namespace

// The range list is allocated here, so the steps can dereference it without a check. Commands that
// undo one another are handed the same list instead of a copy.
DocumentCommand::DocumentCommand() : m_aiImpulseRangesToRestore(std::make_shared<MetaInfoRanges>())
{
}

// The result of a step that has no inverse of its own, either because nothing was changed or
// because the nested commands it executed did the changing.
std::shared_ptr<Command> DocumentCommand::empty() const
{
    return std::make_shared<EmptyCommand>(getProject());
}

std::shared_ptr<DocumentCommand>
DocumentCommand::createNewTextCommand(const std::wstring& title,
                                      const std::shared_ptr<Project>& project)
{
    // The start 0 stands for the first paragraph, which even an empty text has.
    return createNewTextCommand(title, L"", {0}, nullptr, project);
}

std::shared_ptr<DocumentCommand> DocumentCommand::createNewTextCommand(
    const std::wstring& title, const std::wstring& content, const std::vector<int>& paragraphStarts,
    const std::shared_ptr<Memo>& memo, const std::shared_ptr<Project>& project)
{
    auto command = std::make_shared<DocumentCommand>();
    command->m_mode = EditMode::NEW;
    command->m_documentKind = KIND_TEXT;
    command->m_title = title;
    command->m_text = content;
    command->m_paragraphStarts = paragraphStarts;
    command->m_textMemo = memo;
    command->setProject(project);
    return command;
}

std::shared_ptr<DocumentCommand>
DocumentCommand::createNewMemoCommand(const std::shared_ptr<Memoable>& memoable, int index)
{
    auto command = createNewMemoCommand(memoable, L"", {0});
    // Takes effect only at registration, where `insertDocument` moves an owned memo to this index
    // among its owner's memos.
    command->m_memoIndex = index;
    return command;
}

std::shared_ptr<DocumentCommand>
DocumentCommand::createNewMemoCommand(const std::shared_ptr<Memoable>& memoable,
                                      const std::wstring& content,
                                      const std::vector<int>& paragraphStarts)
{
    auto command = std::make_shared<DocumentCommand>();
    command->m_mode = EditMode::NEW;
    command->m_documentKind = KIND_MEMO;
    command->m_memoable = memoable;
    command->m_text = content;
    command->m_paragraphStarts = paragraphStarts;
    if (memoable) {
        command->setProject(memoable->getProject());
    }
    return command;
}

std::shared_ptr<DocumentCommand>
DocumentCommand::createNewImpulsCommand(const std::shared_ptr<Memoable>& memoable)
{
    return createNewImpulsCommand(memoable, L"", {0});
}

std::shared_ptr<DocumentCommand>
DocumentCommand::createNewImpulsCommand(const std::shared_ptr<Memoable>& memoable,
                                        const std::wstring& content,
                                        const std::vector<int>& paragraphStarts)
{
    auto command = createNewMemoCommand(memoable, content, paragraphStarts);
    // Set after the memo factory has run, because that one writes `KIND_MEMO`. The kind decides
    // which registry call `createDocument` makes.
    command->m_documentKind = KIND_IMPULS;
    return command;
}

// An insertion of a document that already exists. No registry position is chosen (-1), and a memo
// that has an owner keeps the index it currently holds there, since `insertDocument` moves it to
// `m_memoIndex`.
std::shared_ptr<DocumentCommand>
DocumentCommand::createRegisterDocumentCommand(const std::shared_ptr<Document>& document,
                                               const std::shared_ptr<Project>& project)
{
    auto command = createInsertDocumentCommand(document, -1, project);
    if (auto memo = std::dynamic_pointer_cast<Memo>(document)) {
        if (const auto owner = memo->getOwner().lock()) {
            command->m_memoIndex = owner->indexOfMemo(memo);
        }
    }
    return command;
}

// `m_range` is left alone here: `doStuff` reads the null range as the whole document, so giving
// this command a range would turn it into an insertion of content.
std::shared_ptr<DocumentCommand>
DocumentCommand::createInsertDocumentCommand(const std::shared_ptr<Document>& document, int index,
                                             const std::shared_ptr<Project>& project)
{
    auto command = std::make_shared<DocumentCommand>();
    command->m_mode = EditMode::INSERT;
    command->m_document = document;
    command->m_registryIndex = index;
    command->setProject(project);
    return command;
}

// Like the insertion of a document, this relies on `m_range` staying the null range. The project
// is read from the document now; a caller working for a particular project sets it again
// afterwards, as `insertDocument` does.
std::shared_ptr<DocumentCommand>
DocumentCommand::createDeleteDocumentCommand(const std::shared_ptr<Document>& document)
{
    auto command = std::make_shared<DocumentCommand>();
    command->m_mode = EditMode::DELETE;
    command->m_document = document;
    if (document) {
        command->setProject(document->getProject());
    }
    return command;
}

std::shared_ptr<DocumentCommand>
DocumentCommand::createMoveCommand(const std::shared_ptr<Document>& document,
                                   const std::shared_ptr<Document>& before)
{
    auto command = std::make_shared<DocumentCommand>();
    command->m_mode = EditMode::MOVE;
    command->m_document = document;
    command->m_secondDocument = before;
    command->m_adjustDependents = false;
    if (document) {
        command->setProject(document->getProject());
    }
    return command;
}

// Either memo may be null or of the wrong kind: `mergeMemos` sorts that out when it runs. The
// project comes from `memoable`, which is also the owner of the memo to be created.
std::shared_ptr<DocumentCommand>
DocumentCommand::createMergeMemoCommand(const std::shared_ptr<Memoable>& memoable,
                                        const std::shared_ptr<Memo>& first,
                                        const std::shared_ptr<Memo>& second)
{
    auto command = std::make_shared<DocumentCommand>();
    command->m_mode = EditMode::MERGE;
    command->m_memoable = memoable;
    command->m_document = first;
    command->m_secondDocument = second;
    command->m_documentKind = KIND_MEMO;
    if (memoable) {
        command->setProject(memoable->getProject());
    }
    return command;
}

std::shared_ptr<DocumentCommand>
DocumentCommand::createMergeImpulsCommand(const std::shared_ptr<Memoable>& memoable,
                                          const std::shared_ptr<Memo>& first,
                                          const std::shared_ptr<Memo>& second)
{
    auto command = createMergeMemoCommand(memoable, first, second);
    // The kind matters twice in `mergeMemos`: it selects the tag both sources must carry and the
    // sort of memo that is created.
    command->m_documentKind = KIND_IMPULS;
    return command;
}

namespace {

// Gives a property change its project. With a null text the command stays without one and does
// nothing when run, because `changeProperty` finds no text.
std::shared_ptr<DocumentCommand> makeChange(const std::shared_ptr<Text>& text,
                                            std::shared_ptr<DocumentCommand> command)
{
    if (text) {
        command->setProject(text->getProject());
    }
    return command;
}

}  // namespace

std::shared_ptr<DocumentCommand>
DocumentCommand::createSetTitleCommand(const std::shared_ptr<Text>& text, const std::wstring& title)
{
    auto command = std::make_shared<DocumentCommand>();
    command->m_mode = EditMode::CHANGE;
    command->m_document = text;
    command->m_property = DocumentProperty::TITLE;
    command->m_title = title;
    return makeChange(text, command);
}

std::shared_ptr<DocumentCommand>
DocumentCommand::createSetMediaCommand(const std::shared_ptr<Text>& text, const std::wstring& path)
{
    auto command = std::make_shared<DocumentCommand>();
    command->m_mode = EditMode::CHANGE;
    command->m_document = text;
    command->m_property = DocumentProperty::MEDIA;
    command->m_mediaFile = path;
    return makeChange(text, command);
}

std::shared_ptr<DocumentCommand>
DocumentCommand::createSetTimeOffsetCommand(const std::shared_ptr<Text>& text, long milliseconds)
{
    auto command = std::make_shared<DocumentCommand>();
    command->m_mode = EditMode::CHANGE;
    command->m_document = text;
    command->m_property = DocumentProperty::TIME_OFFSET;
    command->m_timeOffset = milliseconds;
    return makeChange(text, command);
}

std::shared_ptr<DocumentCommand>
DocumentCommand::createInsertTextCommand(const std::shared_ptr<Document>& document, int position,
                                         std::wstring text, const std::vector<int>& paragraphStarts)
{
    auto command = std::make_shared<DocumentCommand>();
    command->m_mode = EditMode::INSERT;
    command->m_document = document;
    command->m_position = position;
    // The length is read before the text is moved away in the next statement; the other way round
    // it could be 0. A range that is not the null range is also what makes `doStuff` insert
    // content: "abc" at 5 gives (5, 3).
    command->m_range = Range(position, static_cast<int>(text.size()));
    command->m_text = std::move(text);
    command->m_paragraphStarts = paragraphStarts;
    if (document) {
        command->setProject(document->getProject());
    }
    return command;
}

std::shared_ptr<DocumentCommand>
DocumentCommand::createInsertPlainTextCommand(const std::shared_ptr<Document>& document,
                                              int position, std::wstring text,
                                              const std::vector<int>& paragraphStarts)
{
    auto command = createInsertTextCommand(document, position, std::move(text), paragraphStarts);
    // Makes `insertContent` run the unstyled styling command on the new characters in place of the
    // expanding one.
    command->m_plain = true;
    return command;
}

std::shared_ptr<DocumentCommand>
DocumentCommand::createDeleteContentCommand(const std::shared_ptr<Document>& document, Range range)
{
    auto command = std::make_shared<DocumentCommand>();
    command->m_mode = EditMode::DELETE;
    command->m_document = document;
    // `deleteContent` applies the same correction to its range again before it checks the limits.
    if (range.getStart() < 0 && range.getLength() >= 0) {
        range.setStart(0);
    }
    // A deletion of content must never reach the removal of the whole document, which the null
    // range selects: a range of negative length deletes nothing.
    command->m_range = range.getLength() < 0 ? Range(0, 0) : range;
    if (document) {
        command->setProject(document->getProject());
    }
    return command;
}

std::shared_ptr<DocumentCommand>
DocumentCommand::createInsertLineBreakCommand(const std::shared_ptr<Document>& document,
                                              int position)
{
    // Paragraph starts count from the beginning of the inserted text, not of the document. The 1
    // places the new paragraph right after the separator: inserted at 5, the separator stands at 5
    // and the paragraph starts at 6.
    return createInsertTextCommand(document, position, PAR_SIGN, {1});
}

std::shared_ptr<DocumentCommand>
DocumentCommand::createInsertPlainLineBreakCommand(const std::shared_ptr<Document>& document,
                                                   int position)
{
    return createInsertPlainTextCommand(document, position, PAR_SIGN, {1});
}

std::shared_ptr<DocumentCommand>
DocumentCommand::createWhiteSpaceCommand(const std::shared_ptr<Document>& document, int position)
{
    // No paragraph starts are passed, so the blank joins the paragraph it is put into.
    return createInsertTextCommand(document, position, WHITESPACE_CHAR_STRING, {});
}

std::shared_ptr<DocumentCommand>
DocumentCommand::createPlainWhiteSpaceCommand(const std::shared_ptr<Document>& document,
                                              int position)
{
    return createInsertPlainTextCommand(document, position, WHITESPACE_CHAR_STRING, {});
}

std::shared_ptr<DocumentCommand>
DocumentCommand::createFindAndReplaceTimestampsCommand(const std::shared_ptr<Document>& document,
                                                       Range range)
{
    // The empty format asks `findAndReplaceTimestamps` to detect the format itself and to have the
    // replacement confirmed. A caller that passes a format skips both.
    return createReplaceTimestampsCommand(document, range, L"");
}

std::shared_ptr<DocumentCommand>
DocumentCommand::createReplaceTimestampsCommand(const std::shared_ptr<Document>& document,
                                                Range range, const std::wstring& format)
{
    auto command = std::make_shared<DocumentCommand>();
    command->m_mode = EditMode::REPLACE;
    command->m_document = document;
    command->m_range = range;
    command->m_replaceMode = 0;
    command->m_timestampFormat = format;
    command->m_adjustDependents = false;
    if (document) {
        command->setProject(document->getProject());
    }
    return command;
}

bool DocumentCommand::askForReplace(const std::wstring& format)
{
    return TimestampReplaceQuestion::askForReplace(format);
}

// Runs the step for the current mode, which need not be the one the factory set: `createDocument`
// changes `NEW` to `RESTORE` once the document exists. Insert and delete each serve two purposes,
// told apart by the null range alone.
std::shared_ptr<Command> DocumentCommand::doStuff()
{
    switch (m_mode) {
    case EditMode::NEW:
        return createDocument();
    case EditMode::RESTORE:
        return registerDocument();
    case EditMode::CHANGE:
        return changeProperty();
    case EditMode::INSERT:
        return m_range == Range::NULL_RANGE ? insertDocument() : insertContent();
    case EditMode::DELETE:
        return m_range == Range::NULL_RANGE ? removeDocument() : deleteContent();
    case EditMode::REPLACE:
        return findAndReplaceTimestamps();
    case EditMode::MOVE:
        return moveDocument();
    case EditMode::MERGE:
        return mergeMemos();
    default:
        return empty();
    }
}

std::shared_ptr<Command> DocumentCommand::createDocument()
{
    switch (m_documentKind) {
    case KIND_TEXT:
        m_document = m_textMemo ? DocumentRegistry::createText(m_title, m_text, m_paragraphStarts,
                                                               m_textMemo, getProject())
                                : DocumentRegistry::createText(m_title, m_text, m_paragraphStarts,
                                                               getProject());
        break;
    case KIND_MEMO:
        m_document = DocumentRegistry::createMemo(m_memoable, m_text, m_paragraphStarts);
        break;
    case KIND_IMPULS:
        m_document = DocumentRegistry::createImpuls(m_memoable, m_text, m_paragraphStarts);
        break;
    default:
        return empty();
    }
    // The mode changes only after creation and registration have gone through. From then on an
    // execution of this command registers the same document object again instead of creating a
    // second one, so other commands that hold the object stay valid.
    auto result = registerDocument();
    m_mode = EditMode::RESTORE;
    return result;
}

std::shared_ptr<Command> DocumentCommand::registerDocument()
{
    if (!m_document) {
        return empty();
    }
    // Registration runs as a command of its own, whose inverse is the removal of the document.
    // That is why this step itself returns an `EmptyCommand`.
    auto registration = createRegisterDocumentCommand(m_document, getProject());
    // The list is shared through the whole cycle. Creation hands it to the registration, and that
    // to the removal which undoes it; the removal fills it while undoing, and a later redo,
    // arriving here in `RESTORE` mode, restores the ranges from it.
    registration->m_aiImpulseRangesToRestore = m_aiImpulseRangesToRestore;
    if (asOwnedMemo(m_document)) {
        // Removal detaches an owned memo from its owner, so the owner and the index have to travel
        // with the command for the memo to return to its place.
        registration->m_restoreOwner = m_memoable;
        registration->m_memoIndex = m_memoIndex;
    }
    registration->execute();
    return empty();
}

std::shared_ptr<Command> DocumentCommand::insertDocument()
{
    if (!m_document) {
        return empty();
    }
    if (const auto memo = asOwnedMemo(m_document)) {
        // The recorded owner goes first, as a memo that was removed has been detached. Without
        // one, the memo is only moved to the wanted index within its present owner; with neither,
        // ownership is left alone.
        if (m_restoreOwner) {
            MemoOwnershipCommand::moveMemo(memo, m_restoreOwner, m_memoIndex);
        } else if (const auto owner = memo->getOwner().lock()) {
            MemoOwnershipCommand::moveMemo(memo, owner, m_memoIndex);
        }
    }
    auto inverse = createDeleteDocumentCommand(m_document);
    // Replaces the project the factory read from the document by the one this command works on, so
    // the inverse belongs to the same project.
    inverse->setProject(getProject());
    inverse->m_aiImpulseRangesToRestore = m_aiImpulseRangesToRestore;
    DocumentRegistry::insert(m_document, m_registryIndex, getProject(), true);
    // Comes after the document has been inserted into the registry. The list is empty unless a
    // removal filled it while undoing.
    DocumentPassageSteps::get().restoreRanges(*m_aiImpulseRangesToRestore);
    return inverse;
}

// Takes a document out in a fixed order: collect ranges, delete or detach memos, delete passages,
// build the inverse, unregister. The earlier steps read state that the later ones destroy.
std::shared_ptr<Command> DocumentCommand::removeDocument()
{
    if (!m_document) {
        return empty();
    }
    const DocumentPassageSteps& steps = DocumentPassageSteps::get();
    const auto stack = CommandRegistry::findCommandStack(getProject());
    // Ranges are collected only while undoing, for the redo that may follow. This has to happen
    // before `deletePassages`, and the list is written in place so that the commands sharing it
    // see the result.
    if (stack && stack->getMode() == ExecMode::UNDOING) {
        *m_aiImpulseRangesToRestore = steps.collectAIImpulseRanges(m_document);
    }
    // The memos of a text go first, each by a delete command of its own that detaches it and
    // builds its own inverse.
    if (m_document->getDocType() == 1) {
        if (auto* owner = dynamic_cast<Memoable*>(m_document.get())) {
            for (const auto& memo : owner->getMemos(TypeFilter<Memo>())) {
                createDeleteDocumentCommand(memo)->execute();
            }
        }
    } else if (const auto memo = asOwnedMemo(m_document)) {
        if (const auto owner = memo->getOwner().lock()) {
            m_restoreOwner = owner;
            // Owner and index are read before `moveMemo` detaches the memo; afterwards neither
            // could be asked for. The inverse below receives both.
            m_memoIndex = owner->indexOfMemo(memo);
            MemoOwnershipCommand::moveMemo(memo, nullptr, -1);
        }
    }
    steps.deletePassages(m_document);
    // Built while the document is still registered, because its registry index is what the inverse
    // needs to put it back at the same place.
    auto inverse = createInsertDocumentCommand(m_document, DocumentRegistry::getIndex(m_document),
                                               getProject());
    inverse->m_restoreOwner = m_restoreOwner;
    inverse->m_memoIndex = m_memoIndex;
    inverse->m_aiImpulseRangesToRestore = m_aiImpulseRangesToRestore;
    DocumentRegistry::remove(m_document);
    return inverse;
}

std::shared_ptr<Command> DocumentCommand::moveDocument()
{
    if (!m_document) {
        return empty();
    }
    // Read before the move, since the inverse has to name the old neighbour. With A, B, C, moving
    // A before C gives B, A, C; the successor noted was B, and moving A before B restores A, B, C.
    const auto successor = DocumentRegistry::getSuccessor(m_document);
    DocumentRegistry::moveBefore(m_document, m_secondDocument);
    return createMoveCommand(m_document, successor);
}

// Each case builds the inverse from the old value before it sets the new one. A document that is
// no text, or an unknown property, leaves without a change and without a notification.
std::shared_ptr<Command> DocumentCommand::changeProperty()
{
    const auto text = asText(m_document);
    if (!text) {
        return empty();
    }
    std::shared_ptr<DocumentCommand> inverse;
    switch (m_property) {
    case DocumentProperty::TITLE:
        inverse = createSetTitleCommand(text, text->getName());
        text->setTitle(m_title);
        break;
    case DocumentProperty::MEDIA:
        inverse = createSetMediaCommand(text, text->getMediaFile());
        text->setMediaFile(m_mediaFile);
        break;
    case DocumentProperty::TIME_OFFSET:
        inverse = createSetTimeOffsetCommand(text, static_cast<long>(text->getTimeOffset()));
        text->setTimeOffset(m_timeOffset);
        break;
    default:
        return empty();
    }
    // Sent after the property is set, so a receiver reading the text gets the new value. The null
    // range says that no characters changed.
    DocumentRegistry::updateNotification(
        DocumentChangeEvent(text.get(), Range::NULL_RANGE, EditMode::CHANGE, m_property));
    return inverse;
}

// Creates a new memo and appends the contents of the two sources to it; the sources themselves are
// neither changed nor removed here. A source of the wrong kind counts as missing, and with both
// missing nothing is created.
std::shared_ptr<Command> DocumentCommand::mergeMemos()
{
    if (m_documentKind != KIND_MEMO && m_documentKind != KIND_IMPULS) {
        return empty();
    }
    auto ofKind = [this](const std::shared_ptr<Document>& document) -> std::shared_ptr<Memo> {
        if (!document) {
            return nullptr;
        }
        const DataItemType wanted =
            m_documentKind == KIND_MEMO ? DataItemType::MEMO : DataItemType::AI_IMPULS;
        // The tag set is a bit mask: the document qualifies if the bit of the wanted type is among
        // its tags, whatever other bits are set.
        if ((document->getTagSet() & static_cast<std::uint64_t>(wanted)) == 0) {
            return nullptr;
        }
        return std::dynamic_pointer_cast<Memo>(document);
    };
    const auto first = ofKind(m_document);
    const auto second = ofKind(m_secondDocument);
    if (!first && !second) {
        return empty();
    }
    auto creation = m_documentKind == KIND_MEMO ? createNewMemoCommand(m_memoable, -1)
                                                : createNewImpulsCommand(m_memoable);
    creation->execute();
    // The creation command does not hand out its document, so the merged memo is fetched as the
    // registry's most recent one. Nothing that registers a document may come between the two
    // lines.
    const auto merged = DocumentRegistry::getRecent();
    if (first) {
        merged->appendDocument(first);
        if (second) {
            // The separator is written only between two memos that both have content. The empty
            // paragraph follows whenever there is a second memo, so its text starts apart from the
            // first.
            if (!first->isEmpty() && !second->isEmpty()) {
                merged->appendParagraph(MEMO_SEPARATOR);
            }
            merged->appendParagraph(L"");
        }
    }
    if (second) {
        merged->appendDocument(second);
    }
    return empty();
}

// Inserts the characters, then lets styling, passages and, for a text, timestamps follow. The
// inverse is prepared first, and whether the document was empty is determined before the insertion
// changes the answer.
std::shared_ptr<Command> DocumentCommand::insertContent()
{
    if (!m_document) {
        return empty();
    }
    const std::wstring& text = m_sharedText ? m_sharedText->get() : m_text;
    const Range inserted(m_position, static_cast<int>(text.size()));
    auto inverse = createDeleteContentCommand(m_document, inserted);
    // The inverse removes characters only. Dependents are adjusted below by separate steps, so
    // adjusting them again on undo would count the change twice.
    inverse->m_adjustDependents = false;
    const bool intoEmpty = m_position == 0 && m_document->isEmpty();
    std::vector<int> starts = m_paragraphStarts;
    if (intoEmpty && !starts.empty() && starts.front() == 0) {
        // The start of the first paragraph, which every document has.
        starts.erase(starts.begin());
    }
    if (intoEmpty && m_sharedText) {
        // Characters shared, not copied: the empty document takes them over.
        m_document->takeTextWithParStarts(*m_sharedText, std::move(starts));
    } else if (intoEmpty && text.size() >= LongWork::ASIDE_FROM) {
        // The copy of a long text (a transcript a merge copies) takes longer than a pause the
        // user does not notice: it is made aside while the window paints, before anything
        // changes, and the empty document takes it over.
        std::wstring characters;
        // Copies `m_text` directly, which is the text to insert here because shared characters
        // were dealt with in the branch above. The command keeps its own text for another
        // execution.
        LongWork::runAsideCurrent([&] { characters = m_text; });
        m_document->takeTextWithParStarts(std::move(characters), std::move(starts));
    } else {
        m_document->insertTextWithParStarts(m_position, text, m_paragraphStarts);
    }
    if (m_adjustDependents) {
        // The text has changed and this command has no inverse yet: a quit must not stop a
        // long work half-way through it (the work stops at its next command). Outside long
        // work a reader's pacing goes on as it comes.
        std::optional<LongWork::WholeStep> whole;
        if (LongWork::current() != nullptr) {
            whole.emplace();
        }
        // The list belongs to this command and outlives the scope, so a repeated execution opens
        // the scope with the same list.
        const PassageRegistry::ReuseScope sameObjects(madePassages());
        (m_plain ? StylingCommand::createInsertUnstyledCommand(m_document, inserted)
                 : StylingCommand::createExpandCommand(m_document, inserted))
            ->execute();
        DocumentPassageSteps::get().expandPassages(m_document, inserted);
        // Only texts have timestamps to shift; memos stop after the passages.
        if (const auto text = asText(m_document)) {
            TimestampCommand::createExpandCommand(text, inserted)->execute();
        }
    }
    return inverse;
}

// Checks the range, saves what is needed to put the characters back, removes them and then narrows
// the dependents. An empty range is a quiet no-op, while one reaching past the end throws before
// anything has changed.
std::shared_ptr<Command> DocumentCommand::deleteContent()
{
    if (!m_document) {
        return empty();
    }
    Range range = m_range;
    if (range.getStart() < 0 && range.getLength() >= 0) {
        range.setStart(0);
    }
    if (range.getLength() <= 0) {
        return empty();
    }
    // With 10 characters, a range of 5 from 8 ends at 13 and is refused; one of 2 from 8 ends at
    // 10 and is accepted.
    if (range.getEnd() > static_cast<int>(m_document->getContent().size())) {
        throw std::out_of_range("DocumentCommand: deletion range (" +
                                std::to_string(range.getStart()) + ", " +
                                std::to_string(range.getLength()) + ") leaves the content of " +
                                std::to_string(m_document->getContent().size()) + " characters");
    }
    std::vector<int> starts = m_document->getParaStartsInRange(range);
    for (int& start : starts) {
        // Made relative to the removed piece, as an insertion expects them: a paragraph start at
        // 12 in a range from 10 becomes 2.
        start -= range.getStart();
    }
    const bool wholeLongText = range.getStart() == 0 &&
                               range.getLength() == m_document->getContentLength() &&
                               static_cast<std::size_t>(range.getLength()) >= LongWork::ASIDE_FROM;
    // The undo of a long text's removal shares its characters: the text gives them up whole.
    auto inverse = createInsertTextCommand(
        m_document, range.getStart(),
        wholeLongText ? std::wstring() : m_document->getSubcontent(range), starts);
    if (wholeLongText) {
        // Has to be taken before `removeContent`. The inverse was built with an empty string and
        // so with a range of length 0; the next line gives it the real range.
        inverse->m_sharedText = m_document->getSharedContent();
        inverse->m_range = range;
    }
    inverse->m_adjustDependents = false;
    m_document->removeContent(range);
    if (m_adjustDependents) {
        // As in `insertContent`: the dependents follow the changed text whole.
        std::optional<LongWork::WholeStep> whole;
        if (LongWork::current() != nullptr) {
            whole.emplace();
        }
        const PassageRegistry::ReuseScope sameObjects(madePassages());
        StylingCommand::createNarrowCommand(m_document, range)->execute();
        DocumentPassageSteps::get().narrowPassages(m_document, range);
        // Done on deletion only; `insertContent` has no counterpart for person ranges.
        PersonRangeAdjustment::get().adjustPersonRanges(m_document, range);
        if (const auto text = asText(m_document)) {
            TimestampCommand::createNarrowCommand(text, range)->execute();
        }
    }
    return inverse;
}

// Creates the list on first use and returns the same one from then on, so insertion, deletion and
// timestamp replacement share it across executions of this command.
const std::shared_ptr<std::vector<std::shared_ptr<Passage>>>& DocumentCommand::madePassages()
{
    if (!m_madePassages) {
        m_madePassages = std::make_shared<std::vector<std::shared_ptr<Passage>>>();
    }
    return m_madePassages;
}

// Works in two phases: first all matches are collected as ranges and times without touching the
// text, then they are replaced in one bulk command or one by one. Memos and other replace modes
// are left alone.
std::shared_ptr<Command> DocumentCommand::findAndReplaceTimestamps()
{
    const auto text = asText(m_document);
    if (!text || m_replaceMode != 0) {
        return empty();
    }
    // Nothing changes the text before the search has ended: it is read in place, aside (a long
    // text keeps the window answering).
    const std::wstring& content = text->getContent();
    const int length = static_cast<int>(content.size());
    Range window = m_range == Range::NULL_RANGE ? Range(0, length) : m_range;
    // Keeps the window inside the text, and its end from falling before its start. In a text of
    // 100 characters, a range of 20 from 90 becomes 90 to 100; one that starts at 150 becomes
    // empty at 100.
    const int windowStart = std::clamp(window.getStart(), 0, length);
    const int windowEnd = std::clamp(window.getEnd(), windowStart, length);
    const auto begin = content.begin() + windowStart;
    const auto end = content.begin() + windowEnd;

    if (m_timestampFormat.empty()) {
        // The start of the text only, however long it is.
        const TimestampFormatDetector::Result detected =
            TimestampFormatDetector().detect(begin, end);
        if (!detected.found) {
            return empty();
        }
        bool replace = false;
        // Without a context there is no map to take an iterator from; the placeholder only gives
        // `known` its type and is not compared, because the next condition tests the context
        // first.
        const auto known = m_timestampContext ? m_timestampContext->find(detected.format)
                                              : decltype(m_timestampContext->end()){};
        if (m_timestampContext && known != m_timestampContext->end()) {
            replace = known->second;
        } else {
            // Asked once per format where commands share a context: the answer is stored, a
            // refusal too, and the lookup above finds it next time.
            replace = askForReplace(detected.format);
            if (m_timestampContext) {
                (*m_timestampContext)[detected.format] = replace;
            }
        }
        if (!replace) {
            return empty();
        }
        // Kept in the command, so another execution skips detection and question and replaces by
        // the format already accepted.
        m_timestampFormat = detected.format;
    }

    const std::wstring pattern = Timestamp::timeFormatToRegexStr(m_timestampFormat);
    std::vector<BulkTimestampReplacementCommand::Entry> entries;
    LongWork::runAsideStep(
        [&] {
            const boost::wregex expression(pattern, boost::regex::perl | boost::regex::icase);
            int previousEnd = windowStart;
            for (boost::wsregex_iterator it(begin, end, expression), last; it != last; ++it) {
                // Counted from the start of the whole content, not of the window: a match 20
                // characters into a window that begins at 100 starts at 120. The replacement below
                // relies on this.
                const int start = static_cast<int>((*it)[0].first - content.begin());
                const int matchLength = static_cast<int>((*it)[0].length());
                if (start < previousEnd || matchLength == 0) {
                    continue;
                }
                long millis = 0;
                try {
                    millis = Timestamp::stringToMillis(it->str());
                } catch (const std::exception&) {
                    // A number too large for a time (or digits of another script) is not a time.
                    continue;
                }
                entries.emplace_back(Range(start, matchLength), millis);
                previousEnd = start + matchLength;
            }
        },
        static_cast<std::size_t>(windowEnd - windowStart));
    const PassageRegistry::ReuseScope sameObjects(madePassages());
    // `create` may return null, and then the entries are replaced singly below. Either way the
    // changes are made by executed commands, so this step has no inverse of its own.
    if (auto bulk = BulkTimestampReplacementCommand::create(text, entries)) {
        bulk->execute();
        return empty();
    }
    // Goes from the last match to the first, because each deletion shifts what follows it. With
    // matches at 5 and 40, handling 40 first leaves the 5 correct.
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        createDeleteContentCommand(text, entry->first)->execute();
        TimestampCommand::createNewTimestampCommand(text, entry->first.getStart(),
                                                    Timestamp(entry->second))
            ->execute();
    }
    return empty();
}
