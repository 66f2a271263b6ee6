/*
 * Turns a document into tokens by sweeping over events. buildTextEventList collects start and end
 * events for line breaks, separators, timestamps, speakers, stylings, codings and comments, plus a
 * start for each non-empty paragraph, and sorts them. buildTokens walks the sorted list: where the
 * position moves on, buildDocumentToken makes a token of the stretch just passed from the run
 * state, and then applyEvent changes that state. The order matters, since an event takes effect
 * from its own position onwards. getTokens cuts the finished list down to one passage.
 */
#include "data/DocumentTokenizer.h"

#include "data/Coding.h"
#include "data/Comment.h"
#include "data/Document.h"
#include "data/DocumentUtils.h"
#include "data/Passage.h"
#include "data/PassageRegistry.h"
#include "data/Person.h"
#include "data/PersonRegistry.h"
#include "data/StyleList.h"
#include "data/Text.h"
#include "data/TextEvent.h"
#include "utils/LongWork.h"

#include <algorithm>
#include <stdexcept>

// The paragraph check runs once, here; rebuildTokens does not repeat it. A null document sets the
// warning too, since validateParagraphs returns false for it.
DocumentTokenizer::DocumentTokenizer(const std::shared_ptr<Document>& document,
                                     TimestampStyle timestampStyle, bool displayTime)
    : m_document(document), m_warnings(!DocumentUtils::validateParagraphs(document)),
      m_timestampStyle(timestampStyle), m_displayTime(displayTime)
{
}

void DocumentTokenizer::buildTextEventList()
{
    m_events.clear();
    if (!m_document) {
        return;
    }
    const Document& document = *m_document;
    for (const Range& paragraph : document.getParaTextRanges()) {
        // On the worker of an export, a quit of the program ends a long text's tokens here.
        LongWork::checkStop();
        // An empty paragraph gets no event, so no token is marked as its start. There is no
        // closing event either: buildTokens drops the mark after one token.
        if (paragraph.getLength() > 0) {
            m_events.push_back(std::make_shared<ParagraphEvent>(paragraph.getStart()));
        }
    }
    for (const int p : DocumentUtils::getNewlines(m_document)) {
        // The two events one character apart cut the line feed out as a token of its own, which
        // applyEvent marks as a newline and empties.
        m_events.push_back(std::make_shared<NewlineEvent>(p, TextEventAction::CHAR_START));
        m_events.push_back(std::make_shared<NewlineEvent>(p + 1, TextEventAction::CHAR_END));
    }
    for (const int p : DocumentUtils::getParagraphSeparators(m_document)) {
        m_events.push_back(std::make_shared<SeparatorEvent>(p, TextEventAction::CHAR_START));
        m_events.push_back(std::make_shared<SeparatorEvent>(p + 1, TextEventAction::CHAR_END));
    }
    if (const auto text = std::dynamic_pointer_cast<Text>(m_document)) {
        for (const auto& [p, timestamp] : text->getVisibleTimestamps()) {
            const Timestamp shown = m_displayTime ? text->toDisplayTimestamp(timestamp) : timestamp;
            // When timestamps are not written, the opening moves back over a blank: a blank at 4
            // and a placeholder at 5 give the stretch 4 to 6, for which timestampText returns
            // nothing, so both vanish.
            const int at =
                (m_timestampStyle == TIMESTAMP_NONE && p > 0 && text->isWhiteSpace(p - 1)) ? p - 1
                                                                                           : p;
            m_events.push_back(std::make_shared<TimestampEvent>(at, TextEventAction::OPEN, shown));
            m_events.push_back(std::make_shared<TimestampEvent>(p + 1, TextEventAction::CLOSE,
                                                                Timestamp::NULL_TIMESTAMP));
        }
    }
    for (const int p : document.getPersonCharPositions()) {
        LongWork::checkStop();
        // A mark for which no person is found gets no events, so its character is treated like
        // ordinary text.
        if (const auto person = PersonRegistry::getPerson(m_document, p)) {
            m_events.push_back(std::make_shared<PersonEvent>(p, TextEventAction::OPEN, *person));
            m_events.push_back(
                std::make_shared<PersonEvent>(p + 1, TextEventAction::CLOSE, nullptr));
        }
    }
    const StyleList styles = document.getStyles();
    for (const Style style : StyleList::styleTypes) {
        for (const Range& r : styles.getStyleRanges(style)) {
            if (r.getLength() <= 0) {
                continue;  // would close before it opens and stay on
            }
            m_events.push_back(
                std::make_shared<StyleEvent>(r.getStart(), TextEventAction::OPEN, style));
            m_events.push_back(
                std::make_shared<StyleEvent>(r.getEnd(), TextEventAction::CLOSE, style));
        }
    }
    for (const auto& passage : PassageRegistry::getPassages(m_document)) {
        if (passage->getLength() <= 0) {
            continue;  // would close before it opens and stay open
        }
        if (const auto coding = std::dynamic_pointer_cast<Coding>(passage)) {
            m_events.push_back(std::make_shared<CodingEvent>(
                coding->getStart(), TextEventAction::OPEN, coding->getCode()));
            m_events.push_back(std::make_shared<CodingEvent>(
                coding->getEnd(), TextEventAction::CLOSE, coding->getCode()));
        } else if (const auto comment = std::dynamic_pointer_cast<Comment>(passage)) {
            m_events.push_back(std::make_shared<CommentEvent>(comment->getStart(),
                                                              TextEventAction::OPEN, comment));
            m_events.push_back(
                std::make_shared<CommentEvent>(comment->getEnd(), TextEventAction::CLOSE, comment));
        }
    }
    // std::list::sort is stable.
    m_events.sort([](const std::shared_ptr<TextEvent>& a, const std::shared_ptr<TextEvent>& b) {
        // Events that compare equal stay in the order they were added above, which keeps the order
        // of codes and comments repeatable.
        return *a < *b;
    });
}

void DocumentTokenizer::resetRunState()
{
    // Runs before each sweep, since the state left by the last event of an earlier one would
    // otherwise leak into the first token.
    m_openCodes.clear();
    m_openComments.clear();
    m_styleBits = 0;
    m_timestamp = Timestamp::NULL_TIMESTAMP;
    m_person.reset();
    m_paraStart = false;
    m_newline = false;
    m_suppressContent = false;
}

void DocumentTokenizer::applyEvent(const TextEvent& event)
{
    const bool open = event.getAction() == TextEventAction::OPEN;
    switch (event.getEventType()) {
    case TextEventType::CODING: {
        const auto& code = static_cast<const CodingEvent&>(event).getCode();
        const auto it = std::find_if(m_openCodes.begin(), m_openCodes.end(),
                                     [&](const auto& entry) { return entry.first == code; });
        // Counting keeps a code open while codings of it overlap: with codings 0 to 10 and 5 to 15
        // the count goes 1, 2, 1, 0, so the code is listed once per token from 0 to 15.
        if (open) {
            if (it == m_openCodes.end()) {
                m_openCodes.emplace_back(code, 1);
            } else {
                ++it->second;
            }
        } else if (it != m_openCodes.end() && --it->second <= 0) {
            m_openCodes.erase(it);
        }
        break;
    }
    case TextEventType::COMMENT: {
        const auto& comment = static_cast<const CommentEvent&>(event).getComment();
        if (open) {
            m_openComments.push_back(comment);
        } else {
            const auto it = std::find(m_openComments.rbegin(), m_openComments.rend(), comment);
            if (it != m_openComments.rend()) {
                // A reverse iterator's base() points one element further on, so it is advanced
                // first to make erase hit the comment that was found.
                m_openComments.erase(std::next(it).base());
            }
        }
        break;
    }
    case TextEventType::NEWLINE:
        m_newline = event.getAction() == TextEventAction::CHAR_START;
        m_suppressContent = m_newline;
        break;
    case TextEventType::PARAGRAPH:
        // Set here and cleared by buildTokens once a token has taken it, so further cuts inside
        // the paragraph do not look like paragraph starts.
        m_paraStart = true;
        break;
    case TextEventType::SEPARATOR:
        m_suppressContent = event.getAction() == TextEventAction::CHAR_START;
        break;
    case TextEventType::STYLE: {
        const int bit = static_cast<int>(static_cast<const StyleEvent&>(event).getStyle());
        // Closing flips the bit, so it must be set at that moment: 3 ^ 1 leaves 2, but 2 ^ 1 would
        // switch the style on.
        m_styleBits = open ? (m_styleBits | bit) : (m_styleBits ^ bit);
        break;
    }
    case TextEventType::TIMESTAMP:
        m_timestamp = static_cast<const TimestampEvent&>(event).getTimestamp();
        break;
    case TextEventType::PERSON:
        m_person = static_cast<const PersonEvent&>(event).getPerson();
        break;
    default:
        throw std::invalid_argument("Unknown TextEvent.");
    }
}

std::wstring DocumentTokenizer::timestampText(const Timestamp& timestamp) const
{
    switch (m_timestampStyle) {
    case TIMESTAMP_FORMATTED:
        return timestamp.getQ7String();
    case TIMESTAMP_ISO:
        return timestamp.getIsoString();
    default:
        return std::wstring();
    }
}

std::wstring DocumentTokenizer::getTimestampString() const
{
    return m_timestamp == Timestamp::NULL_TIMESTAMP ? std::wstring() : timestampText(m_timestamp);
}

DocumentToken DocumentTokenizer::buildDocumentToken(const Range& range) const
{
    std::wstring content;
    // The first case that holds decides the text: suppressed characters, then timestamp, then
    // speaker, then the document's own characters. The written text may be longer or shorter than
    // the range, so positions must be taken from the range and not from the content's length.
    if (m_suppressContent) {
        // Line break and separator characters write nothing.
    } else if (m_timestamp != Timestamp::NULL_TIMESTAMP) {
        content = timestampText(m_timestamp);
    } else if (m_person) {
        content = m_person->getName() + L": ";
    } else {
        content = m_document->getSubcontent(range);
    }
    std::list<std::shared_ptr<Code>> codes;
    for (const auto& entry : m_openCodes) {
        codes.push_back(entry.first);
    }
    const std::shared_ptr<Comment> comment =
        m_openComments.empty() ? nullptr : m_openComments.back();
    const int paragraph = m_document->getParagraphIndexByCharIndex(range.getStart());
    // The table filled by buildTokens replaces a document query per token; an index outside it
    // gives -1.
    const int nonempty = paragraph >= 0 && paragraph < static_cast<int>(m_nonemptyIndex.size())
                             ? m_nonemptyIndex[paragraph]
                             : -1;
    return DocumentToken(DocRange(m_document, range), std::move(content), std::move(codes), comment,
                         m_styleBits, m_timestamp, m_person, m_paraStart, m_newline, paragraph,
                         nonempty);
}

void DocumentTokenizer::buildTokens()
{
    if (m_built || !m_document) {
        return;
    }
    buildTextEventList();
    m_tokens.clear();
    // The index holds iterators into the list just cleared. If it stayed, a rebuild with the same
    // number of tokens would pass the size check in getTokens and use dangling iterators.
    m_index.at.clear();
    resetRunState();
    m_nonemptyIndex.clear();
    int nonempty = -1;
    for (const Range& paragraph : m_document->getParaTextRanges()) {
        // Paragraph lengths 4, 0, 3 give 0, 0, 1: an empty paragraph shares the index of the
        // non-empty one before it, or gets -1 if there is none.
        nonempty += paragraph.getLength() > 0 ? 1 : 0;
        m_nonemptyIndex.push_back(nonempty);
    }
    try {
        int previous = 0;
        for (const auto& event : m_events) {
            LongWork::checkStop();
            const int p = event->getPosition();
            // Events at one position are all applied before the next token is made, so they cause
            // a single cut. Events at 0, 3, 3 and 7 in ten characters give 0 to 3, 3 to 7 and,
            // after the loop, 7 to 10.
            if (p != previous) {
                m_tokens.push_back(buildDocumentToken(Range(previous, p - previous)));
                m_paraStart = false;
            }
            applyEvent(*event);
            previous = p;
        }
        // Covers what follows the last event, or the whole content if there were no events. It is
        // empty when the last event lies at the content's end, and then shows the properties after
        // everything has closed.
        m_tokens.push_back(
            buildDocumentToken(Range(previous, m_document->getContentLength() - previous)));
    } catch (...) {
        m_tokens.clear();
        resetRunState();
        throw;
    }
    // Set last, so that an exception on the way leaves the tokens marked as not built and the next
    // call starts over.
    m_built = true;
}

void DocumentTokenizer::rebuildTokens()
{
    m_built = false;
    buildTokens();
}

std::list<DocumentToken> DocumentTokenizer::getAllTokens()
{
    buildTokens();
    return m_tokens;
}

std::list<DocumentToken> DocumentTokenizer::getTokens(const std::shared_ptr<Passage>& passage)
{
    std::list<DocumentToken> result;
    if (!passage || !m_document || passage->getDocument() != m_document) {
        return result;
    }
    buildTokens();
    const int s = passage->getStart();
    const int e = passage->getEnd();
    if (s > m_document->getContentLength()) {
        return result;
    }
    // Filled on the first request after a build or a copy, both of which leave the index empty.
    if (m_index.at.size() != m_tokens.size()) {
        m_index.at.clear();
        m_index.at.reserve(m_tokens.size());
        for (auto it = m_tokens.cbegin(); it != m_tokens.cend(); ++it) {
            m_index.at.push_back(it);
        }
    }
    // Tokens follow each other without gaps, so their ends ascend: the first that can belong to
    // the passage is the first ending at or after its start.
    const auto first = std::lower_bound(m_index.at.begin(), m_index.at.end(), s,
                                        [](std::list<DocumentToken>::const_iterator token,
                                           int start) { return token->getEnd() < start; });
    const auto from = first == m_index.at.end() ? m_tokens.cend() : *first;
    const DocumentToken* atEnd = nullptr;
    for (auto it = from; it != m_tokens.cend(); ++it) {
        const DocumentToken& token = *it;
        const int ts = token.getStart();
        const int te = token.getEnd();
        // The search also finds a token that merely touches the start: for a passage 5 to 8 and
        // tokens 0 to 5 and 5 to 9, the first is skipped here. An empty token lying exactly at the
        // start is kept.
        if (te <= s && ts != s) {
            continue;
        }
        if (ts >= e) {
            atEnd = &token;
            break;
        }
        const int from = std::max(ts, s);
        const int to = std::min(te, e);
        if (from != ts || to != te) {
            result.push_back(DocumentToken::relocate(token, Range(from, to - from)));
        } else {
            result.push_back(token);
        }
        // The passage ends inside this token, so its properties are the ones at the end. If the
        // token ends exactly there, the loop goes on and the next token supplies them.
        if (te > e) {
            atEnd = &token;
            break;
        }
    }
    // In the example of 5 to 8 above, the result is the token cut to 5 to 8, then an empty one at
    // 8 with the same properties.
    if (atEnd != nullptr) {
        result.push_back(DocumentToken::relocate(*atEnd, Range(e, 0)));
    }
    return result;
}
