// A search bar over three editors of one view on a shown frame: stepping from editor to editor,
// one editor with and without wrapping, replace all in one undo step and editors leaving.
#include "gui/views/SearchBarEditorController.h"

#include "commands/CommandRegistry.h"
#include "data/DocumentRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Selection.h"
#include "data/Text.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/draw/WindowCapture.h"
#include "gui/editorwindow/Editor.h"
#include "gui/editorwindow/PreferenceEditorController.h"
#include "gui/views/SearchBar.h"
#include "settings/HotkeyManager.h"
#include "settings/Inits.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include "gui/controls/ControlsTestSupport.h"
#include "gui/dialogs/MessageAnswers.h"
#include "support/EventWaits.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include <array>
#include <memory>
#include <string>

namespace {

// Puts one SearchBarEditorController between a search bar and three editors that stand one below
// the other in a frame. The contents are chosen so that "cat" occurs at 4 and 19 in the first
// text, nowhere in the second and at 9 in the third, three hits in all. Tests either call the
// controller's handlers directly, through search() for the term, or type and click on the shown
// bar. Results are read back as "editor@start" from selectedHit() and, after replacing, from the
// texts themselves.
class SearchBarEditorControllerTest : public ::testing::Test {
protected:
    // Sets the shared state before the windows that use it: the editor preferences are exchanged
    // before an Editor exists, and the project has a default command stack before any replacing.
    // The controller gets the bar first and the editors after their texts are rendered.
    SearchBarEditorControllerTest() : m_editorPrefs(wxString::FromUTF8((m_dir / "e.pref").string()))
    {
        controlstest::logToStderr();
        controlstest::useDefaultHotkeys();
        Inits::setMainPrefs(wxString(m_dir.path().string() + "/"));
        Inits::setLanguage();
        m_editorPrefs.Add(PREFID_EDITOR_GLOBAL_ZOOM_PERCENT, 100, true);
        // The preferences replaced here are kept, because the controller is a shared instance and
        // the destructor has to put them back.
        m_previousPrefs = PreferenceEditorController::getInstance().setPreferences(&m_editorPrefs);
        Project::setActiveProject(project);
        CommandRegistry::setDefaultStackFor(project);
        frame = new wxFrame(nullptr, wxID_ANY, "find", wxPoint(40, 40), wxSize(900, 700));
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        bar = new SearchBar(frame);
        sizer->Add(bar, 0, wxEXPAND);
        const std::array<const wchar_t*, 3> contents = {L"one cat here and a cat there",
                                                        L"no animal at all", L"the last cat"};
        for (std::size_t i = 0; i < contents.size(); ++i) {
            texts[i] = DocumentRegistry::createText(L"T" + std::to_wstring(i),
                                                    std::wstring(contents[i]), {0}, project);
            DocumentRegistry::insert(texts[i], -1, project, false);
            editors[i] = new Editor(frame, wxID_ANY, THEME_VIEW_EDITOR);
            sizer->Add(editors[i], 1, wxEXPAND);
        }
        frame->SetSizer(sizer);
        frame->Show();
        frame->Layout();
        for (std::size_t i = 0; i < editors.size(); ++i) {
            editors[i]->addText(texts[i], 0, 0, false, nullptr);
            editors[i]->renderAll(false, "");
        }
        testsupport::waitForInputHandled();
        controller.setSearchBar(bar);
        for (Editor* editor : editors) {
            controller.addEditor(editor);
        }
    }
    // Undoes the setup from the windows back to the data. The controller lets go of the editors
    // before the frame deletes them, and the former preferences return only after that, while
    // m_editorPrefs still exists.
    ~SearchBarEditorControllerTest() override
    {
        controller.removeAllEditors();
        frame->Destroy();
        testsupport::waitForInputHandled();
        PreferenceEditorController::getInstance().setPreferences(m_previousPrefs);
        CommandRegistry::unsetDefaultStack();
        Project::setActiveProject(nullptr);
        ProjectRegistry::remove(project);
    }

    // Changes only the term and keeps the bar's other search settings, then calls the handler that
    // reacts to a changed value, so tests need no typing.
    void search(const std::wstring& term)
    {
        SearchBarData data = bar->getData();
        data.term = term;
        bar->setData(data);
        controller.onSearchBarValueChange(SearchActionSlotData{bar});
    }
    /// The editor and range of the hit the current editor selected ("-" without one).
    std::string selectedHit() const
    {
        Editor* current = controller.getCurrentEditor();
        // Needs exactly one selection: no editor, no selection or several all give "-", which
        // matches none of the expected hits.
        if (current == nullptr || current->getSelections().size() != 1) {
            return "-";
        }
        // The distance from the array's start is the editor's number, so a hit at 9 in the third
        // editor reads "2@9".
        const auto index = std::find(editors.begin(), editors.end(), current) - editors.begin();
        const Range range = current->getSelections().front()->getRange();
        return std::to_string(index) + "@" + std::to_string(range.getStart());
    }

    // Must stay before m_editorPrefs, whose file path is built from it in the initialiser list;
    // members are initialised in the order of declaration.
    TempDir m_dir;
    PreferenceManager m_editorPrefs;
    PreferenceManager* m_previousPrefs = nullptr;
    std::shared_ptr<Project> project = ProjectRegistry::create();
    std::array<std::shared_ptr<Text>, 3> texts;
    std::array<Editor*, 3> editors{};
    wxFrame* frame = nullptr;
    SearchBar* bar = nullptr;
    // Declared last and so destroyed first. By then the destructor body has already removed its
    // editors.
    SearchBarEditorController controller;
};

}  // namespace

// Steps through all three hits and over the end. The second editor is passed over because it has
// no hit, and both directions wrap between the last editor and the first.
TEST_F(SearchBarEditorControllerTest, NextAndPreviousRunThroughTheEditorsAndComeBackAround)
{
    search(L"cat");
    EXPECT_EQ(selectedHit(), "0@4") << "the first hit of the current editor";
    EXPECT_EQ(bar->getData().term, L"cat");

    const char* const forward[] = {"0@19", "2@9", "0@4"};
    for (const char* expected : forward) {
        controller.gotoNextSearchResult(SearchBarEditorController::NEXT);
        EXPECT_EQ(selectedHit(), expected) << "the second editor has none";
    }
    controller.gotoNextSearchResult(SearchBarEditorController::PREV);
    EXPECT_EQ(selectedHit(), "2@9") << "backwards from the first hit: the last editor's last";
}

// With two editors removed, only the hits at 4 and 19 are left. At the second one the bar's
// setting decides: without wrapping the selection stays, with it the search returns to 4.
TEST_F(SearchBarEditorControllerTest, OneEditorWrapsAsTheBarSays)
{
    controller.removeEditor(editors[1]);
    controller.removeEditor(editors[2]);
    search(L"cat");
    controller.gotoNextSearchResult(SearchBarEditorController::NEXT);
    ASSERT_EQ(selectedHit(), "0@19");

    bar->setWrapAround(false);
    controller.gotoNextSearchResult(SearchBarEditorController::NEXT);
    EXPECT_EQ(selectedHit(), "0@19") << "no further hit without wrapping";

    bar->setWrapAround(true);
    controller.gotoNextSearchResult(SearchBarEditorController::NEXT);
    EXPECT_EQ(selectedHit(), "0@4");
}

// Replaces in two different texts by one call. A single undo has to restore both, so the changes
// must form one step on the command stack.
TEST_F(SearchBarEditorControllerTest, ReplaceAllOverTheEditorsIsOneUndoStep)
{
    search(L"cat");
    bar->getReplacementField()->setValue("dog");
    controller.onSearchBarReplaceAll(SearchActionSlotData{bar});
    EXPECT_EQ(texts[0]->getContent(), L"one dog here and a dog there");
    EXPECT_EQ(texts[2]->getContent(), L"the last dog");

    CommandRegistry::undo();
    EXPECT_EQ(texts[0]->getContent(), L"one cat here and a cat there");
    EXPECT_EQ(texts[2]->getContent(), L"the last cat");
}

TEST_F(SearchBarEditorControllerTest, ReplaceAllWithAnEmptyFieldAsksBeforeItDeletesTheHits)
{
    struct Case {
        const char* name;
        int answer;
        std::wstring first;
        std::wstring last;
    };
    // The order of the cases matters: No leaves the three hits for Yes, and the undo after Yes
    // restores them for the last part of the test.
    const Case cases[] = {
        {"No keeps every hit", wxID_NO, L"one cat here and a cat there", L"the last cat"},
        {"Yes deletes them in one step", wxID_YES, L"one  here and a  there", L"the last "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        search(L"cat");
        bar->getReplacementField()->setValue("");
        // Answers the message with the case's button and records its text, so the test does not
        // stop at an open dialog. It lives for one round of the loop, which makes each round count
        // its own messages.
        dialogtest::MessageAnswers answers(
            [&](const MessageDlg&, const wxString&) { return c.answer; });
        controller.onSearchBarReplaceAll(SearchActionSlotData{bar});
        ASSERT_EQ(answers.messages.size(), 1U);
        EXPECT_EQ(answers.messages.front(),
                  "Replace all 3 hits with nothing? They will be deleted.");
        EXPECT_EQ(texts[0]->getContent(), c.first);
        EXPECT_EQ(texts[2]->getContent(), c.last);
        if (c.answer == wxID_YES) {
            // Needed for more than the check: the search after the loop finds its hits only if the
            // deleted words are back.
            CommandRegistry::undo();
            EXPECT_EQ(texts[0]->getContent(), L"one cat here and a cat there");
            EXPECT_EQ(texts[2]->getContent(), L"the last cat") << "one undo brings all back";
        }
    }
    // A replacement that is not empty asks nothing.
    search(L"cat");
    bar->getReplacementField()->setValue("dog");
    dialogtest::MessageAnswers answers;
    controller.onSearchBarReplaceAll(SearchActionSlotData{bar});
    EXPECT_TRUE(answers.messages.empty());
    EXPECT_EQ(texts[2]->getContent(), L"the last dog");
}

// Removing the current third editor makes the second one current. When the last editor goes, there
// is no current one and the bar is both hidden and disabled.
TEST_F(SearchBarEditorControllerTest, TheEditorBeforeTheRemovedOneBecomesCurrent)
{
    editors[2]->activate(true);
    ASSERT_EQ(controller.getCurrentEditor(), editors[2]);
    controller.removeEditor(editors[2]);
    EXPECT_EQ(controller.getCurrentEditor(), editors[1]);

    // The first editor goes while the second is current, so the second is the last to leave and
    // its removal empties the controller.
    controller.removeEditor(editors[0]);
    controller.removeEditor(editors[1]);
    EXPECT_EQ(controller.getCurrentEditor(), nullptr);
    EXPECT_FALSE(bar->IsShown());
    EXPECT_FALSE(bar->IsEnabled());
}

// Goes through the same steps as the tests above, but with real keys and clicks, so the bar's own
// event handling is covered too. Return steps forward, Shift+Return back, and Escape hides the
// bar.
TEST_F(SearchBarEditorControllerTest, TheBarsKeysAndButtonsStepAndReplaceAcrossTheEditors)
{
    // Buttons take their clicks through the global event catchers.
    controlstest::CatcherFilter catcher;
    controlstest::showAndActivate(frame);
    wxUIActionSimulator simulator;
    // Reads the window's place at the time of the click, so a layout changed in the meantime does
    // no harm. Move and click are each followed by a wait, since the click acts where the pointer
    // is.
    const auto click = [&](wxWindow* window) {
        const wxRect rect = window->GetScreenRect();
        simulator.MouseMove(rect.GetLeft() + rect.GetWidth() / 2,
                            rect.GetTop() + rect.GetHeight() / 2);
        testsupport::waitForInputHandled();
        simulator.MouseClick();
        testsupport::waitForInputHandled();
    };
    const auto key = [&](int code, int modifiers = wxMOD_NONE) {
        simulator.Char(code, modifiers);
        testsupport::waitForInputHandled();
    };
    // The text control inside the field is the window that receives the keyboard focus, so it is
    // the one to compare with FindFocus().
    wxWindow* field = bar->getTermField()->getTextCtrl();
    field->SetFocus();
    // Simulated keys go to whatever window has the focus; typing before it has arrived would lose
    // characters.
    ASSERT_TRUE(controlstest::waitFor([&] { return wxWindow::FindFocus() == field; }, 2000));
    simulator.Text("cat");
    testsupport::waitForInputHandled();
    EXPECT_EQ(selectedHit(), "0@4");
    EXPECT_TRUE(bar->getReplaceAllButton()->IsEnabled());
    EXPECT_EQ(bar->getReplaceAllButton()->getLabelText(), "Replace all 3") << "over all editors";

    for (const char* expected : {"0@19", "2@9", "0@4"}) {
        key(WXK_RETURN);
        EXPECT_EQ(selectedHit(), expected);
    }
    key(WXK_RETURN, wxMOD_SHIFT);
    EXPECT_EQ(selectedHit(), "2@9");

    click(bar->getReplacementField());
    simulator.Text("dog");
    testsupport::waitForInputHandled();
    const char* root = std::getenv("Q7_TEST_SOURCE_DIR");
    const wxString folder = wxString::FromUTF8(root != nullptr ? root : ".") + "/build/screenshots";
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    wxInitAllImageHandlers();
    // Keeps the pointer from lying over the bar in the picture, where it could change the look of
    // a control.
    WindowCapture::movePointerAway();
    const wxImage picture = WindowCapture::captureWhenSettled(frame, 5000);
    ASSERT_TRUE(picture.IsOk());
    EXPECT_TRUE(picture.SaveFile(folder + "/search-bar-with-editors.png", wxBITMAP_TYPE_PNG));
    click(bar->getReplaceAllButton());
    EXPECT_EQ(texts[0]->getContent(), L"one dog here and a dog there");
    EXPECT_EQ(texts[2]->getContent(), L"the last dog");
    CommandRegistry::undo();
    EXPECT_EQ(texts[0]->getContent(), L"one cat here and a cat there");
    EXPECT_EQ(texts[2]->getContent(), L"the last cat") << "one undo takes back all editors";

    // The clicks on the replacement field and the button moved away from the term field; this one
    // returns to it so that Escape reaches the bar.
    click(bar->getTermField());
    key(WXK_ESCAPE);
    EXPECT_FALSE(bar->IsShown());
}

// Uses a second bar to show that the last term is shared between bars, while a selection in the
// current editor goes before it.
TEST_F(SearchBarEditorControllerTest, ShowingTheBarTakesTheSelectionOrElseTheTermLastTyped)
{
    auto* other = new SearchBar(frame);
    frame->GetSizer()->Add(other, 0, wxEXPAND);
    frame->Layout();
    // Hidden first because the term is taken over when the bar is shown, so each part needs a
    // change from hidden to shown.
    bar->Show(false);
    other->setData({L"animal", 0});
    ASSERT_TRUE(controller.getCurrentEditor() != nullptr);
    // A selection left here would win over the shared term and hide what this part is to show.
    ASSERT_FALSE(controller.getCurrentEditor()->hasSelections());
    bar->Show(true);
    EXPECT_EQ(bar->getData().term, L"animal") << "no selection: the term last typed anywhere";

    bar->Show(false);
    editors[0]->activate(true);
    ASSERT_EQ(controller.getCurrentEditor(), editors[0]);
    // The end is exclusive: positions 8 to 11 of "one cat here and a cat there" are the word
    // "here".
    editors[0]->addSelection(texts[0], 8, 12);
    bar->Show(true);
    EXPECT_EQ(bar->getData().term, L"here") << "the current editor's selection wins";
    EXPECT_EQ(bar->getTermField()->GetValue(), "here");
}
