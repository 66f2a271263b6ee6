// Painted blocks and block groups, laid out on a memory DC: characters by type and style slot,
// caret rectangles, positions at points, single-character syncs and the group's cached layout.
#include "gui/pgf/preview/PaintedBlock.h"

#include "data/DocumentRegistry.h"
#include "data/Memo.h"
#include "data/ProjectRegistry.h"
#include "data/StyleList.h"
#include "data/Text.h"
#include "gui/painted/Boundaries.h"
#include "gui/painted/LayoutMode.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/PaintedWrapSizer.h"
#include "gui/pgf/preview/BlockGroupPanel.h"
#include "gui/pgf/preview/EditorPaintedCharAdapter.h"
#include "gui/pgf/utils/EditorFontContext.h"
#include "gui/styles/Styles.h"
#include "utils/Definitions.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/font.h>

#include <memory>
#include <vector>

namespace {

constexpr wchar_t kBlockTestPS = 0x2029;

// Tests blocks without a window: a memory DC measures the text, and the blocks share one font
// context and one set of styles that the fixture owns. Each test states the document range of its
// blocks itself.
class PaintedBlockTest : public ::testing::Test {
protected:
    PaintedBlockTest()
        : m_context(std::make_shared<EditorFontContext>(*wxNORMAL_FONT, 10)), m_bitmap(10, 10, 24)
    {
        // A memory DC can measure text only once a bitmap is selected into it. Its small size does
        // not matter, as the tests lay out but do not draw.
        m_dc.SelectObject(m_bitmap);
        for (auto& slot : m_styles) {
            slot = std::make_unique<Styles>();
            // The fixture owns the styles through m_styles, and the blocks get plain pointers to
            // them. The shared mark tells the blocks not to delete them.
            slot->setShared(true);
        }
        for (std::size_t i = 0; i < m_styles.size(); ++i) {
            m_styleSet.slots[i] = m_styles[i].get();
        }
    }
    ~PaintedBlockTest() override { ProjectRegistry::remove(m_project); }

    std::shared_ptr<Text> text(const std::wstring& content)
    {
        // No paragraph starts are passed, unlike in the panel's tests: here blocks are built from
        // explicit ranges, not from the document's paragraphs.
        auto made = DocumentRegistry::createText(L"T", content, {}, m_project);
        DocumentRegistry::insert(made, -1, m_project, false);
        return made;
    }

    // Fills the block with its characters but does not lay it out; a test that needs rectangles
    // calls layout afterwards.
    std::unique_ptr<PaintedBlock> block(const std::shared_ptr<Document>& document, Range range)
    {
        auto made = std::make_unique<PaintedBlock>(document, range, m_context, m_styleSet);
        made->populate();
        return made;
    }

    void layout(LayoutSupport& item, int width = 400)
    {
        // Force lays the item out even when it counts as clean, so the result does not depend on
        // an earlier layout.
        item.layout(1.0, ELEMENT_STYLE_NORMAL, &m_dc, Boundaries(0, 0, width, -1),
                    Boundaries::NULL_BOUNDARIES, LayoutMode::Force);
    }

    static std::vector<PaintedCharType> types(const PaintedBlock& block)
    {
        std::vector<PaintedCharType> result;
        for (const auto& item : block.getTextSizer()->getSizerItems()) {
            // The cast is unchecked and relies on the text sizer of a block holding nothing but
            // painted characters.
            result.push_back(
                static_cast<PaintedChar*>(item.getReference().getPainted())->getCharType());
        }
        return result;
    }

    std::shared_ptr<Project> m_project = ProjectRegistry::create();
    std::shared_ptr<EditorFontContext> m_context;
    std::array<std::unique_ptr<Styles>, 16> m_styles;
    EditorPaintedCharAdapter::StyleSet m_styleSet;
    wxBitmap m_bitmap;
    wxMemoryDC m_dc;
};

}  // namespace

TEST(EditorPaintedCharAdapterTest, SlotsAndTypes)
{
    struct SlotCase {
        Style style;
        unsigned char slot;
    };
    // Bold with italic gives 3 and underline with strikethrough 12, so combinations of the four
    // run from 0 to 15, which fits the 16 styles of the fixture. Emphasis does not change the
    // slot.
    const SlotCase slots[] = {{Style::BOLD | Style::ITALIC, 3},
                              {Style::EMPHASIS, 0},
                              {Style::UNDERLINE | Style::STRIKETHROUGH | Style::EMPHASIS, 12}};
    for (const SlotCase& c : slots) {
        EXPECT_EQ(EditorPaintedCharAdapter::styleSlotFromDocumentStyle(c.style), c.slot)
            << static_cast<int>(c.style);
    }
    struct TypeCase {
        wchar_t character;
        PaintedCharType type;
    };
    // The adapter looks at the character alone and calls the separator regular. The block turns it
    // into a forced break, as the next test shows.
    const TypeCase typeCases[] = {
        {L' ', PaintedCharType::Space},           {L'\t', PaintedCharType::Tab},
        {L'\n', PaintedCharType::ForceBreak},     {L'\r', PaintedCharType::ForceBreak},
        {kBlockTestPS, PaintedCharType::Regular}, {L'a', PaintedCharType::Regular}};
    for (const TypeCase& c : typeCases) {
        EXPECT_EQ(EditorPaintedCharAdapter::charTypeFromSourceChar(c.character), c.type)
            << static_cast<int>(c.character);
    }
}

TEST_F(PaintedBlockTest, PopulatingBuildsOneCharacterPerPosition)
{
    // Positions: a and b at 0 and 1, the separator at 2, c at 3, the carriage return at 4, d at 5,
    // the timestamp at 6 and the person at 7. Each placeholder takes a single position, however
    // long its displayed text is.
    auto doc = text(std::wstring(L"ab") + kBlockTestPS + L"c\rd" + TS_STRING + PERSON_STRING);
    auto first = block(doc, Range(0, 3));
    EXPECT_EQ(types(*first),
              (std::vector<PaintedCharType>{PaintedCharType::Regular, PaintedCharType::Regular,
                                            PaintedCharType::ForceBreak}));
    EXPECT_TRUE(first->isDirty());

    // A carriage return breaks the line inside the block; placeholders show their texts.
    auto second = block(doc, Range(3, 5));
    ASSERT_EQ(second->getCharCount(), 5);
    EXPECT_EQ(types(*second)[1], PaintedCharType::ForceBreak);
    EXPECT_EQ(types(*second)[3], EditorPaintedCharAdapter::TIMESTAMP_TYPE);
    EXPECT_EQ(second->findCharAtDocPos(7)->getDisplayText(), "?: ");

    // Past the content: empty, yet dirty.
    auto beyond = block(doc, Range(6, 10));
    // The range begins at 6, inside the 8 characters, but runs to 16. The block takes none of
    // them, not even the two that exist.
    EXPECT_EQ(beyond->getCharCount(), 0);
    EXPECT_TRUE(beyond->isDirty());
}

TEST_F(PaintedBlockTest, ATimestampInAMemoShowsThePlaceholderItself)
{
    auto doc = text(L"owner");
    auto memo = DocumentRegistry::createMemo(doc);
    // The placeholder is at 0 and the x at 1, so the range of the block below covers the whole
    // memo.
    memo->insertTextWithParStarts(0, TS_STRING + L"x", {0});
    auto painted = block(memo, Range(0, 2));
    ASSERT_NE(painted->findCharAtDocPos(0), nullptr);
    EXPECT_EQ(painted->findCharAtDocPos(0)->getDisplayText(), wxString(TS_STRING));
}

TEST_F(PaintedBlockTest, CaretRectanglesAndPositionsAtPoints)
{
    auto doc = text(std::wstring(L"abc") + kBlockTestPS);
    auto painted = block(doc, Range(0, 4));
    layout(*painted);
    const auto a = painted->getTextSizer()->getItemRect(0);
    const auto c = painted->getTextSizer()->getItemRect(2);
    // Both are optional, so the test has to stop here before the rectangles are read below.
    ASSERT_TRUE(a && c);

    EXPECT_EQ(painted->getCaretRect(0), a);
    // At the separator its own rectangle; one past it, 2 wide at its right edge.
    EXPECT_EQ(painted->getCaretRect(3), painted->getTextSizer()->getItemRect(3));
    const auto separator = *painted->getTextSizer()->getItemRect(3);
    // GetRight is the last pixel inside a rectangle, so the caret after the separator begins one
    // pixel further right.
    EXPECT_EQ(painted->getCaretRect(4),
              wxRect(separator.GetRight() + 1, separator.y, 2, separator.height));
    // The block covers 0 to 3 and accepts 4 as its end; a position beyond that has no rectangle.
    EXPECT_FALSE(painted->getCaretRect(9));

    struct Case {
        const char* name;
        wxPoint point;
        int expected;
    };
    // The half of the character that is hit decides the side: the right half of c, at position 2,
    // gives 3. A point outside all rectangles goes to the character with the nearest centre, here
    // a, and then by its half to 0.
    const Case cases[] = {
        {"left half of a", wxPoint(a->x + 1, a->y + 1), 0},
        {"right half of c", wxPoint(c->GetRight(), c->y + 1), 3},
        {"below everything: the nearest centre", wxPoint(a->x, a->y + 200), 0},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(painted->getDocPosAt(each.point), each.expected);
    }

    auto empty = std::make_unique<PaintedBlock>(doc, Range(4, 0), m_context, m_styleSet);
    // Without characters there is no position to find, so the answer is -1, while the caret still
    // gets a fixed rectangle at the block's origin.
    EXPECT_EQ(empty->getDocPosAt(wxPoint(0, 0)), -1);
    EXPECT_EQ(empty->getCaretRect(4), wxRect(0, 0, 2, 20));
}

TEST_F(PaintedBlockTest, SingleCharacterSyncsFollowTheDocument)
{
    auto doc = text(std::wstring(L"ab") + kBlockTestPS + L"cd");
    auto painted = block(doc, Range(3, 2));

    // The document changes first and the block follows, because the sync takes the new character
    // from the document.
    doc->insertTextWithParStarts(5, L"e", {});
    EXPECT_TRUE(painted->syncInsertedCharAt(5)) << "at the block's end: appended";
    // The block covered 3 and 4, so 5 was its end and still counted as its own. Now it ends at 6,
    // which is why 7 is refused below.
    EXPECT_EQ(painted->getRange(), Range(3, 3));
    EXPECT_EQ(painted->findCharAtDocPos(5)->getCharacter(), L'e');
    EXPECT_FALSE(painted->syncInsertedCharAt(7)) << "one past the end";

    doc->insertTextWithParStarts(4, L"\n", {});
    // A refused sync leaves the block behind the document, so the caller has to rebuild it. The
    // test goes on with a fresh text and block.
    EXPECT_FALSE(painted->syncInsertedCharAt(4)) << "a line break needs a rebuild";

    auto other = text(L"xyz");
    auto short_block = block(other, Range(0, 3));
    other->removeContent(Range(1, 1));
    EXPECT_TRUE(short_block->syncDeletedCharAt(1));
    // Removing y leaves x at 0 and z at 1. Position 2 is then outside the block, so the last sync
    // is refused.
    EXPECT_EQ(short_block->getRange(), Range(0, 2));
    EXPECT_EQ(short_block->findCharAtDocPos(1)->getCharacter(), L'z');
    EXPECT_FALSE(short_block->syncDeletedCharAt(2));
}

TEST_F(PaintedBlockTest, AGroupReusesItsLayoutUntilABlockChanges)
{
    auto doc = text(std::wstring(L"one") + kBlockTestPS + L"two");
    // Plain pointers, because the group and its blocks are released through the dispose list at
    // the end of the test.
    auto* group = new BlockGroupPanel(128);
    auto* first = new PaintedBlock(doc, Range(0, 4), m_context, m_styleSet);
    auto* second = new PaintedBlock(doc, Range(4, 3), m_context, m_styleSet);
    for (PaintedBlock* each : {first, second}) {
        each->populate();
        group->getBoxSizer()->addPanel(each);
        group->addChild(each);
    }
    auto layoutAs = [&](LayoutMode mode) {
        group->layout(1.0, ELEMENT_STYLE_NORMAL, &m_dc, Boundaries(0, 0, 400, -1),
                      Boundaries::NULL_BOUNDARIES, mode);
    };
    layoutAs(LayoutMode::Force);
    EXPECT_EQ(group->getLayoutCount(), 1);
    layoutAs(LayoutMode::DirtyOnly);
    // DirtyOnly skips the work when nothing has changed since the last layout, so the count stays
    // at 1.
    EXPECT_EQ(group->getLayoutCount(), 1) << "clean: the cached layout";
    layoutAs(LayoutMode::Force);
    EXPECT_EQ(group->getLayoutCount(), 2) << "Force always lays out";
    second->markDirty();
    EXPECT_TRUE(group->isDirty()) << "a block's dirty mark reaches its group";
    layoutAs(LayoutMode::DirtyOnly);
    // Only the second block was marked, yet the group has to lay out again, as a changed block can
    // move the ones below it.
    EXPECT_EQ(group->getLayoutCount(), 3);

    std::unique_ptr<BlockGroupPanel> copy(group->clone());
    // A clone takes over the expected number of blocks but not the blocks themselves, so the two
    // groups can be disposed of separately.
    EXPECT_EQ(copy->getExpectedBlockCount(), 128u);
    EXPECT_TRUE(copy->getBoxSizer()->isEmpty());

    // Keeps the group out of its own dispose list. The loop below deletes everything on that list,
    // and the group is then deleted by hand, once.
    group->setDisposable(false);
    std::vector<LayoutSupport*> garbage;
    group->dispose(garbage);
    for (LayoutSupport* item : garbage) {
        delete item;
    }
    delete group;
    std::vector<LayoutSupport*> copyGarbage;
    copy->dispose(copyGarbage);
    for (LayoutSupport* item : copyGarbage) {
        // The copy is still disposable and may be on its own list, but the unique_ptr owns it.
        // Deleting it here as well would free it twice.
        if (item != copy.get()) {
            delete item;
        }
    }
}
