/*
 * Turns one range of a document into a row of painted characters inside a wrapping sizer, and
 * translates between document positions, characters and rectangles. Everything rests on one
 * mapping: item i of the sizer stands for document position range start + i. The constructor
 * leaves the block without characters; populate() fills it from the document, after which the two
 * sync methods patch single characters and adjust the range in the same step. The block owns both
 * the sizer and its characters and deletes them itself.
 */
#include "gui/pgf/preview/PaintedBlock.h"

#include "data/Document.h"
#include "data/Person.h"
#include "data/PersonRegistry.h"
#include "data/StyleList.h"
#include "data/Text.h"
#include "gui/painted/PGFItemType.h"
#include "gui/painted/PaintedWrapSizer.h"
#include "gui/pgf/utils/EditorFontContext.h"
#include "utils/Definitions.h"
#include "utils/timestamp/Timestamp.h"

#include <climits>
#include <cstdlib>

namespace {

// Gets a forced break when painted, and is refused by syncInsertedCharAt because it cannot be
// patched into an existing block.
constexpr wchar_t kBlockParagraphSign = 0x2029;
// One character of the content that is painted as a whole rendered timestamp, so it still counts
// as a single position.
constexpr wchar_t kBlockTimestampMark = 62581;
constexpr wchar_t kBlockSpeakerMark = 62582;
/// The caret of an empty paragraph.
const wxRect kEmptyBlockCaret(0, 0, 2, 20);

}  // namespace

PaintedBlock::PaintedBlock(std::shared_ptr<Document> document, const Range& range,
                           std::shared_ptr<EditorFontContext> fontContext,
                           const EditorPaintedCharAdapter::StyleSet& styles)
    : m_document(std::move(document)), m_range(range), m_fontContext(std::move(fontContext)),
      m_styles(styles)
{
    setTag(pgfTypeBit(PGF_BIT_PAINTED_BLOCK),
           PGF_SET_PANEL | (std::uint64_t{1} << PGF_BIT_PAINTED_BLOCK));
    // An empty paragraph has length 0, so the count passed on is raised to 1.
    m_textSizer = new PaintedWrapSizer(std::max(1, range.getLength()));
    m_textSizer->setDisposable(false);
    setSizer(m_textSizer);
}

PaintedBlock::~PaintedBlock()
{
    // The characters are reached through the sizer, so they must be deleted before it.
    deleteItems();
    delete m_textSizer;
}

// The copy refers to the same document and font context but holds no characters until populate()
// is called on it.
PaintedBlock* PaintedBlock::clone() const
{
    return new PaintedBlock(m_document, m_range, m_fontContext, m_styles);
}

// A block that has a parent and is not disposable ignores the call and keeps its characters.
void PaintedBlock::dispose(std::vector<LayoutSupport*>& out)
{
    // The characters belong to the block: they go with it, never through the disposal list.
    if (getParent() != nullptr && !isDisposable()) {
        return;
    }
    deleteItems();
    PaintedPanel::dispose(out);
}

// Changes only the numbers; the painted characters stay as they are. This suits a block whose text
// merely moved: going from 10..15 to 11..16, item 0 then answers for position 11. If the text
// itself differs, populate() must follow.
void PaintedBlock::setRange(const Range& range)
{
    if (range != m_range) {
        m_range = range;
        markDirty();
    }
}

int PaintedBlock::getCharCount() const
{
    return m_textSizer != nullptr ? static_cast<int>(m_textSizer->size()) : 0;
}

void PaintedBlock::deleteItems()
{
    if (m_textSizer == nullptr) {
        return;
    }
    // The pointers are gathered first and the sizer emptied before anything is deleted, so it
    // never holds a reference to a dead character.
    std::vector<LayoutSupport*> items;
    for (const PaintedSizerItem& item : m_textSizer->getSizerItems()) {
        if (LayoutSupport* object = PaintedSizer::getPrimaryLayoutReference(item)) {
            items.push_back(object);
        }
    }
    m_textSizer->clear();
    for (LayoutSupport* object : items) {
        delete object;
    }
}

void PaintedBlock::clearContent()
{
    deleteItems();
    clearTree(true);
}

// The position matters only for timestamp and speaker marks, whose text is looked up in the
// document. Without a Text document the timestamp mark is shown as itself, and a speaker mark
// without a person reads "?: ".
EditorPaintedCharAdapter::CharLook PaintedBlock::describeChar(int position, wchar_t character,
                                                              Style style) const
{
    EditorPaintedCharAdapter::CharLook look;
    look.character = character;
    look.style = style;
    look.type = EditorPaintedCharAdapter::charTypeFromSourceChar(character);
    if (character == kBlockParagraphSign) {
        look.type = PaintedCharType::ForceBreak;
    } else if (character == kBlockTimestampMark) {
        look.type = EditorPaintedCharAdapter::TIMESTAMP_TYPE;
        if (auto text = std::dynamic_pointer_cast<Text>(m_document)) {
            look.displayText =
                text->toDisplayTimestamp(text->getTimeStampOn(position)).getRenderString();
        } else {
            look.displayText = wxString(character);
        }
    } else if (character == kBlockSpeakerMark) {
        look.type = EditorPaintedCharAdapter::SPEAKER_TYPE;
        const auto person = m_document ? PersonRegistry::getPerson(m_document, position)
                                       : std::optional<PersonRegistry::PersonPtr>();
        look.displayText = person && *person ? wxString((*person)->getName()) + ": " : "?: ";
    }
    return look;
}

// The position is not checked here, so callers must keep it inside the content. The new character
// belongs to the caller, which hands it to the sizer.
PaintedChar* PaintedBlock::createCharAt(int position) const
{
    const wchar_t character = m_document->getContent()[static_cast<std::size_t>(position)];
    const Style style = m_document->getStyles().getStyle(position);
    return EditorPaintedCharAdapter::createChar(describeChar(position, character, style),
                                                m_fontContext.get(), m_styles);
}

void PaintedBlock::populate()
{
    clearContent();
    // The range end is exclusive, so it may equal the content length. A range that does not fit
    // the document leaves the block empty but is itself kept.
    if (m_document && m_textSizer != nullptr && m_range.getLength() > 0 &&
        m_range.getStart() >= 0 && m_range.getEnd() <= m_document->getContentLength()) {
        m_textSizer->setExpectedItemCount(m_range.getLength(), false);
        for (int position = m_range.getStart(); position < m_range.getEnd(); ++position) {
            m_textSizer->addPainted(createCharAt(position));
        }
    }
    markDirty();
}

std::optional<std::size_t> PaintedBlock::findItemIndexAtDocPos(int position) const
{
    // Positions before the start are rejected before the subtraction, since a negative difference
    // would become a huge unsigned index.
    if (m_textSizer == nullptr || position < m_range.getStart()) {
        return std::nullopt;
    }
    const auto index = static_cast<std::size_t>(position - m_range.getStart());
    if (index >= m_textSizer->size() ||
        dynamic_cast<PaintedChar*>(
            m_textSizer->getSizerItems()[index].getReference().getPainted()) == nullptr) {
        return std::nullopt;
    }
    return index;
}

PaintedChar* PaintedBlock::findCharAtDocPos(int position) const
{
    const auto index = findItemIndexAtDocPos(position);
    // The static cast relies on findItemIndexAtDocPos having already checked the type of this
    // item.
    return index ? static_cast<PaintedChar*>(
                       m_textSizer->getSizerItems()[*index].getReference().getPainted())
                 : nullptr;
}

// Searches by address from the first item, so the cost grows with the length of the block.
std::optional<int> PaintedBlock::getDocumentPosition(const PaintedChar* character) const
{
    if (m_textSizer == nullptr || character == nullptr) {
        return std::nullopt;
    }
    const auto& items = m_textSizer->getSizerItems();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].getReference().getPainted() == character) {
            return m_range.getStart() + static_cast<int>(i);
        }
    }
    return std::nullopt;
}

// A position with a character yields that character's full rectangle. One just past the last
// character yields a bar two pixels wide at its right edge.
std::optional<wxRect> PaintedBlock::getCaretRect(int position) const
{
    if (getCharCount() == 0 && m_range.getLength() == 0 && position == m_range.getStart()) {
        return kEmptyBlockCaret;
    }
    if (const auto index = findItemIndexAtDocPos(position)) {
        return m_textSizer->getItemRect(*index);
    }
    if (position > m_range.getStart()) {
        if (const auto before = findItemIndexAtDocPos(position - 1)) {
            if (const auto rect = m_textSizer->getItemRect(*before)) {
                // GetRight() is the last column inside the rectangle: with x 10 and width 8 it is
                // 17, so the bar starts at 18.
                return wxRect(rect->GetRight() + 1, rect->y, 2, rect->height);
            }
        }
    }
    return std::nullopt;
}

int PaintedBlock::getDocPosAt(const wxPoint& point) const
{
    const int count = getCharCount();
    int nearest = -1;
    int nearestDistance = INT_MAX;
    for (int i = 0; i < count; ++i) {
        const auto rect = m_textSizer->getItemRect(static_cast<std::size_t>(i));
        if (!rect) {
            continue;
        }
        if (rect->Contains(point)) {
            // A click in the right half lands after the character: with x 10 and width 8, 15 gives
            // the next position and 14 the character's own.
            return m_range.getStart() + i + (point.x > rect->x + rect->width / 2 ? 1 : 0);
        }
        const wxPoint centre(rect->x + rect->width / 2, rect->y + rect->height / 2);
        const int distance = std::abs(point.x - centre.x) + std::abs(point.y - centre.y);
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = i;
        }
    }
    // Outside all rectangles the nearest centre wins, with no right-half step; -1 means no
    // character had a rectangle.
    return nearest < 0 ? -1 : m_range.getStart() + nearest;
}

// Call after the document has received the character, since it is read from there. The index may
// equal the range end, which appends: in 10..15, index 15 becomes item 5 and the range 10..16. On
// false nothing has changed and the caller must update the block another way.
bool PaintedBlock::syncInsertedCharAt(int index)
{
    if (!m_document || m_textSizer == nullptr || index < m_range.getStart() ||
        index > m_range.getEnd() || index >= m_document->getContentLength()) {
        return false;
    }
    const wchar_t character = m_document->getContent()[static_cast<std::size_t>(index)];
    if (character == L'\n' || character == kBlockParagraphSign) {
        return false;
    }
    // Capped at the item count, so the iterator stays valid even if the sizer holds fewer items
    // than the range is long.
    const auto offset = std::min<std::size_t>(static_cast<std::size_t>(index - m_range.getStart()),
                                              m_textSizer->size());
    m_textSizer->insertPainted(m_textSizer->begin() + static_cast<std::ptrdiff_t>(offset),
                               createCharAt(index));
    // Only this block grows; ranges of later blocks in the document are left for the caller to
    // shift.
    m_range = Range(m_range.getStart(), m_range.getLength() + 1);
    markDirty();
    return true;
}

// Works from the painted items alone and never reads the document, so the index is the position
// the character had before its removal.
bool PaintedBlock::syncDeletedCharAt(int index)
{
    if (!m_document || m_textSizer == nullptr || index < m_range.getStart() ||
        index >= m_range.getEnd()) {
        return false;
    }
    const auto item = findItemIndexAtDocPos(index);
    if (!item) {
        return false;
    }
    auto position = m_textSizer->begin() + static_cast<std::ptrdiff_t>(*item);
    // Fetched before the erase, which invalidates the iterator.
    LayoutSupport* object = PaintedSizer::getPrimaryLayoutReference(*position);
    // Deleted here at once rather than through the sizer's disposal list.
    object->setDisposable(false);
    m_textSizer->erase(position);
    delete object;
    m_range = Range(m_range.getStart(), m_range.getLength() - 1);
    markDirty();
    return true;
}
