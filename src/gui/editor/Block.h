#pragma once

#include "data/Passage.h"
#include "gui/editor/LineMap.h"
#include "gui/editor/StyledText.h"
#include "gui/painted/PaintedDrawingSupport.h"

#include <wx/gdicmn.h>

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class Document;
class DrawingSupport;
class Q7ImageResource;
class QuotePolicy;
class Timestamp;
class wxDC;
class wxFont;

/// One passage of one document that the editor lays out and paints as a unit, as a rule one
/// paragraph without its separator. Blocks form doubly linked chains owned by the editor; runs
/// of consecutive blocks sharing one group leader are groups. The caret is kept as a distance
/// from the block's end (0 at the end, the length at the start, -1 none).
///
/// The DC, the font and the quote policy are borrowed and must outlive the block. The destructor
/// does not unlink; the chain operations do. Main thread only.
class alignas(64) Block : public Passage, public PaintedDrawingSupport {
public:
    enum class QuoteLinkMode : int { PLAIN = 0, LINK = 1 };

    Block(const std::shared_ptr<Document>& document, int start, int length, int maxUnderlines,
          wxDC* silentDc, wxFont* font, bool mono, int maxCharsPerLine, int markHeight,
          int quoteSpace, int memoDocumentSpace);
    ~Block() override;

    /// A copy of every field, the neighbours and the leader included; not linked into the chain.
    Block* clone() const override;
    /// A block shows one document for its life: the count of live blocks per document, which
    /// lets the walks for a block's neighbours of its own document stop early, relies on it.
    void setDocument(const std::shared_ptr<Document>& document) = delete;
    /// Does nothing: a block is painted through its own `draw`.
    void draw(ScopeId id) override;
    using PaintedDrawingSupport::draw;

    // Record accessors.
    void setStyle(int style) { m_style = style; }
    int getStyle() const { return m_style; }
    void setQuotePolicy(QuotePolicy* policy) { m_quotePolicy = policy; }
    QuotePolicy* getQuotePolicy() const { return m_quotePolicy; }
    void refreshQuote() { m_quoteDirty = true; }
    void setQuoteLinkMode(QuoteLinkMode mode) { m_quoteLinkMode = mode; }
    QuoteLinkMode getQuoteLinkMode() const { return m_quoteLinkMode; }
    Block* getGroupLeader() const { return m_groupLeader; }
    void setGroupLeader(Block* leader) { m_groupLeader = leader; }
    Block* getNextBlock() const { return m_next; }
    Block* getPrevBlock() const { return m_prev; }
    /// Asks the cache for the fields a walk reads of `other`, which may be stale: nothing of it
    /// is read through the pointer.
    void prefetchWalkFieldsOf(const Block* other) const
    {
        const char* self = reinterpret_cast<const char*>(this);
        const char* target = reinterpret_cast<const char*>(other);
        __builtin_prefetch(target + (reinterpret_cast<const char*>(&m_next) - self));
    }
    /// The same for a walk that also reads each block's document and range, which lie in the
    /// first cache line of a block (a hint only: nothing breaks where they do not).
    void prefetchWalkAndHeadOf(const Block* other) const
    {
        prefetchWalkFieldsOf(other);
        __builtin_prefetch(other);
    }
    void setNextBlock(Block* block)
    {
        m_next = block;
        ++s_chainGeneration;
        ++s_membershipGeneration;
        ++s_linkGeneration;
        noteRelinked();
    }
    void setPrevBlock(Block* block)
    {
        m_prev = block;
        ++s_chainGeneration;
        ++s_membershipGeneration;
        ++s_linkGeneration;
        noteRelinked();
    }
    /// Changes whenever any chain is relinked, a block is made, cloned or deleted, or a block
    /// takes the caret: while it stands, the first block holding the caret in a chain is the one
    /// found last (if it still holds it), so the chain need not be walked again.
    static std::uint64_t getChainGeneration() { return s_chainGeneration; }
    /// Changes whenever a block is deleted or any link is set other than by `insert`: while it
    /// stands, a block met in a chain is alive and still in that chain (splits and inserts keep
    /// it; its range may have changed).
    static std::uint64_t getMembershipGeneration() { return s_membershipGeneration; }
    /// Changes whenever any link of any chain is set (inserts included) or a block is deleted:
    /// while it stands, every chain holds the same blocks in the same order.
    static std::uint64_t getLinkGeneration() { return s_linkGeneration; }
    /// The live blocks whose own links were set, in the order of their last such change (each
    /// once), with empty places (null) where one left; only the latest ones are kept. A block
    /// deleted from a chain relinks its neighbours, so an index of a chain made at some link
    /// generation learns from the entries after it where the chain changed since, without a
    /// walk over the chain: between the first and the last of its blocks found there.
    static const std::vector<Block*>& getRelinkLog() { return s_relinkLog; }
    /// The log holds every relink after this link generation (the older ones were let go).
    static std::uint64_t getRelinkLogFloor() { return s_relinkLogFloor; }
    /// The link generation when the block's own links were last set; 0 for never.
    std::uint64_t getRelinkGeneration() const { return m_relinkedAt; }
    /// Who indexed the block last (an editor's index), with `setIndexSlot`'s slot; told apart
    /// from a block made later at the same address, which starts with none.
    const void* getIndexOwner() const { return m_indexOwner; }
    void setIndexOwner(const void* owner) { m_indexOwner = owner; }
    /// Marks the block for layout, or as laid out. Every block waiting for its layout that was
    /// marked so (a new block waits without a mark) is in the dirty log.
    void setDirty(bool dirty)
    {
        if (dirty) {
            markDirty();
        } else {
            markLaidOut();
        }
    }
    /// The blocks marked for layout since they were last laid out, with empty places (null)
    /// where one was laid out or deleted since; in any chain or none. A render that knows its
    /// chain unchanged lays out the ones of its chain instead of looking at every block.
    static const std::vector<Block*>& getDirtyLog() { return s_dirtyLog; }
    /// Marks the block for the layout its editor makes in the background, in slices: it waits
    /// as a new block does, outside the dirty log, which keeps to the blocks that edits change
    /// (and that a render lays out at once).
    void markWaitingForLayout()
    {
        m_dirty = true;
        leaveDirtyLog();
    }
    /// Whether the block waits in the dirty log (marked by `setDirty`).
    bool isInDirtyLog() const { return m_dirtyLogSlot >= 0; }
    bool isDirty() const { return m_dirty; }
    bool isQuoteDirty() const { return m_quoteDirty; }
    wxSize getSize() const { return m_size; }
    wxPoint getPosition() const { return m_position; }
    wxRect getLastRenderPos() const { return m_lastRenderPos; }
    int getLastLineTop() const { return m_lastLineTop; }
    int getQuoteHeightOutsideSurface() const { return m_quoteHeightOutsideSurface; }
    int getSpaceBelowSurface() const { return m_spaceBelowSurface; }
    wxRect getFollowUpRect() const { return m_followUpRect; }
    wxRect getQouteRect() const { return m_quoteRect; }
    void setMemoBottomPadding(int padding) { m_memoBottomPadding = padding; }
    void setMaxUnderlinings(int rows) { m_maxUnderlines = rows; }
    int getMaxUnderlines() const { return m_maxUnderlines; }
    void setQuoteSpace(int space) { m_quoteSpace = space; }
    void setMemoDocumentSpace(int space) { m_memoDocumentSpace = space; }
    void setMaxCharsPerLine(int chars) { m_maxCharsPerLine = chars; }
    void setIndentChars(int chars) { m_indentChars = chars; }
    int getIndentChars() const { return m_indentChars; }
    void setMarkHeight(int height) { m_markHeight = height; }
    int getMarkHeight() const { return m_markHeight; }
    void setSilentDc(wxDC* dc) { m_silentDc = dc; }
    wxDC* getSilentDc() const { return m_silentDc; }
    void setFont(wxFont* font) { m_font = font; }
    wxFont* getFont() const { return m_font; }
    void setPlaying(bool playing) { m_playing = playing; }
    bool isPlaying() const { return m_playing; }
    bool isMono() const { return m_mono; }
    int getZoomRestWidth() const { return m_zoomRestWidth; }
    void resetCaret() { setCaretDistance(-1); }
    bool hasCaret() const { return m_caret >= 0; }
    /// The live block that took a caret last (it may have given it up since); null when it was
    /// deleted. A block holding the caret is the only one of its chain that does.
    static Block* getLastCaretTaker() { return s_lastCaretTaker; }
    /// The block's place in its editor's index of the chain (-1 before it was indexed); the
    /// editor checks it against the index before trusting it.
    int getIndexSlot() const { return m_indexSlot; }
    void setIndexSlot(int slot) { m_indexSlot = slot; }
    /// The caret as its distance from the block's end; -1 without caret.
    int getCaretDistance() const { return m_caret; }
    bool isNullDocument() const { return m_nullDocument; }
    /// Per laid-out line: offset of its first character to the caret rectangle there.
    const LineMap& getLineStarts() const { return m_lineStarts; }
    /// Per laid-out line: offset of its end (a wrapped line's last character) to the caret
    /// rectangle there.
    const LineMap& getLineEnds() const { return m_lineEnds; }

    // Range edits.
    void prepend(int n);
    void append(int n);
    /// Moves the range by `n`, then `updateIndent`.
    void move(int n);

    int getParNum() const;
    int getRealParNum() const;

    // Chain queries. Static finders answer null for a null start block.
    static Block* getLastBlock(Block* block);
    /// The nearest block before (after) this one that shows its document. The walk stops as soon
    /// as the blocks of the document met on the other side are all the document's live blocks
    /// but this one, so a memo block alone in its document answers at once.
    Block* getPrevBlockForSameDoc() const;
    Block* getNextBlockForSameDoc() const;
    /// How many blocks, in any chain or none, show `document` now.
    static int countLiveBlocksOf(const Document* document);
    Block* getPrevBlock(int docType) const;
    Block* getNextBlock(int docType) const;
    static Block* getBlockOnPos(int pos, const Document* document, Block* from);
    static Block* findFirstBlockForDoc(Block* from, const Document* document);
    static Block* findLastBlockForDoc(Block* from, const Document* document, bool contiguous);
    static Block* findPreviousLastBlockForDoc(Block* from, const Document* document,
                                              bool contiguous);
    static Block* findInsertBlockForSameDoc(Block* from, Block* nb);
    /// The last block that shows the end of the passage, and in `end` where the passage's shown
    /// end lies in it (`getShownEnd`); nullptr and 0 when no block shows it.
    static Block* findLastBlockOfPassage(Block* from, Passage* passage, int& end);
    /// Where the passage ends on screen: its end, or the end of the grapheme cluster it ends
    /// inside (a comment of another program may end between a letter and its mark), so that
    /// what stands after the passage, a memo, never splits a letter.
    static int getShownEnd(const Passage& passage);
    /// The same search for a chain that shows the passage's document once, in the order of its
    /// text (as the text view does): it ends at the first block of the document that starts
    /// behind the passage, since none after it can hold any of it. From a block near the
    /// passage, it costs the blocks the passage spans.
    static Block* findLastBlockOfPassageInOrder(Block* from, Passage* passage, int& end);
    /// The blocks the searches of a chain for a document or a passage have looked at so far
    /// (`findFirstBlockForDoc`, `findLastBlockOfPassage`, `deleteBlocksForDocument` and their
    /// kin), in any chain: what tests count to tell a search near its goal from a walk of the
    /// whole chain.
    static std::uint64_t getSearchSteps() { return s_searchSteps; }
    /// Offset from the range start of the first line feed at or after it, or of the first
    /// paragraph start after the range start and before that line feed; -1 for neither.
    static int getFirstBlockSeparatorIn(const Document* document, const Range& range);
    static void printBlocks(Block* block);

    // Groups.
    void setAsGroupLeader();
    bool isGroupEnder() const;
    static Block* getLastVisibleBlockOfGroup(Block* block);
    bool isLastDocBlockOfGroup() const;
    bool isGroupPlaying() const;
    Block* getParaBegin();

    // Chain edits.
    /// Links `b` directly before or after this block and applies the group rules.
    void insert(Block* b, bool before);
    /// Unlinks and deletes `b` (leader hand-over); returns the previous block when it merged
    /// with the next one, else the next block.
    static Block* deleteBlock(Block* b);
    /// Deletes every block from `block` to the chain's end, without unlinking.
    static void deleteAllBlock(Block* block);
    /// Deletes the chain from `block` as `deleteAllBlock` does, or, at the end of the program
    /// (`ProgramEnd::leavesMemory`), keeps it reachable until the process ends: its memory goes
    /// back to the system with the process, at once.
    static void deleteAllBlockOrLeaveAtEnd(Block* block);
    bool mergeable(Block* other);
    using Passage::mergeable;
    /// Takes over `other` (and following mergeable blocks of the document), keeping the caret.
    bool merge(Block* other);
    static bool mergeIfMergeable(Block* at, Block*& nb);
    static Block* addBlock(Block* head, Block*& nb);
    static Block* getInsertionBlock(Block* head, Block* nb);
    static void insertBlockOn(int pos, Block* nb, const Document* document, Block* from);
    static Block* deleteBlocksForDocument(Block* head, const Document* document, Block* leader);
    /// The blocks of a chain in order as an editor indexed them, possibly stale since: the walks
    /// of an edit over the blocks behind it ask the cache for the blocks this far ahead of each
    /// (a hint only: a block not found in it is walked to as before).
    using WalkHints = std::vector<Block*>;
    static void extendBlock(Block* first, const Range& inserted, const WalkHints* hints = nullptr);
    static void narrowBlock(Block* first, const Range& deleted, Block*& head,
                            const WalkHints* hints = nullptr);
    static void moveBlocks(Block* b, int delta, const WalkHints* hints = nullptr);
    void splitOn(int pos);
    void autoSplitBlock();
    Block* autoSplitOneBlock();
    /// False for an empty block at the document's start (nothing lies before it).
    bool isEndingWithSeparator() const;
    bool isMemoStartAfterComment() const;
    void updateIndent();
    using DocumentPassages = std::list<std::pair<std::shared_ptr<Document>, Range>>;
    static DocumentPassages getPassagesFrom(Block* start);
    /// The same walk with `between` called every few hundred blocks (the window's pause in a long
    /// result list); nothing when the chain's blocks changed in one of those pauses.
    static std::optional<DocumentPassages> getPassagesFrom(Block* start,
                                                           const std::function<void()>& between);

    // Caret.
    void setCaret(int pos, bool search);
    void setCaret(const wxPoint& point);
    int getCaretPos() const;
    int getRelativeCaretPos() const;
    bool hasCaretInPara() const;
    bool isEmptyPara() const;
    Block* getNextParaForNavigation(bool byKind, int docType, Block* fallback,
                                    const std::shared_ptr<Document>& onlyDoc);
    Block* getPrevParaForNavigation(bool byKind, int docType,
                                    const std::shared_ptr<Document>& onlyDoc);

    // Layout and painting (see BlockLayout.cpp).
    /// The one layout walk: measures, paints and answers position, point and timestamp
    /// queries; returns the number of characters walked. Nothing for a width of 0 or less.
    int render(StyledText& text, int width, wxDC* dc, bool measureOnly, const wxPoint& origin,
               const wxPoint& mouse, const wxRect& clip, wxRect* caretRect, int* pos,
               Timestamp* timestampOut);
    /// A full layout pass with the measuring DC.
    int render(StyledText text, int width);
    /// The editor's layout of the block: `render(createStyledText(zoom, width), width)` in its
    /// result, with the stylings of the last `restyle` kept (moved with the text). After a
    /// change only the tokens from two lines before it to the first word behind it are built
    /// and measured again, and the lines are wrapped again until one begins where one began
    /// before: from there on the kept lines are taken over, moved by the change. With greedy
    /// wrapping the lines before cannot change as long as the characters and styles before the
    /// change, the width, the zoom and the font are the same, nor the lines after such a line;
    /// anything else, or a layout that was not this one's, takes the full pass.
    int layOut(double zoom, int width);
    /// Lays the block out as `layOut`, its text styled by the editor's `steps` as well, when its
    /// kept lines hold for the zoom and width: the text painted then is the block's own, and
    /// only the lines around a styling that changed are built again. False (and nothing done)
    /// when they do not hold.
    bool restyle(double zoom, int width, const StyleSteps& steps);
    /// On a copy of a block laid out by `layOut` or `restyle` and lengthened by the length of
    /// `typed`: lays it out with `typed` shown at `offset` though the document does not hold it,
    /// styled as the characters beside it and with the style bits `extraStyle`, building again
    /// only what the characters change. False (and nothing done) when the copy's kept lines do
    /// not hold for the zoom and width, or the document changed since they were laid out.
    bool layOutTyped(double zoom, int width, int offset, const wxString& typed, int extraStyle);
    /// What the last `layOut` (or `restyle` that had something to do) did, to check that its
    /// work follows the change, not the text.
    struct LayoutWork {
        bool resumed = false;
        /// Lines wrapped by the walk.
        int linesWrapped = 0;
        /// Characters made into tokens.
        int charactersBuilt = 0;
        /// Kept lines taken over behind the change.
        int linesTakenOver = 0;
    };
    const LayoutWork& getLastLayoutWork() const { return m_lastLayoutWork; }
    /// Paints through the drawing support's DC; a null clip makes it a full layout pass too.
    int draw(StyledText text, int width, DrawingSupport* drawing, const wxPoint& origin,
             const wxPoint& mouse, const wxRect& clip);
    /// `draw` of the current styled text, without a copy of its token list.
    int drawOwnText(int width, DrawingSupport* drawing, const wxPoint& origin, const wxPoint& mouse,
                    const wxRect& clip);
    int renderForPosition(wxRect* caretRect, int* pos);
    int renderForTimestamp(const wxPoint& mouse, Timestamp* out);
    Timestamp getTimestampOn(const wxPoint& point);

    /// The caret place nearest to `point` (block coordinates) as an offset from the block start,
    /// and the caret rectangle there: at the end of a line for a point right of it (see
    /// `showsAtLineEnd`).
    int getCaret(const wxPoint& point, wxRect& rect);
    /// The caret rectangle of the block's caret, in the line the caret shows in.
    wxRect getCaretRect();
    /// The caret rectangle of a document position: at the start of the line that begins there.
    wxRect getCaretRectOn(int pos);
    /// The same at the end of the line before when `atLineEnd` and a line ends where the next
    /// begins there (`isSoftLineEnd`).
    wxRect getCaretRectOn(int pos, bool atLineEnd);
    int getLineHeightOn(int pos) const;
    int getRelativePosToLineStart(int pos) const;
    int getPrevLineStart(int pos) const;
    /// Whether a laid-out line ends at `offset` (from the block start) where the next one begins:
    /// a line cut inside a word ends after its last character, which is the place before the
    /// next line's first. Lines broken at a blank end before it and never do.
    bool isSoftLineEnd(int offset) const;
    /// Whether `rect`, a caret rectangle of `offset` (from `getCaret`), shows it at the end of
    /// the line before rather than at the start of the line that begins there.
    bool showsAtLineEnd(int offset, const wxRect& rect) const;
    /// The start and the end (offsets from the block start) of the laid-out line that shows the
    /// document position `pos`: at a soft line end, the line before when `atLineEnd`, else the
    /// line that begins there.
    int getLineStartOf(int pos, bool atLineEnd) const;
    int getLineEndOf(int pos, bool atLineEnd) const;
    /// At a soft line end the caret shows at the end of the line before, or at the start of the
    /// next: the same place between the same two characters, told apart by how the caret got
    /// there. End, a click right of the line (or on the right half of its last character), a
    /// vertical move that lands at its end and typing (the caret right after the letters typed)
    /// show it at the end; every other placement (`setCaret`, Home, the arrows, a word move)
    /// shows it at the start of the next line. The mark holds for the caret's place until the
    /// caret is placed again, wherever the lines break meanwhile.
    void setCaretAtLineEnd(bool atLineEnd) { m_caretAtLineEnd = atLineEnd && m_caret >= 0; }
    /// Whether the caret shows at the end of a line that ends where the next begins.
    bool isCaretAtLineEnd() const;
    std::shared_ptr<StyledToken> getTokenOnPos(const wxPoint& point, int& pos, wxRect& rect);
    bool isQuoteOn(const wxPoint& point) const;
    bool isFollowUpOn(const wxPoint& point) const;
    bool isPlayButtonOn(const wxPoint& point) const;
    /// Room for the coding underline rows below every line.
    int getLineSpace() const;
    int getSpaceBeforeMemoSurface() const;

    /// A fresh styled text of the block's range with the document's character styles, for
    /// `render`, which measures it reusing the block's current measurements. With a fixed number
    /// of characters per line the zoom is chosen for `width` (the laid-out width when negative).
    StyledText createStyledText(double zoom, int width);
    /// Whether the current styled text equals what `createStyledText` would build now (token
    /// texts, styles and colours), found without building it: the document's text and character
    /// styles over the range are unchanged and nothing else is styled in.
    bool showsPlainText() const;
    const StyledText& getCurrentStyledText() const { return m_styledText; }
    void setStyledText(const StyledText& text);
    void clearCache();
    void refreshTimestamp();

    static double getZoomForWidth(int width, int& rest, wxFont* font, wxDC* dc, int chars);
    double getZoomForWidth(int width, int& rest);
    static double getPrevMonoZoom(double zoom) { return zoom; }
    static void adaptZoomToDC(wxDC* dc, double zoom, wxFont& font);

    /// The pin icon beside a clickable quote label under the mouse.
    static Q7ImageResource& pin();

private:
    Block(const Block& other);
    /// Every change of `m_caret` goes here: a block taking the caret changes the generation.
    void setCaretDistance(int distance)
    {
        m_caretAtLineEnd = false;
        if (m_caret < 0 && distance >= 0) {
            ++s_chainGeneration;
            ++s_caretHolders;
            s_lastCaretTaker = this;
        } else if (m_caret >= 0 && distance < 0) {
            --s_caretHolders;
        }
        m_caret = distance;
    }
    Block* copyForSplit(int start, int length) const;
    /// Moves by `delta` every block of `document` from `from` on whose start lies at `minStart`
    /// or behind; the first one before it ends the walk when `stopBefore` (and is answered),
    /// else it stays where it is. `lastMoved` becomes the last block moved, if any.
    static Block* moveFollowing(Block* from, const Document* document, int delta, int minStart,
                                bool stopBefore, const WalkHints* hints, Block*& lastMoved);
    /// Asks the cache for what moving `other` reads and writes: the head (its document, range
    /// and range listener) and the walk fields, with those of `updateIndent` among them.
    void prefetchMoveFieldsOf(const Block* other) const
    {
        const char* self = reinterpret_cast<const char*>(this);
        const char* target = reinterpret_cast<const char*>(other);
        constexpr int LINE = 64;
        __builtin_prefetch(target, 1);
        // The range listener, which a change of the range asks, begins the second line.
        __builtin_prefetch(target + LINE);
        __builtin_prefetch(target + (reinterpret_cast<const char*>(&m_next) - self), 1);
    }
    /// The last block of the document met walking from `from` along `step`.
    /// `findLastBlockOfPassage`, with `inOrder` that of `findLastBlockOfPassageInOrder`.
    static Block* findLastOfPassage(Block* from, Passage* passage, int& end, bool inOrder);
    static Block* findLastOnWalk(Block* from, const Document* document, bool contiguous,
                                 Block* Block::*step);
    bool showsDocType(int docType) const;
    bool isLastBlockOfDocument() const;
    /// The walk of `getNextBlockForSameDoc` (`ahead` the next pointer) and
    /// `getPrevBlockForSameDoc`, counting the document's blocks met along `behind` meanwhile.
    Block* findOwnDocumentNeighbour(Block* Block::*ahead, Block* Block::*behind) const;

    /// Counts this block among the live blocks of the document it was made for (copies too).
    class DocumentCensus {
    public:
        explicit DocumentCensus(const Document* document);
        DocumentCensus(const DocumentCensus& other);
        DocumentCensus& operator=(const DocumentCensus&) = delete;
        ~DocumentCensus();
        const Document* document() const { return m_document; }

    private:
        const Document* m_document;
    };
    struct EndContext {
        wxDC* dc;
        double zoom;
        int available;
        wxPoint origin;
        wxPoint mouse;
        bool fullPass;
        bool painting;
    };
    /// A laid-out line as the kept layout holds it: its first character, the token holding it
    /// (its number and place in the list, and the characters of it on the lines before) and
    /// its top.
    struct KeptLine {
        int offset;
        int ordinal;
        int inner;
        int top;
        StyledText::Iterator token;
    };
    /// A timestamp or speaker placeholder of a transcript, which shows more than its character:
    /// its offset and token.
    struct KeptSpecial {
        int offset;
        const StyledToken* token;
    };
    /// A document style over the block, relative to its start, as `createStyledText` puts it on.
    struct ShownStyle {
        Style style;
        int from;
        int to;
        bool operator==(const ShownStyle& other) const = default;
    };
    /// What the kept lines were made from: the document's characters and styles over the range
    /// and the editor's stylings, relative to the block start.
    struct LayoutSource {
        std::vector<ShownStyle> styles;
        std::vector<PlacedStyle> steps;
        /// Characters shown at `typedAt` that the document does not hold (yet); none while
        /// `typedAt` is negative.
        int typedAt = -1;
        wxString typed;
    };
    /// What the lines of the last `layOut` were made from and where they began. They hold while
    /// the styled text is the one they were made with (`textGeneration`) or one equal to it.
    struct KeptLayout {
        bool valid = false;
        std::uint64_t textGeneration = 0;
        const Document* document = nullptr;
        std::uint64_t revision = 0;
        /// The document's length then, and the range the kept text was made of.
        int documentLength = 0;
        int start = 0;
        int length = 0;
        double zoom = 0;
        int width = 0;
        wxDC* dc = nullptr;
        wxFont* font = nullptr;
        std::uint64_t fontKey = 0;
        int indentChars = 0;
        int lineSpace = 0;
        std::size_t tokenCount = 0;
        LayoutSource source;
        std::vector<KeptLine> lines;
        std::vector<KeptSpecial> specials;
        /// The kept lines over [staleFrom, staleTo) of the kept text were not laid out as they
        /// stand (where two blocks were joined, or one split): the next layout lays them out
        /// again.
        int staleFrom = 0;
        int staleTo = 0;
        /// The pen and the text's height where the text ended.
        int endX = 0;
        int endY = 0;
        int endHeight = 0;
    };
    /// The characters [first, oldEnd) of the kept text that became [first, newEnd) now; the
    /// characters before and after stayed as they were.
    struct Change {
        int first;
        int oldEnd;
        int newEnd;
        int delta() const { return newEnd - oldEnd; }
    };
    /// How `layOut` lays the block out again: the first kept line to lay out again, the old
    /// tokens [from, to) built anew (to: the first token after them), and the change.
    struct ResumePlan {
        std::size_t line = 0;
        StyledText::Iterator to;
        int rebuiltFrom = 0;
        int rebuiltOldEnd = 0;
        Change window{0, 0, 0};
    };
    /// Where a walk takes up the lines of a kept layout, and what it may join behind the change:
    /// the kept lines, line map entries and specials as they were from the first line laid out
    /// again on, taken over (moved by the change) once a line begins where one of them began.
    struct ResumePoint {
        std::size_t line;
        KeptLine start;
        /// New offsets from which a line may join the kept ones (the tokens there are old).
        int joinFrom;
        int delta;
        int tokenDelta;
        std::vector<KeptLine> oldLines;
        LineMap::Entries oldStarts;
        LineMap::Entries oldEnds;
        std::vector<KeptSpecial> oldSpecials;
        int oldEndX;
        int oldEndY;
        int oldEndHeight;
    };
    /// The walk of `render` from the start, or for a full pass from `resume` on.
    int walk(StyledText& text, int width, wxDC* dc, bool measureOnly, const wxPoint& origin,
             const wxPoint& mouse, const wxRect& clip, wxRect* caretRect, int* pos,
             Timestamp* timestampOut, ResumePoint* resume);
    /// Takes over the kept lines behind a change when the line that begins at the cursor began
    /// there before; `height` is that line's top, `shift` receives how far they moved down.
    bool joinKeptLines(const ResumePoint& resume, int counter, int height, int& shift);
    std::vector<ShownStyle> shownStyles() const;
    std::uint64_t fontKey() const;
    /// Whether the kept lines point into this block's own token list (its end included).
    bool keptLinesInOwnList() const;
    /// Whether the kept lines are those of the current styled text (whatever the width).
    bool keptTextCurrent() const;
    /// Whether the kept lines are those a walk of the current styled text at `width` makes.
    bool keptLinesHold(int width) const;
    /// What changed in the document's characters over the block since the kept layout; none
    /// when that cannot be told.
    std::optional<Change> documentChange() const;
    /// The kept stylings of the editor moved with `change`: a styling the change lies inside
    /// grows with it, one behind it moves.
    std::vector<PlacedStyle> movedSteps(const Change& change) const;
    /// Widens `window` (which holds `change`) over every place where the stylings of `source`
    /// differ from the kept ones, and where a timestamp or speaker outside it shows something
    /// else now; false when they cannot be matched.
    /// A coding whose underline alone changed, over [from, to) of the new text.
    struct Recolour {
        int from;
        int to;
        int oldRow;
        int newRow;
        wxColour colour;
    };
    /// Such codings go into `recolours` instead of the window.
    bool widenWindow(const LayoutSource& source, const Change& change, Change& window,
                     std::vector<Recolour>& recolours) const;
    /// Puts the new underlines of `recolours` on the tokens outside [skipFrom, skipTo), which
    /// were built with them.
    void applyRecolours(const std::vector<Recolour>& recolours, int skipFrom, int skipTo);
    /// Whether the kept special shows at `position` of the document what a new one would; a
    /// timestamp also when it is the one at `before`, where it stood before the change.
    bool specialHolds(const StyledToken& token, int position, int before) const;
    bool planResume(const Change& window, ResumePlan& plan) const;
    /// Builds the tokens of the new text [from, to) anew and lays the lines out again from the
    /// plan's line until they join the kept ones.
    int resumeLayout(const ResumePlan& plan, const LayoutSource& source, double zoom, int width);
    /// The text of [from, to) of what `source` shows, styled.
    StyledText buildText(int from, int to, const LayoutSource& source, double zoom) const;
    /// The zoom a full layout builds its text with: with a fixed number of characters per line
    /// the one for `width`, whose rest it keeps (`m_zoomRestWidth`).
    double layoutZoom(double zoom, int width);
    /// `layOut` of what `source` shows, resumed where `change` tells what changed. `restyling`:
    /// what is laid out stays (the editor's stylings changed at most), and where only underlines
    /// changed the lines are not walked again.
    int layOutSource(double zoom, int width, LayoutSource source, std::optional<Change> change,
                     bool restyling = false);
    void keepLayout(double zoom, int width, LayoutSource source);
    /// Points the kept lines and specials at the current token list, which holds tokens equal to
    /// those they were made with, one for one.
    void rebindKeptTokens();
    /// Gives `second`, the block of the text from `pos` on, the laid-out lines of that part.
    void handOverLayoutFrom(int pos, Block& second);
    /// Takes over the laid-out lines of `next`, the block of the text right behind this one's,
    /// which this one is merging with.
    void takeOverLayoutOf(Block& next);

    /// Adds what follows the text: spacing, quote label, follow-up link, memo space.
    void layoutEnd(EndContext& c, int& height, int& penY);
    void layoutQuote(EndContext& c, int& height, int& penY, bool placementOne);
    void layoutFollowUp(EndContext& c, int& height, int& penY, bool refresh);

    bool m_mono;
    bool m_playing = false;
    QuotePolicy* m_quotePolicy = nullptr;
    wxDC* m_silentDc;
    Block* m_groupLeader;
    wxFont* m_font;
    int m_maxUnderlines;
    int m_markHeight;
    int m_quoteSpace;
    int m_memoDocumentSpace;
    int m_memoBottomPadding = 0;
    int m_zoomRestWidth = 0;
    wxPoint m_position{0, 0};
    wxRect m_lastRenderPos{0, 0, 0, 0};
    wxRect m_quoteRect;
    wxRect m_playButtonRect;
    wxRect m_followUpRect{0, 0, 0, 0};
    int m_quoteHeightOutsideSurface = 0;
    int m_spaceBelowSurface = 0;
    bool m_quoteDirty = true;
    QuoteLinkMode m_quoteLinkMode = QuoteLinkMode::LINK;
    int m_lastLineTop = 0;
    int m_style = 0;
    bool m_nullDocument;
    StyledText m_styledText;
    /// `m_styledText` holds the tokens a layout measured (not yet replaced by `setStyledText`),
    /// so a query on it needs no look at its tokens before walking them.
    bool m_measured = false;
    void markDirty();
    void markLaidOut();
    /// Takes the block out of the dirty log (its place stays empty until the log is compacted).
    void leaveDirtyLog();
    /// Notes in the relink log that the block's links were just set.
    void noteRelinked();
    /// Takes the block out of the relink log.
    void leaveRelinkLog();
    /// Takes the block out of `log`, whose entries keep their places in `slot` (-1 outside);
    /// the log is compacted once its gaps outnumber its entries.
    void leaveLog(std::vector<Block*>& log, std::size_t& gaps, int Block::*slot);
    /// The block's place in `s_relinkLog`; -1 when it is not in it.
    int m_relinkLogSlot = -1;
    std::uint64_t m_relinkedAt = 0;
    const void* m_indexOwner = nullptr;

    /// Counts the replacements of `m_styledText`.
    std::uint64_t m_textGeneration = 0;
    // What a walk of the chain reads of every block lies together in one cache line (blocks are
    // aligned to lines), so that a walk over a long chain loads one line per block besides the
    // head, which holds the document and the range; moving a block behind an edit reads the
    // indent fields too.
    alignas(64) Block* m_next = nullptr;
    Block* m_prev = nullptr;
    wxSize m_size{0, 0};
    int m_caret = -1;
    int m_indexSlot = -1;
    bool m_dirty = true;
    /// The caret shows at the end of the line before (see `setCaretAtLineEnd`).
    bool m_caretAtLineEnd = false;
    /// The block's place in `s_dirtyLog`; -1 when it is not in it.
    int m_dirtyLogSlot = -1;
    int m_maxCharsPerLine;
    int m_indentChars = 0;
    DocumentCensus m_census;
    inline static std::uint64_t s_chainGeneration = 0;
    inline static std::uint64_t s_searchSteps = 0;
    inline static std::uint64_t s_membershipGeneration = 0;
    inline static std::uint64_t s_linkGeneration = 0;
    inline static std::vector<Block*> s_dirtyLog;
    inline static std::vector<Block*> s_relinkLog;
    inline static std::size_t s_relinkLogGaps = 0;
    inline static std::uint64_t s_relinkLogFloor = 0;
    /// The empty places in `s_dirtyLog`.
    inline static std::size_t s_dirtyLogGaps = 0;
    /// How many blocks, in any chain or none, hold a caret now.
    inline static std::size_t s_caretHolders = 0;
    inline static Block* s_lastCaretTaker = nullptr;
    LineMap m_lineEnds;
    LineMap m_lineStarts;
    KeptLayout m_kept;
    /// Set while `layOut` makes a full pass, whose lines it keeps.
    bool m_keepingLines = false;
    LayoutWork m_lastLayoutWork;
};

/// A border of a block or of a passage, when passages are assigned to blocks.
class BlockOrPassageBorder : public RangeBorder {
public:
    BlockOrPassageBorder(int position, bool left, Block* block)
        : RangeBorder(position, left), m_block(block)
    {
    }
    BlockOrPassageBorder(int position, bool left, std::shared_ptr<Passage> passage)
        : RangeBorder(position, left), m_passage(std::move(passage))
    {
    }
    Block* getBlock() const { return m_block; }
    const std::shared_ptr<Passage>& getPassage() const { return m_passage; }

private:
    Block* m_block = nullptr;
    std::shared_ptr<Passage> m_passage;
};
