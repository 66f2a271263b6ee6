// The document readers of the project file reader: content, stylings, meta-information ranges,
// codings, timestamps, comments, memos and item times.
#include "import/Q7ProjectLoader.h"

#include "data/AIComment.h"
#include "data/Code.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/Document.h"
#include "data/DocumentRegistry.h"
#include "data/LifeCycle.h"
#include "data/Memo.h"
#include "data/Memoable.h"
#include "data/MetaInfo.h"
#include "data/MetaInfoRange.h"
#include "data/PassageRegistry.h"
#include "data/Project.h"
#include "data/StyleList.h"
#include "data/Text.h"
#include "import/Q7ProjectLoaderXml.h"
#include "utils/Definitions.h"
#include "utils/LongWork.h"
#include "utils/timestamp/Timestamp.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

using X = Q7ProjectXml;

namespace {

constexpr wchar_t TIMESTAMP_CHAR = static_cast<wchar_t>(62581);

/// The integer attribute; a missing, empty or malformed one, or one out of the range of int,
/// is a fault of the file.
int intAttr(const X::DOMElement* element, const char16_t* name)
{
    const std::string text = X::asciiNumber(X::view(element->getAttribute(name)));
    const std::optional<int> value = XmlUtils::parseXmlInt(text);
    if (!value) {
        throw XmlNumberFormatError("Attribute '" + X::asciiNumber(name) + "' holds '" + text +
                                   "', which is no number in the range of int");
    }
    return *value;
}

Style styleOfType(std::u16string_view type)
{
    if (type == u"bold") {
        return Style::BOLD;
    }
    if (type == u"italic") {
        return Style::ITALIC;
    }
    if (type == u"underline") {
        return Style::UNDERLINE;
    }
    if (type == u"strikethrough") {
        return Style::STRIKETHROUGH;
    }
    if (type == u"emphase") {
        return Style::EMPHASIS;
    }
    return Style::NONE;
}

/// The milliseconds of a twelve-character media time "HH:MM:SS,mmm"; 0 for any other form.
long mediaMillis(std::u16string_view time)
{
    if (time.size() != 12 || time[2] != u':' || time[5] != u':' || time[8] != u',') {
        return 0;
    }
    for (const size_t i : {0, 1, 3, 4, 6, 7, 9, 10, 11}) {
        if (time[i] < u'0' || time[i] > u'9') {
            return 0;
        }
    }
    const auto digit = [&time](size_t i) { return static_cast<long>(time[i] - u'0'); };
    return ((digit(0) * 10 + digit(1)) * 3600 + (digit(3) * 10 + digit(4)) * 60 +
            (digit(6) * 10 + digit(7))) *
               1000 +
           digit(9) * 100 + digit(10) * 10 + digit(11);
}

/// Where a range read from a file lies against its document's content.
enum class Fit { INSIDE, SHORTENED, OUTSIDE };

/// Fits a range (as its constructor normalised it) into a content of `length` before anything
/// walks its positions: one that starts past the end, or at the end unless it is empty and
/// `emptyAtEnd` allows that, lies OUTSIDE; one that reaches past the end is shortened to end
/// there.
Fit fitIntoContent(Range& range, int length, bool emptyAtEnd)
{
    const int start = range.getStart();
    if (start < 0 || range.getLength() < 0 || start > length ||
        (start == length && !(emptyAtEnd && range.getLength() == 0))) {
        return Fit::OUTSIDE;
    }
    if (std::int64_t{start} + range.getLength() > length) {
        range.setLength(length - start);
        return Fit::SHORTENED;
    }
    return Fit::INSIDE;
}

/// Switches a document's notifications off for a scope and restores them.
class QuietDocument {
public:
    explicit QuietDocument(Document& document)
        : m_document(document), m_previous(document.getInfoOnUpdate())
    {
        m_document.setInfoOnUpdate(false);
    }
    ~QuietDocument() { m_document.setInfoOnUpdate(m_previous); }
    QuietDocument(const QuietDocument&) = delete;
    QuietDocument& operator=(const QuietDocument&) = delete;

private:
    Document& m_document;
    bool m_previous;
};

}  // namespace

Range Q7ProjectLoader::importRange(XmlTreeElement* element)
{
    return Range(intAttr(element, u"start"), intAttr(element, u"length"));
}

void Q7ProjectLoader::importDocument(const std::shared_ptr<Document>& document,
                                     XmlTreeElement* element, bool withCodings)
{
    const QuietDocument quiet(*document);
    X::DOMElement* content = X::getDirectChild(element, u"content");
    if (X::hasChildElements(content)) {
        // One string for the text: a string per paragraph costs an allocation and a release
        // each, a third of a second in a transcript of 400,000 turns. It is handed over, not
        // copied: the copy of a 50 MB text and its release held the window for 0.1 s.
        ImportedContent imported = importContent(content);
        document->setContent(std::move(imported.text), std::move(imported.starts));
    }
    if (X::DOMElement* stylings = X::getDirectChild(element, u"stylings")) {
        importStylings(document, stylings);
    }
    if (X::DOMElement* ranges = X::getDirectChild(element, u"metaInfoRanges")) {
        if (m_deferParts) {
            m_deferredRanges.emplace_back(document, ranges);
        } else {
            importMetaInfoRanges(document, ranges);
        }
    }
    if (withCodings) {
        if (X::DOMElement* codings = X::getDirectChild(element, u"codings")) {
            if (m_deferParts) {
                m_deferredCodings.emplace_back(document, codings);
            } else {
                importCodings(document, codings);
            }
        }
    }
}

Q7ProjectLoader::ImportedContent Q7ProjectLoader::importContent(XmlTreeElement* element)
{
    ImportedContent content;
    std::size_t length = 0;
    for (X::DOMElement* child = element->getFirstElementChild(); child != nullptr;
         child = child->getNextElementSibling()) {
        length += X::textContent(child).size() + 1;
    }
    content.text.reserve(length);
    content.starts.reserve(static_cast<size_t>(X::countChildElements(element)));
    for (X::DOMElement* child = element->getFirstElementChild(); child != nullptr;
         child = child->getNextElementSibling()) {
        LongWork::paceStep();
        if (!content.starts.empty()) {
            content.text += PAR_CHAR;
        }
        content.starts.push_back(static_cast<int>(content.text.size()));
        X::appendWide(content.text, X::textContent(child));
    }
    return content;
}

void Q7ProjectLoader::fitWrittenPassage(Passage& passage) const
{
    // The current format holds the ranges as the program had them in memory, white space at an
    // end included (an edit may leave a coding ending in a blank): trimming them would make a
    // saved project come back other than it was. The earlier generations' writers are trimmed.
    if (m_generation != Generation::V3) {
        passage.trim();
    }
    passage.extendEmptyPassage();
}

bool Q7ProjectLoader::fitRange(Range& range, int contentLength, bool emptyAtEnd)
{
    switch (fitIntoContent(range, contentLength, emptyAtEnd)) {
    case Fit::INSIDE:
        return true;
    case Fit::SHORTENED:
        ++m_trimmedRanges;
        return true;
    case Fit::OUTSIDE:
        break;
    }
    ++m_droppedRanges;
    return false;
}

void Q7ProjectLoader::importStylings(const std::shared_ptr<Document>& document,
                                     XmlTreeElement* element)
{
    const int length = document->getContentLength();
    for (X::DOMElement* child = element->getFirstElementChild(); child != nullptr;
         child = child->getNextElementSibling()) {
        LongWork::paceStep();
        Range range = importRange(child);
        if (!fitRange(range, length, true)) {
            continue;
        }
        const Style style = styleOfType(X::view(child->getAttribute(u"type")));
        // A type the format does not know carries no style bit: nothing to add.
        if (style != Style::NONE) {
            document->addStyling(range, style);
        }
    }
}

void Q7ProjectLoader::importMetaInfoRanges(const std::shared_ptr<Document>& document,
                                           XmlTreeElement* element)
{
    struct ReadRange {
        XmlTreeElement* element;
        Range range;
        const std::shared_ptr<MetaInfo>* metaInfo;
    };
    std::vector<ReadRange> read;
    read.reserve(static_cast<std::size_t>(X::countChildElements(element)));
    for (X::DOMElement* child = element->getFirstElementChild(); child != nullptr;
         child = child->getNextElementSibling()) {
        LongWork::paceStep();
        const auto found = m_metaInfos.find(X::attr(child, u"metaInfo"));
        read.push_back(
            {child, importRange(child), found != m_metaInfos.end() ? &found->second : nullptr});
    }
    // A transcript's speaker ranges are fitted to its marks as the file has them, before they
    // are checked against the content: a range that starts a character off its mark reaches
    // one past the end.
    if (dynamic_cast<const Text*>(document.get()) != nullptr) {
        std::vector<Range*> speakers;
        std::vector<std::size_t> speakerAt;
        for (std::size_t i = 0; i < read.size(); ++i) {
            ReadRange& each = read[i];
            if (each.metaInfo != nullptr &&
                std::dynamic_pointer_cast<PersonMetaInfo>(*each.metaInfo) != nullptr) {
                speakers.push_back(&each.range);
                speakerAt.push_back(i);
            }
        }
        // A speaker's turns that the file joined in one range come back as a range each, of the
        // same speaker and times, each right behind the range it was cut from: stored in the
        // file's order, which is the order of positions, the passages go behind each other.
        // A range left out goes with its element: its turn has another speaker's range.
        // A pass over the whole text and its ranges: aside, on what only this reader touches.
        SpeakerFit fit;
        const std::wstring& content = document->getContent();
        LongWork::runAsideStep([&] { fit = fitSpeakerRangesToMarks(content, speakers); },
                               content.size());
        if (!fit.turns.empty() || !fit.leftOut.empty()) {
            std::vector<ReadRange> all;
            all.reserve(read.size() + fit.turns.size());
            auto turn = fit.turns.begin();
            auto leftOut = fit.leftOut.begin();
            for (std::size_t i = 0; i < read.size(); ++i) {
                if (leftOut != fit.leftOut.end() && speakerAt[*leftOut] == i) {
                    ++leftOut;
                    continue;
                }
                all.push_back(read[i]);
                for (; turn != fit.turns.end() && speakerAt[turn->first] == i; ++turn) {
                    all.push_back(read[i]);
                    all.back().range = turn->second;
                }
            }
            m_speakerRangesLeftOut += static_cast<int>(fit.leftOut.size());
            read.swap(all);
        }
    }
    const int length = document->getContentLength();
    for (ReadRange& each : read) {
        LongWork::paceStep();
        // Outside the text a range would break the passage index (its end may not even be a
        // number).
        if (!fitRange(each.range, length, true) || each.metaInfo == nullptr) {
            continue;
        }
        const std::shared_ptr<MetaInfo>& metaInfo = *each.metaInfo;
        const std::shared_ptr<MetaInfoRange> metaInfoRange =
            PassageRegistry::createMetaInfoRange(document, each.range, metaInfo);
        importLifeCycle(each.element, *metaInfoRange);
        PassageRegistry::insert(metaInfoRange, false);
        if (const auto anchor = std::dynamic_pointer_cast<AnchorMetaInfo>(metaInfo)) {
            const std::string id = X::attr(each.element, u"id");
            if (const auto ends = m_anchorEnds.find(X::attr(each.element, u"metaInfo"));
                ends != m_anchorEnds.end()) {
                if (ends->second.first == id) {
                    anchor->setSrcMetaInfoRange(metaInfoRange);
                }
                if (ends->second.second == id) {
                    anchor->setDstMetaInfoRange(metaInfoRange);
                }
            }
        }
    }
}

void Q7ProjectLoader::importCodings(const std::shared_ptr<Document>& document,
                                    XmlTreeElement* element)
{
    const int length = document->getContentLength();
    std::vector<std::shared_ptr<Coding>> codings;
    codings.reserve(static_cast<size_t>(X::countChildElements(element)));
    for (X::DOMElement* child = element->getFirstElementChild(); child != nullptr;
         child = child->getNextElementSibling()) {
        LongWork::paceStep();
        // A coding that starts at the end has no character to code; one reaching past it would
        // be trimmed one invisible position at a time.
        Range range = importRange(child);
        if (!fitRange(range, length, false)) {
            continue;
        }
        const auto code = m_codes.find(X::view(child->getAttribute(u"code")));
        if (code == m_codes.end()) {
            continue;
        }
        auto coding = std::make_shared<Coding>(document, range, code->second);
        fitWrittenPassage(*coding);
        importLifeCycle(child, *coding);
        codings.push_back(std::move(coding));
    }
    if (!codings.empty()) {
        PassageRegistry::bulkInsert(codings);
    }
}

void Q7ProjectLoader::importTimestamps(const std::shared_ptr<Document>& document,
                                       XmlTreeElement* element)
{
    const std::shared_ptr<Text> text = std::dynamic_pointer_cast<Text>(document);
    if (!text) {
        return;
    }
    std::vector<int> placeholders;
    const std::wstring& content = text->getContent();
    for (size_t i = 0; i < content.size(); ++i) {
        if (content[i] == TIMESTAMP_CHAR) {
            placeholders.push_back(static_cast<int>(i));
        }
    }
    const int count = X::countChildElements(element);
    const bool byPlaceholder = count == static_cast<int>(placeholders.size());
    std::vector<TimestampEntry> entries;
    entries.reserve(static_cast<size_t>(count));
    int k = 0;
    const int length = text->getContentLength();
    for (X::DOMElement* child = element->getFirstElementChild(); child != nullptr;
         child = child->getNextElementSibling(), ++k) {
        LongWork::paceStep();
        const int position =
            byPlaceholder ? placeholders[static_cast<size_t>(k)] : intAttr(child, u"pos");
        if (position < 0 || position >= length) {
            ++m_droppedTimestamps;
            continue;
        }
        entries.emplace_back(position,
                             Timestamp(mediaMillis(X::view(child->getAttribute(u"time")))));
    }
    text->bulkInsertTimestamps(std::move(entries));
}

void Q7ProjectLoader::importComments(const std::shared_ptr<Document>& document,
                                     XmlTreeElement* element)
{
    const int length = document->getContentLength();
    for (X::DOMElement* child = element->getFirstElementChild(); child != nullptr;
         child = child->getNextElementSibling()) {
        LongWork::paceStep();
        // A comment may end one position past the content (after its last paragraph); one
        // that lies further out is left out.
        const Range range = importRange(child);
        if (std::int64_t{range.getStart()} + range.getLength() > std::int64_t{length} + 1) {
            ++m_droppedRanges;
            continue;
        }
        const bool aiComment = isProjectElement(child, u"aicomment");
        std::shared_ptr<Comment> comment;
        if (aiComment) {
            comment = PassageRegistry::createAIComment(document, range);
        } else {
            comment = PassageRegistry::create(document, range);
        }
        importLifeCycle(child, *comment);
        X::DOMElement* memos = X::getDirectChild(child, u"memos");
        if (aiComment) {
            if (memos != nullptr) {
                bool impulse = false;
                int plainMemos = 0;
                for (X::DOMElement* memo = memos->getFirstElementChild(); memo != nullptr;
                     memo = memo->getNextElementSibling()) {
                    LongWork::paceStep();
                    impulse = impulse || isProjectElement(memo, u"impuls");
                    plainMemos += isProjectElement(memo, u"memo") ? 1 : 0;
                }
                // An AI comment of an earlier writer kept its one impulse as a plain memo.
                const bool singleMemoIsImpulse = !impulse && plainMemos == 1;
                for (X::DOMElement* memo = memos->getFirstElementChild(); memo != nullptr;
                     memo = memo->getNextElementSibling()) {
                    LongWork::paceStep();
                    importMemo(memo, comment,
                               singleMemoIsImpulse && isProjectElement(memo, u"memo"), nullptr);
                }
            } else {
                importMemo(child, comment, true, nullptr);
            }
        } else if (memos != nullptr) {
            importMemos(memos, comment);
        } else {
            // Earlier generations: the comment element holds the document of its one memo.
            const std::shared_ptr<Memo> memo = DocumentRegistry::createMemo(comment);
            DocumentRegistry::insert(memo, -1, m_project, false);
            importDocument(memo, child, true);
            importLifeCycle(child, *memo);
            comment->addMemo(memo);
        }
        fitWrittenPassage(*comment);
        PassageRegistry::insert(comment, false);
    }
}

void Q7ProjectLoader::importMemo(XmlTreeElement* element, const std::shared_ptr<Memoable>& owner,
                                 bool asImpulse, std::shared_ptr<Memo> target)
{
    if (!target) {
        if (asImpulse || isProjectElement(element, u"impuls")) {
            target = DocumentRegistry::createImpuls(owner);
        } else {
            target = DocumentRegistry::createMemo(owner);
        }
    }
    DocumentRegistry::insert(target, -1, m_project, false);
    owner->addMemo(target);
    if (element != nullptr) {
        importDocument(target, element, true);
        importLifeCycle(element, *target);
    }
}

void Q7ProjectLoader::importMemos(XmlTreeElement* memosElement,
                                  const std::shared_ptr<Memoable>& owner)
{
    if (memosElement == nullptr) {
        return;
    }
    for (X::DOMElement* child = memosElement->getFirstElementChild(); child != nullptr;
         child = child->getNextElementSibling()) {
        LongWork::paceStep();
        importMemo(child, owner, false, nullptr);
    }
}

void Q7ProjectLoader::importOwnedMemos(XmlTreeElement* ownerElement,
                                       const std::shared_ptr<Memoable>& owner)
{
    if (X::DOMElement* memos = X::getDirectChild(ownerElement, u"memos")) {
        importMemos(memos, owner);
    } else if (X::DOMElement* memo = X::getDirectChild(ownerElement, u"memo")) {
        importMemo(memo, owner, false, nullptr);
    }
}

void Q7ProjectLoader::ensureObjectComment(const std::shared_ptr<Memoable>& owner)
{
    if (owner->hasMemos(TypeFilter<Memo>::exact(DataItemType::MEMO))) {
        return;
    }
    const std::shared_ptr<Memo> memo = DocumentRegistry::createMemo(owner);
    DocumentRegistry::insert(memo, -1, m_project, false);
    owner->addMemo(memo);
}

void Q7ProjectLoader::importLifeCycle(XmlTreeElement* element, LifeCycle& lifeCycle)
{
    // One look-up of each attribute: every item of the file has both.
    if (const XmlTreeAttribute* created = element->getAttributeNode(u"createdUTC")) {
        lifeCycle.setCreated(XmlUtils::xmlCh2Str(created->getValue()));
    }
    if (const XmlTreeAttribute* modified = element->getAttributeNode(u"modifiedUTC")) {
        lifeCycle.setModified(XmlUtils::xmlCh2Str(modified->getValue()));
    }
}
