#pragma once

#include "data/DataItem.h"
#include "data/DocumentChangeEvent.h"
#include "data/LifeCycle.h"
#include "data/SharedCharacters.h"
#include "data/StyleList.h"
#include "utils/Range.h"

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

/// The bits of a search: `MATCH_CASE` searches without case folding, `WHOLE_WORDS` puts word
/// boundaries around each term, `REGULAR_EXPRESSION` takes each term as a regular expression.
/// 0 is the plain case-insensitive wildcard search.
enum SearchMode : int {
    SEARCH_PLAIN = 0,
    MATCH_CASE = 1,
    WHOLE_WORDS = 2,
    REGULAR_EXPRESSION = 4,
};

/// The text container of the data model: the content (one element per code point; every
/// position of the model is an index into it), the paragraph starts, the stylings and the
/// capability switches. Transcripts, memos and the documents of AI dialogs derive from it.
///
/// Paragraphs: there is always at least one start; the first is 0, they ascend strictly and
/// every later one follows a paragraph separator (U+2029), which ends its paragraph and belongs
/// to it. The paragraph of a position is found by binary search over the starts.
///
/// Notifications: the content and styling operations that say so hand a `DocumentChangeEvent`
/// to `DocumentRegistry::updateNotification`, which delivers it only while `getInfoOnUpdate()`
/// is true. Operations that rebuild the content as a whole notify nothing.
///
/// Ownership and threads: documents live in shared pointers; `getPlainContent(Range)` and
/// `appendDocument` need the document's own shared pointer and throw `std::bad_weak_ptr`
/// without one. Main thread only (a snapshot's documents belong to the thread that writes it).
class Document : public virtual DataItem,
                 public std::enable_shared_from_this<Document>,
                 public LifeCycle {
public:
    /// Empty content, one empty paragraph.
    Document();
    /// The content with a paragraph start after every separator it holds.
    explicit Document(std::wstring content);
    /// Both taken over unchecked; an empty start list is derived from the content instead.
    Document(std::wstring content, std::vector<int> paraStarts);
    /// As `setContent(paragraphs)`.
    explicit Document(const std::vector<std::wstring>& paragraphs);
    /// A copy of `range` of `source` (content, paragraph starts and stylings moved to 0);
    /// passages are not copied.
    Document(const std::shared_ptr<Document>& source, const Range& range);
    /// Copies of content, starts and stylings; new id, new times, switches at their defaults.
    explicit Document(const Document* other);
    ~Document() override;

    // Capabilities asked by the editor, the panels and the commands.
    virtual bool allowsUserTextEditing() const { return m_userTextEditingEnabled; }
    virtual bool allowsMemoCreation() const { return true; }
    virtual bool allowsUserAIImpulseCreation() const;
    virtual bool allowsUserAIDialogCreation() const;
    virtual bool allowsPlayback() const;
    virtual bool allowsUserPersonEditing() const;
    void setUserTextEditingEnabled(bool enabled) { m_userTextEditingEnabled = enabled; }
    void setUserPersonEditingEnabled(bool enabled) { m_userPersonEditingEnabled = enabled; }
    void setInfoOnUpdate(bool info) { m_infoOnUpdate = info; }
    bool getInfoOnUpdate() const { return m_infoOnUpdate; }
    /// 0 for a plain document, 1 for a text, 2 for a memo or AI impulse.
    virtual int getDocType() const { return 0; }

    /// A plain `Document` copy (also of a subclass object), in a new shared pointer.
    std::shared_ptr<Document> clone() const;
    /// The shared null document.
    std::shared_ptr<Document> getNullObject() const;

    // Content access.
    /// A reference that stays valid until this document's content changes; after a change it
    /// may name the characters that copies of this document still share.
    const std::wstring& getContent() const { return m_content.get(); }
    std::wstring_view getContentView() const { return m_content.get(); }
    /// The characters to share with another holder (see `SharedCharacters`).
    const SharedCharacters& getSharedContent() const { return m_content; }
    int getContentLength() const { return static_cast<int>(m_content.get().size()); }
    bool isEmpty() const { return m_content.get().empty(); }
    /// The range widened to the whole grapheme clusters it touches (`Graphemes`), so that no
    /// letter is split; an empty range, or one that reaches beyond the content, as given.
    Range getWholeClusters(const Range& range) const;
    /// Whether copies of this document share its characters (see `SharedCharacters`).
    bool sharesContent() const { return m_content.isShared(); }
    /// The positions of the speaker marks, ascending. The first call after the content was
    /// set fills a cache that edits keep up to date, so main thread only.
    const std::vector<int>& getPersonMarkPositions() const;
    StyleList& getStyles() { return m_styles; }
    const StyleList& getStyles() const { return m_styles; }
    /// Empty when `start` is negative or not below the length; otherwise at most `length`
    /// characters from `start` (a negative length: up to the end).
    std::wstring getSubcontent(int start, int length) const;
    std::wstring getSubcontent(const Range& range) const;
    /// Counts the changes of the content, notified or not; a reader that noted it learns
    /// through `getFirstChangeSince` which characters stayed as they were.
    std::uint64_t getContentRevision() const { return m_contentRevision; }
    /// The lowest position at which a change of the content since `revision` began: every
    /// character before it is the same and at the same position as then. INT_MAX when nothing
    /// changed since; 0 when that revision lies too far back to tell (or is not one of this
    /// document).
    int getFirstChangeSince(std::uint64_t revision) const;
    /// How many characters at the end of the content are the same as at `revision`, and so the
    /// last ones then: the whole length when nothing changed since; 0 when that revision lies too
    /// far back to tell (or is not one of this document).
    int getUnchangedTailSince(std::uint64_t revision) const;

    // Content changes.
    /// Inserts `text` at `pos`; the starts after the paragraph of `pos` move. Notifies nothing.
    /// Throws `std::out_of_range`, changing nothing, when `pos` lies outside [0, length].
    virtual void insertText(int pos, const std::wstring& text);
    /// `insertText`, then the starts pos + r for the ascending relative starts (a start that
    /// exists already is not added twice). Notifies (pos, length), `INSERT`, `CONTENT`.
    void insertTextWithParStarts(int pos, const std::wstring& text, std::vector<int> relStarts);
    /// `insertTextWithParStarts(0, text, relStarts)` for an empty document, taking the characters
    /// over instead of copying them (a long text converted aside); the same notification. A
    /// document that is not empty, or starts that do not ascend, take the general way.
    void takeTextWithParStarts(std::wstring&& text, std::vector<int> relStarts);
    /// The same with characters shared with another holder (the undo of a long text's removal),
    /// which costs a count.
    void takeTextWithParStarts(const SharedCharacters& text, std::vector<int> relStarts);
    /// Only the start insertion of `insertTextWithParStarts`.
    void insertParaStarts(int pos, const std::vector<int>& relStarts);
    /// Notifies (old length, text length), `APPEND`, `CONTENT`.
    void appendText(const std::wstring& text);
    /// A separator, a new start, then `appendText(text)` (its event only).
    void appendParagraph(const std::wstring& text);
    /// Removes the range and the starts it swallows (their paragraphs merge into the one the
    /// range starts in). Notifies (start, length), `DELETE`, `CONTENT`. Throws
    /// `std::out_of_range`, changing nothing, when the range leaves the content.
    void removeContent(const Range& range);
    /// Rebuilds content and starts from the paragraphs and clears the stylings; an empty list
    /// gives one empty paragraph. Notifies nothing.
    void setContent(const std::vector<std::wstring>& paragraphs);
    /// Replaces content and starts (an empty start list is derived from the content); stylings
    /// stay. Notifies nothing.
    void setContent(const std::wstring& content, std::vector<int> paraStarts);
    /// The same, taking the characters over instead of copying them (a long text built aside).
    void setContent(std::wstring&& content, std::vector<int> paraStarts);
    /// The same, sharing the characters until either holder changes them.
    void setContent(const SharedCharacters& content, std::vector<int> paraStarts);
    /// The content of an empty document becomes that of `source`, its characters shared until
    /// either document changes, with the source's paragraph starts; stylings stay. Notifies
    /// (0, length), `INSERT`, `CONTENT`. Throws `std::logic_error`, changing nothing, when this
    /// document is not empty.
    void shareContentOf(const Document& source);

    // Stylings (see `StyleList`).
    /// Toggles: removes `style` from the range when one styling of it covers the range, else
    /// adds it. Notifies (range), `INSERT`, `STYLES`.
    void insertStyling(const Range& range, Style style);
    /// Notifies (range), `INSERT`, `STYLES`.
    void addStyling(const Range& range, Style style);
    /// Notifies (range), `DELETE`, `STYLES`.
    void removeStyling(const Range& range, Style style);
    /// `removeStyling` for underline, bold, italic, strikethrough and emphasis in turn.
    void removeStylings(const Range& range);
    /// Follows text inserted over `range`; notifies nothing.
    void expandStyling(Range range);
    /// Follows the removal of `range`; notifies nothing.
    void narrowStyling(Range range);
    /// Follows unstyled text inserted over `range`; notifies nothing.
    void insertUnstyled(const Range& range);
    /// Inside the range the list covers, takes exactly its stylings; notifies nothing.
    void overrideStylings(StyleList list);
    StyleList getStylingsInRange(Range range) const;
    bool hasStyle(const Range& range, Style style) const;
    bool hasStyleInEntireRange(const Range& range, Style style) const;

    /// Appends `other` on a paragraph of its own (a trailing empty paragraph is used for it),
    /// with its stylings and copies of its passages. Nothing for the null document; notifies
    /// nothing.
    virtual void appendDocument(const std::shared_ptr<Document>& other);
    /// Copies this document's codings and comments into `target`, moved by `offset`.
    void copyPassages(const std::shared_ptr<Document>& target, int offset) const;

    /// The whole content as plain text (see the ranged form).
    virtual std::wstring getPlainContent() const;
    /// The characters of the range (a negative length: to the end) with speaker marks replaced
    /// by the speaker's name, a colon and a blank. Throws `std::out_of_range` for a start beyond
    /// the content.
    virtual std::wstring getPlainContent(const Range& range) const;
    /// From the last character to the first: each speaker mark whose position (offset + index)
    /// has a speaker becomes "name: "; the others stay.
    static void replacePersonChars(std::wstring& text, const std::shared_ptr<Document>& doc,
                                   int offset);
    std::list<int> getPersonCharPositions() const;
    bool isPersonCharAt(int pos) const;

    /// "Paragraph n" or "Paragraph n - m" (text key "PARAGRAPH"), counting non-empty paragraphs
    /// from 1; empty for `Range::NULL_RANGE`.
    virtual std::wstring getReferenceString(Range range) const;

    /// A debugging text; the short form ("Document: ...") also orders passages of different
    /// documents, so it names the document by its id, which is the same run after run.
    std::wstring toString(bool shortForm) const;
    std::wstring toString() const override { return toString(false); }
    /// "[0, 12, 30]".
    std::wstring getParaStartsString() const;
    /// From the stylings and the paragraph starts; the characters do not enter.
    int hashCode() const override;

    // Characters (positions outside the content answer as stated).
    /// False outside; White_Space, a line feed or a paragraph separator.
    bool isUnicodeWhitespace(int pos) const;
    /// False outside.
    bool isUnicodePunctuation(int pos) const;
    /// True outside; else White_Space.
    bool isInvisiblePosition(int pos) const;
    /// Whether every position of the range inside the content is White_Space.
    bool isInvisibleRange(const Range& range) const;
    bool isParSign(int pos) const;

    // Words.
    /// The run of characters of one class around `pos`; (0, 0) outside the content.
    Range getWordRange(int pos) const;
    Range getWordBefore(int pos) const;
    Range getWordAfter(int pos) const;
    int getWordstartOnLeft(int pos) const;
    int getAlnumWordstartOnLeft(int pos) const;
    int getNextWordBegin(int pos) const;
    int getNextWordEnd(int pos) const;
    int getNextAlnumWordEnd(int pos) const;
    /// The range widened by `n` words on each side.
    Range getRangeByWords(const Range& range, int n) const;
    /// The run around `pos` without any of the delimiters; `Range::NULL_RANGE` when `pos` is
    /// not below the length.
    Range getRangeBoundedByCharClass(int pos, const std::unordered_set<wchar_t>& delimiters) const;
    /// The number of words (runs of `WORD_REGEX`) in the range.
    int getWordCountInRange(const Range& range) const;

    // Paragraphs.
    /// The paragraph of `pos` (binary search); -1 without starts.
    int getParagraphIndexByCharIndex(int pos) const;
    /// How many paragraphs holding more than their separator start before or at `pos`, less
    /// one: the paragraph number shown beside the text at `pos`; -1 before the first. A binary
    /// search once the empty paragraphs are known; a change counts them again only from its own
    /// paragraph on.
    int getNonemptyParagraphByPosition(int pos) const;
    bool isLastPara(int index) const;
    /// From the start to the separator (excluded); `index` must be valid.
    Range getParaRange(int index) const;
    std::vector<int> getParaStarts() const { return m_paraStarts; }
    const std::vector<int>& getParaStartsRef() const { return m_paraStarts; }
    /// The starts p with start <= p <= end of the range.
    std::vector<int> getParaStartsInRange(const Range& range) const;
    /// -1 for an index outside.
    int getParaStartPosition(int index) const;
    int getParaStartForPosition(int pos) const;
    int getParaStartForPosition(int pos, int& index) const;
    Range getRangeByParagraphBounding(const Range& range) const;
    std::list<Range> getParaTextRanges() const;
    /// Without its separator; empty for an index outside.
    std::wstring getTextForParagraph(int index) const;

    // Search.
    /// The offset from `start` of the first of `characters` in [start, start + length); -1 when
    /// none.
    int findFirstInRange(const std::wstring& characters, int start, int length) const;
    int findFirstInRange(const std::wstring& characters, const Range& range) const;
    /// The hits of the ";"-separated terms, without overlaps, ordered by start. Throws the
    /// regular-expression library's error for a malformed `REGULAR_EXPRESSION` term.
    std::list<Range> find(const std::wstring& text, int mode) const;
    std::list<Range> find(const std::wstring& text, const Range& range, int mode) const;

    // Fixed-width lines.
    /// The start of the wrapped line that holds `pos` when its paragraph line is wrapped at
    /// `lineWidth` characters (see `FixedWidthLines`); `pos` may be corrected.
    int getLineStartForPosOnFixedWidth(int& pos, int lineWidth) const;
    /// Replaces every tab by blanks up to the next tab stop, each tab as one undo group of
    /// document commands. The document must be registered.
    void convertTabsInSpaces(int lineWidth, int tabWidth);

protected:
    /// Hands the event to the document registry.
    void notifyChange(const Range& range, EditMode mode, DocumentProperty property);
    /// Called after every change of the content or the paragraph starts, before any
    /// notification; for caches of subclasses.
    virtual void onContentChanged() {}

private:
    void deriveParaStarts();
    /// Every change of the content ends here: it counts the revision, keeps where the change
    /// began and how many characters after it stayed (`tail`), then calls `onContentChanged`.
    void noteContentChange(int position, int tail);

    /// How many changes `getFirstChangeSince` looks back over.
    static constexpr std::size_t RECENT_CHANGES = 16;

    SharedCharacters m_content;
    std::uint64_t m_contentRevision = 0;
    /// Where the change that made revision r began, at r modulo `RECENT_CHANGES`.
    std::array<int, RECENT_CHANGES> m_recentChanges{};
    /// How many characters at the end that change left as they were, at the same place.
    std::array<int, RECENT_CHANGES> m_recentTails{};
    /// The speaker marks' positions once asked for; inserts and removals keep them in step,
    /// every other change of the content forgets them.
    mutable std::vector<int> m_personMarks;
    mutable bool m_personMarksKnown = false;
    /// The indices of the empty paragraphs, in order, as they were at the content revision
    /// `m_emptyParagraphsRevision` once counted.
    const std::vector<int>& emptyParagraphs() const;
    mutable std::vector<int> m_emptyParagraphs;
    mutable std::uint64_t m_emptyParagraphsRevision = 0;
    mutable bool m_emptyParagraphsKnown = false;
    std::vector<int> m_paraStarts;
    StyleList m_styles;
    bool m_infoOnUpdate = true;
    bool m_userTextEditingEnabled = true;
    bool m_userPersonEditingEnabled = true;
};
