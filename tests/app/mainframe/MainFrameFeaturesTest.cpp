// The feature switches reshape the left column; the foot switch only follows its feature.
#include "MainFrameTestSupport.h"

#include "app/mainframe/SidePanelManagers.h"
#include "data/Project.h"
#include "features/FeatureController.h"
#include "gui/dialogs/Q7InvisibleSplitter.h"
#include "gui/frame/GlobalSwitch.h"
#include "gui/frame/Q7Book.h"
#include "import/Q7ProjectLoader.h"
#include "media/FootSwitch.h"

#include <boost/filesystem/path.hpp>
#include <xercesc/util/PlatformUtils.hpp>

using mainframetest::FeatureSwitch;
using mainframetest::MainFrameTest;
using mainframetest::useMode;

namespace {

// Reads the left column's state from the real window. Each FeatureSwitch holds only for its block,
// and the checks after a block show that the window follows when a feature goes away as well as
// when it comes.
class MainFrameFeaturesTest : public MainFrameTest {
protected:
    MainFrameFeaturesTest() { showAt(1400, 900); }

    LeftManagerPages page() const { return main->getLeftManagerBook()->getCurrentPage(); }
    /// Whether the slot holding `window` is shown.
    static bool slotShown(wxWindow* window) { return window->GetParent()->IsShown(); }
};

TEST_F(MainFrameFeaturesTest, AIReadFeaturesChooseThePageWithAIInAnalysis)
{
    // The page depends on the mode as well as on the features, so each test sets the mode it needs
    // instead of relying on what was left before.
    useMode(GlobalMode::ANALYSIS);
    ASSERT_EQ(LeftManagerPages::ANALYSIS_WITHOUT_AI, page());
    {
        FeatureSwitch dialogs(FeatureId::AI_DIALOG_READ, true);
        EXPECT_EQ(LeftManagerPages::ANALYSIS_WITH_AI, page());
        EXPECT_TRUE(slotShown(MainFrame::getAIDialogManager()));
        EXPECT_TRUE(main->getAIDialogSplitter()->isEnabled());
        // There is one text manager for all the pages. Its parent is the slot and the slot's
        // parent the page, so this shows that it moved to the page now in front.
        EXPECT_EQ(MainFrame::getTextManager()->GetParent()->GetParent(),
                  main->getLeftManagerBook()->GetCurrentPage());
    }
    EXPECT_EQ(LeftManagerPages::ANALYSIS_WITHOUT_AI, page());
    EXPECT_FALSE(main->getAIDialogSplitter()->isEnabled());
    {
        // Reading AI comments alone shows the page without the AI dialogs.
        FeatureSwitch comments(FeatureId::AI_SHORT_IMPULSE_READ, true);
        EXPECT_EQ(LeftManagerPages::ANALYSIS_WITH_AI, page());
        // The page with AI is chosen by either reading feature, but the dialogs' slot and its
        // splitter follow the dialog feature alone.
        EXPECT_FALSE(slotShown(MainFrame::getAIDialogManager()));
        EXPECT_FALSE(main->getAIDialogSplitter()->isEnabled());
    }
}

TEST_F(MainFrameFeaturesTest, OnlineServiceChoosesTheAutomaticTranscriptionPage)
{
    useMode(GlobalMode::TRANSCRIPTION);
    ASSERT_EQ(LeftManagerPages::MANUAL_TRANSCRIPTION, page());
    {
        FeatureSwitch service(FeatureId::Q7X_SERVICE, true);
        EXPECT_EQ(LeftManagerPages::AUTOMATIC_TRANSRIPTION, page());
        EXPECT_TRUE(slotShown(MainFrame::getAccountManager()));
        EXPECT_TRUE(slotShown(MainFrame::getJobManager()));
        EXPECT_TRUE(main->hasAnyAccountFeature());
    }
    EXPECT_EQ(LeftManagerPages::MANUAL_TRANSCRIPTION, page());
    // The switch undoes itself at the end of its block, but the mode does not; this call brings
    // back analysis.
    useMode(GlobalMode::ANALYSIS);
}

TEST_F(MainFrameFeaturesTest, FootSwitchFeatureOnlySwitchesTheFootSwitch)
{
    useMode(GlobalMode::ANALYSIS);
    const LeftManagerPages before = page();
    {
        FeatureSwitch footSwitch(FeatureId::FOOT_SWITCH, true);
        EXPECT_TRUE(MainFrame::getFootSwitch()->isEnabled());
        // The page is compared with the one before the switch, so the test holds for whichever
        // page analysis shows.
        EXPECT_EQ(before, page());
    }
    EXPECT_FALSE(MainFrame::getFootSwitch()->isEnabled());
}

TEST_F(MainFrameFeaturesTest, AIContentOfTheProjectIsFound)
{
    EXPECT_FALSE(MainFrame::hasAIDlgs());
    EXPECT_FALSE(MainFrame::hasShortImpulses());
    // Xerces has to be initialised before any parser is made; calling it again when it already is
    // does no harm.
    xercesc::XMLPlatformUtils::Initialize();
    // Loads into the active project, the one in which the static queries of the main window look
    // for AI content.
    Q7ProjectLoader loader(Project::getActiveProject());
    ASSERT_TRUE(loader.loadProject(boost::filesystem::path(
        mainframetest::testData("import/data/v3/full.q7project").utf8_string())));
    EXPECT_TRUE(MainFrame::hasAIDlgs());
}

}  // namespace
