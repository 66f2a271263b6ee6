/*
 * Checks the header rows that PinEntityFactory and PaintedTableSelection build for pinable items:
 * the row type, the close box, the tack icon, the theme and the user data. A test makes a row,
 * looks up its entity with findEntity() and compares the result with the item it started from. The
 * user data is read from the returned sizer, whereas the icons belong to the entity found inside
 * it. Rows come back as raw pointers, so each one is put into a Header that disposes of it when
 * the scope ends.
 */
#include "gui/pinboard/PinEntityFactory.h"

#include "data/AIDialog.h"
#include "data/AIMetaInfo.h"
#include "data/Code.h"
#include "data/Group.h"
#include "data/Pinable.h"
#include "data/Project.h"
#include "data/Text.h"
#include "gui/images/ImageResources.h"
#include "gui/painted/rows/PaintedAIDialog.h"
#include "gui/painted/rows/PaintedAIMetaInfo.h"
#include "gui/painted/rows/PaintedCode.h"
#include "gui/painted/rows/PaintedDocRange.h"
#include "gui/painted/rows/PaintedGroup.h"
#include "gui/painted/rows/PaintedText.h"
#include "gui/pinboard/PaintedTableSelection.h"
#include "gui/pinboard/PinableUserData.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

/// Deletes a header row with everything it holds.
void dispose(LayoutSupport* root)
{
    // The tree first lists its parts and the deletes follow, so no part is freed while the tree is
    // still being walked.
    std::vector<LayoutSupport*> parts;
    root->dispose(parts);
    for (LayoutSupport* part : parts) {
        delete part;
    }
}

// Owns one row for the length of a scope. The destructor also runs when an ASSERT leaves the test
// early. Copying is ruled out because two owners would dispose of the same tree twice.
struct Header {
    explicit Header(PaintedSizer* sizer) : sizer(sizer) {}
    ~Header() { dispose(sizer); }
    Header(const Header&) = delete;
    Header& operator=(const Header&) = delete;
    PaintedSizer* sizer;
};

// The items are built anew for each test. The two codes are separate objects, so a test can tell
// the row side of a table cell from the column side.
class PinEntityFactoryTest : public ::testing::Test {
protected:
    std::shared_ptr<Text> m_text = std::make_shared<Text>(L"Interview", NullProject::getShPtr());
    std::shared_ptr<Code> m_code = std::make_shared<Code>(L"Joy");
    std::shared_ptr<Code> m_rowCode = std::make_shared<Code>(L"Work");
    std::shared_ptr<Group> m_group = std::make_shared<Group>(L"Team");
    std::shared_ptr<AIDialog> m_dialog = std::make_shared<AIDialog>(L"Chat");
    std::shared_ptr<AIMetaInfo> m_info =
        std::make_shared<AIMetaInfo>(1, "n", "m", "v", "0.5", NullProject::getShPtr());
    TableFilterData m_filter;
};

// A null row yields false, so a failed lookup makes an EXPECT_TRUE fail instead of crashing the
// test.
bool hasTack(PaintedEntity* row)
{
    return row != nullptr && row->hasIcon(PIN_SCOPE_TACK);
}

}  // namespace

TEST_F(PinEntityFactoryTest, TableSelectionOfTwoCodesCarriesCloseAndTackOnTheColumnCode)
{
    // The row item comes before the column code, and the entities keep that order: index 0 is
    // m_rowCode, index 1 is m_code.
    const TableCell cell(Calculation::INTERSECTION, m_rowCode, m_code, m_filter);
    Header header(PinEntityFactory::createPinEntity(Pinable(cell), 41));
    auto* selection = dynamic_cast<PaintedTableSelection*>(header.sizer);
    ASSERT_NE(selection, nullptr) << "the user data sits on the table selection itself";
    ASSERT_EQ(selection->getEntities().size(), 2U);
    auto* row = dynamic_cast<PaintedCode*>(selection->getEntities()[0]);
    auto* column = dynamic_cast<PaintedCode*>(selection->getEntities()[1]);
    ASSERT_NE(row, nullptr);
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(row->getMemoableShPtr(), std::shared_ptr<Memoable>(m_rowCode));
    EXPECT_EQ(column->getMemoableShPtr(), std::shared_ptr<Memoable>(m_code));
    EXPECT_FALSE(row->isWithClose());
    EXPECT_FALSE(hasTack(row));
    EXPECT_TRUE(column->isWithClose());
    EXPECT_TRUE(hasTack(column));
    // With two entities present, the lookup has to return the one that carries the close box and
    // the tack, here the column code.
    EXPECT_EQ(PinEntityFactory::findEntity(selection), column);
    auto* data = dynamic_cast<PinableUserData*>(selection->getUserData());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->getPinable(), Pinable(cell));
    // A newly made row starts unpinned and with an origin that has no document.
    EXPECT_FALSE(data->getViewState().pinned);
    EXPECT_FALSE(data->getViewState().origin.getDocument());
}

TEST_F(PinEntityFactoryTest, TableSelectionLookFollowsThePlace)
{
    const TableCell cell(Calculation::ABSOLUTE_FREQUENCY, m_text, m_code, m_filter);
    // The flag selects the look: true gives theme 39 and false gives 41. The factory function
    // takes the theme as a number instead, and its 39 matches the first variant.
    Header popup(PaintedTableSelection::create(cell, true));
    Header board(PaintedTableSelection::create(cell, false));
    Header viaFactory(PinEntityFactory::createTableSelectionPinEntity(cell, 39));
    EXPECT_EQ(popup.sizer->getTheme(), 39);
    EXPECT_EQ(board.sizer->getTheme(), 41);
    EXPECT_EQ(viaFactory.sizer->getTheme(), 39);
    for (PaintedEntity* row : static_cast<PaintedTableSelection*>(board.sizer)->getEntities()) {
        EXPECT_EQ(row->getTheme(), 41);
    }
    EXPECT_NE(dynamic_cast<PaintedText*>(
                  static_cast<PaintedTableSelection*>(board.sizer)->getEntities().front()),
              nullptr);
}

TEST_F(PinEntityFactoryTest, TableSelectionWithoutColumnCodeClosesOnTheRowItem)
{
    // The empty pointer is typed as Code and leaves the cell without a column side. One entity
    // remains, so the close box has to sit on the group row.
    TableCell cell(Calculation::ABSOLUTE_FREQUENCY, m_group, std::shared_ptr<Code>(), m_filter);
    Header header(PaintedTableSelection::create(cell, false));
    const auto& rows = static_cast<PaintedTableSelection*>(header.sizer)->getEntities();
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_NE(dynamic_cast<PaintedGroup*>(rows.front()), nullptr);
    EXPECT_TRUE(rows.front()->isWithClose());
}

TEST_F(PinEntityFactoryTest, EachKindGetsItsRowWithCloseBoxTackAndUserData)
{
    using Check = std::function<bool(PaintedEntity*)>;
    // Each check returns the cast pointer, which std::function turns into a bool: null, meaning
    // another row type, becomes false.
    const std::vector<std::pair<Pinable, Check>> cases{
        {Pinable(m_text), [](PaintedEntity* e) { return dynamic_cast<PaintedText*>(e); }},
        {Pinable(m_code), [](PaintedEntity* e) { return dynamic_cast<PaintedCode*>(e); }},
        {Pinable(m_group), [](PaintedEntity* e) { return dynamic_cast<PaintedGroup*>(e); }},
        {Pinable(m_dialog), [](PaintedEntity* e) { return dynamic_cast<PaintedAIDialog*>(e); }},
        {Pinable(m_info), [](PaintedEntity* e) { return dynamic_cast<PaintedAIMetaInfo*>(e); }},
        {Pinable(DocRange(m_text, Range(0, 3))),
         [](PaintedEntity* e) { return dynamic_cast<PaintedDocRange*>(e); }},
    };
    for (const auto& [pinable, isRightRow] : cases) {
        // The row lives for one pass of the loop and is disposed of before the next kind is built.
        Header header(PinEntityFactory::createPinEntity(pinable, 39));
        PaintedEntity* row = PinEntityFactory::findEntity(header.sizer);
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(isRightRow(row));
        EXPECT_TRUE(row->isWithClose());
        const PaintedEntity::EntityIcon* tack = row->findIcon(PIN_SCOPE_TACK);
        ASSERT_NE(tack, nullptr);
        EXPECT_EQ(tack->toolTipKey, "PINBOARD_PIN");
        EXPECT_EQ(row->getIcons().back().id, ENTITY_SCOPE_CLOSE) << "the close box stays last";
        auto* data = dynamic_cast<PinableUserData*>(header.sizer->getUserData());
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->getPinable(), pinable);
    }
}

TEST_F(PinEntityFactoryTest, TackStateSwitchesAndNeverAppearsUnasked)
{
    // A code comment row is made without a tack. Updating the state may change an existing icon
    // but must not add one, and the label must still name the code.
    Header plain(PinEntityFactory::createCodeCommentPinEntity(m_code, 38));
    PinEntityFactory::updatePinStateIcon(plain.sizer, true);
    EXPECT_FALSE(hasTack(PinEntityFactory::findEntity(plain.sizer)))
        << "a row without a tack icon stays without";
    EXPECT_TRUE(static_cast<PaintedCode*>(PinEntityFactory::findEntity(plain.sizer))
                    ->getLabel()
                    .Contains("Joy"));

    Header header(PinEntityFactory::createPinEntity(Pinable(m_code), 38));
    // The pointer is fetched once and used after every update, so the updates have to change this
    // row in place rather than replace it.
    PaintedEntity* row = PinEntityFactory::findEntity(header.sizer);
    PinEntityFactory::updatePinStateIcon(header.sizer, true);
    EXPECT_EQ(row->findIcon(PIN_SCOPE_TACK)->imageDark, ImageResources::TACK_WHITE);
    EXPECT_EQ(row->findIcon(PIN_SCOPE_TACK)->imageLight, ImageResources::TACK_DARK);
    // The tool tip names the opposite of the current state: a pinned row offers PINBOARD_UNPIN, an
    // unpinned one PINBOARD_PIN.
    EXPECT_EQ(row->findIcon(PIN_SCOPE_TACK)->toolTipKey, "PINBOARD_UNPIN");
    PinEntityFactory::updatePinStateIcon(header.sizer, false);
    EXPECT_EQ(row->findIcon(PIN_SCOPE_TACK)->imageDark, ImageResources::TACK_OUTLINE_WHITE);
    EXPECT_EQ(row->findIcon(PIN_SCOPE_TACK)->imageLight, ImageResources::TACK_OUTLINE_DARK);
    EXPECT_EQ(row->findIcon(PIN_SCOPE_TACK)->toolTipKey, "PINBOARD_PIN");
    // createPinEntity() has already put a tack on this row. The icons are counted because
    // hasIcon() could not tell one tack from two.
    PinEntityFactory::addPinStateIcon(header.sizer, true);
    int tacks = 0;
    for (const PaintedEntity::EntityIcon& icon : row->getIcons()) {
        tacks += icon.id == PIN_SCOPE_TACK ? 1 : 0;
    }
    EXPECT_EQ(tacks, 1) << "adding again replaces the icon";
}
