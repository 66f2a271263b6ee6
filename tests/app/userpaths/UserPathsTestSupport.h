#pragma once

// The main window as start-up builds it (every library's registration, the window from the
// application's hook, the application's event filter in front of it, both modes enabled), one
// window per test suite, and what a user does with it: clicks on texts and codes, drags over
// text in an editor, keys pressed wherever the focus is.
#include "app/AppHooks.h"
#include "app/ApplicationFilter.h"
#include "app/mainframe/MainFrame.h"
#include "app/mainframe/MainFrameClicks.h"
#include "app/mainframe/MainFrameTestSupport.h"
#include "app/startup/RegisterUserInterface.h"
#include "commands/CodeCommand.h"
#include "commands/CommandRegistry.h"
#include "commands/CommandStack.h"
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/Document.h"
#include "data/DocumentRegistry.h"
#include "data/Memo.h"
#include "data/PassageRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Selection.h"
#include "data/Text.h"
#include "features/FeatureController.h"
#include "gui/controls/Q7GroupedButton.h"
#include "gui/draw/ScrollTestSupport.h"
#include "gui/editor/Block.h"
#include "gui/editorwindow/Editor.h"
#include "gui/managers/CodeManager.h"
#include "gui/managers/ManagerRowsOnScreen.h"
#include "gui/managers/TextManager.h"
#include "gui/painted/rows/PaintedEntity.h"
#include "gui/views/ViewSelector.h"
#include "import/Q7ProjectLoader.h"
#include "settings/PreferenceManager.h"

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <xercesc/util/PlatformUtils.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace userpaths {

/// A text of the user interface in the current language; the key itself before the texts are
/// read.
inline wxString uiText(const char* key)
{
    return languagePrefs != nullptr ? languagePrefs->GetPref(key) : wxString(key);
}

using apptest::ApplicationFilter;
using controlstest::settle;
using controlstest::waitFor;
using mainframetest::FeatureSwitch;

/// The block of the editor's chain that shows `position` of `document`; null when none does.
inline Block* blockOf(Editor* editor, const std::shared_ptr<Document>& document, int position)
{
    for (Block* block = editor->getFirstBlock(); block != nullptr; block = block->getNextBlock()) {
        if (block->getDocument() == document && block->getStart() <= position &&
            position <= block->getEnd()) {
            return block;
        }
    }
    return nullptr;
}

/// The screen point just right of the caret line before `position` of `document`, on the middle
/// of its line; the editor is scrolled to it first when it lies outside the view.
inline wxPoint screenPointAt(Editor* editor, const std::shared_ptr<Document>& document,
                             int position)
{
    Block* block = blockOf(editor, document, position);
    EXPECT_NE(block, nullptr) << "position " << position << " is not shown";
    if (block == nullptr) {
        return {};
    }
    const wxRect caret = block->getCaretRectOn(position);
    const int left = editor->getBlockRect(block).x;
    const int top = editor->getBlockPos(block).y - editor->getScrollPosition();
    return editor->ClientToScreen(wxPoint(left + caret.x + 2, top + caret.y + caret.height / 2));
}

/// The ranges of the editor's selections, in its order.
inline std::vector<Range> selectedRanges(const Editor* editor)
{
    std::vector<Range> ranges;
    for (const auto& selection : editor->getSelections()) {
        ranges.push_back(selection->getRange());
    }
    return ranges;
}

/// The text on the system clipboard; empty when it holds none.
inline wxString clipboardText()
{
    wxTextDataObject data;
    if (wxTheClipboard->Open()) {
        wxTheClipboard->GetData(data);
        wxTheClipboard->Close();
    }
    return data.GetText();
}

inline void setClipboardText(const wxString& text)
{
    if (wxTheClipboard->Open()) {
        wxTheClipboard->SetData(new wxTextDataObject(text));
        wxTheClipboard->Close();
    }
}

/// One main window built by the program's own hooks for all tests of a suite; each test starts
/// with an empty project in analysis mode, the text view shown, no AI features.
class UserPathTest : public ::testing::Test {
public:
    /// The main window as start-up builds it: every library's registration (once), the window
    /// from the application's hook, both modes enabled, shown, its start-up ended, in analysis
    /// mode. The caller destroys it or lets it close.
    static MainFrame* openMainWindow()
    {
        controlstest::logToStderr();
        controlstest::useDefaultHotkeys();
        mainframetest::usePreferencesAndTexts();
        static const bool registered = [] {
            registerUserInterface();
            return true;
        }();
        (void)registered;
        // The text view's player after the registration, which installs the real one.
        mainframetest::useQuietTextViewPlayer();
        const AppHooks& hooks = AppHooks::get();
        auto* window =
            dynamic_cast<MainFrame*>(hooks.createMainWindow(wxPoint(0, 0), wxSize(1600, 1000)));
        if (window == nullptr) {
            return nullptr;
        }
        window->Move(0, 0);
        hooks.enableModes(true);
        window->SetSize(wxSize(1600, 1000));
        controlstest::showAndActivate(window);
        window->finishStartup();
        hooks.setGlobalMode(1);
        window->initHotkeyPlayerController();
        testsupport::waitForInputHandled();
        return window;
    }

protected:
    static void SetUpTestSuite()
    {
        s_main = openMainWindow();
        ASSERT_NE(s_main, nullptr);
        s_filter = new ApplicationFilter(s_main);
    }
    static void TearDownTestSuite()
    {
        delete s_filter;
        s_filter = nullptr;
        if (s_main != nullptr) {
            s_main->Destroy();
            testsupport::waitForInputHandled();
        }
        s_main = nullptr;
    }

    void SetUp() override
    {
        ASSERT_NE(s_main, nullptr);
        main = s_main;
        mainframetest::useMode(GlobalMode::ANALYSIS);
        main->newProject();
        project = Project::getActiveProject();
        ASSERT_NE(project, nullptr);
        texts = MainFrame::getTextManager();
        codes = MainFrame::getCodeManager();
        clickView(371);
        main->Raise();
        testsupport::waitForInputHandled();
    }

    // ---- Project content ----

    std::shared_ptr<Text> addText(const std::wstring& title, const std::wstring& content)
    {
        auto text = DocumentRegistry::createText(title, content, {0}, project);
        DocumentRegistry::insert(text, -1, project, true);
        texts->initManager();
        testsupport::waitForInputHandled();
        return text;
    }
    std::shared_ptr<Code> addCode(const std::wstring& name)
    {
        const auto root = project->getRootCode();
        CodeCommand::createNewCodeCommand(name, root, static_cast<int>(root->getChildren().size()))
            ->execute();
        testsupport::waitForInputHandled();
        return CodeRegistry::getRecent();
    }
    /// The ranges of the code's codings in `document`, in document order.
    static std::vector<Range> codedRanges(const std::shared_ptr<Code>& code,
                                          const std::shared_ptr<Document>& document)
    {
        std::vector<Range> ranges;
        for (const auto& coding : PassageRegistry::getCodings(code)) {
            if (coding->getDocument() == document) {
                ranges.push_back(coding->getRange());
            }
        }
        return ranges;
    }
    /// The count the code's row in the code system shows.
    unsigned shownCount(const std::shared_ptr<Code>& code)
    {
        auto* row = dynamic_cast<PaintedEntity*>(managertest::rowOf(codes, code->getId()));
        EXPECT_NE(row, nullptr);
        return row != nullptr ? row->getItemCount() : 0;
    }

    // ---- The user's input ----

    void clickWindow(wxWindow* window)
    {
        ASSERT_TRUE(window->IsShownOnScreen());
        mainframetest::clickCentre(simulator, window);
    }
    void clickView(int viewId)
    {
        clickWindow(main->getViewSelector()->getTab(viewId));
        ASSERT_TRUE(
            waitFor([&] { return main->getViewSelector()->getSelectedViewId() == viewId; }, 2000));
        testsupport::waitForInputHandled();
    }
    /// A click on the row of a text in the texts panel or of a code in the code system.
    void clickRow(Manager* manager, int businessId, bool twice = false)
    {
        mainframetest::clickManagerRow(simulator, manager, businessId, twice);
    }
    /// Hovers the row of the side panel until its button shows, then clicks that.
    void clickRowButton(Manager* manager, int businessId, ScopeId button)
    {
        Painted* row = managertest::rowOf(manager, businessId);
        ASSERT_NE(row, nullptr);
        const wxRect rect = managertest::rowRect(manager, row);
        const wxPoint hover = manager->getCanvas()->virtualToScreenPos(
            wxPoint(rect.x + rect.width / 3, rect.y + rect.height / 2));
        ASSERT_TRUE(managertest::clickButtonOn(manager, simulator, row, hover, button));
        testsupport::waitForInputHandled();
    }
    void moveTo(const wxPoint& screen)
    {
        ASSERT_TRUE(scrolltest::movePointer(simulator, screen));
        testsupport::waitForInputHandled();
    }
    /// Where a drag from `from` to `to` began and ended, where those places lie now, where the
    /// pointer is and what the editor selected.
    static std::string describeDrag(Editor* editor, const std::shared_ptr<Document>& document,
                                    int from, int to, wxPoint start, wxPoint end)
    {
        const wxPoint startNow = screenPointAt(editor, document, from);
        const wxPoint endNow = screenPointAt(editor, document, to);
        const wxPoint pointer = wxGetMousePosition();
        std::ostringstream out;
        out << "drag from (" << start.x << "," << start.y << ") to (" << end.x << "," << end.y
            << "), those places now (" << startNow.x << "," << startNow.y << ") and (" << endNow.x
            << "," << endNow.y << "), pointer at (" << pointer.x << "," << pointer.y
            << "), selected";
        for (const Range& range : selectedRanges(editor)) {
            out << " " << range.getStart() << "+" << range.getLength();
        }
        return out.str();
    }
    /// Presses the left button before `from` of `document` in the editor, moves in steps and
    /// releases it before `to`: the user's selection of that range.
    void dragOver(Editor* editor, const std::shared_ptr<Document>& document, int from, int to)
    {
        const wxPoint start = screenPointAt(editor, document, from);
        const wxPoint end = screenPointAt(editor, document, to);
        moveTo(start);
        simulator.MouseDown();
        testsupport::waitForInputHandled();
        constexpr int steps = 6;
        for (int i = 1; i <= steps; ++i) {
            moveTo(start + (end - start) * i / steps);
        }
        // A user lets go once the selection has reached the pointer. On a busy machine the
        // editor handles the last steps' motion later than the pointer gets there, and a release
        // sent at once would end the selection a character or two short.
        const Range dragged(std::min(from, to), std::abs(to - from));
        const bool reached = waitFor(
            [&] {
                const std::vector<Range> ranges = selectedRanges(editor);
                return !ranges.empty() && ranges.back() == dragged;
            },
            2000);
        // What the pointer and the text were doing, should the selection not follow.
        EXPECT_TRUE(reached) << describeDrag(editor, document, from, to, start, end);
        simulator.MouseUp();
        testsupport::waitForInputHandled();
    }
    /// The key with the modifiers, pressed and released; then the events are handled.
    void press(int key, int modifiers = wxMOD_NONE)
    {
        simulator.Char(key, modifiers);
        testsupport::waitForInputHandled();
    }

    static MainFrame* s_main;
    static ApplicationFilter* s_filter;

    MainFrame* main = nullptr;
    std::shared_ptr<Project> project;
    TextManager* texts = nullptr;
    CodeManager* codes = nullptr;
    wxUIActionSimulator simulator;
};

/// The window's project as the save key writes it to a file, read back into a project of its
/// own (removed again with this object): what the user's file holds.
class SavedProject {
public:
    /// Saves with the save key (the focus wherever it is) to `file` and reads the file back.
    SavedProject(MainFrame* main, wxUIActionSimulator& simulator, const std::filesystem::path& file)
    {
        std::filesystem::remove(file);
        main->setCurProjectFile(wxString::FromUTF8(file.string()));
        bool saved = false;
        // The save thread reports back through the application's queue, which takes calls only
        // while the main loop runs.
        wxTheApp->CallAfter([&] {
            simulator.Char('S', wxMOD_CONTROL);
            saved = waitFor(
                [&] { return !main->isSaveInProgress() && std::filesystem::exists(file); }, 20000);
            wxTheApp->ExitMainLoop();
        });
        wxTheApp->MainLoop();
        EXPECT_TRUE(saved) << "the save key wrote " << file.string();
        if (!saved) {
            return;
        }
        xercesc::XMLPlatformUtils::Initialize();
        m_project = ProjectRegistry::create();
        Q7ProjectLoader loader(m_project);
        EXPECT_TRUE(loader.loadProject(boost::filesystem::path(file.string())))
            << "the saved file loads";
        xercesc::XMLPlatformUtils::Terminate();
    }
    ~SavedProject()
    {
        if (m_project) {
            ProjectRegistry::remove(m_project);
        }
    }
    SavedProject(const SavedProject&) = delete;
    SavedProject& operator=(const SavedProject&) = delete;

    /// The saved text of that name; null when there is none.
    std::shared_ptr<Text> text(const std::wstring& name) const
    {
        if (!m_project) {
            return nullptr;
        }
        for (const std::shared_ptr<Text>& text : DocumentRegistry::getAllTexts(m_project)) {
            if (text->getName() == name) {
                return text;
            }
        }
        return nullptr;
    }
    /// The memos of the comments on the saved text of that name, in the comments' order, each
    /// with the range of its comment.
    std::vector<std::pair<Range, std::wstring>> memos(const std::wstring& name) const
    {
        std::vector<std::pair<Range, std::wstring>> found;
        const std::shared_ptr<Text> saved = text(name);
        if (!saved) {
            return found;
        }
        for (const auto& comment :
             PassageRegistry::getComments(saved, Range(0, saved->getContentLength()))) {
            for (const auto& memo : comment->getMemos()) {
                found.emplace_back(comment->getRange(), memo->getContent());
            }
        }
        return found;
    }

private:
    std::shared_ptr<Project> m_project;
};

inline MainFrame* UserPathTest::s_main = nullptr;
inline ApplicationFilter* UserPathTest::s_filter = nullptr;

}  // namespace userpaths
