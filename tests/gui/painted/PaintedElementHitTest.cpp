// What a click finds in a panel's hit-test tree over the generic elements: the scope id and the
// element that the canvas reports.
#include "gui/images/Q7ImageResource.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/PaintedButton.h"
#include "gui/painted/PaintedImage.h"
#include "gui/painted/PaintedPanel.h"
#include "gui/painted/PaintedSwitch.h"
#include "gui/painted/PaintedToolBar.h"
#include "gui/styles/Styles.h"

#include "MemoryCanvas.h"
#include "PaintedTestSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

/// The scope with the highest id priority at `point`: an inner scope before the full scope.
std::optional<PaintedScope> hit(const PaintedPanel& panel, wxPoint point)
{
    std::vector<PaintedScope> found;
    panel.findAtPos(point, found);
    std::optional<PaintedScope> result;
    for (const PaintedScope& scope : found) {
        // A full scope is only kept until another one turns up, and an inner scope is never
        // replaced. Full then 5013 gives 5013, and so does 5013 then full; of several inner scopes
        // the first one found wins. With nothing at the point the result stays empty.
        if (!result || result->getId() == SCOPE_FULL) {
            result = scope;
        }
    }
    return result;
}

void layoutAndFill(PaintedPanel& panel, MemoryCanvas& canvas)
{
    // The layout must come first, because fillTree indexes the rectangles it produces. The canvas
    // supplies a device context for measuring the elements' texts.
    panel.layout(1.0, ELEMENT_STYLE_NORMAL, canvas.dc(), LayoutMode::Force);
    panel.fillTree(true, LayoutMode::Force);
}

}  // namespace

TEST(PaintedElementHitTest, ClicksOnTheSwitchsSidesFindTheirScopes)
{
    MemoryCanvas canvas;
    PaintedPanel panel;
    auto* sizer = PaintedBoxSizer::create(1, wxHORIZONTAL);
    auto* element = new PaintedSwitch(THEME_MEDIA_SETTINGS_SWITCH);
    element->setLeftText("Audio");
    element->setRightText("Video");
    sizer->addPainted(element);
    panel.setSizer(sizer);
    layoutAndFill(panel, canvas);
    const wxRect left = element->findScope(PaintedSwitch::SCOPE_LEFT)->getRect();
    const wxRect right = element->findScope(PaintedSwitch::SCOPE_RIGHT)->getRect();
    // A few pixels in from the left edge at half height, so the point lies clearly inside the
    // side's scope.
    const auto onLeft = hit(panel, left.GetPosition() + wxPoint(3, left.height / 2));
    const auto onRight = hit(panel, right.GetPosition() + wxPoint(3, right.height / 2));
    ASSERT_TRUE(onLeft && onRight);
    // The numbers are written out although the scopes were looked up by their constants, so a
    // changed constant fails the test.
    EXPECT_EQ(onLeft->getId(), 5013);
    EXPECT_EQ(onRight->getId(), 5023);
    EXPECT_EQ(onLeft->getPainted(), element);
    const auto onTrack = hit(panel, wxPoint(0, left.height / 2 + 2));
    ASSERT_TRUE(onTrack);
    // Since hit prefers inner scopes, a full scope here means that neither side covers this point.
    EXPECT_EQ(onTrack->getId(), SCOPE_FULL) << "the track outside the knobs";
    deleteDisposed(&panel);
}

TEST(PaintedElementHitTest, ToolBarButtonsReportTheRowsBusinessId)
{
    constexpr ScopeId ADD = 5004;
    constexpr ScopeId FUSION = 5009;
    MemoryCanvas canvas;
    Q7ImageResource image(redSquareSvg());
    Styles buttonStyles;
    // The styles are a local object used by the bar's buttons, so they must not be owned or
    // deleted by them.
    buttonStyles.setShared(true);
    buttonStyles.setScaledSpace(4);
    // The tool bar is itself a panel. Without a parent it is laid out and searched as the root, so
    // its scopes need no conversion to outer coordinates.
    PaintedToolBar bar(nullptr, new Styles(), &buttonStyles);
    PaintedImage* add = bar.addToolBarButton(ADD, &image, "Add", new Styles());
    PaintedButton* fusion = bar.addToolBarButton(FUSION, "Fusion", "Fuse", THEME_NONE);
    // The id is set on the bar after the buttons were added, and the checks below expect to read
    // it from the buttons, so the bar has to pass it on to those it already holds.
    bar.setBusinessId(42);
    bar.setEnabled(true);
    layoutAndFill(bar, canvas);

    const wxRect addRect = add->findScope(ADD)->getRect();
    const auto onAdd = hit(bar, addRect.GetPosition() + wxPoint(2, 2));
    ASSERT_TRUE(onAdd);
    EXPECT_EQ(onAdd->getId(), ADD);
    EXPECT_EQ(onAdd->getPainted()->getBusinessId(), 42);
    // The label button's rectangle is taken from the panel's indexed scopes, not from the button
    // as for the image above.
    std::vector<PaintedScope> all = bar.getTreeScopes();
    bool fusionFound = false;
    for (const PaintedScope& scope : all) {
        if (scope.getId() == FUSION) {
            fusionFound = true;
            const auto onFusion = hit(bar, scope.getRect().GetPosition() + wxPoint(2, 2));
            ASSERT_TRUE(onFusion);
            EXPECT_EQ(onFusion->getId(), FUSION);
            EXPECT_EQ(onFusion->getPainted(), fusion);
            EXPECT_EQ(onFusion->getPainted()->getBusinessId(), 42);
        }
    }
    // Without this check the test would pass if the loop never met the button's scope.
    EXPECT_TRUE(fusionFound);
    deleteDisposed(&bar);
}
