/*
 * Replaces speaker labels at paragraph starts by persons, marks and speaker ranges. The import
 * entry searches for the labels aside and tries to do everything in one bulk command; where that
 * is not possible it falls back to the general entry, which detects the labels itself, creates the
 * missing persons and then works through the labels from last to first. Changes run as commands
 * that join the caller's undo group if there is one and otherwise run on their own.
 */
#include "commands/SpeakerDetection.h"

#include "commands/BulkImportedPersonsCommand.h"
#include "commands/Command.h"
#include "commands/CommandChain.h"
#include "commands/DocumentCommand.h"
#include "commands/EmptyCommand.h"
#include "commands/PersonCommand.h"
#include "commands/PersonRangeSteps.h"
#include "data/Document.h"
#include "data/MetaInfo.h"
#include "data/MetaInfoRange.h"
#include "data/Person.h"
#include "data/PersonRegistry.h"
#include "data/Project.h"
#include "data/Text.h"
#include "utils/Definitions.h"
#include "utils/LongWork.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using PersonDesignator = PersonRegistry::PersonDesignator;

// The cast is unchecked: pass only ranges whose meta information is a `PersonMetaInfo`, such as
// those from `getSpeakerRanges`.
std::shared_ptr<Person> detectedPersonOf(const std::shared_ptr<MetaInfoRange>& range)
{
    return std::static_pointer_cast<PersonMetaInfo>(range->getMetaInfo())->getPerson();
}

// A null command is ignored. Without a group each command is executed by itself.
void runJoined(const std::shared_ptr<Command>& command, Command* group)
{
    if (!command) {
        return;
    }
    if (group != nullptr) {
        group->executeAndBundleWith(command);
    } else {
        command->execute();
    }
}

}  // namespace

void SpeakerDetection::detectAndInsertPersons(const std::shared_ptr<Document>& document,
                                              unsigned int limit, Command* group)
{
    std::vector<PersonDesignator> designators =
        PersonRegistry::detectPersonDesignators(document, limit);
    // A speaker needs a name: a paragraph that merely starts with a colon is left as it is.
    std::erase_if(designators, [](const PersonDesignator& d) { return d.name.empty(); });
    if (designators.empty()) {
        return;
    }
    // Each lookup sees the persons created on earlier turns, so a name that labels five paragraphs
    // creates one person. The text is still unchanged here.
    for (const auto& designator : designators) {
        if (!PersonRegistry::findPersonByName(document, designator.name)) {
            runJoined(PersonCommand::createNewPersonCommand(designator.name, document), group);
        }
    }
    // Goes backwards because replacing a label shifts only the text behind it. With labels at 0
    // and 40, handling 40 first leaves 0 valid, while the other way round the stored 40 would be
    // stale.
    for (int k = static_cast<int>(designators.size()) - 1; k >= 0; --k) {
        const PersonDesignator& designator = designators[k];
        const auto person = PersonRegistry::findPersonByName(document, designator.name);
        if (!person) {
            continue;
        }
        // `e` is where the label starts and later the mark stands; `previous` and `f` are the name
        // and start of the nearest speaker before it, at first taken from the preceding label.
        const int e = designator.range.getStart();
        std::optional<std::wstring> previous;
        int f = -1;
        if (k > 0) {
            previous = designators[k - 1].name;
            f = designators[k - 1].range.getStart();
        }
        for (const auto& range : PersonRegistry::getSpeakerRanges(document)) {
            const Range r = range->getRange();
            // An existing range around `e` that starts after the preceding label is nearer and
            // wins. With a label at 10, a range from 20 to 60 and `e` at 40, the speaker of the
            // range becomes `previous` and `f` becomes 20.
            if (r.getStart() > f && r.getStart() < e && e < r.getEnd()) {
                previous = detectedPersonOf(range)->getName();
                f = r.getStart();
            }
        }
        runJoined(DocumentCommand::createDeleteContentCommand(document, designator.range), group);
        // The same speaker simply goes on: the label is gone, and neither a mark nor a range is
        // added, as the range before covers this paragraph too.
        if (previous && *previous == designator.name) {
            continue;
        }
        runJoined(DocumentCommand::createInsertTextCommand(document, e, PERSON_STRING, {}), group);

        // The person's own range can still surround `e` when another speaker's label lies between.
        // With Anna's range from 0 to 100, a label of Ben at 40 and one of Anna at 60, Anna's
        // range is split at 60, and Ben later gets 40 to 60.
        std::shared_ptr<MetaInfoRange> sameSpeaker;
        if (std::dynamic_pointer_cast<Text>(document)) {
            for (const auto& range : PersonRegistry::getSpeakerRanges(document)) {
                const Range r = range->getRange();
                if (r.getStart() < e && e < r.getEnd() && detectedPersonOf(range) == person) {
                    sameSpeaker = range;
                    break;
                }
            }
        }
        if (sameSpeaker) {
            if (group != nullptr) {
                CommandChain chain(group);
                PersonRangeSteps::chainSplitPersonRangeAt(chain, sameSpeaker, e);
                chain.execute();
            } else {
                // The chain needs a command to attach to, so an empty one is executed first as its
                // head. It must stay alive until the chain has run.
                auto head = std::make_shared<EmptyCommand>(document->getProject());
                head->execute();
                CommandChain chain(head.get());
                PersonRangeSteps::chainSplitPersonRangeAt(chain, sameSpeaker, e);
                chain.execute();
            }
            continue;
        }
        // The range reaches to the next speaker range or the content end. Later labels have been
        // handled already, so their ranges count: with starts at 60 and 80 and `e` at 20, the
        // range gets length 40. The length is read after the edits above, as they changed it.
        int end = document->getContentLength();
        for (const auto& range : PersonRegistry::getSpeakerRanges(document)) {
            if (range->getRange().getStart() > e) {
                end = std::min(end, range->getRange().getStart());
            }
        }
        const Range given(e, end - e);
        if (group != nullptr) {
            CommandChain chain(group);
            PersonRangeSteps::chainInsertPersonRange(chain, person, document, given,
                                                     MergeIntent{0, 0});
            chain.execute();
        } else {
            PersonRangeSteps::executeInsertPersonRange(person, document, given, MergeIntent{0, 0});
        }
    }
}

void SpeakerDetection::detectAndInsertPersonsForImport(const std::shared_ptr<Document>& document,
                                                       unsigned int limit, Command* group)
{
    const auto text = std::dynamic_pointer_cast<Text>(document);
    if (!text) {
        detectAndInsertPersons(document, limit, group);
        return;
    }
    // The labels are looked for aside: a long transcript keeps the window answering.
    std::vector<PersonDesignator> designators;
    // The result is written through a captured reference and read only once the call has returned.
    LongWork::runAsideStep(
        [&] {
            designators = PersonRegistry::detectPersonDesignators(document, limit);
            // As in the step-by-step path, a paragraph that merely starts with a colon has no
            // speaker.
            std::erase_if(designators, [](const PersonDesignator& d) { return d.name.empty(); });
        },
        static_cast<std::size_t>(document->getContentLength()));
    if (designators.empty()) {
        return;
    }
    if (const auto bulk = BulkImportedPersonsCommand::create(text, designators)) {
        runJoined(bulk, group);
        return;
    }
    // No bulk command could be made for this text. The labels found above are dropped, and the
    // step-by-step path detects them again.
    detectAndInsertPersons(document, limit, group);
}
