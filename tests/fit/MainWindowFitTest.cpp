// The fit check over the real main window as start-up builds and places it, in the language and
// at the content scale of this run: the start (also at the sizes where the left column closes),
// a project with texts, codes, a group, a memo and an AI dialog in every view of both modes, the
// tool bar's menus, the side panels' menus, the preference pages and the message dialogs that
// come up on the way.
#include "FitCheck.h"
#include "FitLanguage.h"

#include "app/AppHooks.h"
#include "app/ApplicationFilter.h"
#include "app/MainWindowLink.h"
#include "app/StartupUtils.h"
#include "app/mainframe/MainFrame.h"
#include "app/mainframe/MainTexts.h"
#include "app/startup/RegisterUserInterface.h"
#include "data/Q7XJob.h"
#include "features/FeatureController.h"
#include "gui/controls/ControlsTestSupport.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7GroupedButton.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/dialogs/Q7DialogBase.h"
#include "gui/filters/SelectiveFilter.h"
#include "gui/frame/StatusController.h"
#include "gui/jobs/Q7XJobManager.h"
#include "gui/managers/AIDialogManager.h"
#include "gui/managers/CodeManager.h"
#include "gui/managers/ManagerRowsOnScreen.h"
#include "gui/managers/TextManager.h"
#include "gui/painted/DropDownOption.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/painted/rows/PaintedCode.h"
#include "gui/painted/rows/PaintedText.h"
#include "gui/painted/wxPGFComponent.h"
#include "gui/popups/DropDownCtrl.h"
#include "gui/popups/DropDownPopup.h"
#include "gui/popups/Q7LastFilesMenuPopup.h"
#include "gui/popups/Q7MenuPopup.h"
#include "gui/preferences/PreferenceDlg.h"
#include "gui/table/Table.h"
#include "gui/toolbar/ToolBar.h"
#include "gui/views/Selector.h"
#include "gui/views/ViewArea.h"
#include "gui/views/ViewSelector.h"
#include "services/transcription/Q7XClient.h"
#include "services/transport/Credentials.h"
#include "settings/PreferenceManager.h"
#include "support/EventWaits.h"
#include "support/ProgramPreferencePages.h"
#include "support/TempDir.h"
#include "utils/Definitions.h"
#include "utils/crypt/CryptUtils.h"

#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <xercesc/util/PlatformUtils.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

using fitcheck::FitCheck;
using testsupport::waitForInputHandled;

namespace {

std::string sourceDir()
{
    const char* dir = std::getenv("Q7_TEST_SOURCE_DIR");
    return dir != nullptr ? dir : ".";
}

/// Walks the main window and gathers what the check finds. Message dialogs that open on the way
/// (each in a loop of its own) are checked and answered with OK from a timer.
class Tour {
public:
    explicit Tour(MainFrame* main) : m_main(main)
    {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { answerMessages(); });
        m_timer.Start(50);
    }
    ~Tour() { m_timer.Stop(); }
    Tour(const Tour&) = delete;
    Tour& operator=(const Tour&) = delete;

    /// Checks the shown windows; a problem seen before (in another place) is not repeated.
    void check(const std::string& where)
    {
        m_stage = where;
        for (std::string& problem : m_check.check(where)) {
            const std::string key = problem.substr(problem.find(" | ") + 3);
            if (m_seen.insert(key).second) {
                m_problems.push_back(std::move(problem));
            }
        }
    }

    /// Checks the main window, then with each tab of its tab bars chosen by a click, each shown
    /// drop-down list open and each of its choices made.
    void explore(const std::string& where)
    {
        check(where);
        std::vector<wxWindow*> all;
        collect(m_main, all);
        int tab = 0;
        for (wxWindow* window : all) {
            if (dynamic_cast<SelectorActionObserveable*>(window) == nullptr ||
                !window->IsShownOnScreen()) {
                continue;
            }
            std::vector<Q7GroupedButton*> buttons;
            for (wxWindow* child : window->GetChildren()) {
                if (auto* button = dynamic_cast<Q7GroupedButton*>(child)) {
                    buttons.push_back(button);
                }
            }
            // The selected tab last, so the view is left as it was.
            std::stable_partition(buttons.begin(), buttons.end(),
                                  [](Q7GroupedButton* button) { return !button->isSelected(); });
            for (Q7GroupedButton* button : buttons) {
                if (button->IsShownOnScreen()) {
                    click(button);
                    const std::string name = where + "-tab-" + std::to_string(++tab);
                    check(name);
                    dropDowns(name);
                }
            }
        }
        if (tab == 0) {
            dropDowns(where);
        }
    }

    void dropDowns(const std::string& where)
    {
        std::vector<wxWindow*> all;
        collect(m_main, all);
        int index = 0;
        for (wxWindow* window : all) {
            auto* dropDown = dynamic_cast<DropDownCtrl*>(window);
            if (dropDown == nullptr || !dropDown->IsShownOnScreen() || !dropDown->IsEnabled()) {
                continue;
            }
            dropDown->showPopup();
            DropDownPopup* popup = dropDown->getPopup();
            waitFor([popup] { return popup != nullptr && popup->IsShownOnScreen(); }, where, 2000);
            const std::string name = where + "-dropdown-" + std::to_string(++index);
            check(name);
            if (popup != nullptr) {
                popup->cancel();
                waitFor([popup] { return !popup->IsShownOnScreen(); }, where, 2000);
            }
            // Each choice as the user makes it, then the one made before.
            DropDownOption* before = dropDown->getSelectedOption();
            const std::vector<DropDownOption*> options = dropDown->getOptions();
            int choice = 0;
            for (DropDownOption* option : options) {
                if (option != before) {
                    dropDown->commitSelection(option);
                    waitForInputHandled();
                    check(name + "-choice-" + std::to_string(++choice));
                }
            }
            dropDown->commitSelection(before);
            waitForInputHandled();
        }
    }

    /// Waits up to `milliseconds` for `done`; `where` names the message dialogs meanwhile.
    void waitFor(const std::function<bool()>& done, const std::string& where, long milliseconds)
    {
        m_stage = where;
        const wxStopWatch clock;
        while (!done() && clock.Time() < milliseconds) {
            fitcheck::pumpEvents();
            testsupport::waitForEvents(milliseconds - clock.Time());
        }
    }

    /// Each view: as it opens, then with the texts and codes of the side panels clicked (each
    /// view takes them as it does: into its filters, its table, its summary) and its buttons
    /// for all texts and all codes pressed.
    void views(const std::string& mode)
    {
        ViewSelector* selector = m_main->getViewSelector();
        const std::vector<int> ids = selector->getEnabledViews();
        for (const int id : ids) {
            click(selector->getTab(id));
            const std::string where = mode + "-view-" + std::to_string(id);
            check(where);
            clickRows(MainFrame::getTextManager());
            clickRows(MainFrame::getCodeManager());
            for (Q7Button* button : buttonsLabelled({"FILTER_ALL_TEXTS", "FILTER_ALL_CODES"})) {
                click(button);
            }
            explore(where + "-filled");
        }
    }

    void menu(const std::string& name, Q7MenuPopup* popup)
    {
        popup->open();
        waitFor([popup] { return popup->IsShownOnScreen(); }, name, 3000);
        check("menu-" + name);
        popup->cancel();
        waitFor([popup] { return !popup->IsShownOnScreen(); }, name, 3000);
    }

    void preferences()
    {
        PreferenceDlg* dialog = m_main->getPreferenceDlg();
        for (const auto& [page, name] : PROGRAM_PREFERENCE_PAGES) {
            dialog->setActivePage(page);
            if (!dialog->IsShown()) {
                // Pseudo-modal: its loop runs until the check below closes it.
                dialog->CallAfter([this, dialog, name = std::string(name)] {
                    check(std::string("preferences-") + name);
                    dialog->close();
                });
                dialog->open();
            }
            waitFor([dialog] { return !dialog->IsShown(); }, name, 3000);
        }
    }

    /// The start page of each mode, as the program shows it before a project is open.
    void startPages()
    {
        const AppHooks& hooks = AppHooks::get();
        check("main-start");
        hooks.setGlobalMode(2);
        waitForInputHandled();
        check("main-start-transcription");
        hooks.setGlobalMode(1);
        waitForInputHandled();
    }

    /// The start pages at the sizes where the left column closes for want of room (as narrow
    /// as the program lets the window be, the width the column closes below and a small
    /// laptop's 1024 × 700): their cards name the closed column and its key, which must read
    /// whole in every language and at every scale.
    void startPagesWithTheLeftColumnClosed()
    {
        const AppHooks& hooks = AppHooks::get();
        const wxSize before = m_main->GetSize();
        const wxRect display = wxDisplay(0U).GetGeometry();
        const int least = m_main->getScaledMinWidth();
        const int widest =
            std::max(least, std::min(m_main->getScaledCollapseThreshold() - 1, display.width));
        std::set<std::pair<int, int>> sizes;
        for (const wxSize& size : {wxSize(1024, 700), wxSize(widest, 700), wxSize(least, 650)}) {
            sizes.insert({std::clamp(size.x, least, widest), size.y});
        }
        for (const auto& [width, height] : sizes) {
            const std::string where =
                "start-left-column-closed-" + std::to_string(width) + "x" + std::to_string(height);
            m_main->SetSize(wxSize(width, height));
            waitFor([&] { return m_main->GetSize().x == width; }, where, 3000);
            waitForInputHandled();
            if (m_main->getLeftPanel()->IsShown()) {
                m_problems.push_back(where + " | main window | the left column stays open");
                continue;
            }
            check(where);
            hooks.setGlobalMode(2);
            waitForInputHandled();
            check(where + "-transcription");
            hooks.setGlobalMode(1);
            waitForInputHandled();
        }
        m_main->SetSize(before);
        waitFor([&] { return m_main->GetSize() == before; }, "start", 3000);
        waitForInputHandled();
    }

    /// The job panel of transcription with a job in each state the service gives, named as
    /// real recordings are (sharing long beginnings): every state under its name must read, on
    /// the row as it lies.
    void jobPanel()
    {
        Q7XClient* client = Q7XClient::getInstance();
        const TempDir folder;
        client->setJobPath(folder.path().string());
        const Credentials user("fit@example.org", SecretValue::fromUtf8("fit-password"));
        AppCredentialsProvider::getInstance()->setUserCredentials(user);
        const std::pair<Q7XJob::State, const wchar_t*> states[] = {
            {Q7XJob::IN_UPLOAD, L"job in upload"},     {Q7XJob::QUEUED, L"job queued"},
            {Q7XJob::IN_PROGRESS, L"job in progress"}, {Q7XJob::TRANSCRIPT_PROVIDED, L""},
            {Q7XJob::TRANSCRIPT_DELIVERED, L""},       {Q7XJob::ERROR, L"job failed"}};
        for (std::size_t i = 0; i < std::size(states); ++i) {
            auto job = Q7XJob::create();
            job->setTechnicalId("fit-job-" + std::to_string(i));
            job->setFilePath(L"/media/Interview_night_shift_ward_3_participant_0" +
                             std::to_wstring(i + 1) + L"_morning_session.flac");
            std::ofstream(std::filesystem::path(folder.path().string()) /
                              ("fit-job-" + std::to_string(i) + ".q7xj"),
                          std::ios::binary)
                << CryptUtils::encryptSymmetric(job->asJson(), "fit-password");
        }
        // The online transcription on, as the command line leaves it: its panel shows.
        FeatureController* features = FeatureController::getInstance();
        features->setFeatureCondition(FeatureId::Q7X_SERVICE, FeatureCondition::COMMAND_LINE, true);
        client->importJobs();
        client->setLoggedIn(true);
        waitForInputHandled();
        for (const std::shared_ptr<Q7XJob>& job : client->getJobs()) {
            const std::size_t index = std::stoul(job->getTechnicalId().substr(8));
            job->setState(states[index].first);
            job->setStateText(states[index].second);
            job->setProgressPercent(40);
        }
        const std::size_t count = std::size(states);
        Q7XJobManager* panel = MainFrame::getJobManager();
        waitFor([panel,
                 count] { return panel->IsShownOnScreen() && panel->getJobRows().size() == count; },
                "jobs", 3000);
        if (!panel->IsShownOnScreen() || panel->getJobRows().size() != count) {
            m_problems.push_back("transcription | job panel | " +
                                 std::to_string(panel->getJobRows().size()) +
                                 " rows of the jobs are not shown");
        }
        check("transcription-jobs");
        client->logout();
        AppCredentialsProvider::getInstance()->clearUserCredentials();
        features->setFeatureCondition(FeatureId::Q7X_SERVICE, FeatureCondition::COMMAND_LINE,
                                      false);
        waitForInputHandled();
    }

    /// The notices of the status line that tell of a lasting condition, and those that say why
    /// a command on the selection did not act, which the user must be able to read whole.
    void statusNotices()
    {
        for (const char* key :
             {"MEDIA_NO_SOUND_DEVICE_STATUS", "PROJECT_LOAD_FAILED", "PROJECT_LOAD_KEYS_NOT_TAKEN",
              "MEMO_NO_PASSAGE_STATUS", "MEMO_REFUSED_EMPTY_STATUS", "MEMO_REFUSED_HERE_STATUS",
              "MEMO_REFUSED_IN_MEMO_STATUS", "SELECTION_BEING_WRITTEN_STATUS",
              "CODING_NO_LAST_CODE_STATUS"}) {
            StatusController::getInstance()->setErrorText(languageStringOrKey(key));
            waitForInputHandled();
            check(std::string("status-") + key);
        }
    }

    /// The notices that carry a link: the REFI-QDA export of a project or a code book, and
    /// the REFI-QDA import.
    void noticesWithLinks()
    {
        for (const char* key : {"REFI_HINT", "QDC_HINT", "REFI_IMPORT_HINT"}) {
            m_stage = std::string("notice-") + key;
            // Modal: the timer checks it and answers it.
            MessageDlg::notifyWithLink(m_main, languageStringOrKey(key), REFI_INFO_LINK,
                                       wxString());
        }
    }

    /// The table with every text and every code, as its two buttons for them fill it, in each
    /// of its calculations and aggregations.
    void tableWithEverything()
    {
        ViewSelector* selector = m_main->getViewSelector();
        for (const int id : selector->getEnabledViews()) {
            click(selector->getTab(id));
            Table* table = shownTable();
            if (table == nullptr) {
                continue;
            }
            if (table->getResetFilterButton()->IsShownOnScreen()) {
                click(table->getResetFilterButton());
            }
            click(table->getAllTextsButton());
            click(table->getAllCodesButton());
            waitFor([table] { return table->getValueGrid() != nullptr; }, "table", 3000);
            dropDowns("table-everything");
            return;
        }
    }

    /// The selection with only the codes whose long names share their beginning, so that their
    /// chips stand in sight together, and the operator's choice between them.
    void selectionWithLongNames()
    {
        ViewSelector* selector = m_main->getViewSelector();
        for (const int id : selector->getEnabledViews()) {
            click(selector->getTab(id));
            SelectiveFilter* filter = shownOf<SelectiveFilter>();
            if (filter == nullptr) {
                continue;
            }
            if (filter->getClearButton()->IsShownOnScreen()) {
                click(filter->getClearButton());
            }
            clickRows(MainFrame::getCodeManager(), [](Painted* row) {
                auto* code = dynamic_cast<PaintedCode*>(row);
                const auto named = code != nullptr ? code->getCode().lock() : nullptr;
                return named != nullptr && named->getName().rfind(L"THEME ", 0) == 0;
            });
            waitFor([filter] { return filter->getFilterData().getCodes().size() >= 3; },
                    "selection", 3000);
            explore("selection-long-names");
            return;
        }
    }

    /// Each side panel of the analysis shows at least two of its rows at the window's size, so
    /// that a list of several items can be read without scrolling row by row.
    void panelsShowTwoRows()
    {
        const std::pair<const char*, Manager*> panels[] = {
            {"texts panel", MainFrame::getTextManager()},
            {"AI Dialogues panel", MainFrame::getAIDialogManager()}};
        for (const auto& [name, manager] : panels) {
            if (manager == nullptr || !manager->getCanvas()->IsShownOnScreen()) {
                continue;
            }
            int rowHeight = 0;
            for (const PaintedSizerItem& item : manager->getRootSizer()->getSizerItems()) {
                if (Painted* row = item.getReference().getPainted()) {
                    rowHeight = std::max(rowHeight, managertest::rowRect(manager, row).height);
                }
            }
            const int shown = manager->getCanvas()->GetClientSize().y;
            if (rowHeight > 0 && shown < 2 * rowHeight) {
                m_problems.push_back(std::string("analysis | ") + name + " | room for " +
                                     std::to_string(shown) + " pixels of rows " +
                                     std::to_string(rowHeight) + " high: less than two show");
            }
        }
    }

    /// The code panel's foot rows (the AI impulses and the memos) name what they count, and
    /// once the panel lists codes they are as wide as its rows: a foot row cut to a letter while
    /// the code rows above it show their names whole is what a user reads as a fault.
    void codeFootRows(const std::string& where)
    {
        CodeManager* codes = MainFrame::getCodeManager();
        if (codes == nullptr || !codes->IsShownOnScreen()) {
            return;
        }
        int left = 0;
        int right = 0;
        bool listed = false;
        for (const PaintedSizerItem& item : codes->getRootSizer()->getSizerItems()) {
            Painted* row = item.getReference().getPainted();
            const wxRect rect = dynamic_cast<PaintedCode*>(row) != nullptr
                                    ? onScreen(codes->getCanvas(), row)
                                    : wxRect();
            if (!rect.IsEmpty()) {
                left = listed ? std::min(left, rect.x) : rect.x;
                right = listed ? std::max(right, rect.GetRight()) : rect.GetRight();
                listed = true;
            }
        }
        const std::pair<PaintedCode*, wxPGFComponent*> feet[] = {
            {codes->getAIMemoRow(), codes->getAIMemoCanvas()},
            {codes->getMemoRow(), codes->getMemoCanvas()}};
        for (const auto& [row, canvas] : feet) {
            if (!canvas->IsShownOnScreen()) {
                continue;
            }
            const std::string label = row->getLabel().utf8_string();
            if (label.empty()) {
                m_problems.push_back(where + " | code panel | a foot row shows no name");
                continue;
            }
            const wxRect foot = onScreen(canvas, row);
            if (listed && (std::abs(foot.x - left) > 1 || std::abs(foot.GetRight() - right) > 1)) {
                m_problems.push_back(where + " | code panel | foot row \"" + label + "\" | from " +
                                     std::to_string(foot.x) + " to " +
                                     std::to_string(foot.GetRight()) + ", the code rows from " +
                                     std::to_string(left) + " to " + std::to_string(right));
            }
        }
    }

    /// Texts of these windows count when cut, whatever they say.
    void requireWhole(const std::vector<wxWindow*>& windows) { m_check.requireWhole(windows); }

    const std::vector<std::string>& problems() const { return m_problems; }

private:
    Table* shownTable() const
    {
        Table* table = shownOf<Table>();
        return table != nullptr && table->getType() == Table::TEXTS_BY_CODES ? table : nullptr;
    }

    /// The first shown window of the main window of the type.
    template <typename Window> Window* shownOf() const
    {
        std::vector<wxWindow*> all;
        collect(m_main, all);
        for (wxWindow* window : all) {
            auto* found = dynamic_cast<Window*>(window);
            if (found != nullptr && window->IsShownOnScreen()) {
                return found;
            }
        }
        return nullptr;
    }

    /// The screen rectangle of a row drawn by `canvas`; empty when it is not laid out.
    static wxRect onScreen(Q7Canvas* canvas, Painted* row)
    {
        const auto scope =
            canvas->getPaintedPanel().findScope(PaintedScope(row, wxRect(), SCOPE_FULL));
        return scope ? wxRect(canvas->virtualToScreenPos(scope->getRect().GetPosition()),
                              scope->getRect().GetSize())
                     : wxRect();
    }

    static void collect(wxWindow* window, std::vector<wxWindow*>& out)
    {
        for (wxWindow* child : window->GetChildren()) {
            if (!child->IsTopLevel()) {
                out.push_back(child);
                collect(child, out);
            }
        }
    }

    /// Clicks the rows of the panel that show a text or a code (of those `chosen`), a third in
    /// from their left.
    void clickRows(Manager* manager, const std::function<bool(Painted*)>& chosen = {})
    {
        if (manager == nullptr || !manager->getCanvas()->IsShownOnScreen()) {
            return;
        }
        Q7Canvas* canvas = manager->getCanvas();
        std::vector<Painted*> rows;
        for (const PaintedSizerItem& item : manager->getRootSizer()->getSizerItems()) {
            Painted* row = item.getReference().getPainted();
            if ((dynamic_cast<PaintedText*>(row) != nullptr ||
                 dynamic_cast<PaintedCode*>(row) != nullptr) &&
                (!chosen || chosen(row))) {
                rows.push_back(row);
            }
        }
        for (Painted* row : rows) {
            const wxRect rect = managertest::rowRect(manager, row);
            const wxRect visible(canvas->getScrollPos(), canvas->GetClientSize());
            if (rect.IsEmpty() || !visible.Contains(rect)) {
                continue;
            }
            const wxPoint at = canvas->virtualToScreenPos(
                wxPoint(rect.x + rect.width / 3, rect.y + rect.height / 2));
            // Each further row with Control held, so that they add to the selection.
            const bool adding = row != rows.front();
            if (adding) {
                m_simulator.KeyDown(WXK_CONTROL);
            }
            clickAt(at);
            if (adding) {
                m_simulator.KeyUp(WXK_CONTROL);
            }
        }
    }

    /// The shown buttons of the main window whose label is the text of one of the keys.
    std::vector<Q7Button*> buttonsLabelled(const std::vector<wxString>& keys) const
    {
        std::vector<wxWindow*> all;
        collect(m_main, all);
        std::vector<Q7Button*> found;
        for (wxWindow* window : all) {
            auto* button = dynamic_cast<Q7Button*>(window);
            if (button == nullptr || !button->IsShownOnScreen()) {
                continue;
            }
            for (const wxString& key : keys) {
                if (button->GetLabel() == languagePrefs->GetPref(key)) {
                    found.push_back(button);
                }
            }
        }
        return found;
    }

    void clickAt(const wxPoint& at)
    {
        m_simulator.MouseMove(at);
        waitFor([at] { return wxGetMousePosition() == at; }, m_stage, 1000);
        m_simulator.MouseClick();
        waitForInputHandled();
    }

    /// A click of the real pointer in the middle of the window.
    void click(wxWindow* window)
    {
        if (window == nullptr) {
            return;
        }
        const wxRect rect = window->GetScreenRect();
        clickAt(rect.GetTopLeft() + wxPoint(rect.width / 2, rect.height / 2));
    }

    void answerMessages()
    {
        if (m_answering) {
            return;
        }
        for (wxWindow* window : wxTopLevelWindows) {
            auto* message = dynamic_cast<MessageDlg*>(window);
            if (message != nullptr && message->IsShownOnScreen() && message->isOpen()) {
                m_answering = true;
                const std::string stage = m_stage;
                check(stage + "-message-" + std::to_string(++m_messages));
                m_stage = stage;
                message->close(wxID_OK);
                m_answering = false;
                return;
            }
        }
    }

    MainFrame* m_main;
    FitCheck m_check;
    std::vector<std::string> m_problems;
    std::set<std::string> m_seen;
    wxTimer m_timer;
    wxUIActionSimulator m_simulator;
    std::string m_stage = "start";
    int m_messages = 0;
    bool m_answering = false;
};

}  // namespace

TEST(FitPass, MainWindow)
{
    if (std::getenv(fitcheck::CHILD_VARIABLE) == nullptr) {
        GTEST_SKIP() << "runs on the screen of FitCheck.OnAScreenOfItsOwn";
    }
    fitcheck::useRunLanguage();
    xercesc::XMLPlatformUtils::Initialize();
    registerUserInterface();
    const AppHooks& hooks = AppHooks::get();
    // The features the program's start releases: the AI functions, the foot switch and the
    // online transcription with its account strip and job panel.
    FeatureController* features = FeatureController::getInstance();
    features->setFeatureCondition(FeatureId::AI_COMMENT_IMPULSE, FeatureCondition::RELEASED, false);
    for (const FeatureId id : {FeatureId::AI_SHORT_IMPULSE_CREATE, FeatureId::AI_SHORT_IMPULSE_READ,
                               FeatureId::AI_DIALOG_CREATE, FeatureId::AI_DIALOG_READ,
                               FeatureId::FOOT_SWITCH, FeatureId::Q7X_SERVICE}) {
        features->setFeatureCondition(id, FeatureCondition::RELEASED, true);
    }

    // Sized and placed as the program's start does.
    const wxRect display = wxDisplay(0U).GetGeometry();
    const StartupUtils::InitialSize initial = StartupUtils::initialWindowSize(
        mainPrefs->GetPrefInt(PREFID_WINDOW_WIDTH), mainPrefs->GetPrefInt(PREFID_WINDOW_HEIGHT),
        display.GetSize());
    MainWindowLink* link = hooks.createMainWindow(wxDefaultPosition, wxDefaultSize);
    auto* main = dynamic_cast<MainFrame*>(link);
    ASSERT_NE(main, nullptr);
    const apptest::ApplicationFilter filter(link);
    const int width = StartupUtils::placedWindowWidth(initial, main->getScaledCollapseThreshold(),
                                                      main->getScaledMinWidth(), display.width);
    main->SetSize(wxSize(width, initial.size.y));
    main->Centre();
    hooks.enableModes(true);
    link->finishStartup();
    features->finishStartup();
    link->updateAIReadFeatureConditions();
    main->Show();
    hooks.setGlobalMode(1);
    ASSERT_TRUE(controlstest::waitFor([main] { return main->IsShownOnScreen(); }));
    waitForInputHandled();

    Tour tour(main);
    // The foot rows' names are the program's own, however short they are cut.
    CodeManager* codes = MainFrame::getCodeManager();
    tour.requireWhole({codes->getAIMemoCanvas(), codes->getMemoCanvas()});
    tour.startPages();
    tour.startPagesWithTheLeftColumnClosed();
    tour.codeFootRows("start");
    tour.menu("main", main->getToolBar()->getMainMenu());
    tour.menu("load", main->getToolBar()->getLoadMenu());

    wxArrayString project;
    project.Add(wxString::FromUTF8(sourceDir() + "/tests/fit/data/interviews.q7project"));
    link->open(project);
    tour.waitFor([main] { return !main->getOpToken().isBusy(); }, "open", 10000);
    waitForInputHandled();

    tour.views("analysis");
    tour.panelsShowTwoRows();
    tour.codeFootRows("analysis");
    tour.tableWithEverything();
    tour.selectionWithLongNames();
    tour.noticesWithLinks();
    tour.menu("save", main->getToolBar()->getSaveMenu());
    tour.menu("export", main->getToolBar()->getExportMenu());
    tour.preferences();

    hooks.setGlobalMode(2);
    waitForInputHandled();
    tour.views("transcription");
    tour.jobPanel();
    tour.statusNotices();

    for (const std::string& problem : tour.problems()) {
        ADD_FAILURE() << problem;
    }
    main->Destroy();
    // Top-level windows go at the next idle time.
    wxWindow* gone = main;
    controlstest::waitFor([gone] { return wxTopLevelWindows.Find(gone) == nullptr; });
}
