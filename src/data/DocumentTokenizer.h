#pragma once

#include "data/DocumentToken.h"
#include "utils/timestamp/Timestamp.h"

#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class Code;
class Comment;
class Document;
class Passage;
class Person;
class TextEvent;

/// How a timestamp placeholder is written into its token: in the configured transcript format,
/// in the ISO form, or not at all (a blank right before the placeholder vanishes with it). Any
/// other value writes nothing.
enum TimestampStyle : int {
    TIMESTAMP_FORMATTED = 0,
    TIMESTAMP_ISO = 1,
    TIMESTAMP_NONE = 2,
};

/// Cuts a document into tokens, consecutive runs of its content inside which the codings, the
/// comment, the style bits, the timestamp, the speaker and the paragraph and line-break marks
/// are constant. It is how writers turn a document into a flat run of formatted text.
///
/// The tokens are built once, on first demand, from the document, its text's timestamps, its
/// stylings and the passage and person registries as they are then, and kept until
/// `rebuildTokens`; a caller that changes the document in between must rebuild. Nothing is
/// changed and nothing is locked. Copied and moved member by member (exporters keep one per
/// document for the time of an export). Main thread.
///
/// Overlapping comments (a comment and an AI comment may overlap) close independently: a token
/// carries the comment opened last among those still open. Codes are listed in the order their
/// codings opened, so no result depends on object addresses.
class DocumentTokenizer {
public:
    /// Builds nothing yet; notes whether the document's paragraph starts disagree with its
    /// separators (`withWarnings`).
    DocumentTokenizer(const std::shared_ptr<Document>& document, TimestampStyle timestampStyle,
                      bool displayTime);

    /// For the next build; does not rebuild.
    void setTimestampStyle(TimestampStyle style) { m_timestampStyle = style; }
    /// Whether the document's paragraph starts disagree with its paragraph separators.
    bool withWarnings() const { return m_warnings; }

    /// Builds the tokens unless they are built. Throws std::invalid_argument ("Unknown
    /// TextEvent.") for an event of an unknown type; the tokens then count as not built.
    void buildTokens();
    void rebuildTokens();
    /// Every token, in order (builds first).
    std::list<DocumentToken> getAllTokens();
    /// The tokens over the passage, the first and last cut to it, followed by an empty token at
    /// the passage's end carrying the properties found there. Empty for a passage of another
    /// document or one that starts beyond the content.
    std::list<DocumentToken> getTokens(const std::shared_ptr<Passage>& passage);
    /// The current timestamp of the sweep written as token content would be (empty outside a
    /// timestamp, for `TIMESTAMP_NONE` and for unknown styles).
    std::wstring getTimestampString() const;

private:
    void buildTextEventList();
    void resetRunState();
    void applyEvent(const TextEvent& event);
    DocumentToken buildDocumentToken(const Range& range) const;
    std::wstring timestampText(const Timestamp& timestamp) const;

    /// The tokens by their place, for finding a passage's first token without a walk from the
    /// front (exports ask for many passages of one document). Made on demand; a copy or a
    /// rebuild starts without one, since it points into the token list.
    struct TokenIndex {
        TokenIndex() = default;
        TokenIndex(const TokenIndex&) {}
        TokenIndex& operator=(const TokenIndex&)
        {
            at.clear();
            return *this;
        }
        std::vector<std::list<DocumentToken>::const_iterator> at;
    };

    std::list<std::shared_ptr<TextEvent>> m_events;
    std::shared_ptr<Document> m_document;
    std::list<DocumentToken> m_tokens;
    TokenIndex m_index;
    bool m_warnings = false;
    bool m_built = false;
    TimestampStyle m_timestampStyle;
    bool m_displayTime;

    // The run state of a sweep.
    /// Open codes in the order they opened, each with the number of its codings still open.
    std::vector<std::pair<std::shared_ptr<Code>, int>> m_openCodes;
    /// Open comments in the order they opened; the last one is the token's comment.
    std::vector<std::shared_ptr<Comment>> m_openComments;
    int m_styleBits = 0;
    Timestamp m_timestamp;
    std::shared_ptr<Person> m_person;
    bool m_paraStart = false;
    bool m_newline = false;
    bool m_suppressContent = false;
    /// Per paragraph index, the index among the non-empty paragraphs; filled for a sweep.
    std::vector<int> m_nonemptyIndex;
};
