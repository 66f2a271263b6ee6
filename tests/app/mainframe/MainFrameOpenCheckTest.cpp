// Opening a file that cannot become a project, with the open key on the real main window: the
// save question may come first, but the open project stays open, with its changes and its file.
#include "app/mainframe/OpeningTestSupport.h"

#include "commands/CodeCommand.h"
#include "data/Code.h"
#include "data/DocumentRegistry.h"
#include "data/ProjectSwitch.h"

#include <wx/uiaction.h>

#include <fstream>
#include <iterator>

using namespace openingtest;

namespace {

class MainFrameOpenCheckTest : public OpeningTest {
protected:
    std::string fixtureBytes() const
    {
        std::ifstream in(v3File("full.q7project").string(), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    static wxString asString(const boost::filesystem::path& path) { return {path.wstring()}; }

    /// The window shown with the keyboard focus; the pointer rests on it, as the keys go to the
    /// window under it where no window manager gives the focus.
    void focusWindow(wxUIActionSimulator& simulator)
    {
        controlstest::showAndActivate(main);
        const wxRect area = main->GetScreenRect();
        simulator.MouseMove(area.GetPosition() + area.GetSize() / 2);
        main->SetFocus();
        ASSERT_TRUE(waitFor([this] { return main->IsActive(); }, 2000));
        testsupport::waitForInputHandled();
    }
};

/// Answers the save question of a switch with `answer`; while it is open, queues work for the
/// project that was open before, as a finished take-over does, and notes whether the switch
/// counted as running then and whether that project was still there when the work ran.
class SwitchProbe {
public:
    explicit SwitchProbe(int answer) : m_answer(answer)
    {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { poll(); });
        m_timer.Start(40);
    }
    SwitchProbe(const SwitchProbe&) = delete;
    SwitchProbe& operator=(const SwitchProbe&) = delete;

    bool asked = false;
    bool runningWhileAsked = false;
    bool ran = false;
    bool projectStillThere = false;

private:
    void poll()
    {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<MessageDlg*>(window);
            if (asked || dialog == nullptr || !dialog->IsShown() || !dialog->isOpen()) {
                continue;
            }
            asked = true;
            runningWhileAsked = ProjectSwitch::inProgress();
            ProjectSwitch::whenSettled([this] {
                ran = true;
                projectStillThere = m_origin.isCurrent();
            });
            dialog->close(m_answer);
            return;
        }
    }

    int m_answer;
    ProjectSwitch::Binding m_origin = ProjectSwitch::bindActive();
    wxTimer m_timer;
};

}  // namespace

TEST_F(MainFrameOpenCheckTest, AFileThatIsNoProjectLeavesTheOpenProjectOpen)
{
    AppFilter filter(main);
    const std::string bytes = fixtureBytes();
    const auto own = dir.writeFile("study.q7project", bytes);
    std::string damagedBytes = bytes;
    const auto cut = damagedBytes.find("<q7:resources>");
    ASSERT_NE(cut, std::string::npos);
    damagedBytes.replace(cut, 14, "<q7:resources><broken");
    struct Case {
        const char* name;
        std::string content;
    };
    const Case cases[] = {
        {"damaged.q7project", damagedBytes},
        {"notes.q7project", "These are my notes, not a project."},
        {"cut.q7project", bytes.substr(0, bytes.size() / 2)},
    };

    main->open(wxArrayString(1, asString(own)));
    waitIdle();
    ASSERT_EQ(main->getCurProjectFile(), asString(own));
    const size_t texts = DocumentRegistry::getAllTexts(project).size();
    ASSERT_GT(texts, 0u);
    wxUIActionSimulator keys;
    focusWindow(keys);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An unsaved change makes the switch ask first.
        const auto root = project->getRootCode();
        CodeCommand::createNewCodeCommand(L"Change before opening", root,
                                          static_cast<int>(root->getChildren().size()))
            ->execute();
        const size_t codes = root->getChildren().size();
        ASSERT_TRUE(project->isDirty());
        const auto file = dir.writeFile(c.name, c.content);
        DialogAnswers answers;
        answers.choose({file});
        MessageAnswers messages;
        keys.Char('O', wxMOD_CONTROL);
        ASSERT_TRUE(waitFor([&] { return messages.messages.size() == 2; }, 10000))
            << messages.messages.size();
        waitIdle();
        EXPECT_EQ(answers.asked, 1);
        EXPECT_TRUE(messages.messages[0].Contains(languagePrefs->GetPref("SAVE_DIRTY_PROJECT")))
            << messages.messages[0];
        // The reader's reason, which names the file.
        EXPECT_TRUE(messages.messages[1].Contains(asString(file.filename())))
            << messages.messages[1];
        EXPECT_EQ(status->getText(), text("PROJECT_LOAD_FAILED"));
        EXPECT_EQ(main->getCurProjectFile(), asString(own));
        EXPECT_TRUE(main->GetTitle().Contains(asString(own))) << main->GetTitle();
        EXPECT_EQ(DocumentRegistry::getAllTexts(project).size(), texts);
        EXPECT_EQ(root->getChildren().size(), codes) << "the change is still there";
        EXPECT_TRUE(project->isDirty());
        EXPECT_EQ(project->getProjectState(), ProjectState::ACTIVE_READY);
        EXPECT_TRUE(CommandRegistry::canUndo());
    }
}

TEST_F(MainFrameOpenCheckTest, WorkForTheOpenProjectWaitsForTheSwitchAndSeesWhetherItWent)
{
    AppFilter filter(main);
    const auto file = dir.writeFile("other.q7project", fixtureBytes());
    wxUIActionSimulator keys;
    focusWindow(keys);
    struct Case {
        const char* name;
        int answer;
        bool replaced;
    };
    const Case cases[] = {
        {"cancelled", wxID_CANCEL, false},
        {"changes discarded", 5104, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto root = project->getRootCode();
        CodeCommand::createNewCodeCommand(L"Unsaved", root,
                                          static_cast<int>(root->getChildren().size()))
            ->execute();
        ASSERT_TRUE(project->isDirty());
        DialogAnswers answers;
        answers.choose({file});
        SwitchProbe probe(c.answer);
        keys.Char('O', wxMOD_CONTROL);
        ASSERT_TRUE(waitFor([&] { return probe.ran; }, 10000));
        waitIdle();
        EXPECT_TRUE(probe.asked);
        EXPECT_TRUE(probe.runningWhileAsked) << "the question is part of the switch";
        EXPECT_EQ(probe.projectStillThere, !c.replaced);
        EXPECT_EQ(main->getCurProjectFile().empty(), !c.replaced);
    }
}
