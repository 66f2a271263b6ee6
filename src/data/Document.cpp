/*
 * Holds a document's text with the start positions of its paragraphs, its styles and a cache of
 * person mark positions, and keeps starts and cache in step with edits of the text. An edit
 * records itself through `noteContentChange`, which counts a revision, and many edits then send an
 * event to `DocumentRegistry` through `notifyChange`. From the recorded revisions a reader learns
 * how much of the text at either end has stayed the same since it last looked. Passages and
 * speaker names are kept outside, in `DocumentOverlays`.
 */
#include "data/Document.h"

#include "data/DocumentOverlays.h"
#include "data/DocumentRegistry.h"
#include "data/Graphemes.h"
#include "data/LanguageText.h"
#include "data/MediaProvider.h"
#include "data/NullDocument.h"
#include "utils/Definitions.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <sstream>
#include <stdexcept>

namespace {

}  // namespace

Document::Document() : m_paraStarts{0}
{
    setTag(DataItemType::DOCUMENT, dataItemTagSet(DataItemType::DOCUMENT));
}

Document::Document(std::wstring content) : m_content(std::move(content))
{
    setTag(DataItemType::DOCUMENT, dataItemTagSet(DataItemType::DOCUMENT));
    deriveParaStarts();
}

Document::Document(std::wstring content, std::vector<int> paraStarts)
    : m_content(std::move(content)), m_paraStarts(std::move(paraStarts))
{
    setTag(DataItemType::DOCUMENT, dataItemTagSet(DataItemType::DOCUMENT));
    // Empty starts mean "not known" and are worked out from the text. A document has at least the
    // start 0, and code such as `appendDocument` reads the last start without a test.
    if (m_paraStarts.empty()) {
        deriveParaStarts();
    }
}

Document::Document(const std::vector<std::wstring>& paragraphs)
{
    setTag(DataItemType::DOCUMENT, dataItemTagSet(DataItemType::DOCUMENT));
    setContent(paragraphs);
}

Document::Document(const std::shared_ptr<Document>& source, const Range& range)
    : m_content(source->getSubcontent(range)), m_paraStarts{0}
{
    setTag(DataItemType::DOCUMENT, dataItemTagSet(DataItemType::DOCUMENT));
    // The starts are sorted: a copy of one paragraph of a long document costs its own starts.
    const std::vector<int>& starts = source->m_paraStarts;
    // The copy has its own start 0, so only starts strictly inside the range are taken over, made
    // relative to it. With starts 0, 5, 9 and a range from 5 to 11, the search begins at 9 and the
    // copy gets 0, 4.
    for (auto start = std::upper_bound(starts.begin(), starts.end(), range.getStart());
         start != starts.end() && *start < range.getEnd(); ++start) {
        m_paraStarts.push_back(*start - range.getStart());
    }
    m_styles = source->m_styles.subStyleList(range);
    // The styles were cut out at their positions in the source; the copy's text begins at 0, so
    // they move back by the start of the range.
    m_styles.shiftAll(-range.getStart());
}

// The base classes are built anew instead of copied, so the new object does not share the source's
// ownership state; only text, starts and styles come along.
Document::Document(const Document* other)
    : DataItem(), std::enable_shared_from_this<Document>(), LifeCycle(),
      m_content(other->m_content), m_paraStarts(other->m_paraStarts), m_styles(other->m_styles)
{
    setTag(DataItemType::DOCUMENT, dataItemTagSet(DataItemType::DOCUMENT));
}

Document::~Document() = default;

// A paragraph begins right after each `PAR_CHAR`: a separator at index 2 gives the starts 0, 3. A
// separator at the very end gives a last, empty paragraph whose start equals the content length.
void Document::deriveParaStarts()
{
    m_paraStarts.assign(1, 0);
    const std::wstring& content = m_content.get();
    for (std::size_t i = 0; i < content.size(); ++i) {
        if (content[i] == PAR_CHAR) {
            m_paraStarts.push_back(static_cast<int>(i) + 1);
        }
    }
}

bool Document::allowsUserAIImpulseCreation() const
{
    // Tests one bit of the tag set, not the item's own type, so it also covers types that merely
    // include this tag.
    return (getTagSet() & static_cast<std::uint64_t>(DataItemType::AI_DIALOG_REFERENCE)) == 0;
}

bool Document::allowsUserAIDialogCreation() const
{
    return allowsUserAIImpulseCreation();
}

bool Document::allowsPlayback() const
{
    return dynamic_cast<const MediaProvider*>(this) != nullptr;
}

bool Document::allowsUserPersonEditing() const
{
    const std::uint64_t tags = getTagSet();
    return m_userPersonEditingEnabled &&
           (tags & static_cast<std::uint64_t>(DataItemType::TEXT)) != 0 &&
           (tags & static_cast<std::uint64_t>(DataItemType::AI_DIALOG_REFERENCE)) == 0;
}

// Yields a plain `Document`, whatever the dynamic type of this object.
std::shared_ptr<Document> Document::clone() const
{
    return std::make_shared<Document>(this);
}

std::shared_ptr<Document> Document::getNullObject() const
{
    return DocumentRegistry::getNullDocument();
}

// Lenient on purpose of the callers that pass loose ranges: a start outside the text gives an
// empty string, a negative length means "to the end", and a length that is too large is cut off by
// `substr`.
std::wstring Document::getSubcontent(int start, int length) const
{
    if (start < 0 || start >= getContentLength()) {
        return {};
    }
    if (length < 0) {
        return m_content.get().substr(start);
    }
    return m_content.get().substr(start, length);
}

std::wstring Document::getSubcontent(const Range& range) const
{
    return getSubcontent(range.getStart(), range.getLength());
}

void Document::notifyChange(const Range& range, EditMode mode, DocumentProperty property)
{
    DocumentRegistry::updateNotification(DocumentChangeEvent(this, range, mode, property));
}

// Inserts characters without making new paragraph starts, even for a `PAR_CHAR` in the text, and
// without sending an event; `insertTextWithParStarts` adds both. A position equal to the content
// length is allowed and appends. The stylings are not moved here.
void Document::insertText(int pos, const std::wstring& text)
{
    if (pos < 0 || pos > getContentLength()) {
        throw std::out_of_range("Document::insertText: position " + std::to_string(pos) +
                                " outside the content of length " +
                                std::to_string(getContentLength()));
    }
    const int paragraph = getParagraphIndexByCharIndex(pos);
    const int length = static_cast<int>(text.size());
    // Only starts behind the paragraph of `pos` move, so text put at a paragraph's beginning joins
    // that paragraph. With starts 0, 5 and three characters inserted at 2, the starts become 0, 8.
    for (std::size_t k = static_cast<std::size_t>(paragraph) + 1; k < m_paraStarts.size(); ++k) {
        m_paraStarts[k] += length;
    }
    m_content.edit(text.size()).insert(static_cast<std::size_t>(pos), text);
    if (m_personMarksKnown) {
        // Keeps a filled cache sorted instead of searching the whole text again. Marks from `pos`
        // on move first, then the new ones go in front of them: with marks 2, 7 and three
        // characters inserted at 7 that hold a mark at offset 1, the result is 2, 8, 10.
        const auto at = std::lower_bound(m_personMarks.begin(), m_personMarks.end(), pos);
        for (auto it = at; it != m_personMarks.end(); ++it) {
            *it += length;
        }
        std::vector<int> inserted;
        for (auto found = text.find(PERSON_CHAR); found != std::wstring::npos;
             found = text.find(PERSON_CHAR, found + 1)) {
            inserted.push_back(pos + static_cast<int>(found));
        }
        m_personMarks.insert(at, inserted.begin(), inserted.end());
    }
    // The content has already grown, so taking off `length` leaves the number of old characters
    // behind the insertion.
    noteContentChange(pos, getContentLength() - pos - length);
}

void Document::insertTextWithParStarts(int pos, const std::wstring& text,
                                       std::vector<int> relStarts)
{
    // The order matters: the starts refer to text that must already be in place, and the event
    // comes last so that listeners see text and starts together.
    insertText(pos, text);
    insertParaStarts(pos, relStarts);
    notifyChange(Range(pos, static_cast<int>(text.size())), EditMode::INSERT,
                 DocumentProperty::CONTENT);
}

void Document::takeTextWithParStarts(std::wstring&& text, std::vector<int> relStarts)
{
    takeTextWithParStarts(SharedCharacters(std::move(text)), std::move(relStarts));
}

void Document::takeTextWithParStarts(const SharedCharacters& text, std::vector<int> relStarts)
{
    // True when the starts are strictly ascending and above 0, which lets them be appended as they
    // are behind the document's own start 0. Other lists need the sorting and the skipping of
    // duplicates done by `insertParaStarts`.
    const bool ascending = (relStarts.empty() || relStarts.front() > 0) &&
                           std::adjacent_find(relStarts.begin(), relStarts.end(),
                                              std::greater_equal<int>()) == relStarts.end();
    if (!isEmpty() || m_paraStarts != std::vector<int>{0} || !ascending) {
        insertTextWithParStarts(0, text.get(), std::move(relStarts));
        return;
    }
    // As `insertText(0, text)` and `insertParaStarts(0, relStarts)` leave an empty document.
    const int length = static_cast<int>(text.get().size());
    // Takes over the character holder itself instead of inserting its text, which is what this
    // shortcut for an empty document is for.
    m_content = text;
    m_personMarksKnown = false;
    noteContentChange(0, 0);
    if (!relStarts.empty()) {
        const int lastStart = relStarts.back();
        m_paraStarts.insert(m_paraStarts.end(), relStarts.begin(), relStarts.end());
        // A second revision, as on the long way round: the starts changed paragraphs up to the
        // last new one, and the characters after it count as unchanged.
        noteContentChange(0, length - lastStart);
    }
    notifyChange(Range(0, length), EditMode::INSERT, DocumentProperty::CONTENT);
}

// Adds paragraph starts given relative to `pos`: an entry 3 with `pos` 5 means 8. Starts already
// present are skipped, so the list has no duplicates from here, and a call that adds nothing
// records no revision.
void Document::insertParaStarts(int pos, const std::vector<int>& relStarts)
{
    if (relStarts.empty()) {
        return;
    }
    int cursor = std::max(getParagraphIndexByCharIndex(pos), 0);
    bool inserted = false;
    int lastStart = pos;
    for (int r : relStarts) {
        const int start = pos + r;
        lastStart = std::max(lastStart, start);
        // Quick test for a start equal to the one handled last or to the paragraph at `pos`, which
        // saves the search.
        if (start == m_paraStarts[cursor]) {
            continue;
        }
        // Keep the list ascending even for starts given out of order.
        auto place = std::lower_bound(m_paraStarts.begin(), m_paraStarts.end(), start);
        if (place != m_paraStarts.end() && *place == start) {
            cursor = static_cast<int>(place - m_paraStarts.begin());
            continue;
        }
        place = m_paraStarts.insert(place, start);
        cursor = static_cast<int>(place - m_paraStarts.begin());
        inserted = true;
    }
    if (inserted) {
        // What counts paragraphs learns of the new starts as of a change of the content; the
        // characters after the last new start stay in the paragraphs they were in.
        noteContentChange(pos, getContentLength() - lastStart);
    }
}

const std::vector<int>& Document::getPersonMarkPositions() const
{
    // Filled on first use. Edits either adjust the filled cache, as `insertText` and
    // `removeContent` do, or clear this flag so that the next call searches the text again.
    if (!m_personMarksKnown) {
        m_personMarks.clear();
        const std::wstring& content = m_content.get();
        for (auto at = content.find(PERSON_CHAR); at != std::wstring::npos;
             at = content.find(PERSON_CHAR, at + 1)) {
            m_personMarks.push_back(static_cast<int>(at));
        }
        m_personMarksKnown = true;
    }
    return m_personMarks;
}

// Must be called after the text has changed, since callers compute `tail` from the new length.
// `position` is the first character affected and `tail` the number of characters at the end that
// stayed. The two arrays are rings indexed by revision, so each entry replaces the one from
// `RECENT_CHANGES` revisions earlier.
void Document::noteContentChange(int position, int tail)
{
    ++m_contentRevision;
    m_recentChanges[m_contentRevision % RECENT_CHANGES] = position;
    m_recentTails[m_contentRevision % RECENT_CHANGES] = tail;
    onContentChanged();
}

int Document::getFirstChangeSince(std::uint64_t revision) const
{
    // No change since the current revision is reported as `INT_MAX`. A revision above the current
    // one is unknown here and counts as changed from the start.
    if (revision >= m_contentRevision) {
        return revision == m_contentRevision ? INT_MAX : 0;
    }
    // Older entries of the ring have been overwritten, so the answer falls back to "everything may
    // have changed". A gap of exactly `RECENT_CHANGES` still fits.
    if (m_contentRevision - revision > RECENT_CHANGES) {
        return 0;
    }
    int first = INT_MAX;
    // The smallest position of the missed changes bounds what stayed in front: after changes at 10
    // and then 4, only characters 0 to 3 are certain.
    for (std::uint64_t r = revision + 1; r <= m_contentRevision; ++r) {
        first = std::min(first, m_recentChanges[r % RECENT_CHANGES]);
    }
    return first;
}

int Document::getUnchangedTailSince(std::uint64_t revision) const
{
    if (revision >= m_contentRevision) {
        return revision == m_contentRevision ? getContentLength() : 0;
    }
    if (m_contentRevision - revision > RECENT_CHANGES) {
        return 0;
    }
    // Each change kept the characters behind it; those behind every one of them stayed.
    int tail = getContentLength();
    // For example, three characters inserted at 2 into ten leave a tail of 8; removing two at 4
    // from the resulting thirteen leaves 7. The answer for both is 7.
    for (std::uint64_t r = revision + 1; r <= m_contentRevision; ++r) {
        tail = std::min(tail, m_recentTails[r % RECENT_CHANGES]);
    }
    return tail;
}

// Adds no paragraph starts: a `PAR_CHAR` within the text does not begin a paragraph in the list.
void Document::appendText(const std::wstring& text)
{
    const int oldLength = getContentLength();
    m_content.edit(text.size()) += text;
    m_personMarksKnown = false;
    noteContentChange(oldLength, 0);
    notifyChange(Range(oldLength, static_cast<int>(text.size())), EditMode::APPEND,
                 DocumentProperty::CONTENT);
}

void Document::appendParagraph(const std::wstring& text)
{
    // The separator is a change of its own, before the one of the appended text.
    const int oldLength = getContentLength();
    m_content.edit() += PAR_CHAR;
    noteContentChange(oldLength, 0);
    // Taken after the separator was added and before the text is, so it is the position of the
    // text's first character.
    m_paraStarts.push_back(getContentLength());
    appendText(text);
}

void Document::removeContent(const Range& range)
{
    const int s = range.getStart();
    const int e = range.getEnd();
    if (range.getLength() < 0 || s < 0 || e > getContentLength()) {
        throw std::out_of_range("Document::removeContent: range (" + std::to_string(s) + ", " +
                                std::to_string(range.getLength()) +
                                ") outside the content of length " +
                                std::to_string(getContentLength()));
    }
    // Both paragraphs are looked up while starts and text are still in their old state; the
    // changes below would shift the answers.
    const int a = getParagraphIndexByCharIndex(s);
    const int b = getParagraphIndexByCharIndex(e);
    // The paragraph of the end merges into that of the start, so the starts after `a` up to and
    // including `b` go. With starts 0, 4, 8 and a removal from 2 to 6, the 4 goes and the 8
    // becomes 4.
    if (a < b) {
        m_paraStarts.erase(m_paraStarts.begin() + a + 1, m_paraStarts.begin() + b + 1);
    }
    for (std::size_t k = static_cast<std::size_t>(a) + 1; k < m_paraStarts.size(); ++k) {
        m_paraStarts[k] -= range.getLength();
    }
    if (s == 0 && e == getContentLength()) {
        // Characters shared with another holder (the undo of this removal) stay theirs whole:
        // no copy of what goes.
        m_content.assign(std::wstring());
    } else {
        m_content.edit().erase(static_cast<std::size_t>(s),
                               static_cast<std::size_t>(range.getLength()));
    }
    if (m_personMarksKnown) {
        // Marks inside the range go and later ones move back: marks 1, 5, 9 become 1, 6 when the
        // range from 4 to 7 is removed.
        const auto first = std::lower_bound(m_personMarks.begin(), m_personMarks.end(), s);
        const auto last = std::lower_bound(first, m_personMarks.end(), e);
        for (auto it = m_personMarks.erase(first, last); it != m_personMarks.end(); ++it) {
            *it -= range.getLength();
        }
    }
    noteContentChange(s, getContentLength() - s);
    // The range is in positions from before the removal; its characters no longer exist when the
    // event is sent.
    notifyChange(Range(s, range.getLength()), EditMode::DELETE, DocumentProperty::CONTENT);
}

// Replaces the text and drops all styles, unlike the overloads below, which keep them. It counts a
// revision but sends no event.
void Document::setContent(const std::vector<std::wstring>& paragraphs)
{
    m_paraStarts.clear();
    m_styles = StyleList();
    // Built at its final size: grown by appending, a long text would keep up to twice its
    // characters' memory for as long as it is open.
    std::wstring content;
    if (paragraphs.empty()) {
        m_paraStarts.push_back(0);
    } else {
        // One separator between each two paragraphs: for lengths 2 and 3 the total is 1 + 2 + 3 =
        // 6, with the starts 0, 3.
        std::size_t length = paragraphs.size() - 1;
        for (const std::wstring& paragraph : paragraphs) {
            length += paragraph.size();
        }
        content.reserve(length);
        m_paraStarts.reserve(paragraphs.size());
        for (const std::wstring& paragraph : paragraphs) {
            if (!m_paraStarts.empty()) {
                content += PAR_CHAR;
            }
            m_paraStarts.push_back(static_cast<int>(content.size()));
            content += paragraph;
        }
    }
    m_content.assign(std::move(content));
    m_personMarksKnown = false;
    noteContentChange(0, 0);
}

void Document::setContent(const std::wstring& content, std::vector<int> paraStarts)
{
    setContent(std::wstring(content), std::move(paraStarts));
}

void Document::setContent(std::wstring&& content, std::vector<int> paraStarts)
{
    m_content.assign(std::move(content));
    if (&paraStarts != &m_paraStarts) {
        m_paraStarts = std::move(paraStarts);
    }
    if (m_paraStarts.empty()) {
        deriveParaStarts();
    }
    m_personMarksKnown = false;
    noteContentChange(0, 0);
}

void Document::setContent(const SharedCharacters& content, std::vector<int> paraStarts)
{
    m_content = content;
    m_paraStarts = std::move(paraStarts);
    // As in the constructor, an empty list asks for the starts to be found in the new text, so
    // this has to follow the assignment of the content.
    if (m_paraStarts.empty()) {
        deriveParaStarts();
    }
    m_personMarksKnown = false;
    noteContentChange(0, 0);
}

void Document::shareContentOf(const Document& source)
{
    // Sharing replaces the characters outright, so a document with text of its own is refused
    // rather than emptied. Starts come along, while the styles of the source do not.
    if (!isEmpty()) {
        throw std::logic_error("Document::shareContentOf: the document has content already");
    }
    m_content = source.m_content;
    m_paraStarts = source.m_paraStarts;
    m_personMarksKnown = false;
    noteContentChange(0, 0);
    notifyChange(Range(0, getContentLength()), EditMode::INSERT, DocumentProperty::CONTENT);
}

void Document::insertStyling(const Range& range, Style style)
{
    const std::vector<Range> stylings = m_styles.getStylingsInRange(range, style);
    // Acts as a toggle: when a single styling is found and it passes the test against the range,
    // the style is taken away, otherwise it is added.
    if (stylings.size() == 1 && stylings.front()[range]) {
        m_styles.removeStylings(range, style);
    } else {
        m_styles.addStyle(range, style);
    }
    notifyChange(range, EditMode::INSERT, DocumentProperty::STYLES);
}

void Document::addStyling(const Range& range, Style style)
{
    m_styles.addStyle(range, style);
    notifyChange(range, EditMode::INSERT, DocumentProperty::STYLES);
}

void Document::removeStyling(const Range& range, Style style)
{
    m_styles.removeStylings(range, style);
    notifyChange(range, EditMode::DELETE, DocumentProperty::STYLES);
}

void Document::removeStylings(const Range& range)
{
    for (Style style :
         {Style::UNDERLINE, Style::BOLD, Style::ITALIC, Style::STRIKETHROUGH, Style::EMPHASIS}) {
        // Each style goes through `removeStyling`, so one call sends five events.
        removeStyling(range, style);
    }
}

// Changes the style list only; unlike `addStyling` and `removeStyling`, this sends no event.
void Document::expandStyling(Range range)
{
    m_styles.expandStylings(range);
}

void Document::narrowStyling(Range range)
{
    m_styles.narrowStylings(range);
}

void Document::insertUnstyled(const Range& range)
{
    m_styles.insertUnstyled(range);
}

void Document::overrideStylings(StyleList list)
{
    m_styles.overrideStyles(std::move(list));
}

StyleList Document::getStylingsInRange(Range range) const
{
    return m_styles.subStyleList(range);
}

bool Document::hasStyle(const Range& range, Style style) const
{
    return !m_styles.getStylingsInRange(range, style).empty();
}

bool Document::hasStyleInEntireRange(const Range& range, Style style) const
{
    for (const Range& styling : m_styles.getStylingsInRange(range, style)) {
        // One styling has to cover the range by itself; two that cover it only together do not
        // count.
        if (styling.getStart() <= range.getStart() && styling.getEnd() >= range.getEnd()) {
            return true;
        }
    }
    return false;
}

void Document::appendDocument(const std::shared_ptr<Document>& other)
{
    if (!other || other.get() == other->getNullObject().get()) {
        return;
    }
    // Throws `std::bad_weak_ptr` unless a `shared_ptr` owns this document.
    std::shared_ptr<Document> self = shared_from_this();
    const int oldLength = getContentLength();
    // When the last paragraph is empty, its start is dropped and the first appended paragraph
    // takes its place. Otherwise a separator is added: "ab" followed by "cd" gets one at 2, the
    // offset is 3 and the starts are 0, 3.
    if (m_paraStarts.back() == getContentLength()) {
        if (m_paraStarts.size() > 1) {
            m_paraStarts.pop_back();
        } else {
            m_paraStarts.clear();
        }
    } else {
        m_content.edit() += PAR_CHAR;
    }
    const int offset = getContentLength();
    m_content.edit(other->m_content.get().size()) += other->m_content.get();
    for (int start : other->m_paraStarts) {
        m_paraStarts.push_back(offset + start);
    }
    // Passages and styles of the other document are shifted by the same offset as its starts, so
    // it has to be taken after the separator and before the text is added.
    other->copyPassages(self, offset);
    StyleList appended = other->m_styles;
    appended.shiftAll(offset);
    m_styles = m_styles | appended;
    m_personMarksKnown = false;
    noteContentChange(oldLength, 0);
}

void Document::copyPassages(const std::shared_ptr<Document>& target, int offset) const
{
    DocumentOverlays::get().copyPassages(std::const_pointer_cast<Document>(shared_from_this()),
                                         target, offset);
}

std::wstring Document::getPlainContent() const
{
    return getPlainContent(Range(0, getContentLength()));
}

std::wstring Document::getPlainContent(const Range& range) const
{
    // A start equal to the content length is accepted and gives an empty text.
    if (range.getStart() > getContentLength()) {
        throw std::out_of_range("Document::getPlainContent: start " +
                                std::to_string(range.getStart()) + " beyond the content");
    }
    std::shared_ptr<Document> self = std::const_pointer_cast<Document>(shared_from_this());
    std::wstring text = range.getLength() < 0
                            ? m_content.get().substr(range.getStart())
                            : m_content.get().substr(range.getStart(), range.getLength());
    replacePersonChars(text, self, range.getStart());
    return text;
}

void Document::replacePersonChars(std::wstring& text, const std::shared_ptr<Document>& doc,
                                  int offset)
{
    const DocumentOverlays& overlays = DocumentOverlays::get();
    // Runs from the end to the start, because a name is longer than the mark it replaces: the
    // characters still to be visited keep their index, and `offset + i` stays their position in
    // the document. A mark without a speaker name is left as it is.
    for (std::size_t i = text.size(); i-- > 0;) {
        if (text[i] != PERSON_CHAR) {
            continue;
        }
        if (auto name = overlays.getSpeakerName(doc, offset + static_cast<int>(i))) {
            text.replace(i, 1, *name + L": ");
        }
    }
}

std::list<int> Document::getPersonCharPositions() const
{
    std::list<int> positions;
    const std::wstring& content = m_content.get();
    for (auto at = content.find(PERSON_CHAR); at != std::wstring::npos;
         at = content.find(PERSON_CHAR, at + 1)) {
        positions.push_back(static_cast<int>(at));
    }
    return positions;
}

bool Document::isPersonCharAt(int pos) const
{
    return pos >= 0 && pos < getContentLength() && m_content.get()[pos] == PERSON_CHAR;
}

std::wstring Document::getReferenceString(Range range) const
{
    if (range == Range::NULL_RANGE) {
        return {};
    }
    const int n = getNonemptyParagraphByPosition(range.getStart());
    // The last paragraph is the last non-empty one that starts before the end: asked for every
    // passage of an export, so by binary searches of the starts and of the empty paragraphs.
    const auto startingBefore = static_cast<int>(
        std::lower_bound(m_paraStarts.begin(), m_paraStarts.end(), range.getEnd()) -
        m_paraStarts.begin());
    const std::vector<int>& empty = emptyParagraphs();
    const auto emptyBefore = static_cast<int>(
        std::lower_bound(empty.begin(), empty.end(), startingBefore) - empty.begin());
    // Zero-based number of the last paragraph among the non-empty ones. With starts 0, 5, 6, 10,
    // paragraph 1 empty and a range from 0 to 8, three paragraphs start before the end and one of
    // them is empty, so `m` is 1 and the numbers read "1 - 2".
    const int m = startingBefore - emptyBefore - 1;
    std::wstring result = languageText("PARAGRAPH") + L" " + std::to_wstring(n + 1);
    if (n < m) {
        result += L" - " + std::to_wstring(m + 1);
    }
    return result;
}

std::wstring Document::toString(bool shortForm) const
{
    std::wostringstream out;
    if (shortForm) {
        out << L"Document: ";
    } else {
        out << L'"' << m_content.get() << L"\" with ";
    }
    out << getContentLength() << L" chars in " << m_paraStarts.size() << L" paragraphs. "
        << getParaStartsString() << L" @ " << getId() << L":" << hashCode();
    return out.str();
}

std::wstring Document::getParaStartsString() const
{
    std::wstring text = L"[";
    for (std::size_t k = 0; k < m_paraStarts.size(); ++k) {
        if (k > 0) {
            text += L", ";
        }
        text += std::to_wstring(m_paraStarts[k]);
    }
    return text + L"]";
}

// Built from styles and paragraph starts alone; the characters do not enter, so documents that
// differ only in their letters share a hash.
int Document::hashCode() const
{
    HashCode hash;
    hash.add(m_styles.hashCode());
    for (int start : m_paraStarts) {
        hash.add(start);
    }
    return hash.getHashCode();
}

Range Document::getWholeClusters(const Range& range) const
{
    // Empty ranges and ranges that reach outside the text come back unchanged, so the cluster
    // search gets only valid positions.
    if (range.getLength() <= 0 || range.getStart() < 0 || range.getEnd() > getContentLength()) {
        return range;
    }
    return Graphemes::wholeClusters(getContentView(), range);
}
