// Coding from every editor of the main window: a passage selected with the pointer in each view,
// comment area, pin and edit dialog becomes a coding of the code clicked in the code system, as
// one undo step with the panel's count following; and the new-code hotkey names its code after
// that selection.
#include "UserPathsTestSupport.h"

#include "commands/DocumentCommand.h"
#include "commands/PassageCommand.h"
#include "data/AIDialog.h"
#include "data/Comment.h"
#include "data/Memo.h"
#include "gui/contentviews/AIDialogViewArea.h"
#include "gui/contentviews/SummaryViewArea.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/filters/SummaryFilter.h"
#include "gui/managers/AIDialogManager.h"
#include "gui/managers/CodeEditDlg.h"
#include "gui/managers/EntityEditDlg.h"
#include "gui/managers/ManagerScopeIds.h"
#include "gui/pinboard/Pin.h"
#include "gui/pinboard/PinBoard.h"
#include "gui/popups/Q7MenuPopup.h"
#include "gui/search/SearchFilter.h"
#include "gui/search/SearchViewArea.h"
#include "gui/textview/TextViewArea.h"
#include "gui/views/CommentArea.h"
#include "gui/views/SelectiveViewArea.h"
#include "gui/views/ViewPanelArea.h"
#include "services/transcription/Q7XClient.h"

#include <functional>
#include <optional>

using namespace userpaths;

namespace {

const std::wstring QUOTE = L"I moved to the city for my studies.";
const std::wstring CHAT = L"Why did she stay?\u2029She names the work as the reason to stay.";
const std::wstring INTERVIEW = L"I moved to the city for my studies and stayed because of the "
                               L"work. My family still lives in the village, and I visit them "
                               L"every month.";

/// Where the user selects: the editor, the document it shows there and the range.
struct Target {
    Editor* editor = nullptr;
    std::shared_ptr<Document> document;
    int from = 0;
    int to = 0;
};

class CodingFromEveryEditorTest : public UserPathTest {
protected:
    void SetUp() override
    {
        UserPathTest::SetUp();
        text = addText(L"Interview Anna", INTERVIEW);
        motives = addCode(L"Motives");
        PassageCommand::executeNewCoding(text, Range(0, 67), motives);
        work = addCode(L"Work");
        DocumentCommand::createNewMemoCommand(text, MEMO, {0})->execute();
        memo = text->getMemos().front();
        testsupport::waitForInputHandled();
    }
    void TearDown() override
    {
        if (PinBoard* board = PinBoard::findInstance()) {
            board->clear();
            board->close(5101);
        }
        Q7XClient::getInstance()->setLoggedIn(false);
    }

    /// The range of `word` in the interview.
    Target inInterview(Editor* editor, const std::wstring& word) const
    {
        return in(editor, text, INTERVIEW, word);
    }
    Target inMemo(Editor* editor, const std::wstring& word) const
    {
        return in(editor, memo, MEMO, word);
    }
    static Target in(Editor* editor, const std::shared_ptr<Document>& document,
                     const std::wstring& content, const std::wstring& word)
    {
        const int at = static_cast<int>(content.find(word));
        return {editor, document, at, at + static_cast<int>(word.size())};
    }
    /// The commands of the history not undone.
    std::size_t appliedCommands() const
    {
        const auto stack = CommandRegistry::findCommandStack(project);
        return stack->getRedoCommands().size() - static_cast<std::size_t>(stack->getRedoCount());
    }
    /// Waits until the editor shows `position` of `document` laid out, in a place that stays:
    /// the view around an editor that has its text may still be laid out and painted.
    static bool shows(Editor* editor, const std::shared_ptr<Document>& document, int position)
    {
        std::optional<wxPoint> last;
        return waitFor(
            [&] {
                const Block* block = blockOf(editor, document, position);
                if (block == nullptr || block->isDirty()) {
                    last.reset();
                    return false;
                }
                const wxPoint now = screenPointAt(editor, document, position);
                const bool stays = last == now;
                last = now;
                return stays;
            },
            4000);
    }

    static inline const std::wstring MEMO = L"Ask again about the work she found in the city.";

    std::shared_ptr<Text> text;
    std::shared_ptr<Memo> memo;
    std::shared_ptr<Code> motives;
    std::shared_ptr<Code> work;
};

}  // namespace

TEST_F(CodingFromEveryEditorTest, ASelectionInEachEditorBecomesACodingOfTheClickedCode)
{
    struct Case {
        const char* name;
        std::function<Target()> open;
        bool aiDialogs = false;
        /// What the click on the code must leave as it was, beside the coding.
        std::function<void()> unchanged = [] {};
    };
    const auto searchView = [&] {
        return dynamic_cast<SearchViewArea*>(
            main->getViewPanelArea()->getView(SearchViewArea::VIEW_ID));
    };
    const auto summaryView = [&] {
        return dynamic_cast<SummaryViewArea*>(main->getViewPanelArea()->getView(VIEW_ID_SUMMARY));
    };
    const auto aiDialogView = [&] {
        return dynamic_cast<AIDialogViewArea*>(
            main->getViewPanelArea()->getView(VIEW_ID_AI_DIALOG));
    };
    const auto openDialog = [&] {
        Q7XClient::getInstance()->setLoggedIn(true);
        auto dialog = AIDialogRegistry::create(L"Why the city?", project, -1, true);
        dialog->getOriginal()->insertText(0, QUOTE);
        dialog->getDialogText()->insertText(0, CHAT);
        MainFrame::getAIDialogManager()->initManager();
        testsupport::waitForInputHandled();
        clickView(VIEW_ID_AI_DIALOG);
        clickRow(MainFrame::getAIDialogManager(), dialog->getId());
        EXPECT_TRUE(waitFor(
            [&] { return aiDialogView()->getCurrentPage() == AIDialogViewAreaPages::DIALOG; }));
        return dialog;
    };
    const Case cases[] = {
        {"text view",
         [&] {
             clickRow(texts, text->getId());
             return inInterview(main->getTextViewArea()->getEditor(), L"the city");
         }},
        {"selective view",
         [&] {
             clickView(SelectiveViewArea::VIEW_ID);
             clickRow(codes, motives->getId());
             auto* view = dynamic_cast<SelectiveViewArea*>(
                 main->getViewPanelArea()->getView(SelectiveViewArea::VIEW_ID));
             return inInterview(view->getEditorA(), L"my studies");
         }},
        {"search results",
         [&] {
             clickView(SearchViewArea::VIEW_ID);
             SearchFilter* filter = searchView()->getFilter();
             EXPECT_TRUE(waitFor([&] { return wxWindow::FindFocus() == filter->getInputCtrl(); }));
             simulator.Text("village");
             EXPECT_TRUE(waitFor([&] { return filter->getSearchTerm() == L"village"; }));
             press(WXK_RETURN);
             EXPECT_TRUE(waitFor([&] { return filter->getResultCount() > 0; }));
             return inInterview(searchView()->getEditor(), L"the village");
         },
         false,
         [&] {
             SearchFilter* filter = searchView()->getFilter();
             EXPECT_TRUE(filter->getCodeFilterData().codes.empty()) << "the scope holds no code";
             EXPECT_EQ(filter->getResultCount(), 1) << "the results stay";
         }},
        {"summary view",
         [&] {
             clickView(VIEW_ID_SUMMARY);
             clickRow(texts, text->getId());
             return inInterview(summaryView()->getEditor(), L"stayed");
         },
         false,
         [&] {
             EXPECT_EQ(summaryView()->getFilter()->getSelectedObject(),
                       std::static_pointer_cast<Memoable>(text))
                 << "the summary still shows the text";
         }},
        {"AI dialog view, conversation",
         [&] {
             const auto dialog = openDialog();
             return in(aiDialogView()->getChatEditor(), dialog->getDialogText(), CHAT,
                       L"the reason");
         },
         true},
        {"AI dialog view, quote",
         [&] {
             const auto dialog = openDialog();
             return in(aiDialogView()->getInitialTextEditor(), dialog->getOriginal(), QUOTE,
                       L"my studies");
         },
         true},
        {"comment area of the text view",
         [&] {
             clickRow(texts, text->getId());
             return inMemo(main->getTextViewArea()->getCommentArea()->getCommentEditor(),
                           L"the work");
         }},
        {"pin",
         [&] {
             clickRowButton(texts, text->getId(), PIN_SCOPE_ID);
             PinBoard* board = PinBoard::findInstance();
             EXPECT_NE(board, nullptr);
             EXPECT_TRUE(waitFor([&] { return board != nullptr && !board->getPins().empty(); }));
             return inMemo(board->getPins().front()->getEditor(), L"the work");
         }},
        {"edit dialog",
         [&] {
             clickRowButton(texts, text->getId(), MORE_SCOPE_ID);
             EXPECT_TRUE(managertest::chooseMenuEntry(simulator, texts->getTextMenuPopup(),
                                                      TextManager::MENU_EDIT));
             Editor* memoEditor = nullptr;
             EXPECT_TRUE(waitFor([&] {
                 auto* editor = dynamic_cast<Editor*>(wxWindow::FindWindowById(166));
                 memoEditor = editor != nullptr && editor->IsShownOnScreen() ? editor : nullptr;
                 return memoEditor != nullptr;
             }));
             // The dialog gives its name field the focus once it is shown and active: a press
             // before that would lose the focus to it.
             auto* dialog = dynamic_cast<EntityEditDlg*>(wxGetTopLevelParent(memoEditor));
             EXPECT_NE(dialog, nullptr);
             EXPECT_TRUE(waitFor([&] {
                 return dialog != nullptr &&
                        wxWindow::FindFocus() == dialog->getNameCtrl()->getTextCtrl() &&
                        dialog->IsActive();
             }));
             // A press in the memo editor of the dialog just opened, at once, sometimes starts
             // no selection; no state of the dialog or the editor was found that marks when it
             // does.
             settle(100);
             // Its memo editor is three lines high: a word of its first line.
             return inMemo(memoEditor, L"again");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        std::optional<FeatureSwitch> create;
        std::optional<FeatureSwitch> read;
        if (c.aiDialogs) {
            create.emplace(FeatureId::AI_DIALOG_CREATE, true);
            read.emplace(FeatureId::AI_DIALOG_READ, true);
        }
        const Target target = c.open();
        ASSERT_NE(target.editor, nullptr);
        ASSERT_TRUE(shows(target.editor, target.document, target.from));
        const std::size_t before = appliedCommands();

        dragOver(target.editor, target.document, target.from, target.to);
        ASSERT_TRUE(target.editor->hasSelections());
        clickRow(codes, work->getId());
        ASSERT_TRUE(waitFor([&] { return !codedRanges(work, target.document).empty(); }, 2000));
        EXPECT_EQ(codedRanges(work, target.document),
                  std::vector<Range>{Range(target.from, target.to - target.from)});
        EXPECT_TRUE(waitFor([&] { return shownCount(work) == 1; }, 2000));
        EXPECT_EQ(codedRanges(motives, text), std::vector<Range>{Range(0, 67)});
        c.unchanged();

        // One undo step takes back the whole coding.
        CommandRegistry::undo(project);
        EXPECT_TRUE(codedRanges(work, target.document).empty());
        EXPECT_EQ(appliedCommands(), before);
        EXPECT_TRUE(waitFor([&] { return shownCount(work) == 0; }, 2000));

        // The new-code hotkey names the code after the selection and codes it. A view that
        // shows the codings (the summary) has built its text anew.
        ASSERT_TRUE(shows(target.editor, target.document, target.from));
        dragOver(target.editor, target.document, target.from, target.to);
        ASSERT_TRUE(target.editor->hasSelections());
        const std::wstring selected =
            target.document->getPlainContent(Range(target.from, target.to - target.from));
        press('N', wxMOD_CONTROL);
        ASSERT_TRUE(waitFor([&] { return CodeRegistry::getRecent()->getName() == selected; }));
        const auto named = CodeRegistry::getRecent();
        EXPECT_EQ(codedRanges(named, target.document),
                  std::vector<Range>{Range(target.from, target.to - target.from)});
        CodeEditDlg* dialog = codes->getCodeEditDlg();
        EXPECT_TRUE(waitFor([&] { return dialog->IsShown(); }));
        EXPECT_EQ(dialog->getCode(), named);
        dialog->close(5101);
        TearDown();
    }
}
