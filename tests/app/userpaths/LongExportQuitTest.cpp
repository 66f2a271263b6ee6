// The quit during the long exports of one text and during a long copy, through the main window
// as start-up builds it: the subtitles of a long text, those of all texts and the case summaries
// while the copy they are written from is made, its print view and Ctrl+A, Ctrl+C of it,
// each quit by the quit key, the window's close, SIGTERM and SIGINT while it runs. The window is
// gone soon after; no notice opens after the quit; no file, no part of one and no print page is
// left, no viewer is started, and the clipboard holds what it held before. The rows are rows of
// the quit table over the program's waits and run through its runner. Keys typed during an
// export are refused, and the status line says so.
#include "app/mainframe/MainCommandIds.h"
#include "app/mainframe/PrintView.h"
#include "app/userpaths/LongWorkQuitSupport.h"
#include "app/userpaths/QuitTable.h"
#include "app/userpaths/UserPathsTestSupport.h"
#include "commands/CommandRegistry.h"
#include "gui/draw/WindowCapture.h"
#include "gui/editorwindow/Editor.h"
#include "gui/textview/TextViewArea.h"
#include "support/TempDir.h"
#include "utils/LongWork.h"
#include "utils/ScopedHook.h"

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace fs = boost::filesystem;

using namespace longworkquit;
using quittable::Row;
using quittable::runTable;
using quittable::uiText;

namespace {

/// Records the pages it is asked to show, and shows none.
class RecordingOpener : public SystemOpener {
public:
    explicit RecordingOpener(std::shared_ptr<std::vector<wxString>> paths)
        : m_paths(std::move(paths))
    {
    }
    bool open(const wxString& path, Failed) override
    {
        m_paths->push_back(path);
        return true;
    }

private:
    std::shared_ptr<std::vector<wxString>> m_paths;
};

/// The temporary folder moved to `folder` for the lifetime of the object.
class TemporaryFolderAt {
public:
    explicit TemporaryFolderAt(const fs::path& folder)
    {
        const char* previous = std::getenv("TMPDIR");
        m_previous = previous != nullptr ? previous : "";
        setenv("TMPDIR", folder.c_str(), 1);
    }
    ~TemporaryFolderAt()
    {
        if (m_previous.empty()) {
            unsetenv("TMPDIR");
        } else {
            setenv("TMPDIR", m_previous.c_str(), 1);
        }
    }
    TemporaryFolderAt(const TemporaryFolderAt&) = delete;
    TemporaryFolderAt& operator=(const TemporaryFolderAt&) = delete;

private:
    std::string m_previous;
};

/// A long work whose text is `key`'s.
std::function<bool(const LongWork&)> workOf(const char* key)
{
    return [key](const LongWork& work) { return work.getText() == uiText(key); };
}

/// Runs the export `command` of the main window with the quit asked for at the second answer of
/// the window during it; what must live until the window is gone.
std::shared_ptr<QuitInLongWork> exportWithQuit(MainFrame* window, int command,
                                               const std::function<void()>& quit)
{
    auto inExport = std::make_shared<QuitInLongWork>(workOf("EXPORT_RUNNING"), quit, 2);
    wxCommandEvent event(wxEVT_BUTTON, command);
    window->ProcessWindowEvent(event);
    EXPECT_TRUE(inExport->taken()) << "the export had the quit";
    return inExport;
}

/// Keeps what a row needs until the window is gone.
template <typename... Kept> std::shared_ptr<void> keep(Kept... kept)
{
    return std::make_shared<std::tuple<Kept...>>(std::move(kept)...);
}

}  // namespace

TEST(LongExportQuitTest, AQuitEndsTheSubtitlesThePrintViewAndTheCopyOfALongText)
{
    TempDir dir;
    const fs::path subtitles = dir / "subtitles" / "Interview.srt";
    const fs::path pages = dir / "pages";
    const fs::path archive = dir / "archive" / "Subtitles.zip";
    fs::create_directories(archive.parent_path());
    const fs::path summaries = dir / "summaries" / "Case summaries.docx";
    fs::create_directories(summaries.parent_path());
    fs::create_directories(subtitles.parent_path());
    fs::create_directories(pages);
    const auto opened = std::make_shared<std::vector<wxString>>();
    const wxString held = "held before the copy";
    std::vector<Row> rows = {
        {"the subtitles of a long text",
         false,
         {},
         [&](MainFrame* window, const std::function<void()>& quit) -> std::shared_ptr<void> {
             const std::shared_ptr<Text> text = showTranscript(window, 1000);
             wxUIActionSimulator simulator;
             // The export takes the text clicked last in the texts panel.
             mainframetest::clickManagerRow(simulator, MainFrame::getTextManager(), text->getId());
             testsupport::waitForInputHandled();
             const auto chooses = std::make_shared<Chooses>(subtitles);
             return keep(chooses, exportWithQuit(window, MainCommandId::EXPORT_TEXT_SRT, quit));
         },
         [&] {
             // Nothing half-written: the folder holds neither the subtitles nor a part of them.
             EXPECT_EQ(filesIn(subtitles.parent_path()), std::vector<std::string>{});
         },
         {},
         true},
        {"all texts as subtitles, while the copy they are written from is made",
         false,
         {},
         [&](MainFrame* window, const std::function<void()>& quit) -> std::shared_ptr<void> {
             showTranscript(window, 1000);
             const auto chooses = std::make_shared<Chooses>(archive);
             // The copy is the work without a text of its own that a quit lets finish.
             auto inCopy = std::make_shared<QuitInLongWork>(
                 [](const LongWork& work) {
                     return work.getText().empty() && work.getOnQuit() == LongWork::OnQuit::FINISH;
                 },
                 quit);
             wxCommandEvent event(wxEVT_BUTTON, MainCommandId::EXPORT_ALL_TEXTS_SRT);
             window->ProcessWindowEvent(event);
             EXPECT_TRUE(inCopy->taken()) << "the copy had the quit";
             return keep(chooses, inCopy);
         },
         [&] {
             // The export did not begin: no archive and no part of one.
             EXPECT_EQ(filesIn(archive.parent_path()), std::vector<std::string>{});
         },
         {},
         true},
        {"the case summaries, while the copy they are written from is made",
         false,
         {},
         [&](MainFrame* window, const std::function<void()>& quit) -> std::shared_ptr<void> {
             showTranscript(window, 1000);
             const auto chooses = std::make_shared<Chooses>(summaries);
             auto inCopy = std::make_shared<QuitInLongWork>(
                 [](const LongWork& work) {
                     return work.getText().empty() && work.getOnQuit() == LongWork::OnQuit::FINISH;
                 },
                 quit);
             wxCommandEvent event(wxEVT_BUTTON, MainCommandId::EXPORT_CASE_SUMMARIES);
             window->ProcessWindowEvent(event);
             EXPECT_TRUE(inCopy->taken()) << "the copy had the quit";
             return keep(chooses, inCopy);
         },
         [&] {
             // The export did not begin: no document and no part of one.
             EXPECT_EQ(filesIn(summaries.parent_path()), std::vector<std::string>{});
         },
         {},
         true},
        {"the print view of a long text",
         false,
         {},
         [&](MainFrame* window, const std::function<void()>& quit) -> std::shared_ptr<void> {
             showTranscript(window, 1000);
             opened->clear();
             const auto opener = std::make_shared<ScopedHook<std::unique_ptr<SystemOpener>>>(
                 &setSystemOpener, std::make_unique<RecordingOpener>(opened));
             const auto folder = std::make_shared<TemporaryFolderAt>(pages);
             return keep(opener, folder, exportWithQuit(window, MainCommandId::EXPORT_XHTML, quit));
         },
         [&] {
             EXPECT_TRUE(opened->empty()) << "no viewer was started";
             EXPECT_EQ(filesIn(pages), std::vector<std::string>{}) << "no page is left";
         },
         {},
         true},
    };
    // A copy and a cut of the whole text: stopped, the clipboard holds what it held, and the cut
    // deleted nothing (a deletion would ask to save the change).
    std::shared_ptr<Text> copied;
    std::wstring before;
    for (const char key : {'c', 'x'}) {
        rows.push_back(
            {key == 'c' ? "Ctrl+A, Ctrl+C of a long text" : "Ctrl+A, Ctrl+X of a long text",
             false,
             {},
             [&, key](MainFrame* window,
                      const std::function<void()>& quit) -> std::shared_ptr<void> {
                 // Long enough to be copied as long work.
                 const std::shared_ptr<Text> text = showTranscript(window, 5000);
                 copied = text;
                 before = text->getContent();
                 userpaths::setClipboardText(held);
                 Editor* editor = window->getTextViewArea()->getEditor();
                 wxUIActionSimulator simulator;
                 EXPECT_TRUE(userpaths::waitFor(
                     [&] { return userpaths::blockOf(editor, text, 0) != nullptr; }, 4000));
                 simulator.MouseMove(userpaths::screenPointAt(editor, text, 0));
                 simulator.MouseClick();
                 testsupport::waitForInputHandled();
                 simulator.Char('a', wxMOD_CONTROL);
                 testsupport::waitForInputHandled();
                 EXPECT_EQ(userpaths::selectedRanges(editor),
                           std::vector<Range>{Range(0, text->getContentLength())});
                 // The window as it shows the copy, once: the status line says "Copying…".
                 const auto shoot = [window, key, quit] {
                     static bool shot = false;
                     if (key == 'c' && !shot) {
                         shot = true;
                         wxInitAllImageHandlers();
                         const wxString folder = mainframetest::testData("../build/screenshots");
                         wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
                         const wxImage picture = WindowCapture::captureClientArea(window);
                         EXPECT_TRUE(picture.IsOk() && picture.SaveFile(folder + "/long-copy.png",
                                                                        wxBITMAP_TYPE_PNG));
                     }
                     quit();
                 };
                 auto inCopy = std::make_shared<QuitInLongWork>(workOf("COPY_RUNNING"), shoot, 2);
                 simulator.Char(key, wxMOD_CONTROL);
                 return inCopy;
             },
             [&] {
                 EXPECT_EQ(userpaths::clipboardText(), held) << "the clipboard as it was";
                 EXPECT_TRUE(copied->getContent() == before) << "the text as it was";
                 copied.reset();
                 // The suites after this one start with an empty clipboard.
                 if (wxTheClipboard->Open()) {
                     wxTheClipboard->Clear();
                     wxTheClipboard->Close();
                 }
             },
             {},
             true});
    }
    runTable(rows);
}

// Letters typed into the text while its subtitles are written stay out of the text, and the
// status line says once the export is done that the keys were ignored; the export itself is
// written whole.
TEST(LongExportQuitTest, KeysTypedDuringAnExportAreRefusedAndTheStatusLineSaysSo)
{
    TempDir dir;
    const fs::path subtitles = dir / "Interview.srt";
    // At the export's first answer, and after its last step, as it ends.
    for (const int at : {1, InputInLongWork::AT_END}) {
        SCOPED_TRACE(at == InputInLongWork::AT_END ? "letters as the export ends"
                                                   : "letters while it writes");
        fs::remove(subtitles);
        MainFrame* window = userpaths::UserPathTest::openMainWindow();
        ASSERT_NE(window, nullptr);
        window->newProject();
        const std::shared_ptr<Text> text = showTranscript(window, 1000);
        // The export takes the text clicked last in the texts panel; the keys go to the editor.
        wxUIActionSimulator simulator;
        mainframetest::clickManagerRow(simulator, MainFrame::getTextManager(), text->getId());
        testsupport::waitForInputHandled();
        Editor* editor = window->getTextViewArea()->getEditor();
        ASSERT_TRUE(editorTakesKeys(editor, text));
        const std::wstring before = text->getContent();
        {
            const Chooses chooses(subtitles);
            const InputInLongWork input(
                workOf("EXPORT_RUNNING"), [] { wxUIActionSimulator().Text("xyz"); }, at, true);
            wxCommandEvent command(wxEVT_BUTTON, MainCommandId::EXPORT_TEXT_SRT);
            window->ProcessWindowEvent(command);
            EXPECT_TRUE(input.given());
        }
        EXPECT_TRUE(saysKeysIgnored(window));
        testsupport::waitForInputHandled();
        editor->writeBuffer();
        EXPECT_TRUE(text->getContent() == before) << "no letter went into the text";
        EXPECT_TRUE(fs::exists(subtitles) && fs::file_size(subtitles) > 0)
            << "the subtitles were written";
        CommandRegistry::setDirty(Project::getActiveProject(), false);
        window->Destroy();
        testsupport::waitForInputHandled();
    }
}
