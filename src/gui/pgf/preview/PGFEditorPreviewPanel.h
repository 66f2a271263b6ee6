#pragma once

#include "gui/painted/Q7CanvasPanel.h"
#include "gui/pgf/preview/EditorPaintedCharAdapter.h"
#include "utils/Range.h"

#include <wx/timer.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BlockGroupPanel;
class Document;
class EditorFontContext;
class FilterData;
class PaintedArea;
class PaintedBlock;
class PaintedScope;
class PaintedSizer;
class Styles;
class wxKeyEvent;
class wxMouseEvent;
class wxTimerEvent;

/// An experimental second editor for the texts of a filter, built on the painted framework:
/// every paragraph is a painted block of painted characters, gathered into groups of 128 blocks.
/// A caret drawn in the canvas overlay follows clicks and the arrow keys; typing, Backspace and
/// Return change the documents through undoable commands (one step per key) in documents that
/// allow user editing, and patch only the edited block (and its group's layout) where they can.
/// While feature 9 is on, each build and each typed character write a timing line to standard
/// error. The panel does not observe its documents: edits made elsewhere show after the next
/// build. Main thread only.
class PGFEditorPreviewPanel : public Q7CanvasPanel {
public:
    static constexpr int GROUP_SIZE = 128;
    static constexpr int CARET_BLINK_MS = 530;
    /// How far from a character a click still finds it.
    static constexpr int NEAREST_CHAR_DISTANCE = 25;

    /// A character under a point: its document, document position, rectangle (canvas
    /// coordinates) and painted character.
    struct CharHit {
        Document* document = nullptr;
        int position = -1;
        wxRect rect;
        PaintedChar* character = nullptr;
    };

    PGFEditorPreviewPanel(wxWindow* parent, int id);
    ~PGFEditorPreviewPanel() override;
    PGFEditorPreviewPanel(const PGFEditorPreviewPanel&) = delete;
    PGFEditorPreviewPanel& operator=(const PGFEditorPreviewPanel&) = delete;

    /// Shows the texts of the filter, in its order; the caret is forgotten.
    void populateFromFilter(const FilterData& filter);
    /// Empties the panel: no blocks, no documents, no caret.
    void clearPreview();
    bool isPopulated() const { return m_populated; }

    /// Places the caret into the document, clamped to its content; `keepPreferredX` keeps the
    /// column remembered for vertical moves.
    void setCaret(Document* document, int position, bool keepPreferredX);
    Document* getCaretDocument() const { return m_caretDocument; }
    int getCaretPosition() const { return m_caretPosition; }
    void moveCaretHorizontal(int delta);
    void moveCaretVertical(int direction);
    /// The caret rectangle in canvas coordinates; none without a caret or its block.
    std::optional<wxRect> getCaretRect() const;
    bool isCaretVisible() const { return m_caretVisible; }

    /// The character under a canvas point, else the nearest within 25 pixels.
    std::optional<CharHit> findCharAt(const wxPoint& canvasPoint) const;
    std::optional<CharHit> findNearestChar(const wxPoint& canvasPoint) const;
    std::optional<CharHit> findVerticalChar(int direction) const;
    std::optional<CharHit> resolveCharScope(const PaintedScope& scope) const;

    /// The first block of the document holding the position, else the last ending there.
    PaintedBlock* findBlockAt(Document* document, int position) const;
    std::optional<wxPoint> getBlockPositionInCanvas(PaintedBlock* block) const;
    const std::vector<PaintedBlock*>& getBlocks() const { return m_blocks; }
    const std::vector<std::shared_ptr<Document>>& getDocuments() const { return m_documents; }
    std::vector<BlockGroupPanel*> getGroups() const;

    /// The edits at the caret (see the class comment).
    void insertTextAtCaret(const std::wstring& text);
    void deleteBeforeCaret();
    void insertParagraphAtCaret();

    /// The character events as the canvas receives them.
    void onLeftDown(wxMouseEvent& event);
    void onCharHook(wxKeyEvent& event);
    void onChar(wxKeyEvent& event);

private:
    void initStyles();
    void addText(const std::shared_ptr<Document>& document, int& fill, BlockGroupPanel*& group);
    void addBlock(const std::shared_ptr<Document>& document, int start, int length, int& fill,
                  BlockGroupPanel*& group);
    BlockGroupPanel* createBlockGroup(PaintedSizer* root);
    void buildBlocks();
    std::shared_ptr<Document> resolveDocument(Document* document) const;
    static int getDocumentLength(Document* document);
    /// The caret document when it is one of the panel's and may be edited by the user.
    std::shared_ptr<Document> editableCaretDocument() const;
    bool splitBlockAt(PaintedBlock* block, int position);
    bool mergeBlockAfter(PaintedBlock* block);
    /// Moves the ranges of the blocks after `edited` in its document by `delta`: their
    /// characters moved with the edit.
    void shiftFollowingBlocks(PaintedBlock* edited, int delta);
    void finishLocalDocumentMutation(PaintedBlock* block, Document* document, int position);
    void rebuildFromCurrentDocuments(Document* document, int position);
    void showCaret();
    void showCaretOverlay();
    void clearCaretOverlay();
    void restartCaretBlink();
    void onCaretBlink(wxTimerEvent& event);
    SlotResult onCanvasLayoutChanged(Q7CanvasActionSlotData data);
    static bool isTypingPerfEnabled();
    void logTypingPerf(wchar_t character) const;

    bool m_populated = false;
    int m_blockCount = 0;
    int m_charCount = 0;
    std::array<std::unique_ptr<Styles>, 16> m_styles;
    EditorPaintedCharAdapter::StyleSet m_styleSet;
    std::shared_ptr<EditorFontContext> m_fontContext;
    std::vector<std::shared_ptr<Document>> m_documents;
    std::vector<PaintedBlock*> m_blocks;
    Document* m_caretDocument = nullptr;
    int m_caretPosition = -1;
    int m_preferredX = -1;
    bool m_caretVisible = true;
    std::unique_ptr<PaintedArea> m_caretArea;
    wxTimer m_caretTimer;
    std::vector<boost::signals2::scoped_connection> m_connections;

    /// The steps of one typed character, in nanoseconds.
    struct TypingPerf {
        bool measuring = false;
        std::int64_t total = 0;
        std::int64_t command = 0;
        std::int64_t sync = 0;
        std::int64_t relayout = 0;
        std::int64_t scrollbars = 0;
        std::int64_t setCaret = 0;
        std::int64_t caretRect = 0;
        std::int64_t overlay = 0;
        std::int64_t fallback = 0;
        int blockChars = 0;
        bool fallbackUsed = false;
    };
    mutable TypingPerf m_perf;
};
