// Memo surfaces: colours by owner, the AI impulse highlight, the delete icon's geometry and the
// deletion of a memo by its icon.
#include "MemoTestSupport.h"
#include "data/CodeRegistry.h"
#include "gui/styles/Colours.h"

#include <wx/uiaction.h>

namespace editorwintest {
namespace {

// Checks the editor's memo surface methods mostly by calling them directly with documents and
// points; only the scrolling test moves the real pointer. The tests take the editor and the
// comment helpers from MemoEditorTest and share no state of their own. Delete targets are a list
// the editor computes on request, so calcVisibleMemoDeleteTargets() has to run before they are
// read, and again once memos have changed.
class EditorMemoSurfacesTest : public MemoEditorTest {};

TEST_F(EditorMemoSurfacesTest, SurfaceColoursFollowTheOwnerAndTheImpulseHighlight)
{
    const auto text = textOf(L"Hello world and more");
    Editor* editor = show(text);
    CodeRegistry::create(L"code", project, false);
    const auto code = CodeRegistry::getRecent();
    const auto comment = commentWith(text, Range(0, 5), {L"plain"});
    const auto aiComment = commentWith(text, Range(6, 5), {L"impulse"}, true);
    const auto answer = addMemo(aiComment, L"answer");
    const auto firstImpulse = aiComment->getMemos(TypeFilter<Memo>()).front();
    // One row of the colour table; the name labels a failure through SCOPED_TRACE.
    struct Case {
        const char* name;
        std::shared_ptr<Document> document;
        wxColour expected;
    };
    // All rows are checked before any caret is placed in a memo, so the impulse rows expect the
    // plain impulse colour and not the highlighted one.
    const Case cases[] = {
        {"a text is no memo", text, EDITOR_MEMO_BG_CLR},
        {"memo of a code", addMemo(code, L"c"), COMMENT_IN_EDITOR_BG_CLR},
        {"memo of a text", addMemo(text, L"t"), COMMENT_IN_EDITOR_BG_CLR},
        {"AI impulse of a text", addImpulse(text, L"i"), AI_SHORT_IMPULS_BG_CLR},
        {"memo of a plain comment", comment->getFirstMemo(), EDITOR_MEMO_BG_CLR},
        {"plain memo of an AI comment", answer, EDITOR_MEMO_BG_CLR},
        {"AI impulse without caret in a memo", firstImpulse, AI_SHORT_IMPULS_BG_CLR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(editor->determineMemoBackgroundColour(c.document, nullptr), c.expected);
    }

    // The caret in the user's answer highlights the impulse it answers; in the impulse, none.
    editor->showAllComments();
    // The answer follows the impulse in the same AI comment, which makes the impulse its highlight
    // target.
    editor->setCaretPosition(0, answer.get(), false);
    EXPECT_EQ(editor->getMemoCaretHighlightTarget(), firstImpulse);
    EXPECT_EQ(editor->determineMemoBackgroundColour(firstImpulse, nullptr),
              AI_SHORT_IMPULS_BG_HOVER_CLR);
    editor->setCaretPosition(0, firstImpulse.get(), false);
    EXPECT_EQ(editor->getMemoCaretHighlightTarget(), nullptr);
    EXPECT_EQ(editor->determineMemoBackgroundColour(firstImpulse, nullptr), AI_SHORT_IMPULS_BG_CLR);
    editor->setCaretPosition(0, comment->getFirstMemo().get(), false);
    // Here the target is the comment itself, not a memo, unlike the impulse case above.
    EXPECT_EQ(editor->getMemoCaretHighlightTarget(), comment) << "a plain comment's memo";
}

TEST_F(EditorMemoSurfacesTest, TheDeleteIconIsNineteenPixelsInATwentyFourPixelHitSquare)
{
    const auto text = textOf(L"Hello world");
    Editor* editor = show(text);
    const auto comment = commentWith(text, Range(0, 5), {L"memo"});
    // The pixel numbers below hold only for this size, so the test stops if the marker column is
    // scaled.
    ASSERT_EQ(editor->getVisibleComments()->getSize(), 24) << "the test runs unscaled";
    // A made-up surface, not that of a laid-out block: the target's vertical place comes from this
    // rectangle, its column from the editor's width.
    const wxRect surface(40, 100, 700, 50);
    const Editor::MemoDeleteTarget target =
        editor->createMemoDeleteTarget(comment->getFirstMemo(), surface);
    EXPECT_EQ(target.icon.GetSize(), wxSize(19, 19));
    EXPECT_EQ(target.icon.y, surface.y + 2);
    EXPECT_EQ(target.hitSquare.GetSize(), wxSize(24, 24));
    EXPECT_TRUE(target.hitSquare.Contains(target.icon));
    // The area holds both the surface and the hit square, so a pointer going straight from one to
    // the other stays inside it.
    EXPECT_TRUE(target.area.Contains(surface));
    EXPECT_TRUE(target.area.Contains(target.hitSquare));
    // With an editor 800 wide and a scroll bar of 15, the column starts at 800 - (15 + 24) = 761,
    // the hit square at 757 and the icon at 759. The icon's centre, 759 + 9.5, then meets the
    // marker's, 761 + 7.5.
    const int columnX =
        editor->GetSize().GetWidth() - (editor->getScrollBar()->GetSize().GetWidth() + 24);
    // The drawn marker is 15 wide: its centre lies 7.5 right of the column.
    EXPECT_EQ(target.hitSquare.x, columnX - 4) << "7.5 - 12 rounds to -4";
    EXPECT_EQ(target.icon.x, columnX - 2);
}

TEST_F(EditorMemoSurfacesTest, DeletingTheOnlyMemoByItsIconRemovesTheCommentAndOneUndoRestoresIt)
{
    const auto text = textOf(L"Hello world and more");
    Editor* editor = show(text);
    const auto comment = commentWith(text, Range(0, 5), {L"only"});
    const auto twoMemos = commentWith(text, Range(12, 3), {L"first", L"second"});
    editor->showAllComments();
    editor->Update();
    ASSERT_EQ(chainOf(editor), L"T0-5|M:only|T5-15|M:first|M:second|T15-20");
    editor->calcVisibleMemoDeleteTargets();
    ASSERT_EQ(editor->getMemoDeleteTargets().size(), 3u);
    // Copied before the deletion, which changes the editor's list; index 0 is the memo "only",
    // first in the chain.
    const Editor::MemoDeleteTarget only = editor->getMemoDeleteTargets()[0];

    const wxPoint outsideIcon(only.area.x + 5, only.area.y + only.area.height / 2);
    EXPECT_FALSE(editor->deleteMemoFromIcon(outsideIcon)) << "in the area, not on the icon";

    const wxPoint onIcon(only.icon.x + only.icon.width / 2, only.icon.y + only.icon.height / 2);
    ASSERT_TRUE(editor->deleteMemoFromIcon(onIcon));
    EXPECT_TRUE(PassageRegistry::getComments(text, Range(0, 5)).empty());
    // With its comment gone the passage no longer splits the text, so T0-5 and T5-15 have joined
    // to T0-15.
    EXPECT_EQ(chainOf(editor), L"T0-15|M:first|M:second|T15-20");

    CommandRegistry::undo(project);
    const auto restored = PassageRegistry::getComments(text, Range(0, 5));
    // Fatal, because front() on an empty result would be undefined.
    ASSERT_EQ(restored.size(), 1u);
    ASSERT_NE(restored.front()->getFirstMemo(), nullptr);
    // Compares the content, so the test does not demand that undo brings back the same memo
    // object.
    EXPECT_EQ(restored.front()->getFirstMemo()->getContent(), L"only");

    // One of two memos goes alone; the comment stays.
    editor->calcVisibleMemoDeleteTargets();
    const auto& targets = editor->getMemoDeleteTargets();
    const auto second = std::find_if(targets.begin(), targets.end(), [&](const auto& t) {
        return t.memo.lock() == twoMemos->getMemos(TypeFilter<Memo>()).back();
    });
    ASSERT_NE(second, targets.end());
    // 3 pixels in from the corner lies well within the 19 pixel icon. The iterator points into the
    // editor's own list and is not used after this call.
    ASSERT_TRUE(editor->deleteMemoFromIcon(second->icon.GetTopLeft() + wxPoint(3, 3)));
    EXPECT_EQ(twoMemos->getMemos(TypeFilter<Memo>()).size(), 1u);
    EXPECT_EQ(PassageRegistry::getComments(text, Range(12, 3)).size(), 1u);
}

TEST_F(EditorMemoSurfacesTest, SingleDocumentEditorsHaveNoSurfaceHoverAndNoDeleteTargets)
{
    const auto text = textOf(L"Hello world");
    const auto comment = commentWith(text, Range(0, 5), {L"memo"});
    // The memo itself is the document shown, so it is the editor's text and not a surface inside
    // another text.
    Editor* editor = show(comment->getFirstMemo(), Editor::STYLE_SINGLE_DOCUMENT);
    editor->calcVisibleMemoDeleteTargets();
    EXPECT_TRUE(editor->getMemoDeleteTargets().empty());
    EXPECT_FALSE(editor->updateMemoSurfaceHover(wxPoint(100, 20)));
    EXPECT_EQ(editor->getHoveredMemo(), nullptr);
}

TEST_F(EditorMemoSurfacesTest, ScrollingMovesTheHoverWithTheContentUnderAStillPointer)
{
    std::wstring content;
    for (int i = 0; i < 30; ++i) {
        content += L"Paragraph " + std::to_wstring(i) + L" of the interview.\u2029";
    }
    // Drops the separator after the last paragraph, which would otherwise open an empty one at the
    // end.
    content.pop_back();
    const auto text = textOf(content);
    // Paragraphs 0 to 9 take 30 characters each and 10 to 19 take 31, separators included, so the
    // start is 300 + 310 = 610. The range of 9 covers just the word "Paragraph".
    const int start = static_cast<int>(content.find(L"Paragraph 20"));
    const auto comment = commentWith(text, Range(start, 9), {L"a memo far down"});
    Editor* editor = show(text);
    editor->showAllComments();
    editor->Update();
    const auto memo = comment->getFirstMemo();
    Block* memoBlock = Block::findFirstBlockForDoc(editor->getFirstBlock(), memo.get());
    ASSERT_NE(memoBlock, nullptr);

    // The pointer rests over text; the scroll brings the memo's surface under it.
    const wxPoint pointer(200, 300);
    wxUIActionSimulator simulator;
    const wxPoint screen = editor->GetScreenPosition() + pointer;
    ASSERT_TRUE(movePointerAndWait(simulator, screen));
    EXPECT_EQ(editor->getHoveredMemo(), nullptr);
    const int surfaceMiddle =
        editor->getBlockPos(memoBlock).y + editor->getBlockRect(memoBlock).height / 2;
    // The surface must begin out of view below the window, or the hover could not be put down to
    // the scroll.
    ASSERT_GT(surfaceMiddle, editor->GetClientSize().y);
    // Content at y appears at y minus the scroll position: a middle of 900 needs a scroll to 600
    // to land on the pointer's 300.
    editor->scrollTo(surfaceMiddle - pointer.y, ScrollBar::SCROLL_PLAIN);
    testsupport::waitForInputHandled();
    // The pointer has not moved since the check for no hover, so the change comes from the scroll
    // alone.
    EXPECT_EQ(editor->getHoveredMemo(), memo);
}

}  // namespace
}  // namespace editorwintest
