// The print view through the real main window: the XHTML of the selected text lands in a fresh
// owner-only folder and the recorded opener gets exactly that path; a failed write starts no
// viewer and leaves nothing behind.
#include "MainFrameTestSupport.h"

#include "app/mainframe/PrintView.h"
#include "app/mainframe/SidePanelManagers.h"
#include "data/Text.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/dialogs/DialogTestSupport.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/toolbar/ToolBar.h"
#include "gui/toolbar/ToolBarIds.h"
#include "support/TempDir.h"

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>

#include <sys/stat.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using dialogtest::WhenShown;
using mainframetest::MainFrameTest;

namespace {

// Returns true for every path, so the print view takes the page as opened although no program
// starts. The list belongs to the caller, because the opener is handed over as a unique_ptr and
// the test could not read the paths back from it.
class RecordingOpener : public SystemOpener {
public:
    explicit RecordingOpener(std::vector<wxString>* paths) : m_paths(paths) {}
    bool open(const wxString& path, Failed /*failed*/) override
    {
        m_paths->push_back(path);
        return true;
    }

private:
    std::vector<wxString>* m_paths;
};

/// An opener that finds no program to open the page with.
class MissingOpener : public SystemOpener {
public:
    bool open(const wxString&, Failed) override { return false; }
};

/// Reads the lines of a shown message into `told` and closes it.
std::function<void(MessageDlg*)> readAndClose(wxString& told)
{
    // `told` is held by reference and has to outlive the returned function. The tests declare it
    // before the WhenShown object, which is therefore destroyed first.
    return [&told](MessageDlg* dialog) {
        for (Q7ExtendedLabel* label : dialog->getLabels()) {
            told += label->getLabelText() + "\n";
        }
        dialog->close(wxID_OK);
    };
}

// Throws before any path is returned, so printView() has to turn the exception into an empty path
// and clear up its folder by itself.
class FailingWriter : public PrintDocumentWriter {
public:
    std::string write(const std::shared_ptr<Project>&, const std::shared_ptr<Text>&) override
    {
        throw std::runtime_error("renderer failed");
    }
};

/// The main window with the temporary folder moved to a path with a space, an apostrophe and a
/// double quote, and the opener replaced by a recorder.
class MainFramePrintTest : public MainFrameTest {
protected:
    MainFramePrintTest()
    {
        const char* previous = std::getenv("TMPDIR");
        // The value is copied because the pointer from getenv() may no longer hold once setenv()
        // changes the variable. An unset variable is kept as an empty string.
        m_previousTmp = previous != nullptr ? previous : "";
        // The space and both kinds of quote would break a path that went through a shell command
        // without escaping.
        m_tmp = wxString::FromUTF8(m_root.path().string()) + "/print it's \"here\"";
        wxFileName::Mkdir(m_tmp, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        setenv("TMPDIR", m_tmp.utf8_str(), 1);
        // The recorder keeps a pointer to `opened`. As a member the list is already constructed
        // here, and the destructor puts the previous opener back before the list goes.
        m_previousOpener = setSystemOpener(std::make_unique<RecordingOpener>(&opened));
        showAt(1400, 900);
    }
    ~MainFramePrintTest() override
    {
        setSystemOpener(std::move(m_previousOpener));
        setPrintDocumentWriter(nullptr);
        // Empty stands for "was not set": the variable is removed, since an empty value is a
        // different state for a program that reads it.
        if (m_previousTmp.empty()) {
            unsetenv("TMPDIR");
        } else {
            setenv("TMPDIR", m_previousTmp.c_str(), 1);
        }
    }

    /// The names directly inside the temporary folder.
    std::vector<wxString> tmpEntries() const
    {
        std::vector<wxString> names;
        wxDir dir(m_tmp);
        wxString name;
        // wxDir leaves out "." and ".." unless asked for them. In an empty folder GetFirst()
        // returns false and the list stays empty.
        for (bool more = dir.GetFirst(&name); more; more = dir.GetNext(&name)) {
            names.push_back(name);
        }
        return names;
    }

    TempDir m_root;
    wxString m_tmp;
    std::string m_previousTmp;
    std::unique_ptr<SystemOpener> m_previousOpener;
    std::vector<wxString> opened;
};

TEST_F(MainFramePrintTest, TheSelectedTextIsWrittenPrivatelyAndOpenedByItsPath)
{
    TextManager* texts = MainFrame::getTextManager();
    const std::shared_ptr<Text> first = texts->newText(false, false, "/media/Interview <A>.mp3");
    // Not part of the selection made below, so its title must be missing from the page.
    texts->newText(false, false, "/media/Interview B.mp3");
    texts->select(first);

    const wxString one = main->printView();
    const wxString two = main->printView();
    ASSERT_FALSE(one.empty());
    ASSERT_FALSE(two.empty());
    EXPECT_NE(one, two) << "two runs write two files";
    EXPECT_EQ(opened, (std::vector<wxString>{one, two})) << "the path arrives unchanged";
    for (const wxString& path : {one, two}) {
        SCOPED_TRACE(path.utf8_string());
        const wxFileName file(path);
        EXPECT_TRUE(path.StartsWith(m_tmp + "/"));
        EXPECT_EQ(file.GetExt(), "html");
        struct stat folder {};
        ASSERT_EQ(::stat(file.GetPath().utf8_str(), &folder), 0);
        // The mask drops the file type bits that st_mode carries beside the permissions.
        EXPECT_EQ(folder.st_mode & 0777, 0700u) << "owner-only folder";
        wxString content;
        ASSERT_TRUE(wxFFile(path).ReadAll(&content, wxConvUTF8));
        EXPECT_TRUE(content.Contains("XHTML 1.0 Strict"));
        EXPECT_TRUE(content.Contains("Interview &lt;A&gt;")) << "the first selected text";
        EXPECT_TRUE(content.Contains("<div id=\"Codesystem\">")) << "the full print page";
        EXPECT_FALSE(content.Contains("Interview B"));
    }
    // Only the two private folders: no empty placeholder files beside them.
    EXPECT_EQ(tmpEntries().size(), 2u);
}

TEST_F(MainFramePrintTest, WithoutAProgramToOpenItTheUserLearnsWhereThePageIs)
{
    TextManager* texts = MainFrame::getTextManager();
    texts->select(texts->newText(false, false, "/media/Interview E.mp3"));
    setSystemOpener(std::make_unique<MissingOpener>());
    wxString told;
    // Must be waiting before printView() runs: the message is shown and closed during that call,
    // so `told` is complete when it returns.
    WhenShown<MessageDlg> message(readAndClose(told));
    const wxString path = main->printView();
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(wxFileName::FileExists(path)) << "the page stays where it was written";
    EXPECT_TRUE(told.Contains(path)) << told;
    EXPECT_TRUE(told.Contains("web browser")) << told;
}

TEST_F(MainFramePrintTest, ADesktopOpenerThatFailsIsToldWithWhereThePageIs)
{
    TextManager* texts = MainFrame::getTextManager();
    texts->select(texts->newText(false, false, "/media/Interview F.mp3"));
    // The desktop's own opener, found on a search path the test sets.
    setSystemOpener(nullptr);
    const char* previousPath = std::getenv("PATH");
    const std::string savedPath = previousPath != nullptr ? previousPath : "";
    // A null script leaves the folder without an xdg-open. Otherwise the script takes its place,
    // and its exit status 3 is the failure to be reported.
    const struct {
        const char* name;
        const char* script;
        const char* told;
    } cases[] = {
        {"no opener installed", nullptr, "No program was found"},
        // As xdg-open ends when the desktop has no browser for the page.
        {"the opener finds no program", "#!/bin/sh\nexit 3\n", "no program opened it"},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString bin = m_tmp + wxString::Format("/bin%d", index++);
        wxFileName::Mkdir(bin, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        if (c.script != nullptr) {
            const wxString opener = bin + "/xdg-open";
            // The temporary wxFFile closes at the end of this statement, so the script is complete
            // on disk before it is made executable and run.
            wxFFile(opener, "w").Write(wxString::FromUTF8(c.script));
            ::chmod(opener.utf8_str(), 0700);
        }
        // Without a script the search path is the empty folder alone, so an xdg-open installed on
        // the machine is not found. With one, the new folder comes first and its script wins over
        // an installed one.
        setenv("PATH", (bin + (c.script != nullptr ? ":" + savedPath : "")).utf8_str(), 1);
        wxString told;
        WhenShown<MessageDlg> message(readAndClose(told));
        const wxString path = main->printView();
        ASSERT_FALSE(path.empty());
        // The script's exit status can arrive after printView() has returned, so the message is
        // waited for, up to ten seconds, before `told` is read.
        EXPECT_TRUE(dialogtest::waitFor([&message] { return message.sawDialog(); }, 10000));
        EXPECT_TRUE(told.Contains(c.told)) << told;
        EXPECT_TRUE(told.Contains(path)) << told;
        EXPECT_TRUE(wxFileName::FileExists(path)) << "the page stays where it was written";
    }
    setenv("PATH", savedPath.c_str(), 1);
}

TEST_F(MainFramePrintTest, AFailedWriteStartsNoViewerAndLeavesNothingBehind)
{
    TextManager* texts = MainFrame::getTextManager();
    texts->select(texts->newText(false, false, "/media/Interview C.mp3"));
    setPrintDocumentWriter(std::make_unique<FailingWriter>());
    // The empty path is how the caller learns of the failure; the writer's exception must not come
    // out of printView().
    EXPECT_TRUE(main->printView().empty());
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(tmpEntries().empty()) << "the private folder is removed again";
}

TEST_F(MainFramePrintTest, ThePrintEntryOfTheToolBarReachesTheMainWindow)
{
    TextManager* texts = MainFrame::getTextManager();
    texts->select(texts->newText(false, false, "/media/Interview D.mp3"));
    // As the export popup posts a chosen entry to its tool bar.
    ToolBar* toolBar = main->getToolBar();
    wxCommandEvent chosen(wxEVT_BUTTON, ToolBarId::EXPORT_XHTML);
    chosen.SetEventObject(toolBar);
    // ProcessEvent() runs the handlers before it returns, so the page must be written and its path
    // recorded by the next line.
    toolBar->GetEventHandler()->ProcessEvent(chosen);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(wxFileName::FileExists(opened.front()));
}

}  // namespace
