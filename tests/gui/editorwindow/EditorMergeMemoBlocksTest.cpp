// A project merged into the open one while the editor shows the merged text with its memos: each
// comment and memo stands where an editor built afresh puts it, after the merge, its undo and its
// redo, and the editor's work grows with the comments merged, not with them times the text. A paint
// with comments in view looks at the blocks in view, however long the text behind them.
#include "MemoTestSupport.h"
#include "commands/CommandRegistry.h"
#include "commands/CommandStack.h"
#include "commands/ContextCommand.h"
#include "commands/Fusion/FusionProjectCommand.h"
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/Coding.h"
#include "data/Project.h"
#include "support/RecordedWorkHooks.h"
#include "utils/LongWork.h"

#include "gui/utils/TimerHold.h"

#include <wx/evtloop.h>

#include <chrono>
#include <cstdint>

namespace editorwintest {
namespace {

constexpr int COMMENT_EVERY = 13;
/// The undo context in which the main window merges a project.
constexpr int MERGE_CONTEXT = 13;

/// What the project to merge holds besides the text it shares with the open one.
enum class Comments {
    /// The same comments and memos: a merge into itself.
    SAME,
    /// Comments on other turns, with memos of their own.
    ELSEWHERE,
};

class EditorMergeMemoBlocksTest : public MemoEditorTest {
protected:
    ~EditorMergeMemoBlocksTest() override
    {
        for (const auto& source : m_sources) {
            PassageRegistry::bulkClear(source);
            ProjectRegistry::remove(source);
        }
    }

    /// The interview of `turns` paragraphs in `target`, a coding on every fourth turn and a
    /// comment with a memo on every 13th (from `firstComment` on), placed without commands as a
    /// project file's reader places them.
    static std::shared_ptr<Text> interview(const std::shared_ptr<Project>& target, int turns,
                                           int firstComment)
    {
        std::wstring content;
        std::vector<int> starts;
        for (int t = 0; t < turns; ++t) {
            if (t > 0) {
                content += L'\u2029';
            }
            starts.push_back(static_cast<int>(content.size()));
            content += L"Turn " + std::to_wstring(t) + L" tells of the night shift and its ends.";
        }
        auto text = DocumentRegistry::createText(L"Interview", content, starts, target);
        DocumentRegistry::insert(text, -1, target, false);
        auto code = Code::create(L"Shift", target->getRootCode());
        CodeRegistry::insert(code);
        target->getRootCode()->addChild(code, -1);
        code->setParent(target->getRootCode());
        std::vector<std::shared_ptr<Coding>> codings;
        for (int t = 0; t < turns; t += 4) {
            codings.push_back(std::make_shared<Coding>(text, Range(starts[t] + 5, 10), code));
        }
        PassageRegistry::bulkInsert(codings);
        for (int t = firstComment; t < turns; t += COMMENT_EVERY) {
            auto comment = std::make_shared<Comment>(text, Range(starts[t] + 8, 12),
                                                     std::vector<std::shared_ptr<Memo>>());
            auto memo = DocumentRegistry::createMemo(comment, L"on " + std::to_wstring(t), {0});
            DocumentRegistry::insert(memo, -1, target, false);
            comment->addMemo(memo);
            PassageRegistry::insert(comment, false);
        }
        return text;
    }

    /// A project to merge, read as the merge reads one: the interview with its comments.
    std::shared_ptr<Project> source(int turns, Comments comments)
    {
        auto made = ProjectRegistry::create();
        made->setProjectType(ProjectType::FUSION_SOURCE);
        interview(made, turns, comments == Comments::SAME ? 0 : 6);
        m_sources.push_back(made);
        return made;
    }

    /// The chain of a new editor showing the text with every memo, as opening it shows it.
    std::wstring freshChain(const std::shared_ptr<Text>& text)
    {
        Editor* fresh = show(text);
        fresh->showAllComments();
        const std::wstring chain = chainOf(fresh);
        fresh->Destroy();
        return chain;
    }

    /// The merge as the main window runs it: one undo step inside the merge's context.
    static void merge(const std::shared_ptr<Project>& into, const std::shared_ptr<Project>& from)
    {
        const auto start = ContextCommand::createStartCommand(MERGE_CONTEXT, into);
        start->execute();
        start->executeAndBundleWith(
            FusionProjectCommand::createFusionProjectCommand(into, from, L"again"));
        start->executeAndBundleWith(ContextCommand::createEndCommand(MERGE_CONTEXT, into));
    }

    std::vector<std::shared_ptr<Project>> m_sources;
};

int memoBlocksIn(const std::wstring& chain)
{
    int count = 0;
    for (std::size_t at = chain.find(L"M:"); at != std::wstring::npos;
         at = chain.find(L"M:", at + 2)) {
        ++count;
    }
    return count;
}

TEST_F(EditorMergeMemoBlocksTest, EveryMemoStandsWhereAFreshEditorPutsItAfterTheMergeItsUndoAndRedo)
{
    struct Case {
        const char* name;
        int turns;
        Comments comments;
        int memosAfter;
    };
    const Case cases[] = {
        {"into itself", 60, Comments::SAME, 5},
        {"into itself, one turn more", 61, Comments::SAME, 5},
        {"comments elsewhere", 60, Comments::ELSEWHERE, 10},
        {"comments elsewhere, two turns fewer", 58, Comments::ELSEWHERE, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto text = interview(project, c.turns, 0);
        Editor* editor = show(text);
        editor->showAllComments();
        const std::wstring before = chainOf(editor);
        ASSERT_EQ(before, freshChain(text));

        merge(project, source(c.turns, c.comments));
        ASSERT_EQ(DocumentRegistry::getAllTexts(project).size(), 1U) << "the text was merged";
        const std::wstring merged = chainOf(editor);
        EXPECT_EQ(merged, freshChain(text));
        EXPECT_EQ(memoBlocksIn(merged), c.memosAfter);

        CommandRegistry::findCommandStack(project)->undo();
        EXPECT_EQ(chainOf(editor), before);
        EXPECT_EQ(chainOf(editor), freshChain(text));

        CommandRegistry::findCommandStack(project)->redo();
        EXPECT_EQ(chainOf(editor), merged);
        EXPECT_EQ(chainOf(editor), freshChain(text));

        editor->Destroy();
        PassageRegistry::bulkClear(project);
        DocumentRegistry::remove(text);
        CommandRegistry::findCommandStack(project)->cleanUp();
    }
}

/// The blocks the editor's searches of its chain visit while `work` runs, per comment of the
/// text.
double searchStepsPerComment(int comments, const std::function<void()>& work)
{
    const std::uint64_t before = Block::getSearchSteps();
    work();
    return static_cast<double>(Block::getSearchSteps() - before) / comments;
}

TEST_F(EditorMergeMemoBlocksTest, TheEditorsWorkPerMergedCommentDoesNotGrowWithTheText)
{
    // A walk of the chain per comment costs as many steps per comment as the chain is long:
    // four times the turns, four times the steps. A merge that finds each comment's blocks
    // where it is costs the same per comment at any length.
    struct Figures {
        double merge = 0;
        double undo = 0;
        double redo = 0;
        int renderWalks = 0;
    };
    const auto measure = [&](int turns) {
        const auto text = interview(project, turns, 0);
        Editor* editor = show(text);
        editor->showAllComments();
        editor->renderAll(true, "");
        const int comments = (turns + COMMENT_EVERY - 1) / COMMENT_EVERY;
        const auto from = source(turns, Comments::SAME);
        const auto stack = CommandRegistry::findCommandStack(project);
        const int walksBefore = editor->getChainWalkCount();
        Figures figures;
        figures.merge = searchStepsPerComment(comments, [&] { merge(project, from); });
        figures.undo = searchStepsPerComment(comments, [&] { stack->undo(); });
        figures.redo = searchStepsPerComment(comments, [&] { stack->redo(); });
        figures.renderWalks = editor->getChainWalkCount() - walksBefore;
        EXPECT_EQ(chainOf(editor), freshChain(text));
        editor->Destroy();
        PassageRegistry::bulkClear(project);
        DocumentRegistry::remove(text);
        stack->cleanUp();
        return figures;
    };
    const Figures small = measure(260);
    const Figures large = measure(1040);
    struct Row {
        const char* name;
        double small;
        double large;
    };
    const Row rows[] = {
        {"merge", small.merge, large.merge},
        {"undo", small.undo, large.undo},
        {"redo", small.redo, large.redo},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_GT(row.small, 0.0) << "the count sees the searches";
        EXPECT_LE(row.large, 1.5 * row.small + 8) << row.small << " steps per comment at 260 turns";
    }
    // A render that walks the whole chain after each comment is a walk per comment too.
    EXPECT_LE(large.renderWalks, small.renderWalks + 3);
}

TEST_F(EditorMergeMemoBlocksTest, ALetterTypedWithMemosInViewLooksAtAsManyBlocksInALongerText)
{
    // The markers of the comments in view ask whether each one's memos are shown: a look for
    // the comment's last block that went on to the chain's end walked every block behind the
    // view, at each paint of a long transcript.
    const auto stepsOfALetter = [&](int turns) {
        const auto text = interview(project, turns, 0);
        Editor* editor = show(text);
        editor->showAllComments();
        editor->renderAll(true, "");
        editor->notifyEditorAction(EditorAction::ACTIVE);
        editor->setCaretPosition(0, text.get(), true);
        editor->Update();
        const std::uint64_t before = Block::getSearchSteps();
        type(editor, L"x");
        editor->Update();
        editor->writeBuffer();
        editor->Update();
        const std::uint64_t steps = Block::getSearchSteps() - before;
        EXPECT_EQ(text->getContent().substr(0, 5), L"xTurn");
        editor->Destroy();
        PassageRegistry::bulkClear(project);
        DocumentRegistry::remove(text);
        CommandRegistry::findCommandStack(project)->cleanUp();
        return steps;
    };
    const std::uint64_t small = stepsOfALetter(260);
    const std::uint64_t large = stepsOfALetter(2080);
    EXPECT_GT(small, 0u) << "the count sees the looks";
    EXPECT_LE(large, small + small / 2 + 8) << small << " blocks looked at in 260 turns";
}

TEST_F(EditorMergeMemoBlocksTest,
       TheRenderAtAMergesEndLetsTheWindowAnswerAndFollowsAResizeMeanwhile)
{
    // The main window ends a merge inside a work that a quit lets finish; here every step of it
    // answers. The first answer that comes while the end's render walks the chain narrows the
    // editor, as a user's drag of the sash would: the walk goes on at the old width, and the
    // render the resize asks for follows it. The narrower editor wraps every turn.
    const int turns = 260;
    const auto text = interview(project, turns, 0);
    Editor* editor = show(text);
    editor->showAllComments();
    editor->renderAll(true, "");
    const int widthBefore = editor->getRenderWidth();
    const int narrower = editor->GetSize().GetWidth() / 3;
    const int shrink = editor->GetSize().GetWidth() - narrower;
    const int walksBefore = editor->getChainWalkCount();
    RecordedWorkHooks hooks;
    int answersInRender = 0;
    bool resized = false;
    hooks.onAnswer = [&](LongWork&) {
        if (!editor->IsFrozen() || editor->getChainWalkCount() == walksBefore) {
            return;
        }
        ++answersInRender;
        if (!resized) {
            resized = true;
            editor->SetSize(narrower, editor->GetSize().GetHeight());
            // As the main window answers: the toolkit's events, without timers or input.
            const TimerHold timers;
            wxGUIEventLoop loop;
            const wxEventLoopActivator active(&loop);
            loop.YieldFor(wxEVT_CATEGORY_UI);
        }
    };
    const auto start = ContextCommand::createStartCommand(MERGE_CONTEXT, project);
    start->execute();
    start->executeAndBundleWith(FusionProjectCommand::createFusionProjectCommand(
        project, source(turns, Comments::SAME), L"again"));
    {
        LongWork ending(wxString(), LongWork::OnQuit::FINISH);
        ending.setPeriod(std::chrono::milliseconds(0));
        start->executeAndBundleWith(ContextCommand::createEndCommand(MERGE_CONTEXT, project));
    }
    EXPECT_GT(answersInRender, 1) << "the walk over the chain lets the window answer";
    ASSERT_TRUE(resized);
    EXPECT_EQ(editor->getRenderWidth(), widthBefore - shrink) << "laid out for the new width";
    EXPECT_TRUE(editor->isIndexCurrent());
    const int height = editor->getContentHeight();
    editor->renderAll(false, "");
    EXPECT_EQ(editor->getContentHeight(), height) << "a render now finds nothing to change";
    EXPECT_EQ(chainOf(editor), freshChain(text));
    editor->Destroy();
}

}  // namespace
}  // namespace editorwintest
