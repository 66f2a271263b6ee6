#include "services/ai/Conversation.h"

#include "data/Person.h"
#include "data/PersonRegistry.h"
#include "data/Text.h"
#include "utils/Definitions.h"

#include <algorithm>

OriginType Conversation::interviewOriginSelector(const std::shared_ptr<Person>& /*person*/)
{
    return OriginType::INTERVIEW;
}

Range Conversation::personNameRangeModifier(const std::shared_ptr<Text>& text, const Range& range)
{
    if (!text || range.getLength() <= 0) {
        return range;
    }
    const std::wstring& content = text->getContent();
    if (range.getStart() < static_cast<int>(content.size()) &&
        content[static_cast<std::size_t>(range.getStart())] == PERSON_CHAR) {
        return Range(range.getStart() + 1, range.getLength() - 1);
    }
    return range;
}

void Conversation::addText(const std::shared_ptr<Text>& text, const OriginSelector& originSelector,
                           const RangeModifier& rangeModifier, std::optional<int> paragraph,
                           bool skipEmpty)
{
    if (!text) {
        return;
    }
    const int length = text->getContentLength();
    std::vector<Range> turns;
    PersonRegistry::findPersonsRanges(text, Range(0, length), turns);
    if (turns.empty() || turns.front().getStart() > 0) {
        const int end = turns.empty() ? length : turns.front().getStart();
        turns.insert(turns.begin(), Range(0, end));
    }
    int number = paragraph.value_or(0);
    for (const Range& turn : turns) {
        const Range range = rangeModifier ? rangeModifier(text, turn) : turn;
        std::wstring content = text->getPlainContent(range);
        std::replace(content.begin(), content.end(), PAR_CHAR, L'\n');
        const bool blank = content.find_first_not_of(L" \t\n\r") == std::wstring::npos;
        if (skipEmpty && blank) {
            continue;
        }
        if (paragraph) {
            content = L"[" + std::to_wstring(number++) + L"] " + content;
        }
        const std::optional<std::shared_ptr<Person>> person =
            PersonRegistry::getPerson(text, turn.getStart());
        const std::shared_ptr<Person> speaker = person ? *person : nullptr;
        addContribution(
            Contribution{speaker ? speaker->getName() : std::wstring(), std::move(content),
                         originSelector ? originSelector(speaker) : OriginType::INTERVIEW});
    }
}

void Conversation::addContribution(Contribution contribution)
{
    m_contributions.push_back(std::move(contribution));
}
