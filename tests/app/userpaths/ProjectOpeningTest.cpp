// Opening a project through the main window as start-up builds it: a file that cannot be read
// leaves the open project as it was, what the user presses while a project opens lands nowhere
// they did not aim, the quit key and the window's close end the load, and a question takes no
// key pressed before it was shown.
#include "app/userpaths/UserPathsTestSupport.h"
#include "app/userpaths/WindowManagerClose.h"

#include "app/QuitRequest.h"
#include "app/QuitSignalWatch.h"
#include "commands/DocumentCommand.h"
#include "commands/PassageCommand.h"
#include "commands/PersonCommand.h"
#include "commands/PersonRangeSteps.h"
#include "data/Comment.h"
#include "data/Memo.h"
#include "data/MetaInfo.h"
#include "data/MetaInfoRange.h"
#include "data/Person.h"
#include "data/PersonRegistry.h"
#include "data/ProjectMutator.h"
#include "data/ProjectRegistry.h"
#include "export/RefiExport.h"
#include "gui/dialogs/MessageAnswers.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/draw/WindowCapture.h"
#include "gui/filedialogs/Files.h"
#include "gui/frame/StatusController.h"
#include "gui/frame/StatusCtrl.h"
#include "gui/textview/TextViewArea.h"
#include "gui/textview/TextViewInfoPanel.h"
#include "gui/utils/QueuedInput.h"
#include "import/ProjectLoadHooks.h"
#include "import/Q7ProjectLoader.h"
#include "import/Q7SchemaResolver.h"
#include "import/XmlLoader.h"
#include "settings/PreferenceManager.h"
#include "support/RecordedWorkHooks.h"
#include "support/TempDir.h"
#include "utils/Definitions.h"
#include "utils/LongWork.h"
#include "utils/ProgramEnd.h"
#include "utils/QuitState.h"

#include <boost/filesystem/operations.hpp>
#include <wx/filedlg.h>
#include <wx/timer.h>
#include <wx/weakref.h>
#include <xercesc/util/PlatformUtils.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>

using namespace userpaths;
using dialogtest::MessageAnswers;

namespace {

using userpaths::uiText;

boost::filesystem::path v3Project(const char* name)
{
    const char* root = std::getenv("Q7_TEST_SOURCE_DIR");
    return boost::filesystem::path(root != nullptr ? root : ".") / "tests" / "import" / "data" /
           "v3" / name;
}

std::string fileBytes(const boost::filesystem::path& path)
{
    std::ifstream in(path.string(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// The answers of a user who keeps nothing: "Don't save" to the save question, no to a
/// yes-or-no question, OK to every other message.
int declineEverything(const MessageDlg& dialog, const wxString& text)
{
    constexpr int discard = 5104;
    if (text.Contains(uiText("SAVE_DIRTY_PROJECT"))) {
        return discard;
    }
    return dialog.getType() == MessageDlg::YES_NO ? wxID_NO : MessageAnswers::OK;
}

/// Answers the file dialogs: the first with `file`, every later one cancelled; counts them.
class FileAnswers {
public:
    explicit FileAnswers(const boost::filesystem::path& file)
    {
        m_previous = Files::setDialogRunner([this, file](wxFileDialog&) {
            if (++asked > 1) {
                return Files::DialogOutcome{wxID_CANCEL, {}, {}, 0};
            }
            return Files::DialogOutcome{wxID_OK, wxArrayString(1, wxString(file.wstring())),
                                        wxString(file.parent_path().wstring()), 0};
        });
    }
    ~FileAnswers() { Files::setDialogRunner(m_previous); }
    FileAnswers(const FileAnswers&) = delete;
    FileAnswers& operator=(const FileAnswers&) = delete;

    int asked = 0;

private:
    Files::DialogRunner m_previous;
};

/// The program's load and long-work hooks with the user's input of `during` put in front of the
/// load's first read aside, while the start page waits for the project: the input reaches the
/// display before the window paints the load for the first time, whatever the speed of the
/// machine.
class InputDuringLoad {
public:
    /// When the input goes in: in front of the first read aside, or once the filling of the
    /// texts has shown its first step.
    enum class Phase { READ, FILL };

    InputDuringLoad(std::function<void()> during, Phase phase = Phase::READ)
        : m_during(std::move(during)), m_phase(phase)
    {
        m_real = ProjectLoadHooks::set(nullptr);
        m_realWork = LongWork::setHooks(nullptr);
    }
    ~InputDuringLoad()
    {
        // The program's hooks go back in; this object stays owned by the caller.
        ProjectLoadHooks::set(std::move(m_real));
        LongWork::setHooks(std::move(m_realWork));
    }
    InputDuringLoad(const InputDuringLoad&) = delete;
    InputDuringLoad& operator=(const InputDuringLoad&) = delete;

    /// Puts forwarders to this object in as the hooks.
    void install()
    {
        ProjectLoadHooks::set(std::make_unique<Forwarder>(*this));
        LongWork::setHooks(std::make_unique<WorkForwarder>(*this));
    }

    bool ran = false;
    /// Whether a quit stopped the load's work.
    bool interrupted = false;
    /// The paints between the steps that follow the load.
    int paintsBetweenSteps = 0;
    /// When the input went in, and how long the first read aside took.
    std::chrono::steady_clock::time_point ranAt;
    double firstAsideMs = -1;
    /// Whether the stop had come when the read aside during which the input went in ended:
    /// it reached the read while it read. Written on the worker.
    std::atomic<bool> readStopped{false};
    /// The furthest step of the texts' filling shown, and the one when the input went in, in
    /// percent.
    int textsPercent = -1;
    int percentAtInput = -1;

private:
    class Forwarder : public ProjectLoadHooks {
    public:
        explicit Forwarder(InputDuringLoad& owner) : m_owner(owner) {}
        void addLock() override { m_owner.m_real->addLock(); }
        void removeLock() override { m_owner.m_real->removeLock(); }
        void showProgress(const wxString& text, int percent) override
        {
            if (text == uiText("PROJECT_LOAD_PROCESS_ITEM_TYPE_TEXT")) {
                m_owner.textsPercent = std::max(m_owner.textsPercent, percent);
                if (m_owner.m_phase == Phase::FILL && percent >= 1 && !m_owner.ran) {
                    m_owner.runInput();
                    m_owner.percentAtInput = percent;
                    // The window takes the input at the next step, as at a paint that is due.
                    if (LongWork* work = LongWork::current()) {
                        work->setPeriod(std::chrono::milliseconds(0));
                    }
                }
            }
            m_owner.m_real->showProgress(text, percent);
        }
        void endProgress(const wxString& text) override { m_owner.m_real->endProgress(text); }

    private:
        InputDuringLoad& m_owner;
    };

    class WorkForwarder : public ForwardingWorkHooks {
    public:
        explicit WorkForwarder(InputDuringLoad& owner)
            : ForwardingWorkHooks(owner.m_realWork), m_owner(owner)
        {
        }
        void answer(LongWork& work) override
        {
            // The first read aside has begun: the window answers at once as it waits for it.
            if (work.isWaitingAside() && m_owner.m_phase == Phase::READ && !m_owner.ran) {
                m_owner.runInput();
                m_owner.m_asideStart = m_owner.ranAt;
                m_owner.m_inputAside = true;
            }
            if (work.getOnQuit() == LongWork::OnQuit::FINISH && !work.isWaitingAside()) {
                ++m_owner.paintsBetweenSteps;
            }
            inner().answer(work);
        }
        void afterAside(LongWork& work) override
        {
            // On the worker, as the first read aside after the input ends.
            if (m_owner.m_inputAside.load() && !m_owner.m_readEnded.exchange(true)) {
                m_owner.readStopped = work.isStopped();
            }
            inner().afterAside(work);
        }
        void end(LongWork& work) override
        {
            if (work.isStopped()) {
                m_owner.interrupted = true;
            }
            if (m_owner.firstAsideMs < 0 && m_owner.m_asideStart) {
                // The work of the first read aside ends with it.
                m_owner.firstAsideMs = std::chrono::duration<double, std::milli>(
                                           std::chrono::steady_clock::now() - *m_owner.m_asideStart)
                                           .count();
            }
            inner().end(work);
        }

    private:
        InputDuringLoad& m_owner;
    };

    void runInput()
    {
        if (!ran) {
            ran = true;
            ranAt = std::chrono::steady_clock::now();
            m_during();
        }
    }

    std::function<void()> m_during;
    Phase m_phase;
    std::unique_ptr<ProjectLoadHooks> m_real;
    std::unique_ptr<LongWork::Hooks> m_realWork;
    std::optional<std::chrono::steady_clock::time_point> m_asideStart;
    /// The input went in while a read ran aside; that read has ended. For the worker.
    std::atomic<bool> m_inputAside{false};
    std::atomic<bool> m_readEnded{false};
};

class ProjectOpeningPathTest : public UserPathTest {
protected:
    static void SetUpTestSuite()
    {
        xercesc::XMLPlatformUtils::Initialize();
        UserPathTest::SetUpTestSuite();
    }
    static void TearDownTestSuite()
    {
        UserPathTest::TearDownTestSuite();
        XmlLoader::waitForReleasedTrees();
        xercesc::XMLPlatformUtils::Terminate();
    }

    /// The top-level windows shown besides the main window.
    size_t otherShownWindows() const
    {
        size_t shown = 0;
        for (wxWindow* window : wxTopLevelWindows) {
            if (window != main && window->IsShown()) {
                ++shown;
            }
        }
        return shown;
    }

    TempDir dir;
};

}  // namespace

TEST_F(ProjectOpeningPathTest, ADamagedRefiFileLeavesTheOpenProjectWithItsUnsavedChange)
{
    // A real archive, exported from a project of this program.
    Q7ProjectLoader reader;
    ASSERT_TRUE(reader.loadProject(v3Project("full.q7project")));
    const auto whole = dir.path() / "study.qdpx";
    ASSERT_TRUE(RefiExport::writeProjectArchive(reader.getProject(), whole));
    ProjectRegistry::remove(reader.getProject());
    const std::string bytes = fileBytes(whole);
    ASSERT_GT(bytes.size(), 1000u);
    const auto cut =
        dir.writeFile("cut.qdpx", bytes.substr(0, std::min<size_t>(90000, bytes.size() / 2)));
    // Every entry whole, but the project document cut in half.
    const auto halved = dir.path() / "halved.qdpx";
    const std::string script = "import sys, zipfile\n"
                               "src = zipfile.ZipFile(sys.argv[1])\n"
                               "out = zipfile.ZipFile(sys.argv[2], \"w\", zipfile.ZIP_DEFLATED)\n"
                               "for item in src.infolist():\n"
                               "    data = src.read(item.filename)\n"
                               "    if item.filename == \"project.qde\":\n"
                               "        data = data[:len(data) // 2]\n"
                               "    out.writestr(item, data)\n"
                               "out.close()\n";
    const std::string command =
        "python3 -c '" + script + "' '" + whole.string() + "' '" + halved.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);

    struct Case {
        boost::filesystem::path file;
        wxString reason;
    };
    const Case cases[] = {
        {cut, wxString::Format(uiText("LOAD_ERROR_REFI_ARCHIVE_DAMAGED"), "cut.qdpx")},
        {halved, "halved.qdpx"},
    };
    const auto text = addText(L"Interview", L"What the interview said.");
    const wxString title = main->GetTitle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.filename().string());
        const auto code = addCode(L"Change before opening");
        ASSERT_TRUE(project->isDirty());
        const size_t codeCount = project->getRootCode()->getChildren().size();
        MessageAnswers answers(declineEverything);
        FileAnswers files(c.file);
        press('O', wxMOD_CONTROL);
        ASSERT_TRUE(waitFor([&] { return answers.messages.size() >= 3; }, 20000))
            << answers.messages.size();
        testsupport::waitForInputHandled();
        EXPECT_EQ(files.asked, 1);
        ASSERT_EQ(answers.messages.size(), 3u) << "the save question, the notice, the error";
        EXPECT_TRUE(answers.messages[0].Contains(uiText("SAVE_DIRTY_PROJECT")));
        EXPECT_TRUE(answers.messages[2].Contains(c.reason)) << answers.messages[2];
        EXPECT_EQ(Project::getActiveProject(), project) << "the open project stays open";
        EXPECT_EQ(DocumentRegistry::getAllTexts(project).size(), 1u);
        EXPECT_EQ(project->getRootCode()->getChildren().size(), codeCount);
        EXPECT_TRUE(project->isDirty()) << "its change is still there";
        EXPECT_EQ(main->GetTitle(), title);
        EXPECT_EQ(main->getStatusCtrl()->getText(), uiText("PROJECT_LOAD_FAILED"));
        EXPECT_EQ(otherShownWindows(), 0u) << "no pin board or other window comes up";
    }
}

TEST_F(ProjectOpeningPathTest, KeysAndClicksWhileAProjectOpensLandNowhere)
{
    mainframetest::useMode(GlobalMode::TRANSCRIPTION);
    testsupport::waitForInputHandled();
    TextViewArea* area = main->getTextViewArea();
    ASSERT_EQ(area->getCurrentPage(), TextViewAreaPages::TRANSCRIPTION_INFO);
    TextViewInfoPanel* typeManually = nullptr;
    for (TextViewInfoPanel* card : area->getInfoCards(TextViewAreaPages::TRANSCRIPTION_INFO)) {
        if (card->getCommandId() == TextViewArea::NEW_MEDIA_TEXT_ID) {
            typeManually = card;
        }
    }
    ASSERT_NE(typeManually, nullptr);
    const wxRect card = typeManually->GetScreenRect();

    bool saidSo = false;
    bool cardsTookClicks = true;
    InputDuringLoad hooks([&] {
        saidSo = area->isShowingOpeningProject() &&
                 area->getCurrentPage() == TextViewAreaPages::TRANSCRIPTION_INFO;
        cardsTookClicks = typeManually->IsEnabled();
        // The user clicks "Type manually" and types on.
        simulator.MouseMove(card.GetPosition() + card.GetSize() / 2);
        simulator.MouseClick();
        simulator.Text("hello there");
    });
    hooks.install();
    MessageAnswers answers(declineEverything);
    FileAnswers files(v3Project("full.q7project"));
    press('O', wxMOD_CONTROL);
    ASSERT_TRUE(waitFor([&] { return !main->getOpToken().isBusy(); }, 20000));
    testsupport::waitForInputHandled();

    ASSERT_TRUE(hooks.ran);
    EXPECT_TRUE(saidSo) << "the start page says that the project opens";
    EXPECT_FALSE(cardsTookClicks);
    EXPECT_EQ(files.asked, 1) << "no media dialog came up";
    // The question at the end of the load waited for its answer: no typed key gave it.
    for (const wxString& message : answers.messages) {
        EXPECT_EQ(message, uiText("CORRECTION_MODE_ENABLE_QUESTION"));
    }
    const auto active = Project::getActiveProject();
    ASSERT_FALSE(DocumentRegistry::getAllTexts(active).empty());
    const auto shown = area->getShownText();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getContent().find(L"hello"), std::wstring::npos);
    EXPECT_FALSE(active->isDirty());
    EXPECT_EQ(main->getStatusCtrl()->getText(), uiText("PROJECT_LOAD_KEYS_NOT_TAKEN"));
    EXPECT_FALSE(area->isShowingOpeningProject());
    for (TextViewInfoPanel* each : area->getInfoCards(TextViewAreaPages::TRANSCRIPTION_INFO)) {
        EXPECT_TRUE(each->IsEnabled()) << "the cards take clicks again";
    }
}

// After a file that could not be read, with keys pressed while it was read, the status line
// says why first and then that the keys were not taken, each whole, at the usual window widths.
TEST_F(ProjectOpeningPathTest, TheFailureAndTheRefusedKeysAreEachReadWholeInTheStatusLine)
{
    const auto damaged =
        dir.writeFile("damaged.q7project", fileBytes(v3Project("full.q7project")).substr(0, 3000));
    StatusCtrl* status = main->getStatusCtrl();
    const auto paintedWhole = [status](const wxString& text) {
        status->Refresh();
        return WindowCapture::waitUntilPainted(status, 3000) &&
               status->getLastPainted().text == text;
    };
    const wxString failed = uiText("PROJECT_LOAD_FAILED");
    const wxString keys = uiText("PROJECT_LOAD_KEYS_NOT_TAKEN");
    for (const int width : {1200, 1600}) {
        SCOPED_TRACE(width);
        main->SetSize(wxSize(width, 900));
        testsupport::waitForInputHandled();
        for (const wxString& text : {failed, keys}) {
            StatusController::getInstance()->setErrorText(text);
            EXPECT_TRUE(paintedWhole(text))
                << status->getLastPainted().text << " in " << status->GetClientSize().x << " px";
        }
    }
    InputDuringLoad hooks([&] { simulator.Text("typed while it opened"); });
    hooks.install();
    MessageAnswers answers(declineEverything);
    FileAnswers files(damaged);
    press('O', wxMOD_CONTROL);
    ASSERT_TRUE(waitFor([&] { return hooks.ran && !main->getOpToken().isBusy(); }, 20000));
    testsupport::waitForInputHandled();
    EXPECT_EQ(status->getText(), failed) << "the reason is not covered";
    EXPECT_TRUE(paintedWhole(failed));
    ASSERT_TRUE(waitFor([&] { return status->getText() == keys; }, 10000));
    EXPECT_TRUE(paintedWhole(keys));
}

TEST_F(ProjectOpeningPathTest, TheWindowPaintsBetweenTheStepsThatFollowALoad)
{
    InputDuringLoad hooks([] {});
    hooks.install();
    MessageAnswers answers(declineEverything);
    FileAnswers files(v3Project("full.q7project"));
    press('O', wxMOD_CONTROL);
    ASSERT_TRUE(waitFor([&] { return !main->getOpToken().isBusy(); }, 20000));
    testsupport::waitForInputHandled();
    ASSERT_FALSE(DocumentRegistry::getAllTexts(Project::getActiveProject()).empty());
    // The code system's model with its memo rows, its code rows, the texts, the side panels,
    // the views and the first text each come after a paint.
    EXPECT_GE(hooks.paintsBetweenSteps, 6);
}

TEST_F(ProjectOpeningPathTest, AQuestionTakesNoKeyPressedBeforeItWasShown)
{
    struct Case {
        const char* name;
        bool pressedBefore;
        bool answeredYes;
    };
    const Case cases[] = {
        {"space pressed before the question showed", true, false},
        {"space pressed once it showed", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool seen = false;
        bool openAfterEarlyKey = false;
        wxTimer timer;
        timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            for (wxWindow* window : wxTopLevelWindows) {
                auto* dialog = dynamic_cast<MessageDlg*>(window);
                if (seen || dialog == nullptr || !dialog->IsShown() || !dialog->isOpen()) {
                    continue;
                }
                seen = true;
                if (c.pressedBefore) {
                    // The key that waited in the queue reaches the question now.
                    testsupport::waitForInputHandled();
                    openAfterEarlyKey = dialog->isOpen();
                    if (dialog->isOpen()) {
                        dialog->close(wxID_NO);
                    }
                } else {
                    // The display's clock moves past the millisecond of the showing first: a
                    // key of that very millisecond counts as pressed before.
                    const std::uint32_t shown = QueuedInput::displayTimeNow(dialog);
                    while (QueuedInput::displayTimeNow(dialog) == shown) {
                    }
                    simulator.Char(' ');
                }
                return;
            }
        });
        timer.Start(40);
        if (c.pressedBefore) {
            // Pressed on the main window; the question comes before the key is handled.
            simulator.Char(' ');
        }
        const bool yes = MessageDlg::askIfYes(main, uiText("CORRECTION_MODE_ENABLE_QUESTION"));
        timer.Stop();
        testsupport::waitForInputHandled();
        EXPECT_TRUE(seen);
        EXPECT_EQ(yes, c.answeredYes);
        if (c.pressedBefore) {
            EXPECT_TRUE(openAfterEarlyKey);
        }
    }
}

namespace {

/// A main window of its own, which the test ends.
class ProjectOpeningQuitTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { xercesc::XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite()
    {
        XmlLoader::waitForReleasedTrees();
        xercesc::XMLPlatformUtils::Terminate();
    }
};

}  // namespace

namespace {

/// A project of `texts` texts of `turns` speaker turns each, two speakers per text and a
/// speaker range per turn: its file is read for a while and filled for a while.
std::string longProject(int texts, int turns)
{
    const std::string mark = "\xEF\x91\xB6";
    const std::wstring words = L" so we talked about the shift plan and the night turns";
    std::string persons;
    std::string metaInfos;
    std::string body;
    for (int t = 0; t < texts; ++t) {
        const std::string id = std::to_string(t);
        for (int p = 0; p < 2; ++p) {
            const std::string person = std::to_string(2 * t + p);
            persons += "<q7:person id=\"per_" + person + "\" name=\"" + (p == 0 ? "Anna" : "Ben") +
                       "\" document=\"t_" + id + "\"/>";
            metaInfos +=
                "<q7:PersonMetaInfo id=\"mi_" + person + "\" person=\"per_" + person + "\"/>";
        }
        std::string paragraphs;
        std::string ranges;
        int start = 0;
        for (int i = 0; i < turns; ++i) {
            paragraphs += "<q7:p>" + mark + wxString(words).utf8_string() + "</q7:p>";
            const int length = 1 + static_cast<int>(words.size()) + (i + 1 < turns ? 1 : 0);
            ranges += "<q7:metaInfoRange id=\"mir_" + id + "_" + std::to_string(i) + "\" start=\"" +
                      std::to_string(start) + "\" length=\"" + std::to_string(length) +
                      "\" metaInfo=\"mi_" + std::to_string(2 * t + i % 2) + "\"/>";
            start += length;
        }
        body += "<q7:text id=\"t_" + id + "\" title=\"Interview " + id + "\"><q7:content>" +
                paragraphs + "</q7:content><q7:metaInfoRanges>" + ranges +
                "</q7:metaInfoRanges></q7:text>";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<q7:project xmlns:q7=\"http://q7.example/2026/q7projectV3\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xsi:schemaLocation=\"http://q7.example/2026/q7projectV3 q7project-V3-project.xsd\">"
           "<q7:version>2026</q7:version><q7:projectVersion>3</q7:projectVersion><q7:persons>" +
           persons + "</q7:persons><q7:metaInfos>" + metaInfos + "</q7:metaInfos><q7:texts>" +
           body + "</q7:texts><q7:dialogs/><q7:codes/><q7:groups/></q7:project>\n";
}

double millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

}  // namespace

// The quit key and the window's close end an opening at once, while its file is read and
// while its project fills: the read stops at its next element, the filling at its next step,
// nothing of the new project stays, and an unsaved change of the open project gets its
// question at once. The stop reaches the read while it reads.
TEST_F(ProjectOpeningQuitTest, TheQuitKeyAndTheWindowsCloseEndTheReadAndTheFillingAtOnce)
{
    constexpr int TEXTS = 60;
    TempDir dir;
    const auto file = dir.writeFile("long.q7project", longProject(TEXTS, 1200));
    using Phase = InputDuringLoad::Phase;
    double undisturbedMs = 0;
    double undisturbedReadMs = 0;
    {
        MainFrame* window = UserPathTest::openMainWindow();
        ASSERT_NE(window, nullptr);
        window->newProject();
        ApplicationFilter filter(window);
        wxUIActionSimulator simulator;
        InputDuringLoad hooks([] {});
        hooks.install();
        MessageAnswers answers(declineEverything);
        FileAnswers files(file);
        const auto start = std::chrono::steady_clock::now();
        simulator.Char('O', wxMOD_CONTROL);
        ASSERT_TRUE(
            waitFor([&] { return files.asked > 0 && hooks.ran && !window->getOpToken().isBusy(); },
                    300000));
        undisturbedMs = millisecondsSince(start);
        undisturbedReadMs = hooks.firstAsideMs;
        ASSERT_EQ(DocumentRegistry::getAllTexts(Project::getActiveProject()).size(),
                  std::size_t{TEXTS});
        window->newProject();
        // Closed as the user closes it: the window gives back what it holds for the next one.
        const wxWeakRef<wxWindow> alive(window);
        window->Close(true);
        ASSERT_TRUE(waitFor([&] { return !alive; }, 20000));
        testsupport::waitForInputHandled();
    }
    struct Case {
        const char* name;
        Phase phase;
        bool quitKey;
    };
    const Case cases[] = {
        {"Ctrl+Q while the file is read", Phase::READ, true},
        {"the window's close while the file is read", Phase::READ, false},
        {"Ctrl+Q while the project fills", Phase::FILL, true},
        {"the window's close while the project fills", Phase::FILL, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainFrame* window = UserPathTest::openMainWindow();
        ASSERT_NE(window, nullptr);
        window->newProject();
        // An unsaved change: asked about before the file is read, and again when the quit
        // finds it still open.
        ProjectMutator::getInstance().setDirty(Project::getActiveProject(), true);
        const wxWeakRef<wxWindow> alive(window);
        {
            ApplicationFilter filter(window);
            wxUIActionSimulator simulator;
            InputDuringLoad hooks(
                [&] {
                    if (c.quitKey) {
                        simulator.Char('Q', wxMOD_CONTROL);
                    } else {
                        closeByWindowManager(window);
                    }
                },
                c.phase);
            hooks.install();
            MessageAnswers answers(declineEverything);
            FileAnswers files(file);
            simulator.Char('O', wxMOD_CONTROL);
            ASSERT_TRUE(waitFor([&] { return !alive; }, 300000)) << "the window closes";
            const double endedMs = millisecondsSince(hooks.ranAt);
            testsupport::waitForInputHandled();
            ASSERT_TRUE(hooks.ran);
            EXPECT_TRUE(hooks.interrupted) << "the load ended where it was";
            // How soon is a matter of the machine's load; the figures are printed.
            std::fprintf(stderr,
                         "[ figures  ] %s: the window was gone %.0f ms after the input, the read "
                         "took %.0f ms; undisturbed: the load %.0f ms, the read %.0f ms\n",
                         c.name, endedMs, hooks.firstAsideMs, undisturbedMs, undisturbedReadMs);
            const std::size_t questions = c.phase == Phase::READ ? 2 : 1;
            ASSERT_EQ(answers.messages.size(), questions);
            for (const wxString& message : answers.messages) {
                EXPECT_TRUE(message.Contains(uiText("SAVE_DIRTY_PROJECT"))) << message;
            }
            if (c.phase == Phase::READ) {
                EXPECT_TRUE(hooks.readStopped) << "the stop reached the read while it read";
            } else {
                EXPECT_EQ(hooks.textsPercent, hooks.percentAtInput)
                    << "the filling stopped at its next step, inside the text it was at";
            }
        }
    }
}

TEST_F(ProjectOpeningQuitTest, TheQuitKeyAndTheWindowsCloseEndTheLoadAndTheWindow)
{
    struct Case {
        const char* name;
        bool quitKey;
    };
    const Case cases[] = {{"Ctrl+Q", true}, {"the window's close button", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainFrame* window = UserPathTest::openMainWindow();
        ASSERT_NE(window, nullptr);
        // Nothing to save: the close asks no question.
        window->newProject();
        const wxWeakRef<wxWindow> alive(window);
        {
            ApplicationFilter filter(window);
            wxUIActionSimulator simulator;
            InputDuringLoad hooks([&] {
                if (c.quitKey) {
                    simulator.Char('Q', wxMOD_CONTROL);
                } else {
                    closeByWindowManager(window);
                }
            });
            hooks.install();
            MessageAnswers answers(declineEverything);
            FileAnswers files(v3Project("full.q7project"));
            simulator.Char('O', wxMOD_CONTROL);
            ASSERT_TRUE(waitFor([&] { return !alive; }, 20000)) << "the window closes";
            testsupport::waitForInputHandled();
            EXPECT_TRUE(hooks.ran);
            EXPECT_TRUE(hooks.interrupted) << "the load ended where it was";
            EXPECT_TRUE(answers.messages.empty()) << answers.messages.front();
        }
    }
}

// SIGTERM while the file is read and while the project fills, in the program that leaves its
// memory to the end: the opening ends where it was and the window closes, the open project's
// unsaved change gets its question, the file stays as it was, and the checks stopped beside
// the read are left to the program's end rather than freed while the quit waits.
TEST_F(ProjectOpeningQuitTest, SigtermEndsTheReadAndTheFillingAndLeavesTheStoppedChecksToTheEnd)
{
    TempDir dir;
    const auto file = dir.writeFile("long.q7project", longProject(30, 1200));
    const std::string stored = fileBytes(file);
    ASSERT_GE(stored.size(), Q7ProjectLoader::KEY_CHECK_ASIDE_BYTES)
        << "the keys are checked aside";
    struct Restore {
        ~Restore()
        {
            ProgramEnd::allowLeavingMemory(false);
            QuitState::reset();
            // What the quits left goes with the next tree released aside.
            Q7SchemaResolver resolver;
            XmlLoader(resolver).releaseTreeAside();
            XmlLoader::waitForReleasedTrees();
        }
    } restore;
    using Phase = InputDuringLoad::Phase;
    struct Case {
        const char* name;
        Phase phase;
    };
    const Case cases[] = {
        {"SIGTERM while the file is read", Phase::READ},
        {"SIGTERM while the project fills", Phase::FILL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramEnd::allowLeavingMemory(true);
        const std::size_t leftBefore = XmlLoader::countLeftToTheEnd();
        MainFrame* window = UserPathTest::openMainWindow();
        ASSERT_NE(window, nullptr);
        window->newProject();
        ProjectMutator::getInstance().setDirty(Project::getActiveProject(), true);
        const wxWeakRef<wxWindow> alive(window);
        {
            // The signal reaches the window's quit as the application routes it.
            ApplicationFilter filter(window);
            QuitRequest request(
                [&alive, window]() -> MainWindowLink* { return alive ? window : nullptr; });
            const QuitSignalWatch signals([&request] { request.request(); });
            wxUIActionSimulator simulator;
            InputDuringLoad hooks([] { std::raise(SIGTERM); }, c.phase);
            hooks.install();
            MessageAnswers answers(declineEverything);
            FileAnswers files(file);
            simulator.Char('O', wxMOD_CONTROL);
            ASSERT_TRUE(waitFor([&] { return !alive; }, 300000)) << "the window closes";
            testsupport::waitForInputHandled();
            ASSERT_TRUE(hooks.ran);
            EXPECT_TRUE(hooks.interrupted) << "the load ended where it was";
            const bool asked = std::any_of(
                answers.messages.begin(), answers.messages.end(), [](const wxString& message) {
                    return message.Contains(uiText("SAVE_DIRTY_PROJECT"));
                });
            EXPECT_TRUE(asked) << "the unsaved change was asked about";
            if (c.phase == Phase::READ) {
                EXPECT_TRUE(hooks.readStopped) << "the stop reached the read while it read";
                EXPECT_GT(XmlLoader::countLeftToTheEnd(), leftBefore)
                    << "the stopped check was left to the program's end";
            } else {
                EXPECT_EQ(hooks.textsPercent, hooks.percentAtInput)
                    << "the filling stopped at its next step, inside the text it was at";
            }
        }
        EXPECT_EQ(fileBytes(file), stored) << "the file is as it was";
        ProgramEnd::allowLeavingMemory(false);
        QuitState::reset();
    }
}

namespace {

/// Every speaker range, coding and comment of the text in position order, with its range, its
/// speaker, code or memos and its times (to the second, as files keep them).
std::vector<std::string> passagesOf(const std::shared_ptr<Text>& text)
{
    std::vector<std::string> out;
    const auto line = [](const Passage& passage, const std::wstring& what) {
        return std::to_string(passage.getStart()) + "+" + std::to_string(passage.getLength()) +
               " " + wxString(what).utf8_string() + " " + passage.getCreatedString() + " " +
               passage.getModifiedString();
    };
    for (const auto& range : PassageRegistry::getMetaInfoRanges(text)) {
        const auto speaker = std::dynamic_pointer_cast<PersonMetaInfo>(range->getMetaInfo());
        out.push_back(line(*range, L"speaker " + (speaker && speaker->getPerson()
                                                      ? speaker->getPerson()->getName()
                                                      : std::wstring(L"?"))));
    }
    for (const auto& coding : PassageRegistry::getCodings(text)) {
        out.push_back(line(*coding, L"coding " + coding->getCode()->getName()));
    }
    for (const auto& comment : PassageRegistry::getComments(text, TypeFilter<Passage>())) {
        std::wstring memos = L"comment";
        for (const auto& memo : comment->getMemos(TypeFilter<Memo>())) {
            memos += L" " + memo->getContent();
        }
        out.push_back(line(*comment, memos));
    }
    return out;
}

}  // namespace

// A transcriber's round: a transcript of many speaker turns, a letter typed at its end, Ctrl+S
// (the first save asks where) and the file opened again: every speaker range, coding and
// comment comes back as it was in the window.
TEST_F(ProjectOpeningPathTest, ASavedTranscriptOpensAgainWithEverySpeakerCodingAndComment)
{
    mainframetest::useMode(GlobalMode::TRANSCRIPTION);
    constexpr int TURNS = 300;
    std::wstring content;
    std::vector<int> starts;
    for (int t = 0; t < TURNS; ++t) {
        if (t > 0) {
            content += PAR_SIGN;
        }
        starts.push_back(static_cast<int>(content.size()));
        content += PERSON_STRING + L"we talked about the shift plan " + std::to_wstring(t);
    }
    auto text = DocumentRegistry::createText(L"Transcript", content, starts, project);
    DocumentRegistry::insert(text, -1, project, true);
    texts->initManager();
    std::vector<std::shared_ptr<Person>> speakers;
    for (const wchar_t* name : {L"Anna", L"Ben", L"Cem"}) {
        PersonCommand::createNewPersonCommand(name, text)->execute();
        speakers.push_back(PersonRegistry::getRecent(project));
    }
    const auto plan = addCode(L"Plan");
    const auto shift = addCode(L"Shift");
    // Each turn its own range, as a transcript's are: from the last turn on, so that a new
    // range reaches the next one and no further.
    for (int t = TURNS - 1; t >= 0; --t) {
        const int end = t + 1 < TURNS ? starts[t + 1] : static_cast<int>(content.size());
        // Now and then one speaker has two turns in a row.
        PersonRangeSteps::executeInsertPersonRange(
            speakers[(t / 2 + t % 2) % 3], text, Range(starts[t], end - starts[t]), MergeIntent{});
        if (t % 4 == 0) {
            PassageCommand::executeNewCoding(text, Range(starts[t] + 17, 9), plan);
        }
        if (t % 9 == 0) {
            PassageCommand::executeNewCoding(text, Range(starts[t] + 21, 10), shift);
        }
        if (t % 25 == 0) {
            const auto comment = PassageCommand::executeNewComment(text, Range(starts[t] + 4, 6));
            ASSERT_TRUE(comment);
            DocumentCommand::createNewMemoCommand(comment, L"ask about turn " + std::to_wstring(t),
                                                  {0})
                ->execute();
        }
    }
    Editor* editor = main->getTextViewArea()->getEditor();
    clickRow(texts, text->getId());
    ASSERT_TRUE(waitFor([&] { return blockOf(editor, text, 0) != nullptr; }, 10000));
    moveTo(screenPointAt(editor, text, 3));
    simulator.MouseClick();
    testsupport::waitForInputHandled();
    press(WXK_END, wxMOD_CONTROL);
    press('a');
    ASSERT_TRUE(waitFor([&] { return text->getContent().back() == L'a'; }, 5000));
    testsupport::waitForInputHandled();
    const std::vector<std::string> shown = passagesOf(text);
    ASSERT_EQ(PassageRegistry::getMetaInfoRanges(text).size(), static_cast<std::size_t>(TURNS));
    ASSERT_EQ(PassageRegistry::getMetaInfoRanges(text).back()->getEnd(), text->getContentLength())
        << "the letter widened the last turn";

    const auto file = dir.path() / "transcript.q7project";
    MessageAnswers answers(declineEverything);
    {
        // The save thread reports back through the application's main loop.
        FileAnswers saveAs(file);
        bool saved = false;
        wxTheApp->CallAfter([&] {
            press('S', wxMOD_CONTROL);
            saved = waitFor([&] { return saveAs.asked == 1 && !main->isSaveInProgress(); }, 30000);
            wxTheApp->ExitMainLoop();
        });
        wxTheApp->MainLoop();
        ASSERT_TRUE(saved) << saveAs.asked << " file dialogs";
        testsupport::waitForInputHandled();
    }
    ASSERT_TRUE(boost::filesystem::exists(file));
    EXPECT_FALSE(Project::getActiveProject()->isDirty());
    {
        FileAnswers open(file);
        press('O', wxMOD_CONTROL);
        ASSERT_TRUE(
            waitFor([&] { return open.asked == 1 && !main->getOpToken().isBusy(); }, 30000));
        testsupport::waitForInputHandled();
    }
    const auto reopenedTexts = DocumentRegistry::getAllTexts(Project::getActiveProject());
    ASSERT_EQ(reopenedTexts.size(), 1u);
    ASSERT_NE(reopenedTexts.front(), text) << "the text was read from the file";
    EXPECT_EQ(reopenedTexts.front()->getContent(), text->getContent());
    const std::vector<std::string> read = passagesOf(reopenedTexts.front());
    EXPECT_EQ(read.size(), shown.size());
    const auto parted = std::mismatch(shown.begin(), shown.end(), read.begin(), read.end());
    EXPECT_TRUE(parted.first == shown.end() && parted.second == read.end())
        << (parted.first != shown.end() ? *parted.first : "(nothing)") << " was read as "
        << (parted.second != read.end() ? *parted.second : "(nothing)");
}
