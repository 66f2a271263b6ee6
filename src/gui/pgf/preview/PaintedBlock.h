#pragma once

#include "gui/painted/PaintedPanel.h"
#include "gui/pgf/preview/EditorPaintedCharAdapter.h"
#include "utils/Range.h"

#include <wx/gdicmn.h>

#include <memory>
#include <optional>

class Document;
class EditorFontContext;
class PaintedWrapSizer;

/// Type bits of the preview's panels in the painted framework's type tags.
inline constexpr int PGF_BIT_PAINTED_BLOCK = 42;
inline constexpr int PGF_BIT_BLOCK_GROUP = 43;

/// One paragraph of a document as painted characters flowed into lines: item i of the block's
/// wrap sizer is the character at document position start + i once populated. Changed in place
/// by `setRange` and `populate`, or by the two single-character syncs; it never moves the ranges
/// of other blocks. Main thread only.
class PaintedBlock : public PaintedPanel {
public:
    /// An empty block over `range`; `populate` fills it.
    PaintedBlock(std::shared_ptr<Document> document, const Range& range,
                 std::shared_ptr<EditorFontContext> fontContext,
                 const EditorPaintedCharAdapter::StyleSet& styles);
    /// Deletes its characters and its sizer.
    ~PaintedBlock() override;
    PaintedBlock(const PaintedBlock&) = delete;
    PaintedBlock& operator=(const PaintedBlock&) = delete;

    /// A block of the same document, range, fonts and styles, not populated.
    PaintedBlock* clone() const override;
    /// The characters are deleted here, not handed to the disposal list.
    void dispose(std::vector<LayoutSupport*>& out) override;

    const std::shared_ptr<Document>& getDocument() const { return m_document; }
    const Range& getRange() const { return m_range; }
    PaintedWrapSizer* getTextSizer() const { return m_textSizer; }
    /// Stores a different range and marks the block dirty; does not populate.
    void setRange(const Range& range);
    int getCharCount() const;

    /// Rebuilds the characters from the document; a range outside the content leaves the block
    /// empty. Marks the block dirty in every case.
    void populate();
    /// Disposes and deletes the characters and forgets the scopes.
    void clearContent();
    /// The painted description of the character at a document position.
    EditorPaintedCharAdapter::CharLook describeChar(int position, wchar_t character,
                                                    Style style) const;

    std::optional<std::size_t> findItemIndexAtDocPos(int position) const;
    PaintedChar* findCharAtDocPos(int position) const;
    /// The document position of a character of this block; none for another sizer's.
    std::optional<int> getDocumentPosition(const PaintedChar* character) const;
    /// The caret rectangle at a position, relative to the block; none where there is no caret.
    std::optional<wxRect> getCaretRect(int position) const;
    /// The document position for a point relative to the block; -1 without characters.
    int getDocPosAt(const wxPoint& point) const;

    /// After one character was inserted into the document at `index`: adds its painted
    /// character. False (nothing changed) outside the block or for a line break.
    bool syncInsertedCharAt(int index);
    /// After the character at `index` was deleted from the document: removes its painted
    /// character. False (nothing changed) when the block holds no character there.
    bool syncDeletedCharAt(int index);

private:
    PaintedChar* createCharAt(int position) const;
    void deleteItems();

    std::shared_ptr<Document> m_document;
    Range m_range;
    std::shared_ptr<EditorFontContext> m_fontContext;
    EditorPaintedCharAdapter::StyleSet m_styles;
    PaintedWrapSizer* m_textSizer = nullptr;
};
