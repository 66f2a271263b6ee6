// Drop-source factories on a canvas of code rows: what a drag carries, and the drag images.
#include "gui/dnd/DropSourceFactory.h"
#include "gui/dnd/DropSource.h"
#include "gui/dnd/PrototypeCreator.h"
#include "gui/dnd/PrototypeFactory.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/rows/PaintedAIMemoCode.h"
#include "gui/painted/rows/PaintedCode.h"
#include "gui/painted/rows/PaintedMnemonic.h"
#include "gui/styles/Styles.h"

#include "DnDTestSupport.h"
#include "gui/painted/rows/ProjectFixture.h"
#include "gui/painted/rows/RowsTestSupport.h"

#include <gtest/gtest.h>
#include <wx/dataobj.h>

using dndtest::CanvasWindow;

namespace {

// Feeds rows to the drop-source factories and checks both things a drag takes from them: the
// internal data held by the source, and the text held by the factory's data object. The fixture
// lays out a parent and a child code on a canvas, and sourceFor hands a row to the factory as drag
// handle before asking for the source. The image tests go on to the source's prototype factory,
// which makes a copy of the row to be shown during the drag. The expected image size comes from
// the laid-out row, so the layout has to come first.
constexpr DropSourceId FACTORY_CODES = DropSourceId(2);

/// A code system of a parent and its child, laid out on a canvas; the child row is indented,
/// has a collapse arrow, a close box and a hit-testable colour bar, as in the code system.
class DropSourceFactoryTest : public ::testing::Test, public ProjectFixture {
protected:
    DropSourceFactoryTest()
    {
        m_styles.setScaledIndent(BaseSize<int>(16));
        m_parent = addCode(L"Parent");
        m_child = addCode(L"Child", m_parent);
        auto* box = PaintedBoxSizer::create(2, wxVERTICAL);
        m_parentRow = addRow(box, m_parent);
        m_childRow = addRow(box, m_child);
        m_window.canvas()->SetSize(400, 200);
        m_window.canvas()->setSizer(box);
        // Forced here so that the rows have sizes before a test starts; the image test reads the
        // layout result and the width of the arrow.
        m_window.canvas()->layout(false, LayoutMode::Force);
    }

    PaintedCode* addRow(PaintedBoxSizer* box, const std::shared_ptr<Code>& code)
    {
        auto* row = new PaintedCode(&m_styles, code, true);
        row->setWithColorBar(true);
        row->setExposeColorBarScope(true);
        row->setWithCollapsible(true);
        row->setWithLevelIndent(true);
        row->updateLevel();
        box->addPainted(row);
        return row;
    }

    /// The source the factory builds for a drag of `row`.
    std::unique_ptr<DropSource> sourceFor(CanvasDropSourceFactory& factory, Painted* row)
    {
        // The handle is set first because the source is built from it. The 1 by 1 rectangle is
        // only filler: the tests look at the element.
        factory.setDragHandle(PaintedScope(row, wxRect(0, 0, 1, 1), -1));
        std::unique_ptr<DropSourceBase> base = factory.createDropSource(m_window.canvas());
        return std::unique_ptr<DropSource>(dynamic_cast<DropSource*>(base.release()));
    }

    // The rows are built with the address of these styles, so they stand before the window and are
    // destroyed after it.
    SharedEntityStyles m_styles;
    CanvasWindow m_window;
    std::shared_ptr<Code> m_parent;
    std::shared_ptr<Code> m_child;
    PaintedCode* m_parentRow = nullptr;
    PaintedCode* m_childRow = nullptr;
};

}  // namespace

TEST_F(DropSourceFactoryTest, EntityDragCarriesTheItemAndOffersTheLabelAsText)
{
    EntityDropSourceFactory factory(FACTORY_CODES);
    const std::unique_ptr<DropSource> source = sourceFor(factory, m_childRow);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->getId(), FACTORY_CODES);
    EXPECT_EQ(source->getDragHandle(), m_childRow);
    // The pointer form of any_cast gives null on any other type, and a weak pointer to Code would
    // count as another type too. The data has to be stored as exactly a weak pointer to Memoable.
    const auto* item = boost::any_cast<std::weak_ptr<Memoable>>(&source->getInternalData());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->lock(), std::static_pointer_cast<Memoable>(m_child));
    EXPECT_EQ(factory.getDataObject()->GetText(), "Child");
}

TEST_F(DropSourceFactoryTest, RowWhoseItemIsGoneIsDraggedWithoutInternalData)
{
    auto gone = Code::create(L"Gone", m_parent);
    PaintedCode row(&m_styles, gone, false);
    // Drops the test's own strong reference, so the row is left with a code that no longer exists.
    // The source must then hold an empty any, not an expired pointer inside one.
    gone.reset();
    EntityDropSourceFactory factory(FACTORY_CODES);
    const std::unique_ptr<DropSource> source = sourceFor(factory, &row);
    EXPECT_TRUE(source->getInternalData().empty());
    ASSERT_NE(factory.getDataObject(), nullptr) << "a text is offered all the same";
}

TEST_F(DropSourceFactoryTest, SourceWithoutAnElementGetsAnEmptyText)
{
    EntityDropSourceFactory factory(FACTORY_CODES);
    factory.setDragHandle(PaintedScope());
    const std::unique_ptr<DropSourceBase> source = factory.createDropSource(m_window.canvas());
    EXPECT_TRUE(source->getInternalData().empty());
    EXPECT_EQ(factory.getDataObject()->GetText(), "");
}

TEST_F(DropSourceFactoryTest, MnemonicDragCarriesTheIdAndOffersTheReplacement)
{
    PaintedMnemonic row;
    row.setBusinessId(17);
    MnemonicDropSourceFactory factory(DropSourceId(4));
    const std::unique_ptr<DropSource> source = sourceFor(factory, &row);
    // This any_cast throws unless the data is exactly an int, so the type is checked along with
    // the value 17.
    EXPECT_EQ(boost::any_cast<int>(source->getInternalData()), 17);
    EXPECT_EQ(factory.getDataObject()->GetText(), row.getReplacement());
}

TEST_F(DropSourceFactoryTest, ImageOfANestedCodeIsTheRowWithoutIndentArrowAndCloseBox)
{
    EntityDropSourceFactory factory(FACTORY_CODES);
    const std::unique_ptr<DropSource> source = sourceFor(factory, m_childRow);
    const int indent = m_childRow->getIndent();
    const InnerScope* arrow = m_childRow->findScope(ENTITY_SCOPE_COLLAPSE);
    ASSERT_NE(arrow, nullptr);
    // With a zero indent or arrow the width check below would hold even if nothing were cut off.
    ASSERT_GT(indent, 0);
    ASSERT_GT(arrow->getRect().GetWidth(), 0);
    const auto item = m_childRow->getContainingSizer().value()->findSizerItem(m_childRow);
    const wxSize inner = item->getLayoutResult().getInnerBoundaries().GetSize();
    const int sharedWidth = m_styles.getWidth();

    const std::unique_ptr<LayoutSupport> image =
        source->getPrototypeFactory().createPrototype(m_childRow);

    auto* row = dynamic_cast<PaintedCode*>(image.get());
    ASSERT_NE(row, nullptr);
    // The image is as wide as the row's inner area less arrow and indent: an inner width of 200
    // with an arrow of 12 and an indent of 16 gives 172.
    EXPECT_EQ(row->getStyles()->getWidth(),
              inner.GetWidth() - arrow->getRect().GetWidth() - indent);
    EXPECT_EQ(row->getStyles()->getHeight(), inner.GetHeight());
    EXPECT_FALSE(row->isWithClose());
    EXPECT_FALSE(row->isWithLevelIndent());
    EXPECT_FALSE(row->isWithCollapsible());
    EXPECT_FALSE(row->isExposeColorBarScope());
    EXPECT_NE(row->getStyles(), &m_styles) << "the panel's shared look is not trimmed";
    EXPECT_EQ(m_styles.getWidth(), sharedWidth);
    EXPECT_TRUE(m_childRow->isWithClose()) << "the row itself is untouched";
}

TEST_F(DropSourceFactoryTest, SubclassOfARegisteredRowGetsTheDefaultImage)
{
    // The look-up goes by exact class, not by inheritance: the image of this row keeps its close
    // box, while that of a PaintedCode loses it.
    PaintedAIMemoCode memoRow(&m_styles, m_parent, true);
    EntityDropSourceFactory factory(FACTORY_CODES);
    const std::unique_ptr<DropSource> source = sourceFor(factory, &memoRow);
    const std::unique_ptr<LayoutSupport> image =
        source->getPrototypeFactory().createPrototype(&memoRow);
    auto* row = dynamic_cast<PaintedEntity*>(image.get());
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->isWithClose()) << "the entity trimming did not run";
}

TEST(PrototypeFactoryTest, FirstCreatorOfAClassStays)
{
    class TaggingCreator : public PrototypeCreator {
    public:
        explicit TaggingCreator(int tag) : m_tag(tag) {}

    protected:
        LayoutSupport* useCreatePrototype(LayoutSupport*, LayoutSupport* copy) override
        {
            // The tag in the copy's id tells which creator handled it.
            copy->setBusinessId(m_tag);
            return copy;
        }

    private:
        int m_tag;
    };
    PrototypeFactory factory;
    factory.add(std::make_unique<PaintedArea>(), std::make_unique<TaggingCreator>(1));
    // A second creator for the same class is ignored without an error, so the id below is 1 and
    // not 2.
    factory.add(std::make_unique<PaintedArea>(), std::make_unique<TaggingCreator>(2));
    PaintedArea model;
    EXPECT_EQ(factory.createPrototype(&model)->getBusinessId(), 1);
    // Null has no class to look up: typeid on a dereferenced null pointer throws bad_typeid.
    EXPECT_THROW(factory.createPrototype(nullptr), std::bad_typeid);
}
