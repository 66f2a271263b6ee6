/*
 * Builds a detached quotation of a document passage: the constructor widens the range, copies its
 * text into a temporary project and lets copyPersons lay the speakers over it. Speaker turns are
 * worked from the last to the first, because a label put in at position 0 would shift any offset
 * still to be placed. The same widened range serves the text, the speaker offsets and
 * getSourceRange, so they stay in step. The destructor takes the project down again.
 */
#include "commands/TextPassageCopy.h"

#include "commands/CommandChain.h"
#include "commands/DocumentCommand.h"
#include "commands/PersonCommand.h"
#include "commands/PersonRangeSteps.h"
#include "data/Document.h"
#include "data/Memoable.h"
#include "data/MetaInfo.h"
#include "data/MetaInfoRange.h"
#include "data/PassageRegistry.h"
#include "data/Person.h"
#include "data/PersonRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"

#include <algorithm>

namespace {

const std::wstring DOTS = L"...";

void insertAtStart(const std::shared_ptr<Text>& target, const std::wstring& label)
{
    DocumentCommand::createInsertTextCommand(target, 0, label, {})->fire();
}

}  // namespace

TextPassageCopy::TextPassageCopy(const std::shared_ptr<Document>& document, const Range& range)
{
    if (!document || range.getLength() <= 0) {
        return;
    }
    Range widened = range;
    PersonRegistry::adjustRangeToPersons(document, widened);
    m_sourceDocument = document;
    m_sourceRange = widened;
    m_project = ProjectRegistry::create();
    m_project->setProjectType(ProjectType::TEMP);
    std::wstring name;
    // A document that is no Memoable leaves the copy's name empty.
    if (const auto owner = std::dynamic_pointer_cast<Memoable>(document)) {
        name = owner->getName();
    }
    m_text = std::make_shared<Text>(name, m_project, document, widened);
    copyPersons(document, widened, m_text);
    m_text->setUserTextEditingEnabled(false);
    m_text->setUserPersonEditingEnabled(false);
}

TextPassageCopy::~TextPassageCopy()
{
    // A copy made from a null document or an empty range has no project, so there is nothing to
    // take down.
    if (!m_project) {
        return;
    }
    // The persons go while the project is still registered, and this object's hold on the text is
    // dropped before the project is removed.
    PersonRegistry::clear(m_project);
    m_text.reset();
    ProjectRegistry::remove(m_project);
}

std::list<std::shared_ptr<MetaInfoRange>>
TextPassageCopy::getSourcePersonRanges(const std::shared_ptr<Document>& document,
                                       const Range& range)
{
    if (!document) {
        return {};
    }
    auto ranges = PassageRegistry::getMetaInfoRanges(
        document, [&range](const std::shared_ptr<MetaInfoRange>& candidate) {
            // The tag test here is what makes the static_pointer_cast to PersonMetaInfo in
            // copyPersons valid.
            return candidate->getMetaInfo() &&
                   candidate->getMetaInfo()->getTagValue() == MetaInfoType::PERSON_META_INFO &&
                   candidate->intersects(range);
        });
    // std::list::sort is stable.
    ranges.sort(
        [](const std::shared_ptr<MetaInfoRange>& a, const std::shared_ptr<MetaInfoRange>& b) {
            return a->getStart() > b->getStart();
        });
    return ranges;
}

void TextPassageCopy::copyPersons(const std::shared_ptr<Document>& source, const Range& range,
                                  const std::shared_ptr<Text>& target)
{
    if (!source || !target) {
        return;
    }
    const auto speakerRanges = getSourcePersonRanges(source, range);
    // Read before any label goes in, so it tells whether the copied text itself begins with a
    // mark.
    const std::list<int> marks = target->getPersonCharPositions();
    const bool startsWithMarker = !marks.empty() && marks.front() == 0;
    bool beginningCovered = false;
    for (const auto& speakerRange : speakerRanges) {
        const auto& sourcePerson =
            std::static_pointer_cast<PersonMetaInfo>(speakerRange->getMetaInfo())->getPerson();
        // A turn without a person is skipped before it can count as covering the beginning, so a
        // copy that opens with one gets the dots.
        if (!sourcePerson) {
            continue;
        }
        const std::wstring name = sourcePerson->getName();
        std::shared_ptr<Person> person = PersonRegistry::findPersonByName(target, name);
        if (!person) {
            // The person this command made, not the project's recent person: the target may
            // share its project with the source and its other documents.
            const auto create = PersonCommand::createNewPersonCommand(name, target);
            create->fire();
            person = create->getPerson();
        }
        if (!person) {
            continue;
        }
        // With a range from 100 to 150 and a turn from 90 to 120, the shared part is 100 to 120
        // and becomes 0 to 20 in the target; as the turn began before 100, it gets mark and dots
        // and grows by their length.
        Range placed = speakerRange->getRange().getIntersection(range);
        placed.move(-range.getStart());
        if (placed.getStart() == 0) {
            beginningCovered = true;
            std::wstring label;
            if (speakerRange->getStart() < range.getStart()) {
                label = PERSON_STRING + DOTS;
            } else if (speakerRange->getStart() == range.getStart() && !startsWithMarker) {
                label = PERSON_STRING;
            }
            if (!label.empty()) {
                insertAtStart(target, label);
                placed.append(static_cast<int>(label.size()));
            }
        }
        CommandChain chain(target->getProject(), -1);
        PersonRangeSteps::chainInsertPersonRange(chain, person, target, placed, MergeIntent{0, 0});
        chain.fire();
    }
    if (!beginningCovered) {
        insertAtStart(target, DOTS);
    }
}
