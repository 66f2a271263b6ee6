// The code system panel on the display, driven by the real pointer: the hover tool bar, the AI
// memo row following the AI features, the names of codes nested deep, and pictures of the panel
// for a person to look at (build/screenshots/codes-*.png).
#include "CodeManagerTestSupport.h"

#include "ManagerScreenshots.h"
#include "features/FeatureController.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/draw/WindowCapture.h"
#include "gui/managers/ManagerScopeIds.h"
#include "gui/painted/PaintedToolBar.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/painted/wxPGFComponent.h"

#include "gui/TextContrast.h"
#include "gui/draw/ScrollTestSupport.h"
#include "gui/managers/ManagerRowsOnScreen.h"

#include <wx/filename.h>
#include <wx/uiaction.h>

#include <cstdlib>

using namespace managerstest;
using scrolltest::movePointer;
using scrolltest::pumpUntil;

namespace {

/// A project of nested, coloured codes with codings and a commented passage, shown with the
/// AI impulse feature on.
class CodeManagerScreenTest : public CodeManagerFixture {
protected:
    CodeManagerScreenTest()
    {
        FeatureController::getInstance()->enableFeature(FeatureId::AI_SHORT_IMPULSE_READ);
        frame->SetSize(wxSize(380, 560));
        emotions = colouredCode(L"Emotions", nullptr, CodeColour(220, 70, 60), 2);
        anger = colouredCode(L"Anger", emotions, CodeColour(220, 70, 60), 3);
        colouredCode(L"Joy", emotions, CodeColour(240, 180, 40), 1);
        work = colouredCode(L"Work and everyday life", nullptr, CodeColour(60, 130, 220), 4);
        colouredCode(L"Colleagues", work, CodeColour(60, 130, 220), 2);
        colouredCode(L"Tensions at home", nullptr, CodeColour(120, 180, 90), 1);
        PassageCommand::executeNewComment(text, Range(380, 10));
        manager->initManager();
        frame->Layout();
        testsupport::waitForInputHandled();
    }
    ~CodeManagerScreenTest() override
    {
        FeatureController::getInstance()->disableFeature(FeatureId::AI_SHORT_IMPULSE_READ);
    }

    std::shared_ptr<Code> colouredCode(const std::wstring& name,
                                       const std::shared_ptr<Code>& parent, CodeColour colour,
                                       int codings)
    {
        auto made = code(name, parent);
        made->setColour(colour);
        code(made, codings);
        return made;
    }
    /// The screen point in the middle of the code's row.
    wxPoint onScreen(const std::shared_ptr<Code>& what) const
    {
        const auto scope = manager->getCanvas()->getPaintedPanel().findScope(
            PaintedScope(row(what), wxRect(), SCOPE_FULL));
        EXPECT_TRUE(scope.has_value());
        const wxRect rect = scope ? scope->getRect() : wxRect();
        return manager->getCanvas()->virtualToScreenPos(rect.GetPosition() +
                                                        wxPoint(rect.width / 3, rect.height / 2));
    }
    /// Saves the frame as build/screenshots/codes-<name>.png.
    void saveScreenshot(const char* name, bool pointerAway = true)
    {
        managerscreens::saveManagerScreenshot(manager, wxString("codes-") + name, pointerAway);
    }

    std::shared_ptr<Code> emotions;
    std::shared_ptr<Code> anger;
    std::shared_ptr<Code> work;
    wxUIActionSimulator simulator;
};

}  // namespace

TEST_F(CodeManagerScreenTest, ThePanelShowsCountsAndBothMemoRows)
{
    EXPECT_EQ(count(emotions), 2u);
    EXPECT_EQ(count(anger), 3u);
    EXPECT_EQ(manager->getMemoRow()->getItemCount(), 1u);
    EXPECT_TRUE(manager->getAIMemoCanvas()->IsShown());
    saveScreenshot("panel");

    FeatureController::getInstance()->disableFeature(FeatureId::AI_SHORT_IMPULSE_READ);
    EXPECT_FALSE(manager->getAIMemoCanvas()->IsShown()) << "hidden with both AI features off";
}

TEST_F(CodeManagerScreenTest, TheWordAIOfTheAIImpulsesRowReadsOnTheDarkRow)
{
    saveScreenshot("ai-impulses");
    WindowCapture::movePointerAway();
    const wxImage row = WindowCapture::captureWhenSettled(manager->getAIMemoCanvas(), 3000);
    const textcontrast::Measured ai = textcontrast::measure(row, textcontrast::isBluish);
    ASSERT_TRUE(ai.found) << "no word in the AI colour";
    EXPECT_GE(ai.ratio, Contrast::MINIMUM_RATIO) << ai.describe();
    // The rest of the label stays white on the row.
    const textcontrast::Measured label = textcontrast::measure(row);
    EXPECT_GE(label.ratio, Contrast::MINIMUM_RATIO) << label.describe();
}

TEST_F(CodeManagerScreenTest, ThePointerOverARowBringsItsToolBar)
{
    ASSERT_TRUE(movePointer(simulator, onScreen(anger)));
    PaintedToolBar* bar = manager->getToolBar();
    ASSERT_TRUE(pumpUntil([&] { return bar->isEnabled(); }));
    EXPECT_EQ(bar->getBusinessId(), anger->getId());
    saveScreenshot("hover", false);

    // Leaving the row takes the tool bar away; a drag start does too.
    ASSERT_TRUE(movePointer(simulator, onScreen(work)));
    ASSERT_TRUE(pumpUntil([&] { return bar->getBusinessId() == work->getId(); }));
    manager->disableToolBars();
    EXPECT_FALSE(bar->isEnabled());
}

TEST_F(CodeManagerScreenTest, TheSearchRowFilters)
{
    manager->setCodeSearchShown(true);
    manager->getSearchCtrl()->setValue("ang");
    ASSERT_TRUE(waitFor([&] { return !shown(work); }, 2000));
    EXPECT_TRUE(shown(anger));
    saveScreenshot("search");
}

TEST_F(CodeManagerScreenTest, ADraggedCodeOverAnotherRowShowsTheFusionButton)
{
    const auto scope = manager->getCanvas()->getPaintedPanel().findScope(
        PaintedScope(row(work), wxRect(), SCOPE_FULL));
    ASSERT_TRUE(scope.has_value());
    // What the drop target's accepted-data report does while `anger` is dragged over `work`,
    // with the pointer resting on that row as it does during the drag.
    ASSERT_TRUE(movePointer(simulator, onScreen(work)));
    ASSERT_TRUE(pumpUntil([&] { return manager->getToolBar()->isEnabled(); }));
    ASSERT_TRUE(
        manager->showFusionToolBarAt(scope->getRect().GetPosition() + wxPoint(10, 5), anger));
    EXPECT_FALSE(manager->getToolBar()->isEnabled()) << "the fusion button replaces the tool bar";
    saveScreenshot("fusion", false);
    EXPECT_TRUE(manager->getFusionToolBar()->isEnabled());
}

TEST_F(CodeManagerScreenTest, ACodeNestedDeepKeepsItsNameInView)
{
    // A code system read from a file may nest far deeper than new subcodes may go.
    std::shared_ptr<Code> parent = work;
    std::vector<std::shared_ptr<Code>> chain;
    for (int level = 2; level <= 40; ++level) {
        chain.push_back(parent = code(L"Level " + std::to_wstring(level), parent));
    }
    manager->initManager();
    testsupport::waitForInputHandled();
    Q7Canvas* canvas = manager->getCanvas();
    const int width = canvas->GetClientSize().x;
    int previousIndent = -1;
    for (const std::shared_ptr<Code>& deep : chain) {
        SCOPED_TRACE(deep->getName());
        PaintedCode* shown = row(deep);
        ASSERT_NE(shown, nullptr);
        const auto label = shown->findScope(ENTITY_SCOPE_LABEL);
        ASSERT_NE(label, nullptr);
        const wxRect rowRect = managertest::rowRect(manager, shown);
        const int left = rowRect.x + label->getRect().x;
        EXPECT_LE(left + label->getRect().width, width) << "the name ends inside the panel";
        EXPECT_GE(label->getRect().width, width / 3) << "the name has room";
        EXPECT_GE(shown->getIndent(), previousIndent) << "deeper rows are not less indented";
        previousIndent = shown->getIndent();
    }
    const int firstLevels = row(chain[4])->getIndent() - row(chain[3])->getIndent();
    EXPECT_GT(firstLevels, 0) << "the first levels step as they always did";

    // Scrolled to the deepest rows, the panel shows their names.
    canvas->scroll(canvas->getScrollSize().y - canvas->getScrollViewSize().y);
    testsupport::waitForInputHandled();
    saveScreenshot("deep");
}
