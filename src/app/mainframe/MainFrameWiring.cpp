// The wiring of the main window: its controllers, the views the tab bar offers, the column
// swaps, and the reactions to the global mode, the features and the preferences.
#include "app/mainframe/MainFrame.h"

#include "app/mainframe/Q7ButtonVisibilityController.h"
#include "app/mainframe/SidePanelManagers.h"
#include "controllers/wiring/AIDialogMediaSyncController.h"
#include "controllers/wiring/AIRequestControllers.h"
#include "data/AIDialog.h"
#include "data/Document.h"
#include "data/DocumentRegistry.h"
#include "data/Passage.h"
#include "data/PassageRegistry.h"
#include "data/Project.h"
#include "features/FeatureController.h"
#include "gui/contentviews/AIDialogViewArea.h"
#include "gui/contentviews/SummaryViewArea.h"
#include "gui/controls/Q7GroupedButton.h"
#include "gui/controls/Switch.h"
#include "gui/dialogs/Q7InvisibleSplitter.h"
#include "gui/editorwindow/Editor.h"
#include "gui/filters/AIDialogFilter.h"
#include "gui/filters/FilterManagerControllers.h"
#include "gui/filters/SelectiveFilter.h"
#include "gui/filters/SummaryFilter.h"
#include "gui/frame/GlobalSwitch.h"
#include "gui/frame/Q7Book.h"
#include "gui/frame/StatusController.h"
#include "gui/frame/StatusCtrl.h"
#include "gui/managers/GroupManager.h"
#include "gui/pinboard/PinBoard.h"
#include "gui/pinboard/PinBoardToolBarController.h"
#include "gui/scaling/ElementStyleAwarenessController.h"
#include "gui/scaling/MainFrameBreakpointController.h"
#include "gui/search/SearchFilter.h"
#include "gui/search/SearchViewArea.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "gui/table/Table.h"
#include "gui/textview/TextViewArea.h"
#include "gui/toolbar/ToolBarSyncController.h"
#include "gui/toolbar/VerticalToolBar.h"
#include "gui/views/SearchBarControllers.h"
#include "gui/views/SelectiveViewArea.h"
#include "gui/views/TableViewArea.h"
#include "gui/views/ViewPanelArea.h"
#include "gui/views/ViewSelector.h"
#include "gui/wiring/AutoPlayPauseController.h"
#include "gui/wiring/CodeManagerEditorController.h"
#include "gui/wiring/EditorActionPauseController.h"
#include "gui/wiring/GroupCreatorController.h"
#include "gui/wiring/ManagerViewSelectorControllers.h"
#include "gui/wiring/MediaBarControllers.h"
#include "gui/wiring/MnemonicManagerEditorController.h"
#include "gui/wiring/PlaybackEditorController.h"
#include "gui/wiring/TextManagerEditorController.h"
#include "gui/wiring/TextManagerQ7XClientController.h"
#include "gui/wiring/ToolBarEditorController.h"
#include "gui/wiring/ToolBarExportViewController.h"
#include "gui/wiring/ViewSelectorControllers.h"
#include "media/FootSwitch.h"
#include "services/transcription/Q7XClient.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include <wx/panel.h>
#include <wx/sizer.h>

namespace {

// Asks the FeatureController afresh on each call and keeps nothing, so a caller that has just
// changed a feature condition gets the answer that follows from that change.
bool featureOn(FeatureId id)
{
    return FeatureController::getInstance()->isFeatureEnabled(id);
}

}  // namespace

// Creates the window's controllers without giving them any window yet. connectComponents
// dereferences them without a null check, so this has to run first, and a controller added here
// also needs its wiring there.
void MainFrame::initControllers()
{
    // Each side column has two controllers that mirror each other and share one key id: one closes
    // the column, the other brings it back. The code reads "column is shown" from isActive() of
    // the hide controller, as onManagerVisibilityChanged and collapseManagersIfNeeded do.
    m_hideLeftController = std::make_unique<Q7ButtonVisibilityController>();
    m_hideLeftController->setKeyId(KEYID_SHOW_HIDE_TEXTMANAGER);
    m_showLeftController = std::make_unique<Q7ButtonVisibilityController>();
    m_showLeftController->setKeyId(KEYID_SHOW_HIDE_TEXTMANAGER);
    m_hideRightController = std::make_unique<Q7ButtonVisibilityController>();
    m_hideRightController->setKeyId(KEYID_SHOW_HIDE_CODEMANAGER);
    m_showRightController = std::make_unique<Q7ButtonVisibilityController>();
    m_showRightController->setKeyId(KEYID_SHOW_HIDE_CODEMANAGER);
    m_pinBoardToolBarController = std::make_unique<PinBoardToolBarController>();
    m_viewSelectorViewAreaController = std::make_unique<ViewSelectorViewAreaController>();
    m_viewSelectorSearchFilterStatusCtrlController =
        std::make_unique<ViewSelectorSearchFilterStatusCtrlController>();
    m_viewSelectorToolBarController = std::make_unique<ViewSelectorToolBarController>();
    m_viewSelectorToolBarTextManagerController =
        std::make_unique<ViewSelectorToolBarTextManagerController>();
    m_textManagerViewSelectorController = std::make_unique<TextManagerViewSelectorController>();
    m_textManagerQ7XClientController = std::make_unique<TextManagerQ7XClientController>();
    m_toolBarSyncController = std::make_unique<ToolBarSyncController>();
    m_toolBarExportViewController = std::make_unique<ToolBarExportViewController>();
    m_aiDialogManagerViewSelectorController =
        std::make_unique<AIDialogManagerViewSelectorController>();
    m_groupManagerViewSelectorController = std::make_unique<GroupManagerViewSelectorController>();
    m_codeManagerViewSelectorController = std::make_unique<CodeManagerViewSelectorController>();
    m_textManagerMediaBarController = std::make_unique<TextManagerMediaBarController>();
    // The returned instances are not stored, as the window does not own these three; the
    // unique_ptr members above are its own and end with it.
    AIDialogMediaSyncController::getInstance();
    AIRequestController::getInstance();
    AIQueryClientGUIController::getInstance();
    // A query or cancel function that is already set stays in place, so running this method again
    // replaces neither. Both lambdas capture nothing and look the controller up when called, so
    // they hold no pointer to the window.
    if (!activeAIRequestsQuery()) {
        setActiveAIRequestsQuery(
            [] { return AIRequestController::getInstance()->hasActiveRequests(); });
    }
    if (!activeAIRequestsCancel()) {
        setActiveAIRequestsCancel([] { AIRequestController::cancelActiveRequests(); });
    }
}

// Gives the export controller the tab bar, the tool bars and the filters it works with. The
// filters of the search, summary and selective views are not joined here: connectComponents does
// that, because the handlers of those views must also hand over editors.
void MainFrame::joinViewExport()
{
    ToolBarExportViewController* exports = m_toolBarExportViewController.get();
    exports->setViewSelector(m_viewSelector);
    // The text view is asked for its filter at once, with no content handler. Without a text view
    // the filter is simply not set.
    if (TextViewArea* textView = getTextViewArea()) {
        exports->setTextViewFilter(textView->getFilter());
    }
    // These views build their content when first needed: the tool bar hears of them then.
    if (ViewArea* dialogs = m_viewPanelArea->findView(VIEW_ID_AI_DIALOG)) {
        // The lambda holds a plain pointer to the controller owned by
        // m_toolBarExportViewController, so that controller must live as long as the handler can
        // be called. The cast lets a view of another type pass without effect, and evaluate()
        // comes last so that it runs with the new filter in place.
        dialogs->setContentMadeHandler([exports](ViewArea& view) {
            if (auto* made = dynamic_cast<AIDialogViewArea*>(&view)) {
                exports->setAIDialogViewFilter(made->getFilter());
                exports->evaluate();
            }
        });
    }
    if (ViewArea* table = m_viewPanelArea->findView(VIEW_ID_TABLE)) {
        table->setContentMadeHandler([exports](ViewArea& view) {
            if (auto* made = dynamic_cast<TableViewArea*>(&view)) {
                // The table view hands over both of its tables and its selector in one call, so
                // evaluate() does not run with only some of them set.
                exports->setTableView(made, made->getTCTable(), made->getCCTable(),
                                      made->getSelector());
                exports->evaluate();
            }
        });
    }
    exports->setGroupManager(s_groupManager);
    exports->addToolBar(m_toolBar);
    exports->addToolBar(m_verticalToolBar);
}

// Hands the windows to the controllers and connects the handlers. It needs the controllers from
// initControllers and the finished panels, tool bars and managers, many of which are used without
// a null check.
void MainFrame::connectComponents()
{
    // Sets up one direction of a column swap. For the left side, m_hideLeftController hides
    // m_leftPanel and shows m_verticalToolBar, while m_showLeftController gets the same four
    // windows the other way round. A change to one call of a pair therefore needs the same change
    // in its partner. The right side also passes the tab bar's sizer.
    const auto swap = [this](const std::unique_ptr<Q7ButtonVisibilityController>& controller,
                             Q7Button* hideButton, wxWindow* hide, Q7Button* showButton,
                             wxWindow* show, bool withTabBar) {
        controller->setButtonToHide(hideButton);
        controller->addWindowToHide(hide);
        controller->setButtonToShow(showButton);
        controller->addWindowToShow(show);
        controller->addSizer(m_mainSizer);
        if (withTabBar) {
            controller->addSizer(m_viewSelector->getSizer());
        }
        // All four controllers report to the same handler, which tells them apart by slot.sender.
        controller->connectVisibilitySwitched(&MainFrame::onManagerVisibilityChanged, this);
    };
    swap(m_hideLeftController, m_hideLeftButton, m_leftPanel, m_showLeftButton, m_verticalToolBar,
         false);
    swap(m_showLeftController, m_showLeftButton, m_verticalToolBar, m_hideLeftButton, m_leftPanel,
         false);
    swap(m_hideRightController, m_hideRightButton, m_rightPanel, m_showRightButton,
         m_rightCollapsedStrip, true);
    swap(m_showRightController, m_showRightButton, m_rightCollapsedStrip, m_hideRightButton,
         m_rightPanel, true);
    // The start page's hints point into the side columns, and name the way back to a closed one.
    for (wxWindow* column : {m_leftPanel, m_rightPanel}) {
        // Both columns share this handler, so it reads the state of both panels and not just that
        // of the event's own: the view gets the full pair whichever column changed. Skip() lets
        // other handlers of the show event run too. The text view is looked up each time and may
        // be absent.
        column->Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
            event.Skip();
            if (TextViewArea* view = getTextViewArea()) {
                view->showSideColumns(m_leftPanel->IsShown(), m_rightPanel->IsShown());
            }
        });
    }

    CodeFilterManagerController::getInstance()->setCodeManager(s_codeManager);
    TextFilterManagerController::getInstance()->setTextManager(s_textManager);
    GroupFilterManagerController::getInstance()->setGroupManager(s_groupManager);
    AIDialogFilterManagerController::getInstance()->setDialogManager(s_aiDialogManager);
    m_viewSelectorViewAreaController->setViewSelector(m_viewSelector);
    m_viewSelectorViewAreaController->setViewPanelArea(m_viewPanelArea);
    m_viewSelectorToolBarController->addToolBar(m_toolBar);
    m_viewSelectorToolBarController->addToolBar(m_verticalToolBar);
    m_viewSelectorToolBarController->setViewSelector(m_viewSelector);
    m_viewSelectorToolBarTextManagerController->addToolBar(m_toolBar);
    m_viewSelectorToolBarTextManagerController->addToolBar(m_verticalToolBar);
    m_viewSelectorToolBarTextManagerController->setViewSelector(m_viewSelector);
    m_viewSelectorToolBarTextManagerController->setTextManager(s_textManager);
    m_textManagerViewSelectorController->setViewSelector(m_viewSelector);
    m_textManagerViewSelectorController->setTextManager(s_textManager);
    m_textManagerQ7XClientController->setTextManager(s_textManager);
    m_aiDialogManagerViewSelectorController->setViewSelector(m_viewSelector);
    m_aiDialogManagerViewSelectorController->setDialogManager(s_aiDialogManager);
    m_groupManagerViewSelectorController->setViewSelector(m_viewSelector);
    m_groupManagerViewSelectorController->setGroupManager(s_groupManager);
    m_codeManagerViewSelectorController->setViewSelector(m_viewSelector);
    m_codeManagerViewSelectorController->setCodeManager(s_codeManager);
    SearchBarToolBarController::getInstance()->addToolBar(m_toolBar);
    SearchBarToolBarController::getInstance()->addToolBar(m_verticalToolBar);
    m_toolBarSyncController->setVerticalToolBar(m_verticalToolBar);
    m_toolBarSyncController->setToolBar(m_toolBar);
    m_viewSelectorSearchFilterStatusCtrlController->setStatusCtrl(m_statusCtrl);
    m_viewSelectorSearchFilterStatusCtrlController->setViewSelector(m_viewSelector);
    StatusController::getInstance()->addStatusCtrl(m_statusCtrl);
    MainFrameBreakpointController::getInstance()->setMainFrame(this);
    ElementStyleAwarenessController::getInstance()->setMainFrame(this);
    GlobalSwitch::getInstance()->setGlobalSwitch(m_modeSwitch);
    // Comes after the export controller, the tab bar and the tool bars exist, and before the
    // handlers below that add further filters to the same controller.
    joinViewExport();
    m_pinBoardToolBarController->setPinBoard(PinBoard::getInstance(nullptr));
    m_pinBoardToolBarController->addToolBar(m_toolBar);
    m_pinBoardToolBarController->addToolBar(m_verticalToolBar);
    m_textManagerMediaBarController->setTextManager(s_textManager);
    TextManagerEditorController::getInstance()->setTextManager(s_textManager);
    GroupCreatorController::getInstance()->setGroupManager(s_groupManager);
    GroupCreatorController::getInstance()->setViewSelector(m_viewSelector);
    MnemonicManagerEditorController::getInstance()->setMnemonicManager(s_mnemonicsManager);
    if (TextViewArea* textView = getTextViewArea()) {
        m_textManagerMediaBarController->addMediaBar(textView->getMediaBar());
    }
    AutoPlayPauseController::setAutomaticFunctionsManager(s_automaticManager);
    // The memo switch links both tool bars with the editors. The text view's editor joins right
    // away, those of the other views in their content handlers.
    ToolBarEditorController* memoSwitch = ToolBarEditorController::getInstance();
    memoSwitch->addToolBar(m_toolBar);
    memoSwitch->addToolBar(m_verticalToolBar);
    if (TextViewArea* textView = getTextViewArea()) {
        memoSwitch->addEditor(textView->getEditor());
    }
    // The search and summary views are built when first needed: their filters and editors join
    // then.
    ToolBarExportViewController* exports = m_toolBarExportViewController.get();
    if (ViewArea* search = m_viewPanelArea->findView(SearchViewArea::VIEW_ID)) {
        // One handler serves three receivers: the status display and the export controller get the
        // filter, the memo switch gets the editor. The pointers are copied into the lambda, since
        // the local variables are gone by the time it runs.
        search->setContentMadeHandler(
            [exports, memoSwitch,
             status = m_viewSelectorSearchFilterStatusCtrlController.get()](ViewArea& view) {
                if (auto* made = dynamic_cast<SearchViewArea*>(&view)) {
                    status->setSearchFilter(made->getFilter());
                    exports->setSearchViewFilter(made->getFilter());
                    memoSwitch->addEditor(made->getEditor());
                    exports->evaluate();
                }
            });
    }
    if (ViewArea* summary = m_viewPanelArea->findView(VIEW_ID_SUMMARY)) {
        summary->setContentMadeHandler([exports, memoSwitch](ViewArea& view) {
            if (auto* made = dynamic_cast<SummaryViewArea*>(&view)) {
                exports->setSummaryViewFilter(made->getFilter());
                memoSwitch->addEditor(made->getEditor());
                exports->evaluate();
            }
        });
    }
    // Every editor joins the code system's controller by itself when it connects.
    CodeManagerEditorController::getInstance()->setCodeManager(s_codeManager);
    if (ViewArea* selective = m_viewPanelArea->findView(SelectiveViewArea::VIEW_ID)) {
        // Unlike the two handlers above, this one needs the window itself, because
        // joinSelectiveView stores the controllers it creates in members of the window.
        selective->setContentMadeHandler([this, exports, memoSwitch](ViewArea& view) {
            if (auto* made = dynamic_cast<SelectiveViewArea*>(&view)) {
                joinSelectiveView(*made, *exports, *memoSwitch);
            }
        });
    }

    // The global events are connected at the end, when the tab bar, the managers and the
    // controllers that their handlers use are wired. Enabling and disabling a mode go to one
    // handler, as do the two feature events: each handler reads the current state itself and does
    // not need to know which event came.
    GlobalSwitch* globalSwitch = GlobalSwitch::getInstance();
    globalSwitch->connectGlobalSwitchAction(GlobalSwitchAction::MODE_SWITCHED,
                                            &MainFrame::onGlobalModeSwitched, this);
    globalSwitch->connectGlobalSwitchAction(GlobalSwitchAction::MODE_ENABLED,
                                            &MainFrame::onGlobalModeEnabled, this);
    globalSwitch->connectGlobalSwitchAction(GlobalSwitchAction::MODE_DISABLED,
                                            &MainFrame::onGlobalModeEnabled, this);
    FeatureController* features = FeatureController::getInstance();
    features->connectFeatureAction(FeatureAction::FEATURE_ENABLED, &MainFrame::onFeature, this);
    features->connectFeatureAction(FeatureAction::FEATURE_DISABLED, &MainFrame::onFeature, this);
}

// Runs when the selective view has made its content, as its editors, players and filters are
// needed here. One run adds two playback and two pause controllers to the window's vectors, one of
// each for side A and for side B.
void MainFrame::joinSelectiveView(SelectiveViewArea& selective,
                                  ToolBarExportViewController& exports,
                                  ToolBarEditorController& memoSwitch)
{
    exports.addSelectiveViewFilter(selective.getFilterA());
    exports.addSelectiveViewFilter(selective.getFilterB());
    for (Editor* editor : {selective.getEditorA(), selective.getEditorB()}) {
        memoSwitch.addEditor(editor);
    }
    // The pairs keep each editor with the player of its own side, so that acting in editor A
    // reaches player A and not player B.
    const std::pair<Editor*, MediaPlayer*> sides[] = {
        {selective.getEditorA(), selective.getPlayerA()},
        {selective.getEditorB(), selective.getPlayerB()}};
    for (const auto& [editor, player] : sides) {
        auto playback = std::make_unique<PlaybackEditorController>();
        playback->setMediaPlayer(player);
        playback->setEditor(editor);
        // The move leaves the local pointer empty, so the player and editor have to be set before
        // it. The vector owns the controller from here on and keeps it alive after this method
        // ends.
        m_selectivePlayback.push_back(std::move(playback));
        auto pause = std::make_unique<EditorActionPauseController>();
        pause->addEditor(editor);
        pause->setMediaPlayer(player);
        m_selectivePause.push_back(std::move(pause));
    }
    GroupCreatorController::getInstance()->setFilterA(selective.getFilterA());
    GroupCreatorController::getInstance()->setFilterB(selective.getFilterB());
    exports.evaluate();
}

// Builds the tab list from the features that are on at this moment and hands it to the tab bar.
// onFeature calls it again after a change to an AI feature, so it must stay repeatable.
ViewSelectorData MainFrame::initViews()
{
    ViewSelectorData views;
    // The tabs need the views' labels only: no view builds its content for them.
    const auto view = [this](int viewId) { return m_viewPanelArea->findView(viewId); };
    views.addLeftView(view(TextViewArea::VIEW_ID)).addLeftView(view(360));
    // Reading or creating alone is enough for view 356. updateFeatureDependentManagerSlots uses
    // the same condition for the dialog manager, and the two should change together, or the tab
    // and its manager would no longer appear and vanish together.
    if (featureOn(FeatureId::AI_DIALOG_READ) || featureOn(FeatureId::AI_DIALOG_CREATE)) {
        views.addLeftView(view(356));
    }
    views.addLeftView(view(366)).addLeftView(view(368));
    views.addRightView(view(358));
    m_viewSelector->setData(views);
    if (TextViewArea* textView = getTextViewArea()) {
        m_firstToFocus = textView->getFirstToFocus();
    }
    return views;
}

// Records which columns are open and, in a narrow window, keeps the two from being open together:
// the column opened last stays and the other one closes.
SlotResult MainFrame::onManagerVisibilityChanged(Q7ButtonVisibilityControllerActionSlotData slot)
{
    data.leftManagersShown = m_hideLeftController->isActive();
    data.rightManagersShown = m_hideRightController->isActive();
    // A width equal to the threshold counts as wide, in line with the "width <" test in
    // collapseManagersIfNeeded. With a threshold of 1000, a window of 1000 may show both columns.
    // At 999 with the left one open, opening the right one passes this test and closes the left.
    if (GetSize().GetWidth() >= *m_scaledCollapseThreshold || !data.leftManagersShown ||
        !data.rightManagersShown) {
        return SlotResult::NEXT_SLOT;
    }
    // Only the two show controllers lead to a closing. Should the closing call this handler again,
    // one of the flags is then false and the test above returns, so the two columns do not close
    // each other in turn.
    if (slot.sender == m_showLeftController.get()) {
        m_hideRightController->hideAndShow();
    } else if (slot.sender == m_showRightController.get()) {
        m_hideLeftController->hideAndShow();
    }
    return SlotResult::NEXT_SLOT;
}

// Turns the window over between analysis and transcription: tab colours, enabled views, left
// manager page, and code manager against mnemonics panel. Any other mode leaves everything as it
// is.
SlotResult MainFrame::onGlobalModeSwitched(GlobalSwitchActionSlotData)
{
    const GlobalMode mode = GlobalSwitch::getInstance()->getMode();
    if (mode != GlobalMode::ANALYSIS && mode != GlobalMode::TRANSCRIPTION) {
        return SlotResult::NEXT_SLOT;
    }
    const bool analysis = mode == GlobalMode::ANALYSIS;
    if (Q7GroupedButton* tab = m_viewSelector->getTab(TextViewArea::VIEW_ID)) {
        tab->getStyles()->setBackgroundColorSelected(analysis ? Q7A_BG_CLR : Q7_ORANGE);
        tab->getStyles()->setForegroundColorSelected(analysis ? *wxBLACK : TEXT_ON_ACCENT_CLR);
        tab->Refresh();
    }
    if (analysis) {
        // Names every view analysis may use, including 356, for which initViews may have added no
        // tab. Transcription leaves just the text view enabled.
        m_viewSelector->setEnabledViews({TextViewArea::VIEW_ID, 360, 356, 366, 368, 358});
    } else {
        m_viewSelector->setEnabledViews({TextViewArea::VIEW_ID});
    }
    // Picks the page for the new mode. It may refresh the panel itself, but the code manager and
    // the mnemonics panel are switched only after it, so the refresh at the end is still needed.
    updateLeftManagerBook();
    m_mnemonicsSplitter->setEnabled(!analysis);
    s_codeManager->Show(analysis);
    m_mnemonicsPanel->Show(!analysis);
    refreshMainPanel();
    return SlotResult::NEXT_SLOT;
}

// Shows the mode switch only while analysis is enabled, as without it there is no second mode to
// change to. During start-up the panel is not refreshed here; finishStartup does a refresh of its
// own.
SlotResult MainFrame::onGlobalModeEnabled(GlobalSwitchActionSlotData)
{
    GlobalSwitch* globalSwitch = GlobalSwitch::getInstance();
    m_modeSwitch->Show(globalSwitch->isModeEnabled(GlobalMode::ANALYSIS));
    if (!globalSwitch->isDuringStartup()) {
        refreshMainPanel();
    }
    return SlotResult::NEXT_SLOT;
}

// Takes the changed feature from getLastUsedFeature(), as the slot data is not used. The value is
// copied once at the top, so the later tests keep to it even if a call in between changes another
// feature.
SlotResult MainFrame::onFeature(FeatureActionSlotData)
{
    FeatureController* features = FeatureController::getInstance();
    const FeatureId feature = features->getLastUsedFeature();
    if (feature == FeatureId::AI_SHORT_IMPULSE_CREATE || feature == FeatureId::AI_DIALOG_CREATE ||
        feature == FeatureId::Q7X_SERVICE) {
        updateFeatureDependentManagerSlots();
        // Without a feature that needs the account, the session ends.
        Q7XClient* client = Q7XClient::getInstance();
        // The session stays while either kind of feature needs it: switching Q7X_SERVICE off with
        // an AI create feature still on does not log out. The login test comes last and avoids a
        // logout without a session.
        if (!features->isAnyAICreateFeatureEnabled() &&
            !features->isFeatureEnabled(FeatureId::Q7X_SERVICE) && client->isLoggedIn()) {
            client->logout();
        }
    }
    if (feature == FeatureId::FOOT_SWITCH) {
        // The foot switch has no part in tabs or managers, so the handler ends here without
        // touching the layout.
        s_footswitch->setEnabled(features->isFeatureEnabled(FeatureId::FOOT_SWITCH));
        return SlotResult::NEXT_SLOT;
    }
    if (features->isLastUsedAIFeature()) {
        if (feature == FeatureId::AI_SHORT_IMPULSE_CREATE ||
            feature == FeatureId::AI_DIALOG_CREATE) {
            // Must come before the calls below, because initViews and updateLeftManagerBook ask
            // for the read features, whose content condition depends on the create features. If
            // this raises an event for a read feature, the nested call does not enter this branch,
            // so there is no endless loop.
            updateAIReadFeatureConditions();
        }
        initViews();
        updateLeftManagerBook();
        updateFeatureDependentManagerSlots();
        refreshMainPanel();
    } else if (feature == FeatureId::Q7X_SERVICE) {
        // The tabs are left alone here, since initViews looks at AI features only; the service
        // decides just the manager page and the account slot.
        updateLeftManagerBook();
        refreshMainPanel();
    }
    return SlotResult::NEXT_SLOT;
}

// Chooses the left page from the mode and the features. A mode other than the two named keeps the
// current page, but the slots are still brought up to date.
void MainFrame::updateLeftManagerBook()
{
    const GlobalMode mode = GlobalSwitch::getInstance()->getMode();
    if (m_leftManagerBook != nullptr) {
        if (mode == GlobalMode::ANALYSIS) {
            // The read features decide, not the create ones. A project that already holds AI
            // content can thus get the AI page while creating is switched off.
            m_leftManagerBook->setSelection(featureOn(FeatureId::AI_SHORT_IMPULSE_READ) ||
                                                    featureOn(FeatureId::AI_DIALOG_READ)
                                                ? LeftManagerPages::ANALYSIS_WITH_AI
                                                : LeftManagerPages::ANALYSIS_WITHOUT_AI);
        } else if (mode == GlobalMode::TRANSCRIPTION) {
            m_leftManagerBook->setSelection(featureOn(FeatureId::Q7X_SERVICE)
                                                ? LeftManagerPages::AUTOMATIC_TRANSRIPTION
                                                : LeftManagerPages::MANUAL_TRANSCRIPTION);
        }
    }
    // Follows the page selection on purpose: the splitter's state depends on getCurrentPage(),
    // which would still give the old page if this ran first.
    updateFeatureDependentManagerSlots();
}

// Shows or hides the slots that depend on features and then refreshes the panel. Without a book it
// does nothing, not even the refresh, and managers that do not exist are passed over.
void MainFrame::updateFeatureDependentManagerSlots()
{
    if (m_leftManagerBook == nullptr) {
        return;
    }
    if (s_q7AccountManager != nullptr) {
        m_leftManagerBook->setSlotVisible(LeftManagerPages::AUTOMATIC_TRANSRIPTION,
                                          s_q7AccountManager, featureOn(FeatureId::Q7X_SERVICE));
        // The same account manager sits on two pages under different conditions. With AI dialogs
        // readable but no create feature on, the analysis page shows the dialogs without the
        // account.
        m_leftManagerBook->setSlotVisible(
            LeftManagerPages::ANALYSIS_WITH_AI, s_q7AccountManager,
            FeatureController::getInstance()->isAnyAICreateFeatureEnabled());
    }
    if (s_aiDialogManager != nullptr) {
        const bool dialogs =
            featureOn(FeatureId::AI_DIALOG_CREATE) || featureOn(FeatureId::AI_DIALOG_READ);
        m_leftManagerBook->setSlotVisible(LeftManagerPages::ANALYSIS_WITH_AI, s_aiDialogManager,
                                          dialogs);
        if (m_aiDialogSeparator != nullptr) {
            m_aiDialogSeparator->Show(dialogs);
        }
        if (m_aiDialogSplitter != nullptr) {
            // Visibility is set whichever page is open, but the splitter works only while the AI
            // page is the current one.
            m_aiDialogSplitter->setEnabled(dialogs && m_leftManagerBook->getCurrentPage() ==
                                                          LeftManagerPages::ANALYSIS_WITH_AI);
        }
    }
    refreshMainPanel();
}

// Content counts as present when creating is on or the project already holds some. With creating
// off and one stored dialog, AI_DIALOG_READ still gets true. The || skips the search of the
// project when creating is on. The result stands until the next call, so new or removed content
// shows only then.
void MainFrame::updateAIReadFeatureConditions()
{
    FeatureController* features = FeatureController::getInstance();
    features->setFeatureCondition(
        FeatureId::AI_SHORT_IMPULSE_READ, FeatureCondition::CONTENT_PRESENT,
        featureOn(FeatureId::AI_SHORT_IMPULSE_CREATE) || hasShortImpulses());
    features->setFeatureCondition(FeatureId::AI_DIALOG_READ, FeatureCondition::CONTENT_PRESENT,
                                  featureOn(FeatureId::AI_DIALOG_CREATE) || hasAIDlgs());
}

// Missing preferences count as AI switched off. Only the create features get this condition;
// reading is tied to content in updateAIReadFeatureConditions.
void MainFrame::updateAIPreferenceCondition()
{
    const bool enabled = mainPrefs != nullptr && mainPrefs->GetPrefBool(PREFID_AI_ENABLED);
    FeatureController* features = FeatureController::getInstance();
    features->setFeatureCondition(FeatureId::AI_SHORT_IMPULSE_CREATE,
                                  FeatureCondition::AI_PREFERENCE, enabled);
    features->setFeatureCondition(FeatureId::AI_DIALOG_CREATE, FeatureCondition::AI_PREFERENCE,
                                  enabled);
}

// Without an active project the answer is false, and the registry is not asked.
bool MainFrame::hasShortImpulses()
{
    const std::shared_ptr<Project> project = Project::getActiveProject();
    // The comments alone: the codings of a large project are looked at no more.
    return project != nullptr && !PassageRegistry::getComments(
                                      project, TypeFilter<Passage>::exact(DataItemType::AI_COMMENT))
                                      .empty();
}

bool MainFrame::hasAIDlgs()
{
    const std::shared_ptr<Project> project = Project::getActiveProject();
    return project != nullptr && !AIDialogRegistry::getAllItems(project).empty();
}

// The keys here and the branches in onPreferenceEvent belong together: a new preference needs
// both.
void MainFrame::registerAsPreferenceObserver()
{
    if (mainPrefs != nullptr) {
        mainPrefs->registerObserver(this, PREFID_AUTOSAVE_TIME);
        mainPrefs->registerObserver(this, PREFID_TEXT_IN_FIXED_WIDTH);
        mainPrefs->registerObserver(this, PREFID_AI_ENABLED);
    }
    // Observers hear of later changes only, so the value in force at the start is applied here. It
    // also runs without preferences, which sets the condition to false.
    updateAIPreferenceCondition();
}

// Only a CHANGED event leads to a reaction to the key, while the layout at the end is done for
// every event.
void MainFrame::onPreferenceEvent(wxString key, PreferenceEventType type)
{
    if (type == CHANGED) {
        if (key == PREFID_AI_ENABLED) {
            updateAIPreferenceCondition();
        } else if (key == PREFID_AUTOSAVE_TIME) {
            startAutosaveTimer();
        } else if (key == PREFID_TEXT_IN_FIXED_WIDTH && mainPrefs->GetPrefBool(key)) {
            // Runs only when the preference is switched on, and goes through all documents of the
            // active project. Switching it off does nothing here, so tabs already turned into
            // spaces do not come back.
            for (const std::shared_ptr<Document>& document :
                 DocumentRegistry::getAllDocuments(Project::getActiveProject())) {
                document->convertTabsInSpaces(62, 4);
            }
        }
    }
    Layout();
}
