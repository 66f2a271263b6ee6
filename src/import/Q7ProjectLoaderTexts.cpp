// Text reading of the project file reader: title, media, time offset, and the speakers brought
// into the current form (speaker marks at the start of each turn).
#include "import/Q7ProjectLoader.h"

#include "commands/BulkTimestampReplacementCommand.h"
#include "commands/DocumentCommand.h"
#include "commands/PersonRangeSteps.h"
#include "data/LifeCycle.h"
#include "data/MergeIntent.h"
#include "data/MetaInfo.h"
#include "data/MetaInfoRange.h"
#include "data/MetaInfoRegistry.h"
#include "data/Passage.h"
#include "data/PassageRegistry.h"
#include "data/Person.h"
#include "data/PersonRegistry.h"
#include "data/Project.h"
#include "data/Text.h"
#include "import/ProjectLoadHooks.h"
#include "import/Q7ProjectLoaderXml.h"

#include <boost/regex.hpp>

#include <algorithm>
#include <cctype>
#include <climits>
#include <limits>
#include <map>
#include <vector>

using X = Q7ProjectXml;

namespace {

/// "timeOffset" as a signed 64-bit number: the leading integer of the text (white space before
/// it skipped). A text that does not start with a number, or a number out of range, is a fault
/// of the file.
std::int64_t readTimeOffset(const std::string& text)
{
    const std::optional<std::int64_t> offset = X::leadingInteger(text);
    if (!offset) {
        throw ProjectFileError("The time offset '" + text +
                               "' is not a number in the range of 64 bits");
    }
    return *offset;
}

bool isPersonRange(const MetaInfoRange* range)
{
    return range != nullptr &&
           std::dynamic_pointer_cast<PersonMetaInfo>(range->getMetaInfo()) != nullptr;
}

/// The ranges of the text's speakers, in position order; a few hundred thousand in a long
/// transcript, listed without a reference or list node each.
std::vector<const MetaInfoRange*> personRangesOf(const Text& text)
{
    std::vector<const MetaInfoRange*> ranges;
    for (const MetaInfoRange* range :
         PassageRegistry::getMetaInfoRangePointersInPositionOrder(&text)) {
        ProjectLoadHooks::pace();
        if (isPersonRange(range)) {
            ranges.push_back(range);
        }
    }
    return ranges;
}

/// Keeps the times of a document's passages across the content edits of the speaker migration:
/// the edits move and resize passages, which would otherwise stamp them with the load time and
/// lose the times the file holds.
class PassageTimesKept {
public:
    explicit PassageTimesKept(const std::shared_ptr<Document>& document)
    {
        for (std::shared_ptr<Passage>& passage : PassageRegistry::getPassages(document)) {
            const LifeCycle times = *passage;
            m_times.emplace_back(std::move(passage), times);
        }
    }
    ~PassageTimesKept()
    {
        for (const auto& [passage, times] : m_times) {
            static_cast<LifeCycle&>(*passage) = times;
        }
    }
    PassageTimesKept(const PassageTimesKept&) = delete;
    PassageTimesKept& operator=(const PassageTimesKept&) = delete;

private:
    std::vector<std::pair<std::shared_ptr<Passage>, LifeCycle>> m_times;
};

}  // namespace

std::shared_ptr<Text> Q7ProjectLoader::loadText(const std::shared_ptr<Text>& text,
                                                XmlTreeElement* element)
{
    const std::wstring title = X::wattr(element, u"title");
    const std::string res = X::attr(element, u"res");
    const std::string id = X::attr(element, u"id");
    const std::string timeOffset = X::attr(element, u"timeOffset");
    if (!timeOffset.empty()) {
        text->setTimeOffset(readTimeOffset(timeOffset));
    }
    const bool previous = text->getInfoOnUpdate();
    text->setInfoOnUpdate(false);
    importDocument(text, element, true);
    if (X::DOMElement* timestamps = X::getDirectChild(element, u"timestamps")) {
        importTimestamps(text, timestamps);
    }
    if (X::DOMElement* comments = X::getDirectChild(element, u"comments")) {
        importComments(text, comments);
    }
    if (X::DOMElement* persons = X::getDirectChild(element, u"persons")) {
        importPersons(text, persons);
        assignLabelledSpeakers(text);
    }
    migratePersonChars(text);
    removePersonCharsWithoutRange(text);
    removePersonCharsWithoutSpeaker(text);
    text->setInfoOnUpdate(previous);
    if (!id.empty()) {
        m_texts.emplace(id, text);
    }
    text->setTitle(title);
    text->setMediaFile(getResource(res));
    importLifeCycle(element, *text);
    return text;
}

void Q7ProjectLoader::importPersons(const std::shared_ptr<Text>& text,
                                    XmlTreeElement* personsElement)
{
    for (X::DOMElement* child = personsElement->getFirstElementChild(); child != nullptr;
         child = child->getNextElementSibling()) {
        ProjectLoadHooks::pace();
        auto person = std::make_shared<Person>(X::wattr(child, u"name"), text, m_project);
        PersonRegistry::insert(person, text, -1, true);
    }
}

void Q7ProjectLoader::assignLabelledSpeakers(const std::shared_ptr<Text>& text)
{
    const std::wstring content = text->getContent();
    std::map<Range, std::shared_ptr<Person>> labels;
    for (const std::shared_ptr<Person>& person : PersonRegistry::getPersons(text)) {
        const boost::wregex pattern = Text::createPersonRegex(*person, true);
        auto from = content.cbegin();
        boost::wsmatch match;
        while (from != content.cend() &&
               boost::regex_search(from, content.cend(), match, pattern)) {
            const int p = static_cast<int>(match[0].first - content.cbegin());
            const int n = static_cast<int>(match[0].length());
            const int s = content[static_cast<size_t>(p)] == L'\u2029' ? p + 1 : p;
            const int length = s != 0 ? n - 1 : n;
            labels.emplace(Range(s, length), person);
            from = match[0].second;
            if (n == 0) {
                break;
            }
        }
    }
    for (auto it = labels.begin(); it != labels.end(); ++it) {
        const auto next = std::next(it);
        const int start = it->first.getStart();
        const int end = next != labels.end() ? next->first.getStart() : text->getContentLength();
        const std::shared_ptr<PersonMetaInfo> metaInfo =
            MetaInfoRegistry::createAndInsertPersonMetaInfo(it->second, m_project);
        PersonRangeSteps::fireNewMetaInfoRange(metaInfo, text, Range(start, end - start),
                                               MergeIntent{1, 1});
    }
}

void Q7ProjectLoader::migratePersonChars(const std::shared_ptr<Text>& text)
{
    const std::wstring& content = text->getContent();
    if (content.find(PERSON_STRING) != std::wstring::npos) {
        return;
    }
    std::vector<Range> labels;
    for (const std::shared_ptr<MetaInfoRange>& range : PassageRegistry::getMetaInfoRanges(text)) {
        const auto metaInfo = std::dynamic_pointer_cast<PersonMetaInfo>(range->getMetaInfo());
        if (!metaInfo || !metaInfo->getPerson()) {
            continue;
        }
        const std::wstring label = metaInfo->getPerson()->getName() + L":";
        const size_t start = static_cast<size_t>(std::max(0, range->getStart()));
        if (start > content.size() || content.compare(start, label.size(), label) != 0) {
            continue;
        }
        int length = static_cast<int>(label.size());
        if (start + label.size() < content.size() && content[start + label.size()] == L' ') {
            ++length;
        }
        labels.emplace_back(static_cast<int>(start), length);
    }
    if (labels.empty()) {
        return;
    }
    std::sort(labels.begin(), labels.end(),
              [](const Range& a, const Range& b) { return a.getStart() > b.getStart(); });
    const PassageTimesKept times(text);
    for (const Range& label : labels) {
        DocumentCommand::createInsertTextCommand(text, label.getEnd(), PERSON_STRING, {})
            ->fireAndForget();
        DocumentCommand::createDeleteContentCommand(text, label)->fireAndForget();
    }
}

void Q7ProjectLoader::removePersonCharsWithoutRange(const std::shared_ptr<Text>& text)
{
    const std::list<int> marks = text->getPersonCharPositions();
    if (marks.empty()) {
        return;
    }
    std::vector<Range> markedRanges;
    for (const MetaInfoRange* range : personRangesOf(*text)) {
        if (text->isPersonCharAt(range->getStart())) {
            markedRanges.push_back(range->getRange());
        }
    }
    // A mark strictly inside a marked range is dropped. The marks come in text order; with the
    // ranges in order of their starts, one walk over both finds them: a mark lies inside a
    // range exactly when the furthest end of the ranges that start before it lies after it.
    std::stable_sort(markedRanges.begin(), markedRanges.end(),
                     [](const Range& a, const Range& b) { return a.getStart() < b.getStart(); });
    std::vector<int> inside;
    auto next = markedRanges.begin();
    int furthestEnd = std::numeric_limits<int>::min();
    for (const int mark : marks) {
        ProjectLoadHooks::pace();
        for (; next != markedRanges.end() && next->getStart() < mark; ++next) {
            furthestEnd = std::max(furthestEnd, next->getEnd());
        }
        if (mark < furthestEnd) {
            inside.push_back(mark);
        }
    }
    removeMarks(text, inside);
}

void Q7ProjectLoader::removePersonCharsWithoutSpeaker(const std::shared_ptr<Text>& text)
{
    const std::list<int> marks = text->getPersonCharPositions();
    if (marks.empty()) {
        return;
    }
    std::vector<Range> spoken;
    for (const MetaInfoRange* range : personRangesOf(*text)) {
        if (range->getLength() > 0) {
            spoken.push_back(range->getRange());
        }
    }
    std::sort(spoken.begin(), spoken.end(),
              [](const Range& a, const Range& b) { return a.getStart() < b.getStart(); });
    // The furthest end among the ranges that start at or before each range's start.
    std::vector<int> reach(spoken.size());
    int furthest = INT_MIN;
    for (std::size_t i = 0; i < spoken.size(); ++i) {
        furthest = std::max(furthest, spoken[i].getEnd());
        reach[i] = furthest;
    }
    std::vector<int> orphans;
    for (const int mark : marks) {
        ProjectLoadHooks::pace();
        const auto after =
            std::upper_bound(spoken.begin(), spoken.end(), mark,
                             [](int position, const Range& r) { return position < r.getStart(); });
        const auto before = static_cast<std::size_t>(after - spoken.begin());
        if (before == 0 || reach[before - 1] <= mark) {
            orphans.push_back(mark);
        }
    }
    removeMarks(text, orphans);
}

void Q7ProjectLoader::removeMarks(const std::shared_ptr<Text>& text, const std::vector<int>& marks)
{
    if (marks.empty()) {
        return;
    }
    const PassageTimesKept times(text);
    // Tens of thousands of marks of a long transcript go in one pass over its content and
    // passages where their deletions only move and shrink what lies around them.
    if (const auto all = BulkTimestampReplacementCommand::createRemoval(text, marks)) {
        all->fireAndForget();
        return;
    }
    // From the end, so that each deletion leaves the positions of the marks before it.
    for (auto mark = marks.rbegin(); mark != marks.rend(); ++mark) {
        DocumentCommand::createDeleteContentCommand(text, Range(*mark, 1))->fireAndForget();
    }
}
