#pragma once

#include "commands/CommandEvent.h"
#include "data/CodeRegistryObserver.h"
#include "data/CustomProjectElement.h"
#include "data/DocRange.h"
#include "data/DocumentRegistryObserver.h"
#include "data/PassageRegistryObserver.h"
#include "data/Subscription.h"
#include "gui/component/DataTransceiver.h"
#include "gui/draw/CursorAwareness.h"
#include "gui/draw/ExtendedMouseEventObserver.h"
#include "gui/draw/Scrollable.h"
#include "gui/draw/wxDrawingSupport.h"
#include "gui/editor/StyledText.h"
#include "gui/editorwindow/EditorActionObserveable.h"
#include "gui/editorwindow/EditorInputPolicy.h"
#include "gui/editorwindow/EditorState.h"
#include "gui/ppi/PPISupport.h"
#include "gui/scaling/BaseSize.h"
#include "gui/theming/Themeable.h"
#include "services/ai/Conversation.h"
#include "utils/GlobalEventCatcher.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/region.h>
#include <wx/timer.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class AIComment;
class AIImpuls;
class Block;
class Code;
class CodeAssignmentDlg;
struct CodeAssignmentDlgActionSlotData;
class Command;
class Comment;
class DataItem;
class Document;
class EditorPassageHandler;
class Memo;
class Passage;
class Person;
struct PersonActionData;
class PersonsDropDownCtrl;
class Project;
class Q7Clipboard;
class QuotePolicy;
class ScrollBar;
class Selection;
class SelectionOptionPanel;
class StatusProgress;
class Text;
class VisibleComments;
enum class GlobalMode : int;
enum class SelectionCopyType : int;
enum class Style : int;
class wxChildFocusEvent;
class wxCommandEvent;
class wxEraseEvent;
class wxFocusEvent;
class wxIdleEvent;
class wxKeyEvent;
class wxScrollEvent;
class wxSizeEvent;
class wxTimerEvent;

/// The custom-painted editor every view, pin and dialog shows documents in. It lays out ranges
/// of documents as a chain of blocks of styled, wrapped text (codings as underline rows, comments
/// as backgrounds), scrolls them with its own scroll bar and announces what happens in it through
/// the `EditorAction` signals.
///
/// Hosts create it with `new` (the parent owns it), set the style value once (`setEditorStyle`)
/// and fill it directly (`clear`, `addText`…, `renderAll`, or `setData`) or through the buffer
/// (`addText(…, true, …)`…, `flushBuffer`). A new or cleared editor is disabled; `addText`
/// enables it. Layout happens only in renders (never while painting): on a width change, on a
/// real zoom change and when asked; a burst of delayed render requests renders at once and once
/// more 200 ms later.
///
/// Paint, size and timer handlers run inside the toolkit's callbacks: they catch and log every
/// exception, paint the background and release the busy lock on every way out.
///
/// Main thread only.
class Editor : public wxWindow,
               public EditorActionObserveable,
               public DataTransceiver<EditorData, EditorState>,
               public ExtendedMouseEventObserver,
               public DocumentRegistryObserver,
               public CodeRegistryObserver,
               public PassageRegistryObserver,
               public CommandObserver,
               public Scrollable,
               public GlobalEventCatcher,
               public PPISupport,
               public wxDrawingSupport,
               public Themeable,
               public CustomProjectElement,
               public CursorAwareness {
public:
    // Window and timer ids.
    static constexpr int SCROLLBAR_ID = 950;
    static constexpr int BUFFER_TIMER_ID = 124;
    static constexpr int RENDER_TIMER_ID = 158;
    static constexpr int CARET_TIMER_ID = 156;
    static constexpr int PERSONS_DROPDOWN_ID = 296;
    static constexpr int CARET_BLINK_MS = 500;
    static constexpr int BUFFER_WRITE_MS = 50;
    static constexpr int RENDER_THROTTLE_MS = 200;

    // Bits of the style value (`setEditorStyle`).
    static constexpr int STYLE_NO_PARAGRAPH_NUMBERS = 0x4;
    static constexpr int STYLE_QUOTE_LABELS = 0x8;
    static constexpr int STYLE_SINGLE_DOCUMENT = 0x10;
    static constexpr int STYLE_COMPACT_TEXT = 0x20;
    static constexpr int STYLE_BLOCK_BIT_1 = 0x40;
    static constexpr int STYLE_PLAY_BUTTONS = 0x80;
    static constexpr int STYLE_CREATE_MEMOS = 0x100;
    static constexpr int STYLE_PANEL_PLAY = 0x200;
    static constexpr int STYLE_CODE_WITH_LAST_CODE = 0x400;
    static constexpr int STYLE_OWN_ZOOM = 0x800;
    static constexpr int STYLE_RESULT_LIST = 0x1000;

    // Zoom.
    static constexpr double MIN_ZOOM = 1.0;
    static constexpr double MAX_ZOOM = 2.5;
    static constexpr double DEFAULT_ZOOM = 1.4;
    static constexpr double DEFAULT_LOCAL_ZOOM = DEFAULT_ZOOM - 1.0;

    /// A saved view position: the document position at the view's top and how far the view top
    /// lies below the top of that position's line.
    struct ScrollPos {
        Document* document = nullptr;
        int position = 0;
        int offset = 0;
        Block* block = nullptr;
    };

    /// A caret position relative to a paragraph, kept across rebuilds of the content.
    struct RelativeCaretPos {
        Document* document = nullptr;
        int paragraph = -1;
        /// Characters after the paragraph start, not counting a speaker mark there.
        int offset = -1;
    };

    /// A drawn paragraph number, for hit tests.
    struct ParagraphNumber {
        Block* block = nullptr;
        int number = 0;
        wxRect rect;
    };

    /// Builds a disabled, empty editor with the look of `theme`, registered with the registries,
    /// the wiring controllers and the preference controller.
    Editor(wxWindow* parent, int id, Theme theme);
    /// Deregisters from the preferences, destroys the code-assignment pop-up, disconnects and
    /// deletes the blocks of both chains.
    ~Editor() override;
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    // ---- Life cycle (Editor.cpp) ----
    /// Puts back the construction values of the view state.
    void init();
    /// Undoes `connectComponents`.
    void disconnectComponents();

    // ---- Data and style (Editor.cpp) ----
    /// One range per block of the shown chain, in chain order.
    EditorData getData() override;
    /// `clear()`, then `addText(document, start, length, false, none)` per entry.
    void setData(EditorData newData) override;
    /// Stores the style value, then applies the combined zoom and the global-zoom registration.
    /// Block bits reach only blocks created afterwards.
    void setEditorStyle(int style);
    int getEditorStyle() const { return m_editorStyle; }
    /// Calls the action's signal; after EDITOR_TYPING also refreshes the input-limit state.
    virtual int notifyEditorAction(EditorAction action);

    // ---- Zoom (Editor.cpp) ----
    void doZoom(double delta);
    void setZoom(double zoom);
    double getZoom() const { return m_zoom; }
    double getLocalZoom() const { return m_localZoom; }
    double getGlobalZoomFactor() const { return m_globalZoomFactor; }
    /// 1.0 with the own-zoom bit, else the global factor.
    double getEffectiveGlobalZoomFactor() const;
    /// A factor of 0 or below counts as 1.0; `resetLocal` puts the local part back to 0.4.
    void setGlobalZoomFactor(double factor, bool resetLocal);
    /// Makes the text as large as that of the program's text fields.
    void resetZoomToQ7TextCtrl();
    /// Clamps global factor + local part to 1.0..2.5 and lays out again when the zoom changed.
    void applyCombinedZoom();
    /// Registers for the global zoom preference unless the own-zoom bit is set, and the reverse.
    void syncGlobalZoomRegistration();

    // ---- Window (Editor.cpp) ----
    bool SetBackgroundColour(const wxColour& colour) override;
    void SetFocus() override;
    bool AcceptsFocus() const override { return IsEnabled(); }
    void useApplyTheme(Theme theme) override;
    void useHighlight() override;
    wxColour determineBackgroundColor() const;
    /// The global-event hook: a left-button release anywhere ends a running drag.
    bool handleEvent(wxEvent& event) override;
    bool isActive() const { return m_active; }
    bool isFocused() const { return m_focused; }
    bool isCaretVisible() const { return m_caretVisible; }
    ScrollBar* getScrollBar() const { return m_scrollBar; }
    /// The colour of the scroll bar's picker; hosts on other backgrounds set their own.
    void setScrollBarPickerClr(const wxColour& colour);
    const wxTimer& getCaretTimer() const { return m_caretTimer; }
    const wxTimer& getRenderTimer() const { return m_renderTimer; }

    // ---- Content and buffer (EditorContent.cpp) ----
    /// Adds one block for the range to the shown chain or, with `toBuffer`, to the buffer chain;
    /// a length below 1 means the whole document. Lays out nothing.
    void addText(const std::shared_ptr<Document>& document, int start, int length, bool toBuffer,
                 Block* anchor);
    /// Adds the ranges one after the other as `addText(document, start, length, false, nullptr)`
    /// does, for a document of which the shown chain holds no block yet: the document's blocks
    /// are placed among themselves and then go on top of the chain, where `addText` puts a new
    /// document's first block, so that no range walks the blocks of the other documents. Not for
    /// a comment's memo in a result list, nor while the chain shows one: their place depends on
    /// the blocks of other documents (`addText` takes them).
    void addTextOfNewDocument(const std::shared_ptr<Document>& document,
                              const std::vector<Range>& ranges);
    /// `addTextOfNewDocument` in parts: the ranges of one document handed over a run at a time
    /// (`add`), so that a caller may let the window answer between the runs of a document with
    /// a hundred thousand of them; the document's blocks stay out of the shown chain until
    /// `finish` (or the end of the feed) puts them on top of it. The editor changes nothing else
    /// meanwhile. Main thread.
    class NewDocumentFeed {
    public:
        NewDocumentFeed(Editor& editor, std::shared_ptr<Document> document);
        ~NewDocumentFeed();
        NewDocumentFeed(const NewDocumentFeed&) = delete;
        NewDocumentFeed& operator=(const NewDocumentFeed&) = delete;

        /// The next ranges, in the order `addTextOfNewDocument` takes them.
        void add(const std::vector<Range>& ranges);
        /// Puts the blocks made so far on top of the chain; later calls do nothing.
        void finish();

    private:
        void place(const std::vector<Range>& ranges);

        Editor& m_editor;
        std::shared_ptr<Document> m_document;
        bool m_memo = false;
        bool m_emptyChain = false;
        bool m_started = false;
        bool m_finished = false;
        /// The last range joined so far: the next part may still join it.
        std::optional<Range> m_open;
        Block* m_head = nullptr;
        Block* m_last = nullptr;
    };
    /// Makes the buffer chain the shown chain, keeping unchanged blocks and the measurements of
    /// overlapping ones; then a delayed full render.
    void flushBuffer(const wxString& progressText);
    /// Empties both chains, scrolls to 0 and disables the window.
    void clear();
    /// As `clear`, but the window stays enabled: for a document that is added at once, which
    /// enables it again. Each change of the window's sensitivity walks its whole widget tree in
    /// the toolkit, and a disable followed by an enable in one step shows nothing.
    void clearForNewContent();
    /// Lays out all blocks, or only the dirty ones (deferred while an undo context is open).
    void renderAll(bool onlyDirty, const wxString& progressText);
    /// Renders at once when no render ran in the last 200 ms, else once when they end.
    void delayedRenderAll(bool onlyDirty, const wxString& progressText);
    /// A block over the range with the editor's current layout settings.
    Block* createBlock(const std::shared_ptr<Document>& document, int start, int length);
    void setFont(const wxFont& font);
    const wxFont& getEditorFont() const { return m_font; }
    bool isMonospace() const { return m_monospace; }
    bool isMonoEnabled() const { return m_monospace; }
    void setFixedWidth(int characters);
    int getFixedWidth() const { return m_fixedWidth; }
    void setShowUnderlines(bool show);
    bool isShowUnderlines() const { return state.showUnderlines; }
    void setMaxUnderlines(int rows);
    int getMaxUnderlines() const;
    /// Room for underline rows below a line; 0 while underlines are hidden.
    int getLineSpace() const;
    virtual void updateScrollBarLineHeight();
    void activate(bool active);
    /// Makes the editor the one worked in when it holds a focus that the desktop handed back
    /// with its window (see `UserInputTracker`); nothing otherwise.
    void activateHandedBackFocus();
    void showCaret(bool show);
    void updateDocIDs();
    const std::unordered_set<int>& getDocIds() const { return state.docIds; }
    bool hasNoDocument() const;
    void recalcCurSize();
    void resetViewRect();
    /// Where the text begins: the left margin of the styles, and the room a paragraph number
    /// that would not fit in it took beside it (`drawParagraphNumber`).
    int getTextLeft() const;
    /// Grows the room left of the text for the largest paragraph number of the first block's
    /// document before a layout, as the paint would after it; whether it grew.
    bool fitParagraphGutter();
    /// Grows the room left of the text where a number `widestLabel` wide does not fit in it
    /// beside the smallest gap; whether it grew.
    bool growParagraphGutter(int widestLabel);
    wxSize getRealSize() const { return {m_renderWidth, m_contentHeight}; }
    wxSize getScrollSize() override { return {m_renderWidth, m_contentHeight}; }
    wxSize getScrollViewSize() override { return GetSize(); }
    Block* getFirstBlock() const { return m_firstBlock; }
    Block* getFirstBufferBlock() const { return m_firstBufferBlock; }
    int getRenderWidth() const { return m_renderWidth; }
    int getContentHeight() const { return m_contentHeight; }
    const wxRect& getViewRect() const { return m_viewRect; }
    int getDeferredRenderContext() const { return m_deferredRenderContext; }
    /// The number of block layouts done by renders and slices so far (for tests and benchmarks).
    long getRenderedBlockCount() const { return m_renderedBlocks; }
    /// How many blocks the last render laid out (the background layout's slices not counted).
    long getLaidOutByLastRender() const { return m_laidOutByLastRender; }
    /// How many blocks the last paint drew (those in the area it was asked for).
    int getPaintedBlockCount() const { return m_paintedBlocks; }
    /// The number of renders run so far (for tests).
    int getRenderCount() const { return m_renderCount; }
    /// The number of renders that walked the whole chain (for tests): a render of an edit that
    /// kept the chain's links lays out the changed blocks without one.
    int getChainWalkCount() const { return m_chainWalks; }
    /// The memo indent of a render: five characters in monospace, else 5% of the width.
    int computeMemoIndent(int width) const;
    /// Whether the memo block is laid out narrower than the text (see the memo section).
    bool shouldIndentMemoBlock(Block* block) const { return shouldIndentMemoBlock(block, nullptr); }

    // Position index of the shown chain, kept in step with every render.
    /// Recomputes the content tops of all shown blocks and `contentHeight`; no layout.
    void updateBlockIndex();
    /// Forgets the index after a change of the chain (until the next render or size update).
    void invalidateBlockIndex();
    /// The block whose vertical extent holds the content y (a y on a border belongs to the upper
    /// block), with its content top; null below the last block. O(log n).
    Block* findBlockAtContentY(int y, int* top) const;
    /// The content top of a shown block; -1 for a block not in the shown chain.
    int getBlockContentTop(Block* block) const;
    /// The shown blocks in chain order, as indexed.
    const std::vector<Block*>& getIndexedBlocks() const { return m_indexBlocks; }
    /// The first shown block of `document` that ends at or after `pos`; null when none does.
    /// The walk starts from the block found last while the chain kept its members, so a run of
    /// lookups at nearby positions (the steps of one command) costs a few blocks each.
    Block* findDocumentBlockReaching(const Document* document, int pos) const;
    /// The first block of `document` in the current index that ends at or after `pos` (a binary
    /// search); null when none does.
    Block* searchIndexForBlockReaching(const Document* document, int pos) const;
    /// The last shown block of `document`; null when none shows it.
    Block* findLastDocumentBlock(const Document* document) const;
    /// Whether the index holds the chain as it is: no link of any chain was set and no block
    /// deleted since it was made or repaired.
    bool isIndexCurrent() const;
    /// Whether the current index holds `block` at `slot` (`block` may have been deleted: it is
    /// only compared).
    bool indexHoldsAt(const Block* block, int slot) const;

    // Layout in slices. A full render of a long chain (in blocks or in characters) lays out the
    // blocks up to the bottom of the view at once and the rest in idle slices of at most
    // `LAYOUT_SLICE_MS`; the blocks waiting meanwhile are dirty. The result equals that of one
    // full layout. A render of the dirty blocks of a chain not laid out since it was emptied is
    // a full one.
    static constexpr int LAZY_LAYOUT_MIN_BLOCKS = 400;
    static constexpr int LAZY_LAYOUT_MIN_CHARACTERS = 200000;
    static constexpr int LAYOUT_SLICE_MS = 10;
    /// A render of the changed blocks lays out those in view in any case, and those out of
    /// view for this long; the rest wait for the background layout.
    static constexpr int RENDER_BUDGET_MS = 20;
    static constexpr int BLOCK_BATCH = 4096;
    static constexpr int BLOCK_BATCH_PAUSE_MS = 25;
    /// While one lives, every editor that makes the blocks of a long text (`addText`) calls
    /// `pause` between their batches of `BLOCK_BATCH` blocks, at most every `periodMs`, while
    /// none of the new blocks is in its chain yet: the opening of a project lets the window
    /// paint and answer there. Main thread; one at a time.
    class BlockBatchPause {
    public:
        explicit BlockBatchPause(std::function<void()> pause, int periodMs = BLOCK_BATCH_PAUSE_MS);
        ~BlockBatchPause();
        BlockBatchPause(const BlockBatchPause&) = delete;
        BlockBatchPause& operator=(const BlockBatchPause&) = delete;
        /// Every pause made from now on waits `periodMs` instead of its own (a negative value:
        /// its own again), so that a test meets a pause between the batches of a text that a
        /// fast machine makes within one period.
        static void setPeriodForTests(int periodMs);
    };
    /// Whether blocks still wait for their idle-time layout.
    bool isLayoutPending() const { return m_layoutPending; }
    /// Lays out every waiting block now (for operations that need the whole geometry).
    void completeLayout();
    /// Lays out waiting blocks for about `milliseconds`, those in view first; true when none
    /// waits any more.
    bool layoutSlice(int milliseconds);
    /// Lays out the waiting blocks in view now (after a scroll into them), so that the next
    /// paint shows their text.
    void layOutWaitingBlocksInView();
    /// Whether a block that lies in the view waits for layout: the paint then shows only the
    /// background. Blocks below the view may still wait.
    bool hasDirtyBlockInView() const;

    // ---- Block styling (EditorStyling.cpp) ----
    /// The dressed styled text of the block from `passages` (in passage order).
    StyledText getStyledTextForBlock(Block* block,
                                     const std::list<std::shared_ptr<Passage>>& passages, int width,
                                     const std::shared_ptr<DataItem>* item);
    /// The same with the passages overlapping the block (range query).
    StyledText getStyledTextForBlock(Block* block, int width,
                                     const std::shared_ptr<DataItem>* item);
    /// The passages of the block's document overlapping it, in position and code order.
    static std::list<std::shared_ptr<Passage>> passagesOverlapping(const Block* block);
    /// The stylings `getStyledTextForBlock` puts on the block's text, in their order.
    StyleSteps getStylingSteps(Block* block, const std::list<std::shared_ptr<Passage>>& passages,
                               const std::shared_ptr<DataItem>* item);
    /// A text to paint a block with, or for a long block that its own text shows the stylings.
    struct PaintedText {
        StyledText text;
        /// The block paints the text it holds (`text` stays empty).
        bool own = false;
    };
    PaintedText getPaintedTextForBlock(Block* block, int width,
                                       const std::shared_ptr<DataItem>* item);
    /// Blocks of at least this many characters keep their painted text, and are laid out
    /// again with their stylings only where these changed.
    static constexpr int KEPT_PAINT_MIN_CHARS = 2000;
    /// For every block of the buffer chain, the passages of its document overlapping it.
    void getBlockPassages(std::map<Block*, std::list<std::shared_ptr<Passage>>>& result);
    /// Puts the selected-state background of a passage on its part inside the block.
    void addBGColorStyle(StyleSteps& text, Block* block, Passage* passage, const Range& range);
    /// The passages under the mouse pointer.
    std::vector<std::shared_ptr<Passage>>& getHoveredPassages() { return m_hoveredPassages; }
    void highlightTextRange(const DocRange& range);
    void coreHighlightTextRange(const DocRange& range);
    const DocRange& getHighlightRange() const { return state.highlightRange; }
    const DocRange& getCoreHighlightRange() const { return state.coreHighlightRange; }

    // ---- Caret and scrolling (EditorCaret.cpp) ----
    DocPos getCaretPosition();
    Block* getBlockWithCaret() const;
    void setCaretOnBlock(Block* block, int position, bool byUser, bool search);
    int setCaretPosition(int position, Document* document, bool byUser);
    void initCaretPosition();
    void setCaretPositionAndScroll(int position, Document* document, int flags);
    void scrollForwardToCaret(Block* from, int position, Document* document, int offset, int flags);
    void scrollToCaret();
    void scrollToCaret(int position, Document* document, int offset, int flags);
    void scrollToCaret(const ScrollPos& pos, int flags);
    void scrollTo(int position, int flags);
    /// Shows the content from `position` on (the scroll bar's interface).
    void scroll(int position) override;
    int getScrollPosition() const;
    ScrollPos getScrollPos();
    ScrollPos getScrollPos(bool keepMemo);
    wxRect getBlockRect(Block* block);
    wxPoint getBlockPos(Block* block);
    /// The block at a point in content coordinates; `origin` receives its origin.
    Block* getBlockOnPoint(const wxPoint& point, wxPoint* origin);
    /// The caret offset for a window point, with its block and caret rectangle (content
    /// coordinates); -1 for an empty chain.
    int getCaretForClick(const wxPoint& point, Block*& block, wxRect& rect);
    wxPoint getPositionWithLineOffset(const wxPoint& point);
    void moveCaretLeft(bool byWord, bool search);
    void moveCaretRight(bool byWord, bool search);
    void moveCaretUp(bool sameDocument, bool sameKind);
    void moveCaretDown(bool sameDocument, bool sameKind);
    std::optional<RelativeCaretPos> getRelativeCaretPos();
    bool setRelativeCaretPos(RelativeCaretPos& pos);
    bool isCaretMovedByUser() const { return m_caretMovedByUser; }
    wxRect getCaretRect() const { return m_caretRect; }
    bool isCaretActive() const;

    // ---- Drawing (EditorDrawing.cpp) ----
    /// Paints what the window system asks for in a paint event, else everything.
    void draw() override;
    /// Paints the area that refresh requests asked for since the last paint, as the next paint
    /// event would (the whole window when a whole refresh is pending or nothing was asked).
    void drawRefreshedArea();
    void drawBackground(const wxColour& colour);
    /// Whether any shown block waits for layout.
    bool isDirty() const;
    bool shouldShowPlaceholder() const;
    void drawPlaceholder();
    ParagraphNumber drawParagraphNumber(int number, const wxString& text, const wxPoint& position,
                                        int width, int height, Block*& block, const wxPoint& mouse);
    const std::vector<ParagraphNumber>& getParagraphNumbers() const { return m_paragraphNumbers; }

    // ---- Input policy and host settings (EditorInput.cpp) ----
    void setInputPolicy(std::shared_ptr<EditorInputPolicy> policy);
    std::shared_ptr<EditorInputPolicy> getInputPolicy() const { return m_inputPolicy; }
    EditorInputLimitState getInputLimitState() const;
    const EditorInputLimitState& getAnnouncedInputLimitState() const { return m_inputLimitState; }
    void notifyInputLimitState(const EditorInputLimitState& state);
    void refreshInputLimitState();
    Range getBufferedReplacementRange(Block* block) const;
    void setSuppressEnter(bool suppress) { m_suppressEnter = suppress; }
    bool isSuppressEnter() const { return m_suppressEnter; }
    void setPlaceholder(const wxString& text);
    const wxString& getPlaceholder() const { return m_placeholder; }
    bool isAiImpulseCreationEnabled() const { return m_aiImpulseCreationEnabled; }
    bool isAiDialogCreationEnabled() const { return m_aiDialogCreationEnabled; }
    const wxString& getTypingBuffer() const { return m_typingBuffer; }
    /// Writes the typed characters into the document at the caret as one undo step (the
    /// selections' text replaced); the buffer is empty afterwards.
    void writeBuffer();

    // ---- Wiring and custom project (EditorWiring.cpp) ----
    void initControllers() override {}
    void createComponents() override {}
    void connectComponents() override;
    bool usesCustomProject() const override;
    std::shared_ptr<Project> getUsedProject() const override;
    void setCustomProject(std::shared_ptr<Project> project) override;
    static void setLastCodingCode(const std::shared_ptr<Code>& code);
    static std::shared_ptr<Code> getLastCodingCode();
    /// Told of every editor that connects (true) or disconnects (false) its components, so
    /// controllers above this library can follow all editors; nothing by default.
    using ConnectionHook = void (*)(Editor& editor, bool connected);
    /// Installs `hook` (null: nothing) and returns the previous one.
    static ConnectionHook setConnectionHook(ConnectionHook hook);
    void updateSizes() override;
    void setMarginTopBase(const BaseSize<int>& base);
    void setPassageHandlerRectBase(const BaseSize<int>& base);
    void setHorizontalMemoPaddingBase(const BaseSize<int>& base);
    void setVerticalMemoPaddingBase(const BaseSize<int>& base);
    EditorPassageHandler* getPassageHandler() const { return m_passageHandler.get(); }
    CodeAssignmentDlg* getCodeAssignmentPopup() const { return m_codeAssignmentDlg; }
    VisibleComments* getVisibleComments() const { return m_visibleComments.get(); }
    SelectionOptionPanel* getSelectionOptionPanel() const { return m_selectionOptionPanel; }
    /// The quote policy set on new blocks.
    void setQuotePolicy(std::shared_ptr<QuotePolicy> policy);
    std::shared_ptr<QuotePolicy> getQuotePolicy() const { return m_quotePolicy; }

    // ---- Selections (EditorSelections.cpp) ----
    // The list holds the selections in the order they were added; the last one is current.
    // SELECTIONS_CREATED and SELECTIONS_CLEARED are edge-triggered: a creation is announced once
    // until the next clearing, a clearing only after a creation or while something is selected.
    /// Appends a selection over the range and repaints; a negative length is ignored, a length of
    /// 0 appended. Announces nothing.
    void addSelection(const std::shared_ptr<Document>& document, const Range& range);
    /// Appends a selection spanned from `from` to `to` (either direction); equal positions add
    /// nothing.
    void addSelection(const std::shared_ptr<Document>& document, int from, int to);
    /// The first selection in the document whose range holds the position (both ends inclusive).
    std::shared_ptr<Selection> getSelectionOn(Document* document, int position) const;
    /// Whether the handled passage or a selection lies in the document.
    bool hasSelectionIn(const Document* document) const;
    /// Clears all selections as soon as one of the memos holds a selection.
    void clearSelectionsIn(const std::list<std::shared_ptr<Memo>>& memos);
    /// Empties the list, the active selection, the handled passage and the gesture anchor;
    /// announces SELECTIONS_CLEARED when something was announced or selected. Does not repaint.
    void clearSelections();
    /// Forgets the active selection (silently) and the handled passage.
    void clearActiveSelection();
    /// Forgets the handled passage; withdraws a selected coding.
    void resetPassageHandler();
    /// Moves the selection (by identity) to the end of the list and makes it active; announces
    /// ACTIVE_SELECTION_SWITCHED. A selection not in the list changes nothing.
    void setCurrentSelection(const std::shared_ptr<Selection>& selection);
    /// Gives the current selection the handles, makes it active and announces the creation.
    void selectCurrentSelection();
    /// Merges the current selection with its direct neighbours; drops it when empty.
    void correctCurrentSelection();
    std::shared_ptr<Selection> getActiveSelection() const { return state.activeSelection; }
    /// A copy of the list.
    std::vector<std::shared_ptr<Selection>> getSelections() const { return m_selections; }
    /// Replaces the list; a non-empty list is announced as created.
    void setSelections(const std::vector<std::shared_ptr<Selection>>& selections);
    bool hasSelections() const { return !m_selections.empty(); }
    void setSelectedCodes(const std::vector<std::weak_ptr<Code>>& codes);
    /// Takes the anchor of an extension gesture at the caret, or restores the snapshot.
    void preprocessSelection();
    /// Selects the content between the gesture's anchor and the position in the block.
    void processSelection(Block* block, int position);
    /// Either `preprocessSelection` (extend) or `clearSelections` with a reset play range.
    void preprocessOrClearSelection(bool extend);
    void setStartNewSelection(bool start) { m_startNewSelection = start; }
    /// Adds the selections covering the content between two block positions (either order),
    /// merging intersecting ones.
    void selectContent(Block* anchorBlock, int anchorPos, Block* block, int position);
    /// Selects everything, without handles; returns the number of selections.
    int selectAll();
    /// Selects the blocks from `first` to `last` (the chain's end when null); consecutive blocks
    /// of one document end as one selection. Returns the number of selections.
    int selectAll(Block* first, const Block* last, bool announce);
    /// The selections of the blocks from `first` to `last` (or the end), joined where they
    /// touch, when the blocks come in their texts' order; false, with nothing decided, otherwise.
    /// `paced` (the whole chain only): the window of the current long work answers between
    /// slices of the walk, and a chain that changed meanwhile is walked again from its start, in
    /// one go; the selections change at the end only.
    bool selectBlocksInOrder(Block* first, const Block* last, bool paced = false);
    /// Selects the unbroken run of the block's document around the block.
    int selectDirectNeighbours(Block* block);
    /// Selects the block's group.
    int selectGroup(Block* block);
    /// Selects the memo run or the group of the caret block; 0 without a caret block.
    int selectCommentMemoOrQuote();
    /// Selects whole paragraphs by number in one text; 0 when refused.
    int selectParagraphNumberRange(Block* first, int firstNumber, Block* second, int secondNumber,
                                   bool keep, bool announce);
    /// Gives the handles to the one passage under the pointer that the click means.
    void selectDirectOnClickOnUnderlines();
    /// Whether the passage's document and the block's document are of one kind.
    bool isSelectionExtensibleTo(Passage* passage, Block* block) const;
    bool isSubSelectionExtensibleTo(Passage* passage, Block* block) const;
    void showSelectionButtons();
    void notifySelectionsCreated();
    void notifyCodingSelected();
    /// Smaller start first; at equal starts the shorter one.
    static bool compare_shared_selection(const std::shared_ptr<Selection>& a,
                                         const std::shared_ptr<Selection>& b);
    void resetPlayRange();

    // ---- Selection edits (EditorSelectionEdits.cpp) ----
    /// Deletes the selected text of editable documents in one undo step (selections sorted by
    /// start); returns the last command so callers can bundle their own steps after it.
    Command* deleteTextInSelections();
    /// Styles all selections in one undo step; 0 removes every style. Locked ranges are skipped.
    void styleSelections(Style style);
    /// Codes all selections (trimmed) with the code in one undo step; locked or blank ones are
    /// skipped. Clears the selections unless Shift or Control is held.
    void codeSelections(const std::shared_ptr<Code>& code);

    // ---- Typing, keys, caret moves, copy and paste ----
    // (EditorKeyboard.cpp, EditorTypingBuffer.cpp, EditorCaretMoves.cpp, EditorLineBreaks.cpp,
    // EditorWordEdits.cpp, EditorSpeakerPopup.cpp, EditorCopyPaste.cpp)
    /// The typing buffer's insertion check: the policy's answer for the buffer plus `text` at the
    /// caret (or over the first selection in the caret's document); without a policy or an
    /// editable caret document, `text` unchanged.
    EditorInsertionConstraint constrainUserBufferInsertion(const wxString& text);
    /// The input policy's answer for `text` replacing `range`; announces INPUT_BLOCKED and the
    /// limit changes. Without a policy: allowed unchanged.
    EditorInsertionConstraint constrainUserInsertion(const std::shared_ptr<Document>& document,
                                                     const Range& range, const std::wstring& text);
    /// One step left, right, up or down; Shift extends the selection, Alt steps by word or
    /// paragraph.
    void moveCaret(const wxKeyEvent& event, wxDirection direction);
    /// The selection of the caret's document that holds the caret; null without one.
    std::shared_ptr<Selection> selectionAtCaret() const;
    void moveCaretToNextPara(bool sameDocument, bool sameKind);
    void moveCaretToPrevPara(bool sameDocument, bool sameKind);
    void moveCaretPageUp(const wxKeyEvent& event);
    void moveCaretPageDown(const wxKeyEvent& event);
    /// Within the laid-out line of the caret; no scrolling.
    void moveCaretToBeginOfLine(const wxKeyEvent& event);
    void moveCaretToEndOfLine(const wxKeyEvent& event);
    void moveCaretToBeginOfEditor(const wxKeyEvent& event);
    void moveCaretToEndOfEditor(const wxKeyEvent& event);
    bool isStartNewSelection() const { return m_startNewSelection; }
    /// Deletes the word after (`forward`) or before the caret as one undo step.
    void deleteWord(bool forward);
    /// Replaces the text-substitution abbreviation before the block's caret (transcription mode
    /// only) as one undo step.
    void insertMnemonic(Block* block);
    /// Arms (or, pressed again at the same position, disarms) a style for text typed at the
    /// position.
    void setToggleStyle(const std::shared_ptr<Document>& document, int position, Style style);
    /// Clears the armed style (the no-style hotkey at the document start).
    void clearToggleStyle();
    int getToggleStyle() const { return m_toggleStyle; }
    const DocPos& getToggleStylePosition() const { return m_toggleStylePos; }
    /// The armed style over `range` when the range starts at the armed position.
    void applyToggleStyle(Command* command, const std::shared_ptr<Document>& document,
                          const Range& range);
    /// Toggles each style bit over the range, grouped with `command`.
    void applyStyleAsToggle(Command* command, const std::shared_ptr<Document>& document,
                            const Range& range, Style style) const;
    /// The range to delete for one character at a paragraph break: with the speaker mark and
    /// the Enter timestamps.
    static Range extendDeletionForEnterReturn(const std::shared_ptr<Document>& document,
                                              Range range);
    /// A paragraph break at the block's caret as one undo step (grouped with `command`, or a new
    /// head when null); in a text and a listed mode with the Enter additions (timestamps, next
    /// speaker).
    void insertLineBreak(Command* command, Block* block, std::initializer_list<GlobalMode> modes);
    /// A line feed at the block's caret, grouped like `insertLineBreak`.
    void insertNewLine(Command* command, Block* block);
    /// Whether the text is the media provider the player last announced to this editor.
    bool isTimestampAvailable(const std::shared_ptr<Text>& text) const;
    /// The speaker of the paragraph a break at the position opens: the first two persons of
    /// the text alternate.
    std::optional<std::shared_ptr<Person>>
    pickNextPersonForLineBreak(const std::shared_ptr<Text>& text, int position) const;
    /// The memo hotkey's action: with selections a comment with its memo on the current one
    /// (where none can be made, the status line says why), else the memos of the comment at or
    /// just before the caret are toggled.
    virtual void toggleMemoAtCaret();
    /// Runs the command of a key pressed in a field that works with this editor (the search
    /// bar's) when it is one that acts on the selections and that a text field has no use of its
    /// own for: the memo, the coding with the last code, the styles, the copy of the source
    /// reference. Without selections only the memo key is taken, to say that no passage is
    /// selected. True when the key was taken.
    bool runSelectionCommandKey(wxKeyEvent& key);
    /// Places and shows the speaker drop-down over a speaker mark at a caret the user placed,
    /// else hides it. Called on every paint.
    void updatePersonDropDown();
    void onPersonPopup(wxCommandEvent& event);
    /// Whether the block's caret stands right before a speaker mark that opens its paragraph
    /// (typing is refused there).
    bool isCaretOnPersonMarker(Block* block) const;
    bool openPersonDropDownPopupByKey(const wxKeyEvent& event);
    bool focusSelectionOptionPanelByKey(const wxKeyEvent& event);
    Block* getStartBlock() const { return m_firstBlock; }
    PersonsDropDownCtrl* getPersonsDropDown() const { return m_personsDropDown; }
    /// Puts the selections, in shown order, on the clipboard as the copy kind says; a long copy
    /// runs as long work. False when a quit stopped it: the clipboard holds what it held, and a
    /// cut must delete nothing.
    bool copySelectionsToClipboard(SelectionCopyType type);
    /// Replaces every selection, or inserts at the caret, with the clipboard's content as one
    /// undo step.
    void paste();
    /// Where pasted text goes at `position`: before a speaker mark that opens a paragraph,
    /// unless a selection still to be pasted over in the document ends after that point.
    static int insertPositionBesidePending(const std::shared_ptr<Document>& document, int position,
                                           const std::vector<std::shared_ptr<Selection>>& pending);
    /// The clipboard all editors share.
    static Q7Clipboard& getEditorClipboard();
    /// Sets how long typed characters wait in the typing buffer (`BUFFER_WRITE_MS` at
    /// construction), counted from the first of them; a wait under way is restarted with it.
    /// E.g. for a test that needs several real key presses in one write.
    void setTypingBufferInterval(int milliseconds);
    /// Whether the typing buffer's timer runs: only while characters wait in the buffer.
    bool isTypingBufferTimerRunning() const { return m_bufferTimer.IsRunning(); }
    /// Tells the input method where the caret is (its candidate window follows).
    void updateInputMethodCaret();

    // ---- Data observers (empty until the observers' issue) ----
    void afterUpdateDocument(DocumentChangeEvent event) override;
    void afterCreateDocument(Document* document) override;
    void beforeDeleteDocument(Document* document) override;
    void afterUpdateCode(Code* code, Code::Property property) override;
    void beforeDeleteCode(Code* code) override;
    void beforeInsertPassage(std::shared_ptr<Passage> passage,
                             const std::list<std::shared_ptr<Passage>>& merged) override;
    void afterInsertPassage(Passage* passage) override;
    void beforeUpdatePassage(PassageEvent event) override;
    void afterUpdatePassage(PassageEvent event) override;
    void beforeDeletePassage(Passage* passage) override;
    void afterDeletePassage(void* passage) override;
    void onCommandEvent(CommandEvent* event) override;

    // ---- Player coupling (EditorPlayerCoupling.cpp) ----
    // What the playback controllers read and set: the range to play, the player's state and
    // time as the editor shows them, the texts whose media the editor and the player hold, the
    // timestamp clicked last, and timestamp insertion at the caret.
    const DocRange& getPlayRange() const { return state.playRange; }
    /// Marks `range` as the range to play and notifies PLAY_RANGE (the null range resets it).
    void requestPlayRange(const DocRange& range);
    /// Notifies PLAY_ON_POS, INSERT_TIMESTAMP or STOP_PLAYBACK.
    void requestPlayOnPosition();
    void requestInsertTimestamp();
    void requestStopPlayback();
    /// A timestamp of a text was clicked: it becomes the last one and TIMESTAMP_CLICKED follows.
    void clickTimestamp(const std::shared_ptr<Document>& text, const Timestamp& timestamp);
    const Timestamp& getLastTimestamp() const { return state.lastTimestamp; }
    void setMediaState(int mediaState);
    int getMediaState() const { return state.mediaState; }
    void setMediaTime(std::int64_t millis);
    std::int64_t getMediaTime() const { return state.mediaTime; }
    void setLastPlayerMediaProvider(const std::shared_ptr<MediaProvider>& provider);
    std::weak_ptr<MediaProvider> getLastPlayerMediaProvider() const
    {
        return state.lastPlayerMediaProvider;
    }
    /// The text with media that holds the caret (remembered), else the one remembered last.
    std::weak_ptr<MediaProvider> getLastEditorMediaProvider();
    /// Writes a timestamp of `millis` at the caret of an editable text as one undo step: the
    /// selected text goes first, spaces separate it from its neighbours and the caret ends behind
    /// it. False when nothing was written.
    bool insertTimestamp(std::int64_t millis);
    /// The same, grouped with `head` (executed first).
    bool insertTimestamp(Command* head, std::int64_t millis);
    /// Asks the player's controller for a timestamp at the caret (INSERT_TIMESTAMP) when the
    /// caret stands in an editable text with media; false when nothing was asked.
    bool insertCurrentTimestamp();
    /// The selection panel's play button: plays the handled passage, or stops it while it plays.
    void onPlayButton(wxCommandEvent& event);
    /// A child window took the keyboard focus: the caret stops blinking.
    void onChildFocus(wxChildFocusEvent& event);

    // ---- AI actions, memo button, code-assignment changes (EditorAIActions.cpp) ----
    /// The AI menu's items: 111 starts an AI dialog, 155 an AI impulse about the handled
    /// passage, when the evaluation allows it.
    void onAIMenuButton(wxCommandEvent& event);
    /// The source text's turns as interview contributions, numbered from the paragraph after the
    /// range's start paragraph; empty without a source or a document.
    static Conversation buildImpulseSourceConversation(const std::shared_ptr<Text>& source,
                                                       const DocRange& range);
    /// Creates the AI comment over the range with its impulse, writes the prompt into the
    /// impulse, sends the query and shows the impulse; nothing when the impulse is not possible.
    void createAIComment(const DocRange& range, const std::wstring& prompt,
                         const Conversation& conversation);
    /// Shows the new impulse under its passage with the caret at its start.
    void showCreatedImpuls(const std::shared_ptr<AIComment>& comment,
                           const std::shared_ptr<AIImpuls>& impulse);
    /// The selection panel's memo button: one comment over the selection, then the panel goes.
    void onMemoButton(wxCommandEvent& event);
    /// The code-assignment pop-up changed: a deleted coding's text is selected again, a chosen
    /// passage becomes the handled one.
    SlotResult onCodeAssignmentChanged(CodeAssignmentDlgActionSlotData data);

    // ---- Search (EditorSearch.cpp) ----
    /// Stores the term, recounts its hits and repaints. `between`, when given, is called after
    /// each block counted (a caller lets events through there): a chain changed meanwhile is
    /// counted again as it is then, without further calls.
    void setSearchString(const std::wstring& term, int mode,
                         const std::function<void()>& between = {});
    std::wstring getSearchString() const { return m_searchString.ToStdWstring(); }
    int getSearchMode() const { return m_searchMode; }
    /// The hits in all shown blocks, as last counted.
    int getSearchResults() const { return m_searchResultCount; }
    /// Recounts; SEARCH_RESULTS_CHANGED when the count changed. `between` as for
    /// `setSearchString`.
    void updateSearchResults(const std::function<void()>& between = {});
    /// With a selection: the first hit from the caret to its block's end becomes the selection.
    bool updateSearchResult();
    /// Selects the next (previous) hit after (before) the caret; with `wrap` the search goes on
    /// from the other end once. False when no hit was selected.
    bool gotoNextSearchResult(bool wrap);
    bool gotoPrevSearchResult(bool wrap);

    // ---- Replace (EditorReplace.cpp) ----
    /// Replaces every hit of the search term in the shown blocks, grouped with `command`.
    void replaceAll(Command* command, const std::wstring& replacement);
    /// Replaces the text of every selection as one undo step.
    void replaceSelections(const std::wstring& replacement);
    /// Replaces the ranges (sorted here) back to front, grouped with `command`; the replacement
    /// loses timestamps, speaker marks and paragraph signs. Only paint and layout events run
    /// meanwhile.
    void replace(Command* command, const std::wstring& replacement, std::vector<DocRange>& ranges);
    bool isReplacing() const { return m_replacing; }

protected:
    // The popup passes the keys that reach it on to its editor.
    friend class CodeAssignmentDlg;

    /// Whether Shift or Control is held now (the keyboard state, not an event): coding then keeps
    /// the selections.
    virtual bool isKeepSelectionsModifierDown() const;

    // Event handlers.
    void onClickDown(wxMouseEvent& event);
    void onSize(wxSizeEvent& event);
    void onChar(wxKeyEvent& event);
    void onKeyDown(wxKeyEvent& event);
    void onKeyUp(wxKeyEvent& event);
    void onLeave(wxMouseEvent& event);
    void onCursorRefresh(wxTimerEvent& event);
    void onWriteBufferTimer(wxTimerEvent& event);
    void onRenderTimer(wxTimerEvent& event);
    void onSetFocus(wxFocusEvent& event);
    void onKillFocus(wxFocusEvent& event);
    void onWheel(wxMouseEvent& event);
    void onEraseBackground(wxEraseEvent& event);
    void drawContainersWithoutEraseEvents();
    void onScrollEvent(wxCommandEvent& event);
    void onIdle(wxIdleEvent& event);

    /// Notes where the pointer is from every mouse event before the handlers see it.
    bool TryBefore(wxEvent& event) override;

private:
    /// The pointer in client coordinates as the last mouse event left it, asked of the display
    /// server only before the first one (a round trip per paint would cost more than the paint
    /// of a changed row). Outside the window after the pointer left it.
    wxPoint pointerInClient();
    /// One hit replaced by deleting it and inserting `cleaned`; `earlier` to `rend` are the
    /// hits still to come, before it.
    void replaceOne(Command* command, const std::wstring& cleaned, const DocRange& hit,
                    std::vector<DocRange>::reverse_iterator earlier,
                    std::vector<DocRange>::reverse_iterator rend);
    /// The handled passage's document and range, trimmed; none without a handled passage.
    std::optional<DocRange> trimmedHandledPassage() const;
    void startAIDialog();
    void startAIImpulse();
    /// The search step's selection of a hit in the block.
    bool selectSearchHit(Block* block, const Range& hit);
    /// The hit just selected becomes the current selection that the passage handler holds, as
    /// at the end of a selection by hand.
    void takeFoundPassage();
    /// The text under the key in the status line, as the word of a command that did not act.
    void sayInStatusLine(const char* textKey) const;
    /// Why the memo key made no memo of the selections (the editor takes none, the passage lies
    /// in a memo, holds only marks, or an AI answer is being written there), in the status line.
    void sayWhyNoMemo() const;
    /// Whether a shown block of the document ends at the position.
    bool endsShownBlock(const Document* document, int position) const;
    bool m_replacing = false;

    void bindEvents();
    void registerScaledSizes();
    void enregisterWithRegistries(const Subscription& subscription);
    void deregisterFromRegistries();
    /// Resets the passage handler when it holds a passage; a selected coding is withdrawn with
    /// SELECTIONS_CLEARED while no selection is left.
    void withdrawHandledPassage();
    /// Moves, widens or narrows the document's blocks over a content change and places the
    /// caret; lays out only the touched blocks.
    void followContentChange(Document* document, const Range& range, EditMode mode);
    /// Removes the caret from every shown block.
    void clearCaretMarks();
    /// Marks the shown blocks the passage touches dirty and lays them out.
    void markBlocksOfPassageDirty(Passage* passage);
    /// The left and right moves by character or word.
    void moveCaretHorizontally(bool left, bool byWord, bool search);
    /// The up and down moves: the probe steps from the caret line to the next position at the
    /// goal column.
    void moveCaretVertically(bool up, bool sameDocument, bool sameKind);
    /// The paint pass without the catch of the paint handler.
    void drawUnguarded();
    /// `renderAll` without the catch of the callback paths.
    void renderAllUnguarded(bool onlyDirty, const wxString& progressText);

    /// While one lives, renders of the changed blocks wait and run once when the outermost ends
    /// (each render walks the whole chain). The step that opens it places the caret afterwards.
    class RenderBatch {
    public:
        explicit RenderBatch(Editor& editor);
        ~RenderBatch();
        RenderBatch(const RenderBatch&) = delete;
        RenderBatch& operator=(const RenderBatch&) = delete;

    private:
        Editor& m_editor;
    };
    /// The width a block is laid out to in the running render.
    int blockWidth(Block* block);
    /// Lays out one block to `width` at the current zoom.
    void layoutBlock(Block* block, int width);
    /// Sets the block bits mapped from the style value.
    int blockStyleBits() const;
    /// The blocks of the range's paragraphs, as a chain of their own (for an empty target chain).
    Block* addParagraphBlocks(const std::shared_ptr<Document>& document, int start, int length);
    /// Places a new block in the target chain (the placement rules of `addText`). A block merged
    /// into one already in the chain is deleted: `block` is then the one that holds its range.
    void placeBlock(Block*& block, Block*& head, Block* anchor,
                    const std::shared_ptr<Document>& doc);
    /// The flush matching: moves unchanged old blocks into the buffer chain, lends measurements.
    void matchBufferWithShown(const std::map<Block*, std::list<std::shared_ptr<Passage>>>& passages,
                              StatusProgress& progress);

    // Text is measured in memory: a window's client DC asks the display server for every
    // measurement.
    wxBitmap m_measureBitmap{1, 1};
    wxMemoryDC m_measureDc{m_measureBitmap};

    // Style and zoom.
    int m_editorStyle = 0;
    double m_zoom = DEFAULT_ZOOM;
    double m_localZoom = DEFAULT_LOCAL_ZOOM;
    double m_globalZoomFactor = 1.0;

    // Window state.
    bool m_active = false;
    bool m_focused = false;
    /// Focused without becoming the active editor: the focus came back with the window while
    /// the user worked in another window's editor.
    bool m_handedBackFocus = false;
    /// Whether the editor had the focus before: only a focus it had can come back.
    bool m_hadFocus = false;
    bool m_caretVisible = false;
    int m_lastWidth = 0;
    int m_lastHeight = 0;

    // Timers.
    wxTimer m_bufferTimer;
    wxTimer m_renderTimer;
    wxTimer m_caretTimer;
    bool m_renderPending = false;
    int m_renderBatchDepth = 0;
    bool m_renderBatched = false;
    bool m_pendingOnlyDirty = false;
    wxString m_pendingProgressText;
    int m_deferredRenderContext = -1;
    /// While the end of a merge builds the memo blocks anew: a render's walk over the chain of a
    /// frozen editor lets the window answer between its steps, as the memo blocks' loops do.
    bool m_paceRenderWalks = false;
    /// A render's walk lets the window answer now: a render asked for meanwhile (by a size
    /// event) waits for it, and only the changed blocks are laid out when every one asked so.
    bool m_pacingRenderWalk = false;
    std::optional<bool> m_renderAfterPacedWalk;

    // Scaled sizes (cells of the PPI support).
    int* m_commentMarkerSize = nullptr;
    int* m_markHeight = nullptr;
    int* m_parNumGap = nullptr;
    int* m_parNumPadding = nullptr;
    /// What the left margin grew by for the widest paragraph number drawn since the content
    /// came in.
    int m_paragraphGutterExtra = 0;
    int* m_memoPaddingH = nullptr;
    bool m_showMemos = true;
    int* m_memoPaddingV = nullptr;
    int* m_quoteSpace = nullptr;
    int* m_memoDocumentSpace = nullptr;

    // Font and underlines.
    wxFont m_font;
    bool m_monospace = false;
    int m_maxUnderlines = 4;
    int m_fixedWidth = -1;

    // Selection colours.
    wxColour m_selectionBackground;
    wxColour m_selectionForeground;

    // Child windows and owned helpers.
    ScrollBar* m_scrollBar = nullptr;
    SelectionOptionPanel* m_selectionOptionPanel = nullptr;
    PersonsDropDownCtrl* m_personsDropDown = nullptr;
    // Owned by the top-level window, which may destroy it first.
    wxWeakRef<CodeAssignmentDlg> m_codeAssignmentDlg;
    // Shared: undo steps hold the handler weakly.
    std::shared_ptr<EditorPassageHandler> m_passageHandler;
    std::unique_ptr<VisibleComments> m_visibleComments;
    std::shared_ptr<QuotePolicy> m_quotePolicy;
    std::shared_ptr<EditorInputPolicy> m_inputPolicy;
    EditorInputLimitState m_inputLimitState;

    // Block chains and geometry.
    Block* m_firstBlock = nullptr;
    /// The answer of the last walk for the caret's block, good while the chain generation and
    /// the first block are those it was found with (and the block still holds the caret).
    struct CaretBlockHint {
        Block* block = nullptr;
        Block* first = nullptr;
        std::uint64_t generation = 0;
        bool valid = false;
        /// The block's index slot when it was found (-1 when it had none).
        int slot = -1;
    };
    mutable CaretBlockHint m_caretBlockHint;
    /// The answer of the last `findDocumentBlockReaching`, good while the membership generation
    /// and the first block are those it was found with.
    struct ReachingBlockHint {
        Block* block = nullptr;
        Block* first = nullptr;
        std::uint64_t generation = 0;
        /// The block's index slot when it was found (-1 when it had none).
        int slot = -1;
    };
    mutable ReachingBlockHint m_reachingBlockHint;
    Block* m_firstBufferBlock = nullptr;
    int m_renderWidth = 0;
    int m_contentHeight = 0;
    wxRect m_viewRect{0, 0, 0, 0};
    std::vector<Block*> m_indexBlocks;
    std::vector<int> m_indexTops;
    /// The last index before the current one, for finding the first row that a render moved;
    /// its blocks may be gone and are only compared, never used.
    std::vector<Block*> m_previousIndexBlocks;
    std::vector<int> m_previousIndexTops;
    /// The content top of the first block whose place differs between the previous and the
    /// current index; INT_MAX when none does, INT_MIN when there was no previous index.
    int firstMovedRowTop() const;
    /// Which links the chain had when the index was built; while they stand, the index holds
    /// the chain's blocks in order.
    std::uint64_t m_indexLinkGeneration = 0;
    /// Whether the block is in the index at the slot it holds, put there by this editor.
    bool ownsIndexSlot(const Block* block) const;
    /// Brings the index in step with the chain after links were set since it was made: only
    /// the part between the first and the last indexed block whose links changed (found in
    /// `Block::getRelinkLog`) is walked, and the slots behind it move. False when that cannot
    /// be told (the index was dropped, the log no longer reaches back to it, or the chain
    /// changed otherwise): the index must be made anew.
    bool repairBlockIndex();
    /// The content top from which a repair moved rows, until a render repaints them; INT_MAX
    /// for none.
    int m_repairedTop = INT_MAX;
    /// The content height before the first repair since the last render: what the view and the
    /// scroll bar show.
    std::optional<int> m_heightBeforeRepair;
    int m_chainWalks = 0;
    /// The rows a render laid out again and the first row it moved.
    struct RenderedRows {
        int laidTop = INT_MAX;
        int laidBottom = INT_MIN;
        bool heightChanged = false;
        int movedTop = INT_MIN;
    };
    /// A render of the changed blocks alone, when the chain kept its links since it was indexed
    /// and the few blocks waiting for their layout are in the dirty log: lays out the chain's
    /// ones, moves the tops behind those that changed their height and fills in `rows`; false
    /// (nothing done) otherwise.
    bool layOutLoggedBlocks(RenderedRows& rows);
    /// Whether the chain is long enough (in blocks or in characters) for the lazy layout; looks
    /// at no more blocks than it takes to tell.
    bool isLongChain() const;
    /// The render's walk over the chain: lays out what it must and builds the index.
    void renderChainWalk(bool onlyDirty, bool wholeChainCurrent, const wxString& progressText,
                         const Block* anchorBlock, RenderedRows& rows);
    /// Lays out, after a new width or zoom, the blocks from the one at the view's top (in slot
    /// `anchorSlot`) to the view's bottom, and leaves the others to the background layout.
    void layOutViewFirst(std::size_t anchorSlot, RenderedRows& rows);
    /// Moves the tops behind each listed slot by its shift (slots ascending, shifts summed up).
    void shiftTopsBehind(const std::vector<std::pair<std::size_t, int>>& growths);
    /// Lets the idle slices lay out the waiting blocks from slot `from` on, then from the first.
    void startBackgroundLayout(std::size_t from);
    /// A slice: the waiting blocks in view, then (unless `viewOnly`) those from the cursor on,
    /// for about `milliseconds`; true when none waits any more.
    bool layOutWaitingBlocks(int milliseconds, bool viewOnly);
    /// The slot the next slice goes on from, and whether it started over from the first block
    /// (the background layout ends when it reaches the last again).
    std::size_t m_layoutCursor = 0;
    bool m_layoutCursorWrapped = false;
    long m_renderedBlocks = 0;
    long m_laidOutByLastRender = 0;
    /// Microseconds per character the last long block laid out in a slice took: a slice does
    /// not start a block that would take it past its time.
    double m_layoutMicrosPerChar = 0;
    bool m_layoutPending = false;
    /// The width and zoom of the last complete layout of every block.
    int m_laidOutWidth = -1;
    double m_laidOutZoom = 0;
    /// The next full render may keep blocks that are not dirty (after a buffer swap, whose kept
    /// blocks were laid out with the current settings).
    bool m_keepCleanBlocks = false;
    int m_pendingMemoIndent = 0;
    int m_renderCount = 0;

    // Caret.
    wxRect m_caretRect;
    wxRect m_goalCaretRect;
    bool m_caretMovedByUser = false;
    wxPoint m_pointer;
    bool m_pointerKnown = false;
    int m_toggleStyle = 0;
    DocPos m_toggleStylePos;

    // Selections.
    std::vector<std::shared_ptr<Selection>> m_selections;
    std::vector<std::shared_ptr<Selection>> m_selectionSnapshot;
    Block* m_anchorBlock = nullptr;
    int m_anchorPos = -1;
    bool m_startNewSelection = true;
    bool m_selectionsClearedNotified = true;
    bool m_codingSelectedNotified = false;
    std::weak_ptr<Document> m_parNumAnchorDoc;
    Block* m_parNumAnchorBlock = nullptr;
    int m_parNumAnchor = -1;

    // Data observers: the caret and scroll position kept across a rename.
    std::optional<RelativeCaretPos> m_savedCaretPos;
    int m_savedScrollPosition = -1;

    // Search.
    wxString m_searchString;
    int m_searchMode = 0;
    int m_searchResultCount = 0;

    // Memos and comment markers.
    bool m_commentsDirty = true;
    bool m_memoDeleteTargetsDirty = true;

    // Mouse.
    std::vector<std::shared_ptr<Passage>> m_hoveredPassages;
    wxPoint m_mouseDownPoint{-1, -1};

    // Drawing.
    std::vector<ParagraphNumber> m_paragraphNumbers;
    /// The measured sizes of the paragraph number labels, while the font they were measured in
    /// stays the number font of the window's own paint.
    std::unordered_map<int, wxSize> m_paragraphNumberSizes;
    wxFont m_paragraphNumberSizesFont;

    // Typing, keys, caret moves, copy and paste.
    /// Key codes of the keypad digits held with Alt, in order.
    std::vector<int> m_keypadDigits;
    /// The caret rectangle last given to the input method.
    wxRect m_inputMethodCaret;
    /// After writing the typing buffer: the caret block when its document may be edited.
    Block* editableCaretBlock();
    void handleBackspace();
    void handleDelete();
    /// Speaker detection on a colon; true when the colon was used up.
    bool detectSpeakerOnColon(Block* block);
    /// Appends what the policy allows of `text` to the typing buffer; announces typing.
    void appendToTypingBuffer(const wxString& text);
    /// Puts accepted text into the typing buffer, starts the buffer's wait with its first
    /// character and shows it at once (`showTypedCharacters`).
    void bufferTypedText(const wxString& text);
    /// Repaints the caret block with the buffered characters in it. Where they cannot be shown
    /// so without moving what lies below (a new line), the buffer is written at once, as a timer
    /// tick would; with selections (whose text the characters replace) they wait for the tick.
    void showTypedCharacters();
    /// A copy of the caret block laid out to `width` with the buffered characters inserted
    /// where `writeBuffer` will insert them; null without a caret block to show them in, with
    /// selections, or when the insertion point lies outside the block. Not linked into the
    /// chain; painted in the block's place until the buffer is written. The editor owns it
    /// until the next call or the buffer's write; asked again for what it shows, the same copy.
    Block* layOutTypingPreview(Block* block, int width, const std::shared_ptr<DataItem>* highlight);
    /// The copy `layOutTypingPreview` made last, the block it copies and a fingerprint of what
    /// it shows (the block's range and document revision, the width, zoom, typed characters,
    /// stylings and chain).
    struct TypingPreview {
        std::unique_ptr<Block> copy;
        Block* block = nullptr;
        std::uint64_t shows = 0;
    };
    TypingPreview m_typingPreview;
    int m_bufferInterval = BUFFER_WRITE_MS;
    /// Runs the hotkey table; true when one matched.
    bool runHotkeys(wxKeyEvent& event);
    /// Runs the editing and navigation keys; true when the key was used up.
    bool runNavigationKeys(wxKeyEvent& event);
    /// The Tab prelude of the key handlers; true when the key was used up.
    bool runTabPrelude(const wxKeyEvent& event);
    /// Before a keyboard move: extend (Shift) or clear the selections.
    void prepareKeyboardMove(const wxKeyEvent& event);
    /// After a keyboard move: with Shift, the range from the anchor to the caret.
    void finishKeyboardMove(const wxKeyEvent& event);
    /// Widens the current selection over the paragraph signs between `from` and `to` when
    /// both lie in one run of blocks of one document.
    void coverSeparatorsOfOneRun(Block* first, int from, Block* last, int to);
    /// Home (`toEnd` false) or End: within the laid-out line, without scrolling.
    void moveCaretWithinLine(const wxKeyEvent& event, bool toEnd);
    /// Shows the caret at the end of the line before when it stands at `position` in `block`
    /// and a line cut inside a word ends there (where the next line begins).
    void showCaretAtLineEnd(Block* block, int position);
    /// The same after a click, a drag or a move by a point placed the caret at `offset` of
    /// `block` with `getCaretForClick`'s rectangle `rect`, when that shows it at a line's end.
    void showClickedLineEnd(Block* block, int offset, const wxRect& rect);
    /// Page Up (`up`) or Page Down.
    void movePage(const wxKeyEvent& event, bool up);

    // Keyboard and options.
    bool m_suppressEnter = false;
    bool m_aiImpulseCreationEnabled = true;
    bool m_aiDialogCreationEnabled = true;
    wxString m_placeholder;
    wxString m_typingBuffer;

    static std::shared_ptr<Code> s_lastCodingCode;

    // ---- Data-change reactions and fast edits (EditorObservers.cpp) ----
public:
    /// Refreshes where the caret was drawn last (the whole window before its first paint).
    void refreshCaret();
    /// What a caret move may change on screen, taken before it.
    struct MoveStart {
        wxRect caret;
        int scroll;
        bool marked;
    };
    MoveStart startOfMove() const;
    /// After a caret move: the rows of the caret's old and new line, or the whole window when
    /// selections, the play range or the scroll position changed.
    void refreshAfterMove(const MoveStart& start);
    /// Whether the caret's line lies wholly in the view (true without a caret).
    bool isCaretInView();
    /// After an edit: the view scrolls until the caret's line shows, whatever waits for its
    /// layout on the way, so that no edit changes the text out of view.
    void showCaretOfEdit();
    /// A whole-window refresh while one is pending (until the next paint) does nothing; the
    /// areas of partial refreshes are collected until the next paint, which draws only the
    /// blocks inside the area it is asked for.
    void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override;
    /// Lays out again the first block of every turn of the changed person (its speaker mark
    /// shows the name and colour); connected to the person registry's MODIFIED action.
    SlotResult onPersonChanged(PersonActionData data);
    /// Marks the listed (non-null) blocks dirty and lays out the dirty blocks when any is listed.
    void applyQuoteInvalidation(const std::vector<Block*>& blocks);
    /// Forgets the style toggled for typing at the caret.
    void resetToggleStyle();
    /// Marks every shown memo block dirty for the next only-dirty render.
    void markMemoBlocksDirty();
    /// The range of the comment a handle drag took away or put back; `Range::NULL_RANGE` outside
    /// a drag.
    const Range& getDraggedCommentRange() const { return m_draggedCommentRange; }
    /// The view top kept while a project merge runs; no document outside a merge.
    const ScrollPos& getSavedViewPos() const { return m_savedViewPos; }
    // Memo-block operations (EditorMemoBlocks.cpp).
    /// Shows the memos of the listed comments in the shown chain or, with `toBuffer`, in the
    /// buffer chain.
    void showComments(const std::vector<std::shared_ptr<Comment>>& comments, bool toBuffer);
    /// Rebuilds the comment's memo blocks when some are shown. No render.
    void syncMemoBlocks(const std::shared_ptr<Comment>& comment);
    /// Puts the comment's memo blocks behind its changed end (text moves across them). No render.
    void refreshComment(const std::shared_ptr<Comment>& comment);
    /// Applies the memo switch: shows all memos, or hides them and announces ALL_MEMOS_HIDDEN.
    void updateShowMemos();

private:
    /// The undo context open on the used project; -1 for none.
    int usedProjectContext() const;
    /// Whether the memo blocks of changed comments wait for the end of the merge that runs.
    bool memoBlocksAwaitMergeEnd() const;
    /// Keeps the document position at the view's top (and its document alive) for a merge.
    void saveViewTop();
    /// Puts the kept position back at the view's top, following a replaced memo.
    void restoreViewTop();
    void connectPersonActions();
    void disconnectPersonActions();

    /// Paints `area` (client coordinates): blocks outside it are skipped.
    void drawArea(const wxRegion& area);
    /// Refreshes the rows of the laid-out content from `top` to `bottom` (content coordinates).
    void refreshContentRows(int top, int bottom);
    /// Refreshes the rows of the blocks that show the passage's range (the whole window when the
    /// blocks are not indexed, for the handled passage, or after many such requests per paint).
    void refreshRowsOf(const Passage* passage);
    /// The same for the rows that `range` of `passage`'s document takes.
    void refreshRowsOf(const Passage* passage, const Range& range);
    static constexpr int MAX_ROW_REFRESHES = 8;
    int m_rowRefreshes = 0;
    /// The text edit this editor last followed, until its command ends or the next paint. A
    /// passage that only follows it (the same characters with the edited place inside or at an
    /// end) looks different only in the rows the edit repainted: its own rows need no repaint.
    struct FollowedEdit {
        const Document* document = nullptr;
        Range range;
        bool removal = false;
    };
    FollowedEdit m_followedEdit;
    /// The passage whose new range is being announced while an edit is followed, with its range
    /// before: its rows are repainted once the new range shows whether it only follows the edit.
    const Passage* m_rangeChanging = nullptr;
    Range m_rangeBefore;
    bool followsTheEdit(const Passage* passage, const Range& before) const;
    bool hasMarksToClear() const;

    bool m_wholeRefreshPending = false;
    /// The partial refreshes since the last paint (client coordinates).
    wxRegion m_pendingRefreshArea;
    /// The area the running paint draws.
    wxRegion m_paintArea;
    int m_paintedBlocks = 0;

    // The caret's blink repaints only the caret's rectangle, from the pixels under it as the
    // last full paint of that rectangle left them, with the caret line drawn over them when it
    // shows: the blocks there are neither styled nor drawn again twice a second.
    /// Paints a blink's area from the kept pixels under the caret (making them first when
    /// missing); false when the area is not the caret's or the pixels cannot be kept (a content
    /// scale above 1), and the normal paint runs.
    bool drawBlinkFromCaretPixels(wxDC& dc);
    /// Draws the kept pixels under the caret and the caret line when it shows onto `dc`.
    void drawKeptCaretPixels(wxDC& dc);
    /// Draws a blink straight onto the window from the kept pixels, outside a paint: a paint
    /// makes GTK draw every panel and book of the frame over the caret's rectangle before the
    /// editor. False (and a paint must follow) when no pixels are kept for the caret's rectangle,
    /// a child window covers it or the display server takes no drawing outside a paint.
    bool drawBlinkOntoWindow();
    /// The caret's rectangle as its blink refreshes it (the drawn caret grown by its margins).
    wxRect blinkRect() const;
    /// The only refresh since the last paint is the caret's blink.
    bool m_blinkRefreshOnly = false;
    /// What the text looks like under the caret without it, at `m_caretPixelsRect` (client
    /// coordinates); dropped by every other paint.
    wxBitmap m_caretPixels;
    wxRect m_caretPixelsRect;
    /// Paints of a blink that drew from the kept pixels (read by the tests).
    int m_blinkPaints = 0;

public:
    /// How many paints drew only the caret's blink from the kept pixels under it.
    int getBlinkPaintCount() const { return m_blinkPaints; }

private:
    Range m_draggedCommentRange = Range::NULL_RANGE;
    ScrollPos m_savedViewPos{nullptr, -1, -1, nullptr};
    std::shared_ptr<Document> m_savedViewDocument;

    // --- memos and comments ---
    // Memo blocks below their comments (EditorMemoBlocks.cpp), memo surfaces, hover and delete
    // icons (EditorMemoSurfaces.cpp), comment creation, memo deletion, copy variants and quote
    // policies (EditorComments.cpp). Comment markers and delete targets hold plain block
    // pointers: every reader recomputes them first while their dirty flag is set, and every
    // change of the chain sets it.
public:
    /// One visible memo that can be deleted from its icon (window coordinates).
    struct MemoDeleteTarget {
        std::weak_ptr<Memo> memo;
        /// The memo's visible surfaces united with the hit square: the mouse in it hovers.
        wxRect area;
        /// A click in it deletes the memo.
        wxRect hitSquare;
        wxRect icon;
    };

    /// Builds the comment's memo blocks after its last block in `block`'s chain (splitting that
    /// block at the comment's end); returns the last block, or null when the comment has none.
    Block* buildMemoBlocksFor(Comment* comment, Block* block);
    /// Shows one comment's memos; true when they were not shown before.
    bool showMemo(Block* block, Comment* comment);
    /// Hides one comment's memos; true when they were shown.
    bool hideMemo(Block* block, Comment* comment, bool scroll);
    void hideComments(const std::vector<std::shared_ptr<Comment>>& comments, bool toBuffer);
    /// The action of a comment marker: shows all when any is hidden, else hides all.
    void toggleMemo(Block* block, const std::vector<std::shared_ptr<Comment>>& comments,
                    bool scroll);
    /// Toggles the memos of the comments at `position` of `document`; false when none is there.
    bool toggleMemo(const std::shared_ptr<Document>& document, int position);
    void showAllComments();
    /// Removes the memo blocks of comments (result lists: collapses the local memos). No render.
    void hideAllComments(bool moveCaretOut);
    /// The editor-wide memo switch; keeps the view's document position.
    void setShowMemos(bool show);
    bool isShowMemos() const { return m_showMemos; }
    /// Deletes the blocks of the memos from the shown chain (only in the group of `leader` when
    /// given) and marks the remaining memo blocks dirty.
    void removeMemoBlocksFor(const std::vector<std::shared_ptr<Memo>>& memos, Block* leader);
    bool areAllMemosVisible(Block* block, const std::vector<std::shared_ptr<Comment>>& comments);

    // Locally created memos (result-list editors).
    void rememberLocallyCreatedMemo(const std::shared_ptr<Memo>& memo);
    /// Forgets the local and the collapsed memos (a filter change).
    void forgetLocallyCreatedMemos();
    std::vector<std::shared_ptr<Memo>> lockedLocallyCreatedMemos() const;
    std::vector<std::shared_ptr<Memo>>
    locallyCreatedMemosOf(const std::vector<std::shared_ptr<Comment>>& comments) const;
    bool hasLocallyCreatedMemoFor(const std::shared_ptr<Comment>& comment) const;
    bool isLocallyCreatedMemo(const std::shared_ptr<Document>& document) const;
    bool insertLocallyCreatedMemoBlock(const std::shared_ptr<Memo>& memo, bool toBuffer);
    /// Where a memo of a comment goes in a result list without an anchor; null for the general
    /// placement.
    Block* findInsertionAnchorForMemo(const std::shared_ptr<Memo>& memo, Block* block) const;
    void rememberCollapsedLocalMemos(const std::vector<std::shared_ptr<Memo>>& memos);
    void forgetCollapsedLocalMemo(const Document* document);
    bool isCollapsedLocalMemo(const std::shared_ptr<Memo>& memo) const;
    /// Puts the memo blocks into a freshly filled buffer chain, as they are shown now.
    void restoreMemosToBuffer();
    std::vector<std::shared_ptr<Comment>> getShownComments();
    std::vector<std::shared_ptr<Comment>> getHiddenComments();

    /// Whether a memo block hangs in the group of a commented text (laid out indented).
    bool shouldIndentMemoBlock(Block* block, std::map<Block*, bool>* cache) const;
    /// Recomputes the comment markers of the view when they are dirty.
    void calcVisibleComments();
    bool isMemoExpanded(Block* block, const std::shared_ptr<Comment>& comment) const;
    /// Moves the caret out of a memo block to the end of its comment.
    void setCaretOutsideOfMemo();
    bool isCaretInMemo() const;
    /// Whether a comment with a memo can be made on the handled passage.
    bool canCreateMemo() const;

    // Comments, copy variants, AI memos, quote policies (EditorComments.cpp).
    /// A comment with an empty memo on the handled passage; the caret goes into the memo.
    void createComment();
    void cut();
    void copyWithoutReference();
    void copyOnlyReference();
    void copyWithReference();
    /// A memo of the user right after the AI impulse the block shows; true when made.
    bool createMemoForAIComment(Block* block);
    /// Deletes the memo whose icon holds the point (the comment with its only memo); true when
    /// a deletion ran.
    bool deleteMemoFromIcon(const wxPoint& point);
    /// Where the code-assignment pop-up of `popupSize` goes for the caret and the number of
    /// passages under it (screen coordinates, inside the frame; above the caret near the
    /// bottom).
    wxPoint computeCodeAssignmentDlgPos(const wxSize& popupSize, int passageCount) const;
    /// Places the code-assignment pop-up at the caret.
    void setCodeAssignmentDlgPos() const;
    void setAiImpulseCreationEnabled(bool enabled);
    void setAiDialogCreationEnabled(bool enabled);
    /// The text view's policy: AI impulse labels (follow-up with `followUp`), then the default.
    static std::shared_ptr<QuotePolicy> createTextViewQuotePolicy(bool followUp);
    /// The policy of a new editor: AI impulse follow-ups, then the default labels.
    static std::shared_ptr<QuotePolicy> createDefaultQuotePolicy();

    // Click targets of the mouse handling (window coordinates); true when the click was used.
    /// Toggles the memos of the comment marker under the point.
    bool toggleCommentAt(const wxPoint& point);
    /// Adds a memo after the AI impulse whose follow-up link lies under the point.
    bool clickFollowUpAt(const wxPoint& point);
    /// The memo targets of a release, in order: the delete icon, the follow-up link, the comment
    /// marker. When one acted, the caret shows again and the window repaints.
    bool handleMemoClick(const wxPoint& point);
    /// Whether a press at the point lands on a delete icon or a comment marker.
    bool isMemoClickTarget(const wxPoint& point);

    // Memo surfaces and hover (EditorMemoSurfaces.cpp).
    /// The surface (window coordinates) of a memo block whose top-left is `topLeft` in content
    /// coordinates.
    wxRect getMemoBackgroundRect(Block* block, const wxPoint& topLeft);
    void applyMemoBackgroundHeight(wxRect& rect, Block* block);
    /// The surface colour by owner and kind, before hover; `target` is the highlight target
    /// when computed already.
    wxColour determineMemoBackgroundColour(const std::shared_ptr<Document>& document,
                                           const std::shared_ptr<DataItem>* target) const;
    /// What is highlighted because the caret is in a plain memo.
    std::shared_ptr<DataItem> getMemoCaretHighlightTarget() const;
    /// The owner comment of a plain comment's memo; the AI impulse before a memo of an AI
    /// comment.
    static std::shared_ptr<DataItem> getMemoHighlightTarget(const std::shared_ptr<Memo>& memo);
    bool updateMemoSelectorHover(const wxPoint& point);
    bool updateMemoSurfaceHover(const wxPoint& point);
    bool isMemoSelectorHovered(const std::shared_ptr<Document>& document) const;
    bool isMemoCodeAssignmentHovered(const std::shared_ptr<Document>& document) const;
    bool isMemoDeleteHovered(const std::shared_ptr<Document>& document) const;
    /// The surface colour with the hover states applied.
    wxColour determineHoveredMemoBackgroundColour(const std::shared_ptr<Document>& document,
                                                  const std::shared_ptr<DataItem>* target) const;
    void calcVisibleMemoDeleteTargets();
    bool canDeleteMemoFromIcon(const std::shared_ptr<Memo>& memo) const;
    MemoDeleteTarget createMemoDeleteTarget(const std::shared_ptr<Memo>& memo,
                                            const wxRect& area) const;
    bool updateMemoDeleteTargetAt(const wxPoint& point);
    std::optional<MemoDeleteTarget> getMemoDeleteTargetOn(const wxPoint& point);
    static bool isSameMemoDeleteTarget(const std::weak_ptr<Memo>& a, const std::weak_ptr<Memo>& b);
    void drawMemoDeleteIcon(const wxColour& background);
    /// Runs the three hover updates (marker, surface, delete target); true when any changed.
    bool updateMemoHover(const wxPoint& point);
    /// Empties the hover fields (the pointer left the window).
    void clearMemoHover();
    const std::vector<MemoDeleteTarget>& getMemoDeleteTargets() const
    {
        return m_memoDeleteTargets;
    }
    const MemoDeleteTarget& getHoveredMemoDeleteTarget() const { return m_hoveredDeleteTarget; }
    bool isDeleteIconHovered() const { return m_deleteIconHovered; }
    std::shared_ptr<Document> getHoveredMemo() const { return m_hoveredMemo.lock(); }
    const std::vector<std::shared_ptr<Comment>>& getHoveredMarkerComments() const
    {
        return m_hoveredMarkerComments;
    }

private:
    /// The shown or the buffer chain's head, as a reference for updates.
    Block*& memoChainHead(bool toBuffer) { return toBuffer ? m_firstBufferBlock : m_firstBlock; }
    /// `buildMemoBlocksFor`; with `memosAbsent` the comment's memos are known to have no blocks.
    /// `near`, when given, is a block of the chain, of the comment's document, that ends before
    /// the comment or holds its start, in a chain that shows the document once and in order:
    /// the comment's last block is looked for from there and no further than the comment.
    Block* buildMemoBlocks(Comment* comment, Block* block, bool memosAbsent, Block* near = nullptr);
    /// Drops block pointers that may point into memo blocks about to go.
    void forgetMemoBlockPointers();
    /// What `clear` forgets of memos: both local lists, hover, markers and delete targets.
    void resetMemoViewState();
    /// Paints the memo surfaces of the blocks in view (before the text).
    void drawMemoSurfaces();
    /// Paints the comment markers and the hovered delete icon (after the text).
    void drawCommentMarkersAndDeleteIcon(const wxColour& background, const wxPoint& mouse);

    std::vector<std::weak_ptr<Memo>> m_locallyCreatedMemos;
    std::vector<std::weak_ptr<Memo>> m_collapsedLocalMemos;
    std::weak_ptr<Document> m_hoveredMemo;
    std::vector<std::shared_ptr<Comment>> m_hoveredMarkerComments;
    bool m_deleteIconHovered = false;
    MemoDeleteTarget m_hoveredDeleteTarget;
    std::vector<MemoDeleteTarget> m_memoDeleteTargets;

    // --- mouse --- (EditorMouse.cpp, EditorMouseDrag.cpp, EditorHover.cpp)
    // Presses arrive as wx events (`onClickDown`); click sequences, drags and plain moves come
    // from the window's `ExtendedMouseEvents`. Points are window coordinates.
public:
    /// A finished click sequence: the single-click action, then the double- (count 2) or
    /// triple-click action (above 2); EDITOR_CLICKED last. Nothing while disabled.
    void onClick(int count, const wxMouseEvent& firstRelease) override;
    /// The single-click action at the event's position.
    void onClickUp(wxMouseEvent& event);
    /// Selects the word at the caret (nothing on a blank or behind the last character); with
    /// Control the word joins the kept selections.
    void onDoubleClick(wxMouseEvent& event);
    /// Selects the paragraph block under the pointer.
    void onTrippleClick(wxMouseEvent& event);
    /// Grabs a handle of the handled passage or starts a drag selection; an editor without the
    /// focus cancels the drag (no selection follows).
    void onDragBegin(wxMouseEvent& event) override;
    void onDrag(wxMouseEvent& event) override;
    /// One drag step to the window point (also called after a scroll while the button is held).
    void onDragging(wxPoint point);
    /// Ends a drag: selections are tidied, a dragged coding or comment takes its trimmed range
    /// in one undo step (context 6). Also run when the button is released outside the window.
    void onDragEnd(wxMouseEvent& event) override;
    /// Hover feedback: cursor, tool tip, hovered underlines and paragraph numbers; repaints only
    /// when the hover state changed.
    void onMouseMove(wxMouseEvent& event) override;
    /// The drawn paragraph number whose area contains the point; none when there is none.
    std::optional<ParagraphNumber> getParagraphNumberOn(const wxPoint& point) const;
    /// The block whose follow-up link lies under the point; null when none does.
    Block* getFollowUpBlockOn(const wxPoint& point);
    /// Whether the point lies on a clickable quote label or on a play button.
    bool isImmediateQuoteClickTarget(const wxPoint& point);
    /// The last cursor the hover feedback set (`wxCURSOR_NONE` before the first move).
    wxStockCursor getHoverCursor() const { return m_hoverCursor; }
    bool isUnderlineHovered() const { return m_underlineHovered; }
    bool isParagraphNumberHovered() const { return m_paragraphNumberHovered; }
    /// Where the left button went down; (-1, -1) outside a click or drag.
    wxPoint getMouseDownPoint() const { return m_mouseDownPoint; }

private:
    /// The point moved into content coordinates.
    wxPoint toContentPoint(const wxPoint& point) const;
    /// The block under the content point of (x, y + line space / 2), y kept inside the content.
    Block* blockUnderPointer(const wxPoint& point, wxPoint* origin);
    /// Whether the press lands on a target whose action runs at the release.
    bool isImmediateClickTarget(const wxPoint& point);
    /// The caret shows and blinks again after the mouse; `repaintAll` when the mouse changed
    /// selections (else only the caret is repainted).
    void restartCaretAfterMouse(bool repaintAll);
    /// Unless `keep`, clears the selections and the play range.
    void clearSelectionsUnlessKept(bool keep);
    /// The Control-click into a selection: it becomes current and the caret goes to its nearer
    /// end.
    void activateSelectionAt(Block* block, int position);
    /// The single-click actions over a block: timestamp, quote label, play button, underlines.
    void clickOnBlock(const wxPoint& point, bool keep);
    /// Applies a dragged coding or comment range as one undo step.
    void applyHandleDrag();
    /// Sets the hover cursor (only when it changes).
    void setHoverCursor(wxStockCursor cursor);
    /// Removes a shown tool tip.
    void removeHoverToolTip();
    /// The passages of any type under the token at the point; false when the point is not on
    /// the underline band of a token.
    bool findUnderlinePassages(const wxPoint& point,
                               std::vector<std::shared_ptr<Passage>>& passages);
    /// The window rectangle of the speaker mark under the point while the user transcribes (the
    /// mark then lights up under the mouse); empty elsewhere.
    wxRect speakerMarkOn(const wxPoint& point);
    /// Repaints the speaker mark the mouse left and the one it entered.
    void followSpeakerMarkHover(const wxRect& hovered);

    int m_lastDragCaretOffset = -1;
    Block* m_lastDragBlock = nullptr;
    wxPoint m_dragPointOffset{0, 0};
    bool m_quoteOrPlayHovered = false;
    bool m_followUpHovered = false;
    bool m_underlineHovered = false;
    bool m_commentMarkerHovered = false;
    bool m_paragraphNumberHovered = false;
    /// The speaker mark lit up under the mouse, in window coordinates; empty for none.
    wxRect m_hoveredSpeakerMark;
    bool m_dragCatcherRegistered = false;
    wxStockCursor m_hoverCursor = wxCURSOR_NONE;
};
