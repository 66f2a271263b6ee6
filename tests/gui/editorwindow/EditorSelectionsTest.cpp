// The editor's selections, the edits on them and how the editor follows data changes.
#include "gui/editorwindow/Editor.h"
#include "utils/Definitions.h"

#include "EditorWindowTestSupport.h"
#include "commands/CodeCommand.h"
#include "commands/CommandBundle.h"
#include "commands/CommandEvent.h"
#include "commands/DocumentCommand.h"
#include "commands/PassageCommand.h"
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/DataLock.h"
#include "data/DataLockRegistry.h"
#include "data/Memo.h"
#include "data/Project.h"
#include "data/Selection.h"
#include "data/StyleList.h"
#include "gui/draw/WindowCapture.h"
#include "gui/editor/Block.h"
#include "gui/editorwindow/EditorPassageHandler.h"
#include "gui/styles/BaseSizes.h"
#include "support/RecordedWorkHooks.h"
#include "utils/LongWork.h"

#include <wx/filename.h>
#include <wx/image.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

using editorwintest::EditorTest;

namespace {

/// Counts the editor's selection announcements.
struct AnnouncementSpy {
    // Both slots are bound to this very object, so the counters of a copied spy would stay still.
    // Announcements made before the spy exists are missed, which lets a test finish its setup
    // first and count only what follows.
    explicit AnnouncementSpy(Editor* editor)
    {
        editor->connectEditorAction(EditorAction::SELECTIONS_CREATED, &AnnouncementSpy::onCreated,
                                    this);
        editor->connectEditorAction(EditorAction::SELECTIONS_CLEARED, &AnnouncementSpy::onCleared,
                                    this);
    }
    SlotResult onCreated(EditorActionSlotData /*data*/)
    {
        ++created;
        return SlotResult::NEXT_SLOT;
    }
    SlotResult onCleared(EditorActionSlotData /*data*/)
    {
        ++cleared;
        return SlotResult::NEXT_SLOT;
    }
    // Both counters run from construction and are not reset by the spy. A test that needs the
    // effect of one step notes the value before it and compares with that.
    int created = 0;
    int cleared = 0;
};

/// Records the undo contexts that commands open.
class ContextSpy : public CommandObserver {
public:
    // The spy observes commands for exactly its own lifetime. The destructor has to take it out
    // again, or commands of a later test would be reported to an object that is gone.
    ContextSpy() { CommandRegistry::enregisterObserver(*this, false); }
    ~ContextSpy() override { CommandRegistry::deregisterObserver(*this); }
    void onCommandEvent(CommandEvent* event) override
    {
        // Other command events are passed over, so the list holds one context number for each
        // opened context, in the order of opening.
        if (event->getEventType() == CommandEventType::CONTEXT_START) {
            started.push_back(event->getContext());
        }
    }
    std::vector<int> started;
};

/// An editor that sees Shift held while coding.
class ShiftHeldEditor : public Editor {
public:
    using Editor::Editor;

protected:
    // A fixed answer makes the Shift branch of coding testable without pressing a key or depending
    // on the state of the real keyboard.
    bool isKeepSelectionsModifierDown() const override { return true; }
};

class EditorSelectionsTest : public EditorTest {
protected:
    // GoogleTest builds the fixture anew for each test, so every test body starts with its own
    // project as the active one.
    EditorSelectionsTest() { Project::setActiveProject(project); }

    /// "alpha beta", "gamma delta", "epsilon" as three paragraphs.
    std::shared_ptr<Text> threeParagraphs()
    {
        std::wstring content = L"alpha beta";
        content += PAR_CHAR;
        content += L"gamma delta";
        content += PAR_CHAR;
        content += L"epsilon";
        // The starts follow from the content: "alpha beta" takes 0 to 9 and its separator 10,
        // "gamma delta" 11 to 21 and its separator 22, "epsilon" 23 to 29. The whole length is
        // therefore 30. Most ranges expected below are worked out from these numbers, so a changed
        // word here shifts them.
        auto made = DocumentRegistry::createText(L"T", content, {0, 11, 23}, project);
        DocumentRegistry::insert(made, -1, project, false);
        return made;
    }

    // Gives the editor back so that the call can be wrapped around makeEditor(). Rendering is part
    // of it because the tests read blocks and ranges straight afterwards.
    Editor* show(Editor* editor, const std::shared_ptr<Document>& document)
    {
        editor->addText(document, 0, 0, false, nullptr);
        editor->renderAll(false, "");
        return editor;
    }

    // The ranges come in the order of the editor's list, not sorted by position. The order matters
    // to the callers: the last entry is the current selection.
    static std::vector<Range> ranges(const Editor* editor)
    {
        std::vector<Range> result;
        for (const auto& selection : editor->getSelections()) {
            result.push_back(selection->getRange());
        }
        return result;
    }

    static std::vector<Range> codingRanges(const std::shared_ptr<Document>& document)
    {
        std::vector<Range> result;
        for (const auto& coding : PassageRegistry::getCodings(document)) {
            result.push_back(coding->getRange());
        }
        return result;
    }

    // The code is fetched as the most recent one of the registry, so nothing may create another
    // code between these two lines.
    std::shared_ptr<Code> code(const std::wstring& name)
    {
        CodeRegistry::create(name, project, false);
        return CodeRegistry::getRecent();
    }
};

// ---- Selection list ----

TEST_F(EditorSelectionsTest, AddingSpansEitherWayAndCorrectionMergesTouchingSelections)
{
    auto doc = threeParagraphs();
    Editor* editor = show(makeEditor(), doc);

    // The two calls look alike but take different overloads. Two equal positions span nothing and
    // are dropped at once, while an empty Range is taken into the list and goes only when the
    // current selection is corrected.
    editor->addSelection(doc, 5, 5);
    EXPECT_FALSE(editor->hasSelections()) << "equal positions add nothing";
    editor->addSelection(doc, Range(5, 0));
    ASSERT_EQ(ranges(editor), std::vector<Range>{Range(5, 0)});
    editor->correctCurrentSelection();
    EXPECT_FALSE(editor->hasSelections()) << "an empty current selection is dropped";

    // The positions run backwards here, and the selection still becomes Range(0, 4). The third
    // one, Range(4, 5), begins exactly where this one ends, so the two touch without overlapping.
    editor->addSelection(doc, 4, 0);
    editor->addSelection(doc, 20, 30);
    editor->addSelection(doc, Range(4, 5));
    EXPECT_EQ(ranges(editor), (std::vector<Range>{Range(0, 4), Range(20, 10), Range(4, 5)}));
    editor->correctCurrentSelection();
    // The current selection 4 to 8 takes in 0 to 3 and becomes Range(0, 9). It stays last as the
    // current one, so the untouched Range(20, 10) moves to the front.
    EXPECT_EQ(ranges(editor), (std::vector<Range>{Range(20, 10), Range(0, 9)}));

    // Both ends count as on the selection: Range(20, 10) answers for 20 and also for 30, the
    // position right behind its last character, but no longer for 31.
    EXPECT_EQ(editor->getSelectionOn(doc.get(), 20), editor->getSelections()[0]);
    EXPECT_EQ(editor->getSelectionOn(doc.get(), 30), editor->getSelections()[0]);
    EXPECT_EQ(editor->getSelectionOn(doc.get(), 31), nullptr);
    EXPECT_TRUE(editor->hasSelectionIn(doc.get()));

    // The current selection moves to the end and becomes active.
    const auto first = editor->getSelections()[0];
    editor->setCurrentSelection(first);
    EXPECT_EQ(editor->getSelections().back(), first);
    EXPECT_EQ(editor->getActiveSelection(), first);
    // This selection lies in the same document but was never added to the editor. Only members of
    // the list can become current.
    editor->setCurrentSelection(std::make_shared<Selection>(doc, Range(1, 1)));
    EXPECT_EQ(editor->getSelections().back(), first) << "a stranger changes nothing";
}

TEST_F(EditorSelectionsTest, SelectAllJoinsBlocksOfOneDocumentAcrossAMemoBlock)
{
    auto doc = threeParagraphs();
    auto comment =
        std::make_shared<Comment>(doc, Range(0, 10), std::vector<std::shared_ptr<Memo>>());
    // The memo is created for the comment, registered and attached before the editor gets its
    // texts, so that its block is part of the chain from the start.
    Comment::adoptMemos(comment);
    auto note = DocumentRegistry::createMemo(comment, L"a note", {0});
    DocumentRegistry::insert(note, -1, project, false);
    comment->addMemo(note);
    Editor* editor = makeEditor();
    editor->addText(doc, 0, 0, false, nullptr);
    editor->addText(note, 0, 0, false, nullptr);
    editor->renderAll(false, "");

    std::vector<Document*> order;
    for (Block* block = editor->getFirstBlock(); block != nullptr; block = block->getNextBlock()) {
        order.push_back(block->getDocument().get());
    }
    // The comment covers the first paragraph, so its memo stands between that one and the second.
    // The text's blocks are no longer all neighbours, which is the case selectAll has to bridge.
    ASSERT_EQ(order, (std::vector<Document*>{doc.get(), note.get(), doc.get(), doc.get()}));

    EXPECT_EQ(editor->selectAll(), 2);
    // Looking the ranges up by document keeps the check independent of the order of the
    // selections. The count of 2 above already rules out a text left in several pieces.
    std::map<Document*, Range> byDocument;
    for (const auto& selection : editor->getSelections()) {
        byDocument[selection->getDocument().get()] = selection->getRange();
    }
    EXPECT_EQ(byDocument[doc.get()], Range(0, doc->getContentLength()));
    EXPECT_EQ(byDocument[note.get()], Range(0, note->getContentLength()));
}

TEST_F(EditorSelectionsTest, SelectAllGivesWhatAWalkOfEverySelectionGivesWhereverTheMemosLie)
{
    // Comments with a memo on these paragraphs of a text of eight (two on one doubles it).
    const std::vector<std::vector<int>> cases = {
        {}, {0}, {7}, {3}, {0, 7}, {2, 2}, {0, 1, 2, 3, 4, 5, 6, 7}, {1, 3, 5}};
    // Plain turns, and turns that open with a lone mark and end in a letter with its mark, so
    // that the block ends are not all plainly whole clusters.
    for (const bool marked : {false, true}) {
        for (const auto& commented : cases) {
            SCOPED_TRACE(::testing::PrintToString(commented));
            SCOPED_TRACE(marked ? "marked turns" : "plain turns");
            std::wstring content;
            std::vector<int> starts;
            for (int paragraph = 0; paragraph < 8; ++paragraph) {
                content += paragraph > 0 ? std::wstring(1, PAR_CHAR) : L"";
                // The start is taken after the separator has been added and before the words are.
                // Plain turns have 6 characters, so they start at 0, 7, 14 and so on; marked ones
                // have 9 and start at 0, 10, 20.
                starts.push_back(static_cast<int>(content.size()));
                content += marked ? L"\u0301turn " + std::to_wstring(paragraph) + L"e\u0301"
                                  : L"turn " + std::to_wstring(paragraph);
            }
            auto doc = DocumentRegistry::createText(L"T", content, starts, project);
            DocumentRegistry::insert(doc, -1, project, false);
            for (const int paragraph : commented) {
                auto comment = std::make_shared<Comment>(doc, Range(starts[paragraph], 4),
                                                         std::vector<std::shared_ptr<Memo>>());
                Comment::adoptMemos(comment);
                auto note = DocumentRegistry::createMemo(comment, L"a note", {0});
                DocumentRegistry::insert(note, -1, project, false);
                comment->addMemo(note);
            }
            Editor* editor = makeEditor();
            editor->addText(doc, 0, 0, false, nullptr);
            editor->renderAll(false, "");
            // What the walk of every selection for each block makes.
            editor->clearSelections();
            // This is the slow but simple reference: each block's range is added in chain order
            // and merged at once with what is already selected. The null document's block is left
            // out, as it has no text to select.
            for (Block* block = editor->getFirstBlock(); block != nullptr;
                 block = block->getNextBlock()) {
                if (block->getDocument() && !block->isNullDocument()) {
                    editor->addSelection(block->getDocument(), block->getRange());
                    editor->correctCurrentSelection();
                }
            }
            // The anchor too: a Shift move from a selection goes on from it.
            using Made = std::tuple<Document*, Range, int>;
            // Document, range and anchor are copied out as values, because the selectAll that
            // follows makes the editor's selections anew and the two results must be compared side
            // by side.
            std::vector<Made> walked;
            for (const auto& selection : editor->getSelections()) {
                walked.emplace_back(selection->getDocument().get(), selection->getRange(),
                                    selection->getAnchor());
            }
            // The number selectAll returns has to be that of the selections it leaves, not that of
            // the blocks it went through.
            EXPECT_EQ(editor->selectAll(), static_cast<int>(walked.size()));
            std::vector<Made> selected;
            for (const auto& selection : editor->getSelections()) {
                selected.emplace_back(selection->getDocument().get(), selection->getRange(),
                                      selection->getAnchor());
            }
            EXPECT_EQ(selected, walked);
            EXPECT_EQ(std::get<1>(selected.back()), Range(0, doc->getContentLength()))
                << "the text's selection is the current one";
        }
    }
}

/// The walk of Ctrl+A over a long chain lets the window answer between its slices and leaves the
/// selections as they were until its end, with the walk in one go's selections; where the first
/// answer puts another text on top of the chain (behind the walk), those of the chain as it is
/// then.
TEST_F(EditorSelectionsTest, APacedWalkOfSelectAllSelectsAtItsEndTheChainAsItIsThen)
{
    constexpr int PARAGRAPHS = 3000;
    const editorwintest::ChainOfWords chain = editorwintest::makeChainOfWords(project, PARAGRAPHS);
    const auto& [longText, other, starts, paragraphs] = chain;
    using Made = std::tuple<Document*, Range, int>;
    // The selections are reduced to values in list order, so two walks can be compared although
    // each makes its own Selection objects.
    const auto madeOf = [](const Editor* e) {
        std::vector<Made> made;
        for (const auto& selection : e->getSelections()) {
            made.emplace_back(selection->getDocument().get(), selection->getRange(),
                              selection->getAnchor());
        }
        return made;
    };
    // Both runs use the same chain of documents. The other text is added only to the editor of the
    // second run, so the first run leaves nothing behind that could alter it.
    for (const bool change : {false, true}) {
        SCOPED_TRACE(change ? "the chain changes at the first answer" : "the chain stays");
        Editor* editor = makeEditor();
        editor->addTextOfNewDocument(longText, paragraphs);
        editor->addSelection(longText, Range(1, 2));
        // The list holds shared pointers, so comparing with it later asks for the very same
        // Selection object and not just for an equal range. A walk that cleared and rebuilt the
        // selection on the way would be noticed.
        const auto before = editor->getSelections();

        RecordedWorkHooks hooks;
        bool changed = false;
        bool keptMeanwhile = true;
        hooks.onAnswer = [&](LongWork&) {
            // The comparison comes before the change of the chain, so the first answer still
            // judges the walk alone. Once false, the flag stays false through all later answers.
            keptMeanwhile = keptMeanwhile && editor->getSelections() == before;
            if (change && !changed) {
                changed = true;
                editor->addText(other, 0, 0, false, nullptr);
            }
        };
        {
            // The inner scope ends the work before the checks below, so that the later selectAll
            // runs without it and serves as the walk in one go.
            LongWork work(wxString(), LongWork::OnQuit::STOP,
                          LongWork::Answer::PAINT_KEEPING_INPUT);
            // With a period of zero every pace leads to an answer. The number of answers then
            // depends on the number of blocks and not on the speed of the machine.
            work.setPeriod(std::chrono::milliseconds(0));
            ASSERT_TRUE(editor->selectBlocksInOrder(editor->getFirstBlock(), nullptr, true));
        }
        // A pace at every 512th block; a changed chain is walked again in one go.
        EXPECT_EQ(hooks.stepAnswers, change ? 1 : PARAGRAPHS / 512);
        EXPECT_EQ(changed, change);
        EXPECT_TRUE(keptMeanwhile);
        const std::vector<Made> paced = madeOf(editor);
        // The paragraphs of this chain stay separate selections, one for each, and the text added
        // on the way brings one more.
        EXPECT_EQ(paced.size(), static_cast<std::size_t>(PARAGRAPHS + (change ? 1 : 0)));
        editor->selectAll();
        EXPECT_EQ(paced, madeOf(editor)) << "the walk in one go of the chain as it is now";
        editor->Destroy();
    }
}

// A quit in the first pause of that walk stops it where it is: the selections stay as they
// were, none half made.
TEST_F(EditorSelectionsTest, AQuitInAPacedWalkOfSelectAllLeavesTheSelectionsAsTheyWere)
{
    const editorwintest::ChainOfWords chain = editorwintest::makeChainOfWords(project, 3000);
    Editor* editor = makeEditor();
    editor->addTextOfNewDocument(chain.longText, chain.paragraphs);
    editor->addSelection(chain.longText, Range(1, 2));
    const auto before = editor->getSelections();

    RecordedWorkHooks hooks;
    // The quit is raised from within the answer itself, so it is already pending when the walk
    // goes on. It has to stop there, with this one answer counted, although four more paces would
    // follow.
    hooks.onAnswer = [](LongWork&) { LongWork::takeQuit(); };
    {
        LongWork work(wxString(), LongWork::OnQuit::STOP, LongWork::Answer::PAINT_KEEPING_INPUT);
        work.setPeriod(std::chrono::milliseconds(0));
        // With OnQuit::STOP the quit leaves the walk as an exception. The new selections must
        // therefore be put in place only at the end, or the editor would be left with part of
        // them.
        EXPECT_THROW(editor->selectBlocksInOrder(editor->getFirstBlock(), nullptr, true),
                     WorkStopped);
    }
    EXPECT_EQ(hooks.stepAnswers, 1);
    EXPECT_EQ(editor->getSelections(), before);
    editor->Destroy();
}

TEST_F(EditorSelectionsTest, CreationAndClearingAreAnnouncedOnEdges)
{
    auto doc = threeParagraphs();
    Editor* editor = show(makeEditor(), doc);
    AnnouncementSpy spy(editor);

    editor->clearSelections();
    EXPECT_EQ(spy.cleared, 0) << "nothing was selected or announced";

    editor->addSelection(doc, 0, 4);
    // Creation is announced by selectCurrentSelection, and only on the step from no announced
    // selection to the first. The second call below moves the passage handler on to the newer
    // selection but leaves the count at 1.
    EXPECT_EQ(spy.created, 0) << "adding announces nothing by itself";
    editor->selectCurrentSelection();
    editor->addSelection(doc, 6, 9);
    editor->selectCurrentSelection();
    EXPECT_EQ(spy.created, 1);
    EXPECT_EQ(editor->getPassageHandler()->getPassage(), editor->getSelections().back());

    editor->clearSelections();
    // The second call finds nothing left to clear, so it announces nothing and the count stays at
    // 1.
    editor->clearSelections();
    EXPECT_EQ(spy.cleared, 1);
    EXPECT_EQ(editor->getPassageHandler()->getPassage(), nullptr);

    editor->setSelections({std::make_shared<Selection>(doc, Range(1, 2))});
    editor->setSelections({std::make_shared<Selection>(doc, Range(2, 2))});
    // One announcement comes from the first part and one from each setSelections. The second of
    // these counts although selections were already there, so this way does not wait for an edge.
    EXPECT_EQ(spy.created, 3) << "set selections are announced directly";
}

TEST_F(EditorSelectionsTest, ParagraphNumberRangesSelectWholeParagraphsOfOneText)
{
    auto doc = threeParagraphs();
    auto note = DocumentRegistry::createMemo(doc, L"a note", {0});
    DocumentRegistry::insert(note, -1, project, false);
    Editor* editor = show(makeEditor(), doc);
    Block* first = editor->getFirstBlock();
    Block* last = first->getNextBlock()->getNextBlock();
    ASSERT_NE(last, nullptr);

    // Either order of the clicks gives one selection over the three paragraphs.
    EXPECT_EQ(editor->selectParagraphNumberRange(last, 2, first, 0, false, true), 1);
    EXPECT_EQ(ranges(editor), std::vector<Range>{Range(0, doc->getContentLength())});
    EXPECT_EQ(editor->selectParagraphNumberRange(first, 0, first, 0, false, true), 1);
    EXPECT_EQ(ranges(editor), std::vector<Range>{Range(0, 10)});

    // Keeping adds to the selections; a memo is refused and keeps them.
    EXPECT_EQ(editor->selectParagraphNumberRange(last, 2, last, 2, true, false), 2);
    // This block is made outside the editor's chain, so the test owns it and deletes it itself.
    // The refusal returns 0 and leaves both selections, even though the call does not ask to keep
    // them.
    Block* memoBlock = editor->createBlock(note, 0, 0);
    EXPECT_EQ(editor->selectParagraphNumberRange(memoBlock, 0, memoBlock, 0, false, true), 0);
    delete memoBlock;
    EXPECT_EQ(ranges(editor), (std::vector<Range>{Range(0, 10), Range(23, 7)}));
}

// ---- Coding, styling, deleting ----

TEST_F(EditorSelectionsTest, CodingSeveralSelectionsIsOneUndoStepInContextEight)
{
    auto doc = threeParagraphs();
    Editor* editor = show(makeEditor(), doc);
    auto coding = code(L"A");
    ContextSpy contexts;

    // The blank between the two words is position 16, so the middle selection is empty once
    // trimmed and gets no coding. The other two still make more than one command, which is why a
    // context is opened.
    editor->addSelection(doc, Range(0, 5));
    editor->addSelection(doc, Range(16, 1));  // a blank only: trimmed away
    editor->addSelection(doc, Range(17, 5));
    editor->codeSelections(coding);
    EXPECT_EQ(codingRanges(doc), (std::vector<Range>{Range(0, 5), Range(17, 5)}));
    EXPECT_EQ(contexts.started, std::vector<int>{8});
    EXPECT_FALSE(editor->hasSelections());

    CommandRegistry::undo(project);
    EXPECT_TRUE(codingRanges(doc).empty()) << "one undo takes both codings back";

    // One selection: no context.
    contexts.started.clear();
    // A single coding is one command and thus one undo step already, so no context has to hold it
    // together.
    editor->addSelection(doc, Range(0, 5));
    editor->codeSelections(coding);
    EXPECT_TRUE(contexts.started.empty());
    EXPECT_EQ(codingRanges(doc).size(), 1u);
}

TEST_F(EditorSelectionsTest, ShiftKeepsTrimmedSelectionsAndLockedRangesAreSkipped)
{
    auto doc = threeParagraphs();
    // The editor is made by hand because the override must be in place, and it is put into the
    // frame's sizer and laid out before it renders.
    auto* editor = new ShiftHeldEditor(frame, wxID_ANY, THEME_VIEW_EDITOR);
    frame->GetSizer()->Add(editor, 1, wxEXPAND);
    frame->Show();
    frame->Layout();
    show(editor, doc);
    auto coding = code(L"A");

    // The AI writes into "gamma delta": a selection touching it from before is coded.
    auto lock = DataLockRegistry::addScopedLock(CodingRangeLock(doc->getId(), Range(11, 11)));
    // The lock covers 11 to 21. The first selection ends at 10 and only touches it; the second, 15
    // to 18, lies inside it; the third starts at 22, right behind it. The first and third each
    // include a separator, which trimming removes: Range(0, 10) and Range(23, 3) remain.
    editor->addSelection(doc, Range(0, 11));
    editor->addSelection(doc, Range(15, 4));
    editor->addSelection(doc, Range(22, 4));
    editor->codeSelections(coding);
    EXPECT_EQ(codingRanges(doc), (std::vector<Range>{Range(0, 10), Range(23, 3)}));
    // The skipped selection stays in the list too, in its place and with its range as it was.
    EXPECT_EQ(ranges(editor), (std::vector<Range>{Range(0, 10), Range(15, 4), Range(23, 3)}))
        << "Shift keeps the selections, trimmed";
}

TEST_F(EditorSelectionsTest, StylingWithNoneRemovesEveryStyleInOneStep)
{
    auto doc = threeParagraphs();
    Editor* editor = show(makeEditor(), doc);
    const Style all[] = {Style::BOLD, Style::ITALIC, Style::UNDERLINE, Style::STRIKETHROUGH,
                         Style::EMPHASIS};
    editor->addSelection(doc, Range(0, 5));
    editor->addSelection(doc, Range(11, 5));
    for (Style style : all) {
        editor->styleSelections(style);
    }
    for (Style style : all) {
        // All five styles have to lie on the range together: each call adds its style and leaves
        // the ones before it.
        EXPECT_TRUE(doc->hasStyleInEntireRange(Range(11, 5), style));
    }
    editor->styleSelections(Style::NONE);
    for (Style style : all) {
        EXPECT_FALSE(doc->hasStyle(Range(0, 5), style));
        EXPECT_FALSE(doc->hasStyle(Range(11, 5), style));
    }
    // Styling keeps the selections, unlike coding without Shift. The loop above depends on this,
    // since it styles the same two selections five times.
    EXPECT_EQ(ranges(editor), (std::vector<Range>{Range(0, 5), Range(11, 5)}));
    // Only the removal is taken back. The five steps that set the styles stay done, so all of them
    // must be there again after this single undo.
    CommandRegistry::undo(project);
    for (Style style : all) {
        EXPECT_TRUE(doc->hasStyleInEntireRange(Range(0, 5), style)) << "one step back";
    }
}

TEST_F(EditorSelectionsTest, DeletingTwoSelectionsSortsThemAndOneUndoRestoresBoth)
{
    auto doc = threeParagraphs();
    const std::wstring before = doc->getPlainContent();
    Editor* editor = show(makeEditor(), doc);
    // Both ranges refer to the text before any deletion, so the one further back has to go first.
    // With " beta" removed before it, positions 16 to 21 would hold "a", the separator and "epsi"
    // instead of " delta".
    editor->addSelection(doc, Range(16, 6));  // " delta"
    editor->addSelection(doc, Range(5, 5));   // " beta"
    ASSERT_NE(editor->deleteTextInSelections(), nullptr);
    std::wstring expected = L"alpha";
    expected += PAR_CHAR;
    expected += L"gamma";
    expected += PAR_CHAR;
    expected += L"epsilon";
    EXPECT_EQ(doc->getPlainContent(), expected);
    EXPECT_FALSE(editor->hasSelections());

    CommandRegistry::undo(project);
    EXPECT_EQ(doc->getPlainContent(), before);
}

// ---- Following data changes ----

TEST_F(EditorSelectionsTest, ContentChangesMoveWidenAndNarrowTheBlocks)
{
    auto doc = threeParagraphs();
    // One block per paragraph; a second editor shows only the first and the last paragraph.
    Editor* editor = show(makeEditor(), doc);
    // Here "gamma delta" belongs to no block, so edits inside it fall into a gap. Both editors
    // show the same document and each has to follow every change below on its own.
    Editor* gapped = makeEditor();
    gapped->addText(doc, 0, 10, false, nullptr);
    gapped->addText(doc, 23, 7, false, nullptr);
    gapped->renderAll(false, "");
    Block* first = editor->getFirstBlock();
    Block* second = first->getNextBlock();
    Block* third = second->getNextBlock();
    ASSERT_NE(third, nullptr);
    Block* gappedLast = gapped->getFirstBlock()->getNextBlock();
    ASSERT_NE(gappedLast, nullptr);

    // Inserted exactly between two blocks: the one that ends there grows.
    DocumentCommand::createInsertTextCommand(doc, 10, L"XY", {})->execute();
    // Position 10 is the end of the first block and lies before the separator. The first block
    // grows from 10 to 12 characters, and the others only move, from 11 to 13 and from 23 to 25.
    EXPECT_EQ(first->getRange(), Range(0, 12));
    EXPECT_EQ(second->getRange(), Range(13, 11));
    EXPECT_EQ(third->getRange(), Range(25, 7));

    // Typing at the end of a block extends it and leaves the caret behind the new text.
    DocumentCommand::createInsertTextCommand(doc, 32, L"!", {})->execute();
    EXPECT_EQ(third->getRange(), Range(25, 8));
    EXPECT_TRUE(third->hasCaret());
    EXPECT_EQ(third->getCaretPos(), 33);

    // Removed in the gap between blocks: the later block moves back.
    EXPECT_EQ(gappedLast->getRange(), Range(25, 8));
    DocumentCommand::createDeleteContentCommand(doc, Range(15, 3))->execute();
    EXPECT_EQ(gappedLast->getRange(), Range(22, 8));
    EXPECT_EQ(gapped->getFirstBlock()->getRange(), Range(0, 12));
}

TEST_F(EditorSelectionsTest, ABundleOfManyStepsLaysOutOnceWhenItsContextEnds)
{
    auto doc = threeParagraphs();
    Editor* editor = show(makeEditor(), doc);
    editor->setCustomProject(project);
    // The count is taken after the first rendering, so the difference below covers the bundle
    // alone.
    const int renders = editor->getRenderCount();
    CommandBundle bundle(30, project);
    for (int i = 0; i < 10; ++i) {
        bundle.addCommand(DocumentCommand::createInsertTextCommand(doc, 0, L"x", {}));
    }
    bundle.executeCommands();
    EXPECT_EQ(editor->getRenderCount() - renders, 1);
    // Each of the ten steps inserts one character at position 0, so the first block grows from 10
    // to 20. The blocks have to follow every step even though the layout waits for the end.
    EXPECT_EQ(editor->getFirstBlock()->getRange(), Range(0, 20));
}

TEST_F(EditorSelectionsTest, DeletingTheOnlyDocumentLeavesTheNullDocument)
{
    auto doc = threeParagraphs();
    Editor* editor = show(makeEditor(), doc);
    editor->addSelection(doc, Range(0, 3));
    DocumentRegistry::remove(doc);
    EXPECT_FALSE(editor->hasSelections());
    ASSERT_NE(editor->getFirstBlock(), nullptr);
    // An editor keeps a block even without a document: a single one for the null document, with
    // nothing after it. Code that walks the chain therefore still finds a first block.
    EXPECT_TRUE(editor->getFirstBlock()->isNullDocument());
    EXPECT_EQ(editor->getFirstBlock()->getNextBlock(), nullptr);
}

TEST_F(EditorSelectionsTest, DeletingTheHandledPassageOrTheLastCodeForgetsThem)
{
    auto doc = threeParagraphs();
    Editor* editor = show(makeEditor(), doc);
    AnnouncementSpy spy(editor);
    auto first = code(L"A");
    // The last coding code is static and shared by all editors. The deletion of the code at the
    // end of the test also leaves it empty again.
    Editor::setLastCodingCode(first);
    editor->addSelection(doc, Range(0, 5));
    editor->codeSelections(first);
    auto coding = PassageRegistry::getCodings(doc).front();

    // The hovered passages are set directly, as if the pointer stood on the coding's underline, so
    // the click can be tested without moving the mouse.
    editor->getHoveredPassages() = {coding};
    editor->selectDirectOnClickOnUnderlines();
    ASSERT_EQ(editor->getPassageHandler()->getPassage(), coding);
    editor->addSelection(doc, Range(11, 3));
    // Coding has already cleared a selection, so the count is read only now. The deletion must add
    // exactly one, for the selection made just above, which lies on other text than the coding.
    const int cleared = spy.cleared;
    PassageCommand::createDeletePassageCommand(coding)->execute();
    EXPECT_EQ(editor->getPassageHandler()->getPassage(), nullptr);
    EXPECT_FALSE(editor->hasSelections());
    EXPECT_EQ(spy.cleared, cleared + 1);

    CodeCommand::createDeleteCodeCommand(first)->execute();
    EXPECT_EQ(Editor::getLastCodingCode(), nullptr);
}

// ---- Passage handles ----

TEST_F(EditorSelectionsTest, HandleGeometryRoundsHalfTheSizeAwayFromZero)
{
    EditorPassageHandler handler;
    handler.setPassageHandlerRectBase(BaseSize<int>(25));
    ASSERT_EQ(handler.getHandleSize(), 25);
    // The inset is read from the handler and not written as a number, so the expected rectangle
    // follows the handler if the value changes.
    const int inset = handler.getEndInset();
    EXPECT_FALSE(handler.hasRects());

    handler.layoutEnd(wxRect(100, 50, 1, 16), wxPoint(10, 20), 0);
    EXPECT_TRUE(handler.hasRects()) << "one laid out end is enough";
    // The caret rectangle moved by the offset gives x = 100 + 10 = 110 and y = 50 + 20 = 70. Half
    // of 25 is 12.5 and rounds to 13, so the left edge is 97 less the inset. The height of 41 is
    // the handle of 25 and the line of 16.
    EXPECT_EQ(handler.getEndRect(), wxRect(110 - 13 - inset, 70, 25, 25 + 16));
    handler.layoutStart(wxRect(100, 50, 1, 16), wxPoint(10, 20), 9);
    // The start handle sits above its line, so its top is 70 - 25 = 45 and its height 25 + 4 + 16
    // = 45. The point (110, 60) lies inside this rectangle, so the refusal below is due only to
    // the lacking passage.
    EXPECT_EQ(handler.getStartRect(), wxRect(110 - 13, 70 - 25, 25, 25 + 4 + 16));
    EXPECT_FALSE(handler.isInStartRect(wxPoint(110, 60))) << "no passage held";

    auto doc = threeParagraphs();
    auto selection = std::make_shared<Selection>(doc, Range(2, 3));
    handler.setPassage(selection);
    // Setting the passage has dropped the rectangles, so the start must be laid out once more
    // before a point can hit it.
    handler.layoutStart(wxRect(100, 50, 1, 16), wxPoint(10, 20), 0);
    EXPECT_TRUE(handler.isInStartRect(wxPoint(110, 60)));
    handler.selectEnd();
    // Setting the same passage again counts as a fresh start: the grabbed end is let go and the
    // rectangles are dropped.
    handler.setPassage(selection);
    EXPECT_EQ(handler.getSelection(), EditorPassageHandler::GRABBED_NONE);
    EXPECT_FALSE(handler.hasRects()) << "setting a passage again clears the handles";
}

TEST_F(EditorSelectionsTest, HandleRangeFollowsSelectionsAtOnceAndOtherPassagesOnApply)
{
    auto doc = threeParagraphs();
    EditorPassageHandler handler;
    auto selection = std::make_shared<Selection>(doc, Range(2, 3));
    auto coding = std::make_shared<Coding>(doc, Range(4, 4), nullptr);
    struct Case {
        const char* name;
        std::shared_ptr<Passage> passage;
        // The range the passage itself has after the handler was moved to Range(1, 6): a selection
        // follows at once, while a coding keeps its own until the change is applied.
        Range afterSet;
    };
    const Case cases[] = {{"selection", selection, Range(1, 6)}, {"coding", coding, Range(4, 4)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        handler.setPassage(c.passage);
        // In the second case the handler still comes from Range(1, 6) of the first. Reading
        // Range(4, 4) here shows that a new passage replaces the handler's range.
        EXPECT_EQ(handler.getRange(), c.passage->getRange()) << "the passage's own range";
        handler.setRange(Range(1, 6));
        EXPECT_EQ(handler.getRange(), Range(1, 6));
        EXPECT_EQ(c.passage->getRange(), c.afterSet);
    }
    // The only owner is the temporary pointer, which ends with this statement. The handler then
    // finds its passage gone and reports none, with the null range.
    handler.setPassage(std::make_shared<Selection>(doc, Range(0, 1)));
    EXPECT_FALSE(handler.isPassageSet()) << "the handler never keeps a passage alive";
    EXPECT_EQ(handler.getRange(), Range::NULL_RANGE);
}

// ---- Pictures ----

TEST_F(EditorSelectionsTest, ScreenshotsOfTwoSelectionsBeforeAndAfterCoding)
{
    // wxWidgets can write PNG files only once the handler for that format is registered.
    wxInitAllImageHandlers();
    frame->SetClientSize(600, 200);
    auto doc = threeParagraphs();
    Editor* editor = show(makeEditor(), doc);
    auto coding = code(L"Blue");
    coding->setColour(CodeColour(40, 90, 220));
    editor->addSelection(doc, Range(0, 5));
    editor->addSelection(doc, Range(17, 5));
    // Adding alone does not hand a selection to the passage handler. This call does, and the first
    // picture needs it to show the handles on the second selection.
    editor->selectCurrentSelection();

    const char* root = std::getenv("Q7_TEST_SOURCE_DIR");
    const wxString folder = wxString(root != nullptr ? root : ".") + "/build/screenshots";
    // The full flag also creates missing parent folders, and a folder that already exists is no
    // error.
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    // The ASSERT inside returns from this lambda only. After a failed capture the test goes on
    // with its remaining steps and is still reported as failed.
    auto save = [&](const char* name) {
        // The pointer is moved off first, so that nothing drawn for hovering gets into the
        // picture.
        WindowCapture::movePointerAway();
        editor->Refresh();
        const wxImage image = WindowCapture::captureWhenSettled(editor, 5000);
        ASSERT_TRUE(image.IsOk());
        EXPECT_TRUE(image.SaveFile(folder + "/selections-" + name + ".png", wxBITMAP_TYPE_PNG));
    };
    save("two-selected");
    EXPECT_TRUE(editor->getPassageHandler()->hasRects()) << "the current one has handles";

    editor->codeSelections(coding);
    save("coded");
    EXPECT_FALSE(editor->hasSelections());
    // Coding clears the selections, and the handles have to go with them, or they would stand in
    // the second picture beside a range that is no longer selected.
    EXPECT_FALSE(editor->getPassageHandler()->hasRects());
    EXPECT_EQ(codingRanges(doc), (std::vector<Range>{Range(0, 5), Range(17, 5)}));
}

}  // namespace
