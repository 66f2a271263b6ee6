/*
 * Cuts a text into contributions along its speakers' ranges and serialises the collected list for
 * a request. buildContributions does the main work: it clips the turns to the requested range,
 * lets the origin selector classify each part and prepares its text, carrying the paragraph number
 * from part to part. The addText overloads append its results, so the order of the calls is the
 * order of the conversation that toJson writes.
 */
#include "services/ai/Conversation.h"

#include "data/DocumentUtils.h"
#include "data/Person.h"
#include "data/PersonRegistry.h"
#include "data/Text.h"
#include "utils/Converter.h"

#include <jansson.h>

std::wstring Conversation::originTypeToString(OriginType type)
{
    switch (type) {
    case OriginType::INTERVIEW:
        return L"INTERVIEW";
    case OriginType::TEXT:
        return L"TEXT";
    case OriginType::USER:
        return L"USER";
    case OriginType::LLM:
        return L"LLM";
    }
    return L"UNKNOWN";
}

OriginType Conversation::interviewOriginSelector(const std::shared_ptr<Person>& person)
{
    return person ? OriginType::INTERVIEW : OriginType::TEXT;
}

Conversation::OriginSelector
Conversation::dialogOriginSelector(std::function<bool(const std::wstring&)> isLLM)
{
    // The predicate is moved into the returned function, which can therefore outlive the argument.
    // With an empty predicate every speaker counts as USER.
    return [isLLM = std::move(isLLM)](const std::shared_ptr<Person>& person) {
        if (!person) {
            return OriginType::TEXT;
        }
        return isLLM && isLLM(person->getName()) ? OriginType::LLM : OriginType::USER;
    };
}

void Conversation::personNameRangeModifier(Range& range, const std::shared_ptr<Person>& person)
{
    if (person) {
        // A negative prepend moves the start forward: a part from 10 to 30 becomes 11 to 30.
        range.prepend(-1);
    }
}

std::map<Range, Contribution> Conversation::buildContributions(
    const std::shared_ptr<Text>& text, const Range& range, const OriginSelector& originSelector,
    const RangeModifier& rangeModifier, std::optional<int> firstNumber, bool includeLeading)
{
    std::map<Range, Contribution> result;
    if (!text || range.getLength() <= 0) {
        return result;
    }
    struct Part {
        std::shared_ptr<Person> person;
        bool atTurnStart = false;
    };
    // The map puts the parts in range order whatever order the registry returns them in; the
    // running paragraph number depends on that.
    std::map<Range, Part> parts;
    for (const auto& [person, turn] : PersonRegistry::getPersonTextRanges(text)) {
        if (!turn.intersects(range)) {
            continue;
        }
        // A turn from 10 to 30 asked for from 15 gives the part 15 to 30. It does not start with
        // the speaker mark, so atTurnStart is false and the range modifier, which would cut a
        // character of real text, is skipped.
        const Range shared = turn.getIntersection(range);
        parts.emplace(shared, Part{person, shared.getStart() == turn.getStart()});
    }

    const auto select = [&](const std::shared_ptr<Person>& person) {
        return originSelector ? originSelector(person) : interviewOriginSelector(person);
    };
    int number = firstNumber.value_or(1);
    const auto prepare = [&](const Range& part) {
        ContentTransformer transformer = DocumentUtils::transform(text->getPlainContent(part));
        // The number the transformer reports after one part is passed to the next. A part that
        // reports none leaves it as it was.
        if (firstNumber) {
            transformer.toAIQuery(number);
            number = transformer.getLastParagraphNumber().value_or(number);
        } else {
            transformer.toAIContribution();
        }
        return transformer.result();
    };

    // With the range 0 to 100 and a first part at 12, the leading part is 0 to 12. Without any
    // turn the whole range is leading.
    const int leadingEnd = parts.empty() ? range.getEnd() : parts.begin()->first.getStart();
    const Range leading(range.getStart(), leadingEnd - range.getStart());
    // With numbering on, the leading part is prepared even if its text is then dropped, because
    // preparing it is what advances the number for the parts that follow.
    if (leading.getLength() > 0 && (includeLeading || firstNumber)) {
        std::wstring content = prepare(leading);
        if (includeLeading) {
            result.emplace(leading, Contribution{select(nullptr), {}, std::move(content)});
        }
    }
    for (const auto& [partRange, part] : parts) {
        Range changed = partRange;
        if (part.atTurnStart && rangeModifier) {
            rangeModifier(changed, part.person);
        }
        // The modifier can turn two parts into the same range. The first one stays, and the check
        // comes before prepare so that a skipped part does not advance the number.
        if (result.count(changed) != 0) {
            continue;
        }
        std::wstring content = prepare(changed);
        result.emplace(changed,
                       Contribution{select(part.person), part.person ? part.person->getName() : L"",
                                    std::move(content)});
    }
    return result;
}

std::map<Range, Contribution> Conversation::buildContributions(const std::shared_ptr<Text>& text,
                                                               const OriginSelector& originSelector,
                                                               const RangeModifier& rangeModifier,
                                                               std::optional<int> firstNumber,
                                                               bool includeLeading)
{
    // A null text becomes an empty range, for which the overload below returns no contributions.
    const Range whole = text ? Range(0, text->getContentLength()) : Range(0, 0);
    return buildContributions(text, whole, originSelector, rangeModifier, firstNumber,
                              includeLeading);
}

void Conversation::addText(const std::shared_ptr<Text>& text, const Range& range,
                           const OriginSelector& originSelector, const RangeModifier& rangeModifier,
                           std::optional<int> firstNumber, bool includeLeading)
{
    for (auto& [partRange, contribution] : buildContributions(
             text, range, originSelector, rangeModifier, firstNumber, includeLeading)) {
        m_contributions.push_back(std::move(contribution));
    }
}

void Conversation::addText(const std::shared_ptr<Text>& text, const OriginSelector& originSelector,
                           const RangeModifier& rangeModifier, std::optional<int> firstNumber,
                           bool includeLeading)
{
    const Range whole = text ? Range(0, text->getContentLength()) : Range(0, 0);
    addText(text, whole, originSelector, rangeModifier, firstNumber, includeLeading);
}

void Conversation::addContribution(Contribution contribution)
{
    m_contributions.push_back(std::move(contribution));
}

json_t* Conversation::toJson() const
{
    json_t* array = json_array();
    for (const Contribution& contribution : m_contributions) {
        json_t* object = json_object();
        const auto set = [object](const char* key, const std::wstring& value) {
            // The explicit length keeps an embedded null character from cutting the value short.
            // The "_new" calls take over the reference they are given, so the finished array owns
            // all its objects and one json_decref by the caller releases everything.
            const std::string utf8 = Converter::wstr2str(value);
            json_object_set_new(object, key, json_stringn(utf8.data(), utf8.size()));
        };
        set("originType", originTypeToString(contribution.originType));
        set("speaker", contribution.speaker);
        set("content", contribution.content);
        json_array_append_new(array, object);
    }
    return array;
}
