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
#include "import/Q7ProjectLoaderXml.h"
#include "utils/Definitions.h"
#include "utils/LongWork.h"

#include <boost/regex.hpp>
#include <wx/log.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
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
        LongWork::paceStep();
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
    m_speakerRangesLeftOut = 0;
    importDocument(text, element, true);
    if (m_speakerRangesLeftOut > 0) {
        const int count = m_speakerRangesLeftOut;
        wxLogWarning(
            "%d speaker ranges over turns with a range of their own were left out of \"%s\"", count,
            title);
        m_warnings.push_back(
            LoadResult::formatUtf8(count == 1 ? "LOAD_WARNING_SPEAKER_RANGE_LEFT_OUT"
                                              : "LOAD_WARNING_SPEAKER_RANGES_LEFT_OUT",
                                   {wxString(title), wxString::Format("%d", count)}));
        m_contentChanged = true;
    }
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
    removePersonCharsWithoutRange(text, title);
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
        LongWork::paceStep();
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

int Q7ProjectLoader::removePersonCharsWithoutRange(const std::shared_ptr<Text>& text,
                                                   const std::wstring& title)
{
    const std::list<int> marks = text->getPersonCharPositions();
    if (marks.empty()) {
        return 0;
    }
    // A mark keeps its place where a speaker range starts at it. Any other goes where it lies
    // strictly inside a range that starts at a mark (one speaker's range over two turns) or
    // where no range covers it at all: it would show a speaker the text does not have.
    std::vector<int> starts;
    std::vector<Range> marked;
    std::vector<Range> spoken;
    for (const MetaInfoRange* range : personRangesOf(*text)) {
        if (range->getLength() > 0) {
            starts.push_back(range->getStart());
            spoken.push_back(range->getRange());
        }
        if (text->isPersonCharAt(range->getStart())) {
            marked.push_back(range->getRange());
        }
    }
    const auto byStart = [](const Range& a, const Range& b) { return a.getStart() < b.getStart(); };
    std::sort(starts.begin(), starts.end());
    std::stable_sort(marked.begin(), marked.end(), byStart);
    std::stable_sort(spoken.begin(), spoken.end(), byStart);
    // The marks come in text order: one walk over each list of ranges finds, for each mark, the
    // furthest end of the ranges that start before it (or at it).
    auto nextMarked = marked.begin();
    auto nextSpoken = spoken.begin();
    int markedEnd = std::numeric_limits<int>::min();
    int spokenEnd = std::numeric_limits<int>::min();
    std::vector<int> removed;
    for (const int mark : marks) {
        LongWork::paceStep();
        for (; nextMarked != marked.end() && nextMarked->getStart() < mark; ++nextMarked) {
            markedEnd = std::max(markedEnd, nextMarked->getEnd());
        }
        for (; nextSpoken != spoken.end() && nextSpoken->getStart() <= mark; ++nextSpoken) {
            spokenEnd = std::max(spokenEnd, nextSpoken->getEnd());
        }
        if (std::binary_search(starts.begin(), starts.end(), mark)) {
            continue;
        }
        if (mark < markedEnd || spokenEnd <= mark) {
            removed.push_back(mark);
        }
    }
    if (removed.empty()) {
        return 0;
    }
    const PassageTimesKept times(text);
    const std::size_t timestamps = text->getTimestampsRef().size();
    // Tens of thousands of marks of a long transcript go in one pass over its content and
    // passages.
    const auto removal = BulkTimestampReplacementCommand::createRemoval(text, removed);
    if (!removal) {
        wxLogError("The speaker marks without a range could not be removed from \"%s\"", title);
        return 0;
    }
    const std::size_t onMarksAlone = removal->getState().removedPassages.size() + timestamps;
    removal->fireAndForget();
    const std::size_t dropped = onMarksAlone - text->getTimestampsRef().size();
    const int count = static_cast<int>(removed.size());
    wxLogWarning("%d speaker marks without a speaker range were removed from \"%s\"", count, title);
    m_warnings.push_back(LoadResult::formatUtf8(count == 1 ? "LOAD_WARNING_SPEAKER_MARK_REMOVED"
                                                           : "LOAD_WARNING_SPEAKER_MARKS_REMOVED",
                                                {wxString(title), wxString::Format("%d", count)}));
    if (dropped > 0) {
        m_warnings.push_back(
            LoadResult::formatUtf8("LOAD_WARNING_ON_SPEAKER_MARKS_DROPPED",
                                   {wxString(title), wxString::Format("%zu", dropped)}));
    }
    m_contentChanged = true;
    return count;
}
