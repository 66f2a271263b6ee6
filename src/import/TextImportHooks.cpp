/*
 * Forwards the import's person and timestamp steps to the command and registry classes; the object
 * itself holds no state, so whatever a step changes lives in the text, its project or the caller's
 * answer map.
 */
#include "import/TextImportHooks.h"

#include "commands/DocumentCommand.h"
#include "commands/PersonCommand.h"
#include "commands/PersonRangeSteps.h"
#include "commands/SpeakerDetection.h"
#include "data/MetaInfoRegistry.h"
#include "data/PersonRegistry.h"
#include "data/Text.h"
#include "utils/Range.h"

void TextImportHooks::detectAndInsertPersonsForImport(const std::shared_ptr<Document>& text,
                                                      unsigned int words, Command* stepHead)
{
    SpeakerDetection::detectAndInsertPersonsForImport(text, words, stepHead);
}

void TextImportHooks::replaceTimestamps(
    const std::shared_ptr<Text>& text, const std::shared_ptr<std::map<std::wstring, bool>>& answers,
    Command* stepHead)
{
    if (!text) {
        return;
    }
    // The answer map goes in before the command runs, so a caller passing the same map for several
    // texts carries earlier answers over.
    auto command = DocumentCommand::createFindAndReplaceTimestampsCommand(text, Range::NULL_RANGE);
    command->setTimestampContext(answers);
    command->execute();
    // The replacement has already run by now; a null `stepHead` only leaves it unbundled.
    if (stepHead) {
        stepHead->bundleWith(command.get());
    }
}

std::shared_ptr<Person> TextImportHooks::createPerson(const std::shared_ptr<Text>& text,
                                                      const std::wstring& name)
{
    if (!text || name.empty()) {
        return nullptr;
    }
    // An empty name or null text yields null before any command exists; otherwise the person is
    // fetched from the command after firing.
    auto command = PersonCommand::createNewPersonCommand(name, text);
    command->fire();
    return command->getPerson();
}

void TextImportHooks::assignToPerson(const std::shared_ptr<Person>& person,
                                     const std::shared_ptr<Text>& text, const Range& range)
{
    if (!person || !text) {
        return;
    }
    // The meta info comes first because the range step attaches that object to `range`.
    const auto metaInfo =
        MetaInfoRegistry::createAndInsertPersonMetaInfo(person, text->getProject());
    PersonRangeSteps::fireNewMetaInfoRange(metaInfo, text, range, MergeIntent{1, 1});
}

TextImportHooks& TextImportHooks::get()
{
    static TextImportHooks steps;
    return steps;
}
