// The AI dialog view in the real main window: a dialog picked in the AI dialogs panel on its
// dialog page with the quoted passage, the conversation and a prompt, and the page that asks for
// the login while no dialog is selected.
#include "MainFrameClicks.h"
#include "MainFrameTestSupport.h"
#include "data/AIDialog.h"
#include "data/Project.h"
#include "data/Text.h"
#include "gui/contentviews/AIDialogViewArea.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7GroupedButton.h"
#include "gui/editorwindow/Editor.h"
#include "gui/filters/AIDialogFilter.h"
#include "gui/managers/AIDialogManager.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/views/ViewPanelArea.h"
#include "gui/views/ViewSelector.h"
#include "services/transcription/Q7XClient.h"

#include "gui/managers/ManagerRowsOnScreen.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>

using mainframetest::FeatureSwitch;
using mainframetest::MainFrameTest;
using mainframetest::saveScreenshot;
using mainframetest::useMode;

namespace {

class MainFrameAIDialogViewTest : public MainFrameTest {
protected:
    void clickOn(wxWindow* window) { mainframetest::clickCentre(simulator, window); }
    // The row is found by the id of the object it shows, so the test does not depend on its
    // position in the panel.
    void clickRow(Manager* manager, int businessId)
    {
        mainframetest::clickManagerRow(simulator, manager, businessId);
    }
    AIDialogViewArea* showAIDialogView()
    {
        auto* view =
            dynamic_cast<AIDialogViewArea*>(main->getViewPanelArea()->getView(VIEW_ID_AI_DIALOG));
        // EXPECT with an explicit return is used because ASSERT cannot stand in a function that
        // returns a value. Callers assert on the returned pointer.
        EXPECT_NE(view, nullptr) << "the view container holds the AI dialog view";
        if (view == nullptr) {
            return nullptr;
        }
        // Switches by a real click on the tab rather than by a call, so the path from the selector
        // to the view container is covered too.
        Q7GroupedButton* tab = main->getViewSelector()->getTab(VIEW_ID_AI_DIALOG);
        EXPECT_NE(tab, nullptr);
        if (tab != nullptr) {
            clickOn(tab);
        }
        EXPECT_TRUE(controlstest::waitFor(
            [&] { return main->getViewPanelArea()->getShownView() == view; }, 2000));
        // Returned even if the view did not appear in time; that failure has been reported by the
        // check above.
        return view;
    }

    // Both switches are members, so the features are on before the test body shows the window and
    // stay so until the fixture is destroyed.
    FeatureSwitch m_create{FeatureId::AI_DIALOG_CREATE, true};
    FeatureSwitch m_read{FeatureId::AI_DIALOG_READ, true};
    controlstest::CatcherFilter catcher;
    wxUIActionSimulator simulator;
};

}  // namespace

TEST_F(MainFrameAIDialogViewTest, TheLoginIsAskedForWithoutADialog)
{
    // The client is one shared instance, so the state is set explicitly instead of relying on what
    // an earlier test left.
    Q7XClient::getInstance()->setLoggedIn(false);
    showAt(1400, 900);
    useMode(GlobalMode::ANALYSIS);
    AIDialogViewArea* view = showAIDialogView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getCurrentPage(), AIDialogViewAreaPages::INFO_LOGIN_REQUIRED);
    EXPECT_TRUE(view->getInfoLoginButton()->IsShownOnScreen());
    saveScreenshot(main->getMainPanel(), "aidialog-view-login-required");
}

TEST_F(MainFrameAIDialogViewTest, ADialogWithItsQuoteConversationAndPrompt)
{
    Q7XClient::getInstance()->setLoggedIn(true);
    showAt(1400, 900);
    useMode(GlobalMode::ANALYSIS);
    const std::shared_ptr<Project> project = Project::getActiveProject();
    auto dialog = AIDialogRegistry::create(L"Why the city?", project, -1, true);
    // The dialog has three separate texts, the quoted passage, the conversation and the prompt,
    // and each has its own editor on the page. They are filled before the dialog is picked.
    dialog->getOriginal()->insertText(
        0, L"I moved to the city for my studies and stayed because of the work.");
    // U+2029 is the paragraph separator; it divides the conversation into a question and its
    // answer.
    dialog->getDialogText()->insertText(
        0, L"Why did she stay in the city?\u2029She names the work as the reason to stay; the "
           L"studies were the reason to come.");
    dialog->getUserPrompt()->insertText(0, L"Does she mention her family?");
    testsupport::waitForInputHandled();
    AIDialogViewArea* view = showAIDialogView();
    ASSERT_NE(view, nullptr);
    // Creating the dialog does not count as picking it; the click on its row is what should bring
    // up the dialog page.
    clickRow(MainFrame::getAIDialogManager(), dialog->getId());
    // The page changes some time after the click, so it is polled for. ASSERT ends the test here
    // because the checks below make sense on the dialog page alone.
    ASSERT_TRUE(controlstest::waitFor(
        [&] { return view->getCurrentPage() == AIDialogViewAreaPages::DIALOG; }, 3000))
        << "the dialog picked in the panel is shown";
    testsupport::waitForInputHandled();
    // A start block in each of the three editors shows that all of them received their text, not
    // just the conversation.
    EXPECT_NE(view->getChatEditor()->getStartBlock(), nullptr);
    EXPECT_NE(view->getInitialTextEditor()->getStartBlock(), nullptr);
    EXPECT_NE(view->getPromptEditor()->getStartBlock(), nullptr);
    EXPECT_TRUE(view->getSendButton()->IsShownOnScreen());
    // The button is expected to be usable with the client logged in and a prompt entered.
    EXPECT_TRUE(view->getSendButton()->IsEnabled());
    saveScreenshot(main->getMainPanel(), "aidialog-view-dialog");
    // Puts the shared client back to logged out for the tests that follow in the same process.
    Q7XClient::getInstance()->setLoggedIn(false);
}
