#pragma once

// A shown main window with fresh preferences, the English texts, the default hotkeys, a crash
// guard in a temporary folder, an active empty project and answers that close every
// message dialog with OK.
#include "app/AppEventFilter.h"
#include "app/mainframe/MainFrame.h"
#include "app/mainframe/MainFrameTestSupport.h"

#include "commands/CommandRegistry.h"
#include "crash/CrashGuard.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "gui/controls/ControlsTestSupport.h"
#include "gui/dialogs/MessageAnswers.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/filedialogs/FileHistory.h"
#include "gui/filedialogs/Files.h"
#include "gui/frame/StatusController.h"
#include "gui/frame/StatusCtrl.h"
#include "import/XmlLoader.h"
#include "settings/Inits.h"
#include "settings/PreferenceManager.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <xercesc/util/PlatformUtils.hpp>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace openingtest {

using controlstest::settle;
using controlstest::waitFor;

inline boost::filesystem::path sourceDir()
{
    const char* dir = std::getenv("Q7_TEST_SOURCE_DIR");
    return dir != nullptr ? boost::filesystem::path(dir) : boost::filesystem::path(".");
}

/// Hands every event to the application's event filter with the main window under test.
class AppFilter : public wxEventFilter {
public:
    /// As the application does, the filter drops the window when its link goes: the window's
    /// children still send events while it is torn down.
    explicit AppFilter(MainWindowLink* main) : m_main(main)
    {
        wxEvtHandler::AddFilter(this);
        if (m_main != nullptr) {
            m_main->setGoneCallback([this] { m_main = nullptr; });
        }
    }
    ~AppFilter() override
    {
        wxEvtHandler::RemoveFilter(this);
        if (m_main != nullptr) {
            m_main->setGoneCallback({});
        }
    }
    AppFilter(const AppFilter&) = delete;
    AppFilter& operator=(const AppFilter&) = delete;

    int FilterEvent(wxEvent& event) override { return AppEventFilter::filter(event, m_main); }

private:
    MainWindowLink* m_main;
};

using dialogtest::MessageAnswers;

/// Answers the file dialogs from a list of outcomes (cancelled once the list is used up).
class DialogAnswers {
public:
    DialogAnswers()
    {
        m_previous = Files::setDialogRunner([this](wxFileDialog&) {
            ++asked;
            if (m_answers.empty()) {
                return Files::DialogOutcome{wxID_CANCEL, {}, {}, 0};
            }
            Files::DialogOutcome outcome = m_answers.front();
            m_answers.erase(m_answers.begin());
            return outcome;
        });
    }
    ~DialogAnswers() { Files::setDialogRunner(m_previous); }
    DialogAnswers(const DialogAnswers&) = delete;
    DialogAnswers& operator=(const DialogAnswers&) = delete;

    void choose(const std::vector<boost::filesystem::path>& paths)
    {
        Files::DialogOutcome outcome{wxID_OK, {}, {}, 0};
        for (const auto& path : paths) {
            outcome.paths.Add(wxString(path.wstring()));
        }
        if (!paths.empty()) {
            outcome.directory = wxString(paths.front().parent_path().wstring());
        }
        m_answers.push_back(outcome);
    }

    int asked = 0;

private:
    std::vector<Files::DialogOutcome> m_answers;
    Files::DialogRunner m_previous;
};

class OpeningTest : public ::testing::Test {
protected:
    // The project reader parses with the XML library, which the program initialises at start.
    static void SetUpTestSuite() { xercesc::XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite()
    {
        // A reader frees its tree on a worker, which holds the library until it is collected.
        XmlLoader::waitForReleasedTrees();
        xercesc::XMLPlatformUtils::Terminate();
    }

    OpeningTest()
    {
        controlstest::logToStderr();
        controlstest::useDefaultHotkeys();
        Inits::setMainPrefs(wxString(dir.path().wstring()));
        Inits::setLanguage();
        CrashGuard::getInstance()->setPath(dir.path().string());
        FileHistory::getInstance()->clear();
        mainframetest::useQuietTextViewPlayer();
        main = new MainFrame(wxPoint(0, 0), wxSize(1400, 900));
        main->Move(0, 0);
        project = Project::getActiveProject();
        CommandRegistry::setDefaultStackFor(project);
        status = main->getStatusCtrl();
    }
    ~OpeningTest() override
    {
        main->Destroy();
        testsupport::waitForInputHandled();
        CommandRegistry::unsetDefaultStack();
        FileHistory::getInstance()->clear();
        // The preferences of the next tests live in a folder that outlasts this one.
        static TempDir programPrefs;
        Inits::setMainPrefs(wxString(programPrefs.path().wstring()));
    }

    static wxString text(const char* key) { return languagePrefs->GetPref(key); }

    static boost::filesystem::path v3File(const std::string& name)
    {
        return sourceDir() / "tests" / "import" / "data" / "v3" / name;
    }

    static boost::filesystem::path fixture(const std::string& name)
    {
        return sourceDir() / "tests" / "import" / "fixtures" / name;
    }

    /// Lets the load and the queued operations finish.
    void waitIdle()
    {
        waitFor([this] { return !main->getOpToken().isBusy(); });
        testsupport::waitForInputHandled();
    }

    TempDir dir;
    std::shared_ptr<Project> project;
    MainFrame* main = nullptr;
    StatusCtrl* status = nullptr;
};

}  // namespace openingtest
