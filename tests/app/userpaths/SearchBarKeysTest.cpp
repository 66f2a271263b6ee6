// The text view's search bar and the keys after it: Esc closes the bar with the hit selected,
// and Right collapses that selection to its end, as after any selection; a found passage takes
// the memo key as a passage selected by hand, and where no memo can be made the status line says
// why.
#include "UserPathsTestSupport.h"

#include "commands/DocumentCommand.h"
#include "commands/PassageCommand.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/draw/WindowCapture.h"
#include "gui/frame/StatusCtrl.h"
#include "gui/textview/TextViewArea.h"
#include "gui/views/SearchBar.h"
#include "settings/PreferenceManager.h"
#include "support/TempDir.h"
#include "utils/Definitions.h"

#include <functional>

using namespace userpaths;

namespace {

class SearchBarKeysTest : public UserPathTest {};

}  // namespace

TEST_F(SearchBarKeysTest, RightAfterEscCollapsesTheHitToItsEnd)
{
    const std::wstring words = L"We walked over the hill to the city every day.";
    const auto text = addText(L"Interview", words);
    Editor* editor = main->getTextViewArea()->getEditor();
    clickRow(texts, text->getId());
    ASSERT_TRUE(waitFor([&] { return blockOf(editor, text, 0) != nullptr; }, 4000));
    moveTo(screenPointAt(editor, text, 0));
    simulator.MouseClick();
    ASSERT_TRUE(waitFor([&] { return wxWindow::FindFocus() == editor; }));

    press('F', wxMOD_CONTROL);
    wxTextCtrl* term = main->getTextViewArea()->getSearchBar()->getTermField()->getTextCtrl();
    ASSERT_TRUE(waitFor([&] { return wxWindow::FindFocus() == term; }));
    simulator.Text("city");
    ASSERT_TRUE(waitFor([&] { return term->GetValue() == "city"; }));
    // Straight after the typed term: the click into the text above must not clear the hit later,
    // when its interval for a second click runs out.
    press(WXK_DOWN);
    const int hit = static_cast<int>(words.find(L"city"));
    ASSERT_TRUE(waitFor([&] {
        return selectedRanges(editor) == std::vector<Range>{Range(hit, 4)};
    })) << "the search selected the hit; selected"
        << ::testing::PrintToString(selectedRanges(editor)) << ", caret at "
        << editor->getCaretPosition().getPos() << ", focus on the term field "
        << (wxWindow::FindFocus() == term);
    press(WXK_ESCAPE);
    ASSERT_TRUE(waitFor([&] { return wxWindow::FindFocus() == editor; }));
    ASSERT_EQ(selectedRanges(editor), std::vector<Range>{Range(hit, 4)}) << "Esc keeps the hit";

    press(WXK_RIGHT);
    Block* block = editor->getBlockWithCaret();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->getCaretPos(), hit + 4);
    EXPECT_TRUE(selectedRanges(editor).empty());
}

namespace {

/// The words of an interview in which the search term stands twice, once in each paragraph.
const std::wstring FOUND_TERM = L"(LENA) approach";
const std::wstring FOUND_FIRST =
    L"We followed a language environment network analysis (LENA) approach for analyzing the "
    L"recordings of the families.";
const std::wstring FOUND_SECOND =
    L"Iterative Design Moves: the second round kept the (LENA) approach and added interviews.";
const std::wstring TYPED_MEMO = L"LENA: the method";

using userpaths::uiText;

class FoundPassageTest : public UserPathTest {
protected:
    wxTextCtrl* termField() const
    {
        return main->getTextViewArea()->getSearchBar()->getTermField()->getTextCtrl();
    }
    Editor* editor() const { return main->getTextViewArea()->getEditor(); }

    /// Opens the search bar with the open-search key and puts the term into its field.
    void search(const std::wstring& term)
    {
        press('F', wxMOD_CONTROL);
        ASSERT_TRUE(waitFor([&] { return wxWindow::FindFocus() == termField(); }));
        // The field keeps the term the bars share: the new one replaces it.
        termField()->SelectAll();
        simulator.Text(wxString(term).utf8_str());
        ASSERT_TRUE(waitFor([&] { return termField()->GetValue() == wxString(term); }));
    }
    void click(const std::shared_ptr<Document>& document, int position)
    {
        moveTo(screenPointAt(editor(), document, position));
        simulator.MouseClick();
        testsupport::waitForInputHandled();
    }
    /// Waits until the editor's selection is the one range.
    bool selected(const Range& range)
    {
        return waitFor([&] { return selectedRanges(editor()) == std::vector<Range>{range}; });
    }
};

}  // namespace

TEST_F(FoundPassageTest, AFoundPassageTakesTheMemoKeyAsOneSelectedByHandAndARefusalSaysWhy)
{
    // Every road to a found passage ends in a selection that the memo key takes: the memo
    // opens on the passage, the memo typed next goes into it and the interview stays as it was.
    // Where no memo can be made, the status line says why.
    const int firstHit = static_cast<int>(FOUND_FIRST.find(FOUND_TERM));
    const int secondStart = static_cast<int>(FOUND_FIRST.size()) + 1;
    const int secondHit = secondStart + static_cast<int>(FOUND_SECOND.find(FOUND_TERM));
    const int term = static_cast<int>(FOUND_TERM.size());
    const int word = secondStart + static_cast<int>(FOUND_SECOND.find(L"second"));
    struct Case {
        const char* name;
        /// Finds (or selects) after the text was clicked at its start.
        std::function<void(const std::shared_ptr<Text>&)> find;
        /// The range the memo is made on; empty when none may be made.
        Range memo;
        /// What the status line says then.
        const char* refusal;
        /// A memo of the first words holds the term too: the first hit lies in it.
        bool memoWithTheTerm;
    };
    // The typed term selects its first hit from the caret on.
    const auto findFirst = [this](const std::shared_ptr<Text>&) { search(FOUND_TERM); };
    const Case cases[] = {
        {"the typed term, the memo key in the search field", findFirst, Range(firstHit, term),
         nullptr, false},
        {"Return to the next hit, the memo key in the search field",
         [&](const std::shared_ptr<Text>& text) {
             findFirst(text);
             press(WXK_RETURN);
         },
         Range(secondHit, term), nullptr, false},
        {"the typed term, Escape, the memo key in the editor",
         [&](const std::shared_ptr<Text>& text) {
             findFirst(text);
             press(WXK_ESCAPE);
             ASSERT_TRUE(waitFor([&] { return wxWindow::FindFocus() == editor(); }));
         },
         Range(firstHit, term), nullptr, false},
        {"the next hit with Down, the memo key",
         [&](const std::shared_ptr<Text>& text) {
             findFirst(text);
             press(WXK_DOWN);
         },
         Range(secondHit, term), nullptr, false},
        {"the previous hit from the first one, the memo key",
         [&](const std::shared_ptr<Text>& text) {
             findFirst(text);
             press(WXK_UP);
         },
         Range(secondHit, term), nullptr, false},
        {"Replace with the same words goes on to the next hit, the memo key",
         [&](const std::shared_ptr<Text>& text) {
             findFirst(text);
             clickWindow(main->getTextViewArea()->getSearchBar()->getReplacementField());
             simulator.Text(wxString(FOUND_TERM).utf8_str());
             press(WXK_RETURN);
         },
         Range(secondHit, term), nullptr, false},
        {"a double click on a word, the memo key",
         [&](const std::shared_ptr<Text>& text) {
             // The interval of a further click after the one at the start runs out first.
             settle(400);
             moveTo(screenPointAt(editor(), text, word + 2));
             simulator.MouseDblClick();
             testsupport::waitForInputHandled();
         },
         Range(word, 6), nullptr, false},
        {"a hit in a memo, the memo key", findFirst, Range(), "MEMO_REFUSED_IN_MEMO_STATUS", true},
        {"a hit, then a click elsewhere, the memo key",
         [&](const std::shared_ptr<Text>& text) {
             findFirst(text);
             press(WXK_ESCAPE);
             click(text, secondStart + 2);
         },
         Range(), "MEMO_NO_PASSAGE_STATUS", false},
    };
    const TempDir folder;
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring name = L"Interview " + std::to_wstring(++number);
        const auto text = addText(name, FOUND_FIRST + PAR_SIGN + FOUND_SECOND);
        const std::wstring interview = text->getContent();
        std::vector<std::pair<Range, std::wstring>> memos;
        if (c.memoWithTheTerm) {
            const auto comment = PassageCommand::executeNewComment(text, Range(0, 11));
            ASSERT_NE(comment, nullptr);
            const auto memo = comment->getMemos().front();
            const std::wstring words = L"Compare the " + FOUND_TERM + L" with the diaries.";
            DocumentCommand::createInsertTextCommand(memo, 0, words, {0})->execute();
            memos.emplace_back(Range(0, 11), words);
        }
        clickRow(texts, text->getId());
        ASSERT_TRUE(waitFor([&] { return blockOf(editor(), text, 0) != nullptr; }, 4000));
        click(text, 0);
        ASSERT_TRUE(waitFor([&] { return wxWindow::FindFocus() == editor(); }));

        c.find(text);
        if (c.memo.getLength() > 0) {
            ASSERT_TRUE(selected(c.memo))
                << "selected " << ::testing::PrintToString(selectedRanges(editor()));
        }
        press('M', wxMOD_CONTROL);
        if (c.refusal == nullptr) {
            ASSERT_TRUE(waitFor([&] {
                Block* caret = editor()->getBlockWithCaret();
                return wxWindow::FindFocus() == editor() && caret != nullptr &&
                       Comment::isMemoOfComment(caret->getDocument());
            })) << "the memo opened with the caret in it";
            EXPECT_TRUE(selectedRanges(editor()).empty());
            simulator.Text(wxString(TYPED_MEMO).utf8_str());
            testsupport::waitForInputHandled();
            memos.emplace_back(c.memo, TYPED_MEMO);
        } else {
            EXPECT_EQ(main->getStatusCtrl()->getText(), uiText(c.refusal));
        }
        const SavedProject saved(main, simulator,
                                 std::filesystem::path(folder.path().string()) / "found.q7project");
        const std::shared_ptr<Text> savedText = saved.text(name);
        ASSERT_NE(savedText, nullptr);
        EXPECT_EQ(savedText->getContent(), interview) << "the interview is unchanged";
        EXPECT_EQ(saved.memos(name), memos);
        main->getTextViewArea()->getSearchBar()->Show(false);
        testsupport::waitForInputHandled();
    }
}

TEST_F(FoundPassageTest, AHitEndingInsideALetterIsTakenWholeByTypingAndByACode)
{
    // "cafe" ends between the e and its combining accent: the hit takes the whole "é".
    const std::wstring words = L"Im cafe\u0301 sitzt";
    const Range whole(3, 5);
    const auto text = addText(L"Cafe", words);
    const auto place = addCode(L"Place");
    clickRow(texts, text->getId());
    ASSERT_TRUE(waitFor([&] { return blockOf(editor(), text, 0) != nullptr; }, 4000));
    click(text, 0);
    ASSERT_TRUE(waitFor([&] { return wxWindow::FindFocus() == editor(); }));
    struct Case {
        const char* what;
        std::function<void()> act;
        std::wstring content;
        std::vector<Range> coded;
    };
    const Case cases[] = {
        {"typed over", [&] { simulator.Text("QQ"); }, L"Im QQ sitzt", {}},
        {"coded by a click on the code", [&] { clickRow(codes, place->getId()); }, words, {whole}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        search(L"cafe");
        press(WXK_RETURN);
        ASSERT_TRUE(selected(whole)) << ::testing::PrintToString(selectedRanges(editor()));
        press(WXK_ESCAPE);
        ASSERT_TRUE(waitFor([&] { return wxWindow::FindFocus() == editor(); }));
        ASSERT_TRUE(selected(whole));
        c.act();
        EXPECT_TRUE(waitFor([&] {
            editor()->writeBuffer();
            return text->getContent() == c.content && codedRanges(place, text) == c.coded;
        })) << "saved "
            << ::testing::PrintToString(wxString(text->getContent()).utf8_string()) << ", coded "
            << ::testing::PrintToString(codedRanges(place, text));
        // Typing over a selection may be a deletion and a writing, two undo steps.
        for (int step = 0;
             step < 3 && (text->getContent() != words || !codedRanges(place, text).empty());
             ++step) {
            CommandRegistry::undo(project);
            testsupport::waitForInputHandled();
        }
        ASSERT_EQ(text->getContent(), words);
        ASSERT_TRUE(codedRanges(place, text).empty());
    }
}
