#pragma once

// The job panel and the upload dialog against the local test service: the process-wide
// transcription client logged in there, media files in a temporary folder, file choices
// answered without a person, and pointer helpers for painted elements.
#include "Q7XJobService.h"
#include "Q7XResultService.h"
#include "Q7XService.h"
#include "Q7XTestTuning.h"
#include "data/MediaLengthProbe.h"
#include "data/Q7XJob.h"
#include "gui/controls/Q7Button.h"
#include "gui/dialogs/DialogTestSupport.h"
#include "gui/draw/ScrollTestSupport.h"
#include "gui/filedialogs/Files.h"
#include "gui/painted/PaintedOption.h"
#include "gui/painted/PaintedPanel.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/painted/Q7OptionCanvas.h"
#include "gui/painted/Q7OptionPanel.h"
#include "gui/popups/DropDownCtrl.h"
#include "gui/popups/DropDownPopup.h"
#include "services/transcription/Q7XClient.h"
#include "services/transport/Credentials.h"
#include "services/transport/RequestThreadCheck.h"
#include "services/transport/StatusManager.h"
#include "support/EventWaits.h"
#include "utils/ScopedHook.h"
#include "utils/crypt/CryptUtils.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/uiaction.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace jobstest {

namespace fs = std::filesystem;

/// While it lives, the file dialogs are answered with the paths of `choose`, the oldest first
/// (none left: cancelled), and counted.
class FileChoices {
public:
    FileChoices()
    {
        m_previousRunner = Files::setDialogRunner([this](wxFileDialog&) {
            Files::DialogOutcome outcome;
            outcome.endCode = wxID_CANCEL;
            if (!m_choices.empty()) {
                outcome.endCode = wxID_OK;
                outcome.paths = m_choices.front();
                m_choices.erase(m_choices.begin());
            }
            ++m_dialogs;
            return outcome;
        });
    }
    ~FileChoices() { Files::setDialogRunner(m_previousRunner); }
    FileChoices(const FileChoices&) = delete;
    FileChoices& operator=(const FileChoices&) = delete;

    /// The next file choice answers with these paths.
    void choose(const std::vector<wxString>& paths)
    {
        wxArrayString list;
        for (const wxString& path : paths) {
            list.Add(path);
        }
        m_choices.push_back(list);
    }
    /// The file dialogs shown so far.
    int dialogs() const { return m_dialogs; }

private:
    std::vector<wxArrayString> m_choices;
    int m_dialogs = 0;
    Files::DialogRunner m_previousRunner;
};

/// Fresh preferences and English texts (from `DialogTest`), the client logged in at a test
/// service of its own, and the file choices answered from `choose` (none left: cancelled).
class ServiceTest : public dialogtest::DialogTest {
protected:
    static void SetUpTestSuite() { Q7XTestTuning::install(); }
    static void TearDownTestSuite() { Q7XTestTuning::remove(); }

    ServiceTest()
    {
        fs::create_directories(folder() / "media");
        client = Q7XClient::getInstance();
        client->clearServers();
        client->addServer(service.baseUrl());
        client->setJobPath((folder() / "jobs").string());
        AppCredentialsProvider::getInstance()->setClientCredentials(credentials());
    }
    ~ServiceTest() override
    {
        if (client->isLoggedIn()) {
            const RequestThreadCheck::Allowance direct;
            client->logout();
        }
        client->joinWorkerThreads();
        client->reopenWorkerThreads();
        wxTheApp->ProcessPendingEvents();
        client->clearServers();
        StatusManager::getInstance()->reset();
    }

    fs::path folder() const { return fs::path(m_dir.path().string()); }
    Credentials credentials() const
    {
        return Credentials(service.user(), SecretValue::fromUtf8(service.password()));
    }
    /// The test's own calls of the client, outside every window, wait on the main thread.
    void login()
    {
        const RequestThreadCheck::Allowance direct;
        client->login(credentials());
        ASSERT_TRUE(client->isLoggedIn());
        settleJobs();
    }
    /// A media file of `seconds` bytes in the temporary folder; its full path.
    wxString media(const std::string& name, int seconds = 4)
    {
        const fs::path path = folder() / "media" / name;
        std::ofstream(path, std::ios::binary)
            << std::string(static_cast<std::size_t>(seconds), 'x');
        return wxString(path.wstring());
    }
    /// Lets the uploads end and the main thread take their events.
    void settleJobs()
    {
        client->joinWorkerThreads();
        client->reopenWorkerThreads();
        testsupport::waitForInputHandled();
    }
    /// One status poll on the main thread and its events.
    void poll()
    {
        const RequestThreadCheck::Allowance direct;
        client->updateJobs(client->getJobs());
        testsupport::waitForInputHandled();
    }

    // Media are files not ending in ".txt"; each byte is one second.
    ScopedHook<MediaLengthProbe::Probe> probe{
        &MediaLengthProbe::setProbe, [](const std::wstring& path) -> std::optional<std::int64_t> {
            if (path.ends_with(L".txt")) {
                return std::nullopt;
            }
            return static_cast<std::int64_t>(fs::file_size(path)) * 1000;
        }};
    ScopedHook<std::function<Q7XJob::KeyPair()>> keys{
        &Q7XJob::setKeyPairFactory, [] { return CryptUtils::createQ7XKeyPair(); }};
    TestService service;
    Q7XService session{service};
    Q7XJobService jobService{service};
    Q7XResultService results{service, jobService};
    Q7XClient* client = nullptr;
    /// The next file choice answers with these paths.
    void choose(std::initializer_list<wxString> paths) { fileChoices.choose(paths); }

    FileChoices fileChoices;
    wxUIActionSimulator simulator;
};

/// The screen rectangle of the element's scope on the canvas; empty when it has none.
inline wxRect screenRectOf(Q7Canvas* canvas, const PaintedPanel& panel, Painted* element,
                           ScopeId id)
{
    const auto scope = panel.findScope(PaintedScope(element, wxRect(), id));
    if (!scope) {
        return wxRect();
    }
    // A nested panel's scopes are kept in its own coordinates.
    const wxRect rect = panel.relToParent(scope->getRect());
    return wxRect(canvas->virtualToScreenPos(rect.GetPosition()), rect.GetSize());
}

/// Moves the real pointer to the middle of the element's scope and clicks there.
inline bool clickOn(wxUIActionSimulator& simulator, Q7Canvas* canvas, const PaintedPanel& panel,
                    Painted* element, ScopeId id)
{
    const wxRect rect = screenRectOf(canvas, panel, element, id);
    if (rect.IsEmpty() ||
        !scrolltest::movePointer(simulator, rect.GetPosition() + rect.GetSize() / 2)) {
        return false;
    }
    simulator.MouseClick();
    testsupport::waitForInputHandled();
    return true;
}

/// Clicks the middle of a window with the real pointer.
inline void clickWindow(wxUIActionSimulator& simulator, wxWindow* window)
{
    // A button the last poll has just shown (such as "Add all") takes its place only when the
    // toolkit lays it out, which a busy machine does later: the click waits until it is there.
    dialogtest::movePointerOver(simulator, window,
                                [](const wxRect& area) { return area.GetPosition() + area.GetSize() / 2; });
    simulator.MouseClick();
    testsupport::waitForInputHandled();
}

/// Opens the drop-down with its arrow button and clicks the option's row in its list.
inline bool chooseOption(wxUIActionSimulator& simulator, DropDownCtrl* control, int index)
{
    clickWindow(simulator, control->getButton());
    if (!controlstest::waitFor([control] { return control->isPopupShown(); })) {
        return false;
    }
    testsupport::waitForInputHandled();
    Q7OptionCanvas* canvas = control->getPopup()->getOptionPanel()->getCanvas();
    const auto& rows = canvas->getSizer()->getSizerItems();
    if (rows.size() <= static_cast<std::size_t>(index)) {
        return false;
    }
    const wxRect row = std::next(rows.begin(), index)->getLayoutResult().getClientBoundaries();
    scrolltest::movePointer(simulator,
                            canvas->ClientToScreen(row.GetPosition() + row.GetSize() / 2));
    testsupport::waitForInputHandled();
    simulator.MouseClick();
    return controlstest::waitFor([control] { return !control->isPopupShown(); });
}

}  // namespace jobstest
