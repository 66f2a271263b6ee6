/*
 * Drives a tool bar with one image button and one label button through its states: shown or
 * hidden, enabled by id or by propagation, selected, carrying a business id and user data, and
 * laid out over its background. The fixture adds the buttons in its constructor, so each fixture
 * test starts from a hidden bar that already has two of them. Clean-up follows ownership: what the
 * bar's disposal collects is deleted first, then the styles shared by the buttons, and the bar
 * itself goes as a member. A separate test owns its bar on the heap and counts what the disposal
 * hands back.
 */
#include "gui/painted/PaintedToolBar.h"
#include "gui/images/Q7ImageResource.h"
#include "gui/painted/PaintedArea.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/PaintedButton.h"
#include "gui/painted/PaintedImage.h"
#include "gui/painted/PaintedUserData.h"
#include "gui/styles/Styles.h"

#include "MemoryCanvas.h"
#include "PaintedTestSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr ScopeId TOOLBAR_ADD = 5004;
constexpr ScopeId TOOLBAR_FUSION = 5009;

/// Counts the live records, so that tests see a record deleted exactly once.
int g_liveRecords = 0;
// The counter is global and outlives a test, so a test sets it to zero before it makes its first
// record. A leaked record then leaves the count too high and a double deletion leaves it too low.
class CountedUserData : public PaintedUserData {
public:
    CountedUserData() { ++g_liveRecords; }
    ~CountedUserData() override { --g_liveRecords; }
};

/// A tool bar with one image button (TOOLBAR_ADD) and one label button (TOOLBAR_FUSION) that the
/// test disposes.
class PaintedToolBarButtonsTest : public ::testing::Test {
protected:
    PaintedToolBarButtonsTest()
        : m_image(redSquareSvg()), m_bar(nullptr, new Styles(), shared(new Styles()))
    {
        // The image button brings its own Styles, while the label button is added with a theme
        // alone; the layout test relies on this difference when it compares their z-indexes.
        m_addButton = m_bar.addToolBarButton(TOOLBAR_ADD, &m_image, "Add", new Styles());
        m_fusionButton = m_bar.addToolBarButton(TOOLBAR_FUSION, "Fusion", "Fuse", THEME_NONE);
    }
    ~PaintedToolBarButtonsTest() override
    {
        // The bar is a member, so it must not be among the objects deleted here. The shared styles
        // go after the buttons, which may still refer to them while they are being deleted.
        deleteDisposed(&m_bar);
        delete m_buttonStyles;
    }

    // Runs inside the initialiser of m_bar and stores the pointer for the destructor. This works
    // only because m_buttonStyles is declared before m_bar: the other way round, its nullptr
    // initialiser would run later and wipe the stored pointer.
    Styles* shared(Styles* styles)
    {
        styles->setShared(true);
        m_buttonStyles = styles;
        return styles;
    }

    Q7ImageResource m_image;
    Styles* m_buttonStyles = nullptr;
    PaintedToolBar m_bar;
    PaintedImage* m_addButton = nullptr;
    PaintedButton* m_fusionButton = nullptr;
};

}  // namespace

TEST_F(PaintedToolBarButtonsTest, EnabledStateIsVisibility)
{
    EXPECT_FALSE(m_bar.isEnabled()) << "a new tool bar is hidden";
    EXPECT_FALSE(m_addButton->isVisible());
    EXPECT_FALSE(m_fusionButton->isVisible());
    EXPECT_FALSE(m_bar.getBackground()->isVisible());
    EXPECT_TRUE(m_bar.setEnabled(true));
    EXPECT_TRUE(m_addButton->isVisible());
    EXPECT_TRUE(m_fusionButton->isVisible());
    EXPECT_TRUE(m_bar.getBackground()->isVisible());
    // A button takes over the visibility of the bar at the time it is added, so no second
    // setEnabled call is needed for it.
    auto* late = m_bar.addToolBarButton(4001, "Late", "", THEME_NONE);
    EXPECT_TRUE(late->isVisible()) << "added while shown";
    // The exact match takes bit 30 alone, while the wider match also accepts bit 26.
    EXPECT_TRUE(m_bar.matchesExactType(pgfTypeBit(30)));
    EXPECT_TRUE(m_bar.matchesType(pgfTypeBit(26)));
}

TEST_F(PaintedToolBarButtonsTest, ButtonsAreEnabledByIdUntilThePropagationRuns)
{
    m_bar.setEnabled(true);
    m_bar.enableToolBarButton(TOOLBAR_ADD, false);
    EXPECT_FALSE(m_addButton->isEnabled());
    EXPECT_TRUE(m_fusionButton->isEnabled());
    m_bar.enableToolBarButton(4711, false);
    EXPECT_TRUE(m_fusionButton->isEnabled()) << "an id no button carries changes nothing";
    // Running the update by hand has no effect here, because propagation is still off and the
    // button keeps the state it was given by id.
    m_bar.updateEnabledPropagation();
    EXPECT_FALSE(m_addButton->isEnabled()) << "no propagation while it is off";

    m_bar.setPropagateEnabled(true);
    EXPECT_TRUE(m_addButton->isEnabled()) << "turning propagation on applies it";
    m_bar.enableToolBarButton(TOOLBAR_ADD, false);
    EXPECT_FALSE(m_addButton->isEnabled());
    // The bar is enabled already, yet the call still propagates. A state set by id therefore lasts
    // only until the next setEnabled while propagation is on.
    m_bar.setEnabled(true);
    EXPECT_TRUE(m_addButton->isEnabled()) << "the next propagation enables it again";
    m_bar.setEnabled(false);
    EXPECT_FALSE(m_fusionButton->isEnabled());
}

TEST_F(PaintedToolBarButtonsTest, BusinessIdSelectionAndUserDataReachEveryButton)
{
    m_bar.setBusinessId(77);
    EXPECT_EQ(m_addButton->getBusinessId(), 77);
    EXPECT_EQ(m_fusionButton->getBusinessId(), 77);

    EXPECT_TRUE(m_bar.setSelected(true));
    EXPECT_TRUE(m_addButton->isSelected());
    EXPECT_TRUE(m_bar.getBackground()->isSelected());
    // The return value tells whether the selection changed, not whether the bar is selected.
    EXPECT_FALSE(m_bar.setSelected(true)) << "nothing changed";

    g_liveRecords = 0;
    // Both buttons hold the same pointer, so replacing the record must not delete it once per
    // holder. Two records are made and one is deleted, which leaves 2 - 1 = 1.
    auto* first = new CountedUserData();
    m_bar.setUserData(first);
    EXPECT_EQ(m_addButton->getUserData(), first);
    EXPECT_EQ(m_fusionButton->getUserData(), first);
    m_bar.setUserData(new CountedUserData());
    EXPECT_EQ(g_liveRecords, 1) << "the replaced record is deleted once";
}

TEST(PaintedToolBarTest, UserDataIsDeletedOnceWithTheToolBar)
{
    g_liveRecords = 0;
    Q7ImageResource image(redSquareSvg());
    Styles buttonStyles;
    // These styles live on the stack, so they are marked as shared to keep the elements from
    // deleting them.
    buttonStyles.setShared(true);
    {
        auto* bar = new PaintedToolBar(nullptr, new Styles(), &buttonStyles);
        bar->addToolBarButton(TOOLBAR_ADD, &image, "Add", new Styles());
        bar->addToolBarButton(TOOLBAR_FUSION, "Fusion", "", THEME_NONE);
        bar->setUserData(new CountedUserData());
        std::vector<LayoutSupport*> garbage;
        bar->dispose(garbage);
        // Unlike the fixture's bar, this one is left disposable and so appears in the list itself:
        // 1 + 2 + 2 + 1 = 6.
        EXPECT_EQ(garbage.size(), 6u) << "background, two buttons, two sizers, the tool bar";
        for (LayoutSupport* item : garbage) {
            delete item;
        }
    }
    EXPECT_EQ(g_liveRecords, 0);
}

TEST_F(PaintedToolBarButtonsTest, LaysTheButtonsOutInARowOverTheBackground)
{
    // The new size applies to buttons added from here on. The fixture's image button keeps 18 x
    // 18, while the one added next gets 30 x 30 and becomes item 2, behind the image button (0)
    // and the label button (1).
    m_bar.setImageSize(BaseSize<wxSize>(wxSize(30, 30)));
    auto* later = m_bar.addToolBarButton(4002, &m_image, "", new Styles());
    m_bar.getBackground()->setBackgroundColour(*wxBLUE);
    m_bar.setEnabled(true);
    MemoryCanvas canvas(wxSize(300, 60));
    const LayoutResult result = canvas.layout(m_bar);
    const wxSize image =
        m_bar.getButtonSizer()->getSizerItems()[0].getLayoutResult().getOuterBoundaries().GetSize();
    EXPECT_EQ(image, wxSize(18, 18)) << "the tool bar's default image size";
    const auto& items = m_bar.getButtonSizer()->getSizerItems();
    EXPECT_EQ(items[2].getLayoutResult().getOuterBoundaries().GetSize(), wxSize(30, 30))
        << "an image button added after setImageSize";
    EXPECT_EQ(later->getStyles()->getZIndex(), 0);
    EXPECT_EQ(m_fusionButton->getStyles()->getZIndex(), 1);
    // The row's full size is the yardstick for both checks below: the background, item 0 of the
    // bar's outer sizer, and the bar as a whole must match it exactly.
    const wxSize row = m_bar.getButtonSizer()->getFullScopeSize().value_or(wxSize());
    const auto& background = m_bar.getSizer()->getSizerItems()[0].getLayoutResult();
    EXPECT_EQ(background.getOuterBoundaries().GetSize(), row) << "the background fits the row";
    EXPECT_EQ(result.getOuterBoundaries().GetSize(), row);
}
