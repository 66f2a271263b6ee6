/*
 * Pastes prepared clipboard content into a document as a series of commands that are run one after
 * the other and chained through `last`. The text goes in first, because timestamps, stylings and
 * speaker marks all address characters that must already exist. Offsets in the selection count
 * from its own start, so each is shifted by the paste position. Speaker marks come last since they
 * can insert text themselves, which would shift the positions the earlier steps use.
 */
#include "clipboard/ClipboardPaste.h"

#include "commands/AssignPersonCommand.h"
#include "commands/Command.h"
#include "commands/CommandChain.h"
#include "commands/DocumentCommand.h"
#include "commands/PersonCommand.h"
#include "commands/StylingCommand.h"
#include "commands/TimestampCommand.h"
#include "data/DocumentPositionTracker.h"
#include "data/Person.h"
#include "data/PersonRegistry.h"
#include "data/Text.h"
#include "utils/Definitions.h"

namespace {

/// The relative starts that follow a paragraph separator of `content`: a start anywhere else
/// (such as the 0 of a snapshot's first paragraph) would split a paragraph of the target.
std::vector<int> separatorStarts(const std::vector<int>& starts, const std::wstring& content)
{
    // With a separator at index 2 of a five-character content, the start 3 is kept. A start equal
    // to the content's length is kept too if the content ends in a separator: the paragraph then
    // begins with the target's text behind the paste.
    std::vector<int> kept;
    for (const int start : starts) {
        if (start > 0 && start <= static_cast<int>(content.size()) &&
            content[static_cast<std::size_t>(start - 1)] == PAR_SIGN[0]) {
            kept.push_back(start);
        }
    }
    return kept;
}

}  // namespace

int ClipboardPaste::insert(const MaterializedClipboardSelection& selection,
                           const std::shared_ptr<Document>& document, int position,
                           std::shared_ptr<Command>& last)
{
    const int length = static_cast<int>(selection.content.size());
    // A position equal to the content length is valid and appends. Returning here leaves `last` as
    // it was, so the caller's undo group is not touched.
    if (!document || length == 0 || position < 0 || position > document->getContentLength()) {
        return position;
    }
    const Range inserted(position, length);
    Command::executeInChain(last, DocumentCommand::createInsertTextCommand(
                                      document, position, selection.content,
                                      separatorStarts(selection.paraStarts, selection.content)));

    const auto text = std::dynamic_pointer_cast<Text>(document);
    if (text) {
        for (const auto& [offset, timestamp] : selection.timestamps) {
            Command::executeInChain(last, TimestampCommand::createInsertTimestampCommand(
                                              text, position + offset, timestamp));
        }
    }

    // Every style is cleared over the whole pasted range before any is added. Otherwise plain text
    // pasted into a bold passage would stay bold, and clearing after adding would remove the
    // selection's own stylings.
    for (const Style style : StyleList::styleTypes) {
        Command::executeInChain(last,
                                StylingCommand::createDeleteCommand(document, inserted, style));
    }
    for (const Style style : StyleList::styleTypes) {
        for (const Range& range : selection.styles.getStyleRanges(style)) {
            if (range.getLength() > 0) {
                // Pasted at 100, a styling that starts at 3 with length 4 becomes the range that
                // starts at 103 with length 4.
                Command::executeInChain(
                    last,
                    StylingCommand::createAddCommand(
                        document, Range(position + range.getStart(), range.getLength()), style));
            }
        }
    }

    if (!text) {
        return inserted.getEnd();
    }
    // Set up after the text is in and before any speaker command runs, so that it follows the end
    // of the paste through what those commands insert. `inserted` itself keeps the old end.
    DocumentPositionTracker end(document, {inserted.getEnd()});
    std::vector<AssignPersonCommand::PastedPersonMarker> markers;
    for (const MaterializedPersonChange& change : selection.personChanges) {
        auto person = PersonRegistry::findPersonByName(document, change.personName);
        if (!person) {
            Command::executeInChain(
                last, PersonCommand::createNewPersonCommand(change.personName, document));
            // Looked up again because the command does not hand back the person it made. A later
            // change with the same name finds this person in the first lookup, so it is created
            // once.
            person = PersonRegistry::findPersonByName(document, change.personName);
        }
        if (person) {
            markers.push_back({position + change.position, person});
        }
    }
    if (!markers.empty()) {
        // The marks are placed together by one call, which gets the pasted range and all markers
        // in document positions, and the chain starts from the last command run so far.
        CommandChain chain(last.get());
        AssignPersonCommand::chainPastedPersons(chain, text, inserted, std::move(markers));
        chain.execute();
    } else {
        Command::executeInChain(last, AssignPersonCommand::createParagraphBreakBeforeMarkerCommand(
                                          document, inserted.getEnd()));
    }
    return end.get(0);
}
