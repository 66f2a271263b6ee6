// The editor window as a whole: a new editor's state, zoom arithmetic, the global zoom
// registration, sizes, the render throttle and the data transfer.
#include "gui/editorwindow/Editor.h"
#include "utils/Definitions.h"

#include "EditorWindowTestSupport.h"
#include "data/Project.h"
#include "gui/dialogs/MainLockStack.h"
#include "gui/draw/ScrollBar.h"
#include "gui/draw/WindowCapture.h"
#include "gui/editor/Block.h"
#include "gui/editor/QuotePolicy.h"
#include "utils/MainWindowId.h"

#include <wx/dialog.h>
#include <wx/panel.h>
#include <wx/simplebook.h>

#include <stdexcept>

#include <vector>

using editorwintest::EditorTest;

namespace {

// Walks the shown chain from its head and returns the blocks in display order. The pointers stay
// owned by the editor. Blocks still waiting in the buffer chain are not included, as that chain
// has its own head, getFirstBufferBlock().
std::vector<Block*> blocks(Editor* editor)
{
    std::vector<Block*> result;
    for (Block* b = editor->getFirstBlock(); b != nullptr; b = b->getNextBlock()) {
        result.push_back(b);
    }
    return result;
}

TEST_F(EditorTest, ANewEditorIsEmptyDisabledAndFollowsTheGlobalZoom)
{
    // The preference is changed before the editor exists, so the value has to be picked up during
    // construction and not through a change notification.
    prefs().ChangePref(PREFID_EDITOR_GLOBAL_ZOOM_PERCENT, 120);
    Editor* editor = makeEditor();
    EXPECT_EQ(editor->getEditorStyle(), 0);
    EXPECT_FALSE(editor->IsEnabled());
    EXPECT_FALSE(editor->AcceptsFocus());
    EXPECT_TRUE(editor->getData().empty());
    EXPECT_TRUE(editor->isShowUnderlines());
    EXPECT_EQ(editor->getMaxUnderlines(), 4);
    EXPECT_EQ(editor->getFixedWidth(), -1);
    EXPECT_TRUE(PreferenceEditorController::getInstance().isRegisteredFor(
        editor, PREFID_EDITOR_GLOBAL_ZOOM_PERCENT));
    EXPECT_TRUE(
        PreferenceEditorController::getInstance().isRegisteredFor(editor, PREFID_TIMESTAMP_FORMAT));
    EXPECT_DOUBLE_EQ(editor->getGlobalZoomFactor(), 1.2);
    // The total zoom is the global factor plus the local part: 120 % gives 1.2, and a new editor
    // starts with a local part of 0.4, hence 1.6.
    EXPECT_DOUBLE_EQ(editor->getZoom(), 1.6);
    EXPECT_NEAR(editor->getLocalZoom(), 0.4, 1e-12);
}

TEST_F(EditorTest, ThePanelsAroundANewEditorDrawTheThemeBackgroundWithoutAnEraseEvent)
{
    // frame > panel > panel painting its own background > book > panel > editor: the plain
    // containers and the frame skip the erase event, whose device context cost more than the
    // editor's paint; a window with a style of its own keeps it, and so does a dialog, which
    // may erase. The editor's scroll bar paints all of itself.
    auto* outer = new wxPanel(frame);
    auto* painting = new wxPanel(outer);
    painting->SetBackgroundStyle(wxBG_STYLE_PAINT);
    auto* book = new wxSimplebook(painting);
    auto* inner = new wxPanel(book);
    // Constructing the editor is what changes the styles of its ancestors, so the panel with its
    // own paint style has to be set up before this point.
    auto* editor = new Editor(inner, wxID_ANY, THEME_VIEW_EDITOR);
    EXPECT_EQ(inner->GetBackgroundStyle(), wxBG_STYLE_SYSTEM);
    EXPECT_EQ(book->GetBackgroundStyle(), wxBG_STYLE_SYSTEM);
    EXPECT_EQ(painting->GetBackgroundStyle(), wxBG_STYLE_PAINT);
    // The change does not stop at the panel that keeps its own style: the containers above it, up
    // to the frame, are switched as well.
    EXPECT_EQ(outer->GetBackgroundStyle(), wxBG_STYLE_SYSTEM);
    EXPECT_EQ(frame->GetBackgroundStyle(), wxBG_STYLE_SYSTEM);
    EXPECT_EQ(editor->GetBackgroundStyle(), wxBG_STYLE_PAINT);
    EXPECT_EQ(editor->getScrollBar()->GetBackgroundStyle(), wxBG_STYLE_PAINT);

    auto* dialog = new wxDialog(frame, wxID_ANY, "dialog");
    auto* inDialog = new wxPanel(dialog);
    new Editor(inDialog, wxID_ANY, THEME_VIEW_EDITOR);
    EXPECT_EQ(inDialog->GetBackgroundStyle(), wxBG_STYLE_SYSTEM);
    EXPECT_EQ(dialog->GetBackgroundStyle(), wxBG_STYLE_ERASE);
    dialog->Destroy();
}

TEST_F(EditorTest, AContainerThatErasesAgainStopsAtTheEditorsNextPaint)
{
    // As a container the editor was moved into after it was made.
    Editor* editor = makeEditor();
    // Undoes what the editor's construction did to the frame, so only a later paint can bring the
    // system style back.
    frame->SetBackgroundStyle(wxBG_STYLE_ERASE);
    // An assertion that ends the test, because the style check below means nothing if no paint
    // came within five seconds.
    ASSERT_TRUE(WindowCapture::waitUntilPainted(editor, 5000));
    EXPECT_EQ(frame->GetBackgroundStyle(), wxBG_STYLE_SYSTEM);
}

TEST_F(EditorTest, ZoomStaysBetweenOneAndTwoAndAHalfWithAConsistentLocalPart)
{
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing; the
        // editor is passed in.
        void (*step)(Editor*);
        double zoom;
        double local;
    };
    // The rows build on each other and must keep their order. A sum outside 1.0 to 2.5 is clamped
    // and the local part is recomputed from the result: global 2.4 plus local 0.4 would be 2.8, so
    // the zoom becomes 2.5 and the local part 0.1. The next row resets that 0.1 to the default
    // 0.4, giving 1.0 + 0.4 = 1.4.
    const Case cases[] = {
        {"setZoom(3.0)", [](Editor* e) { e->setZoom(3.0); }, 2.5, 1.5},
        {"then doZoom(-5)", [](Editor* e) { e->doZoom(-5); }, 1.0, 0.0},
        {"setZoom(1.4)", [](Editor* e) { e->setZoom(1.4); }, 1.4, 0.4},
        {"global 1.2, keep local", [](Editor* e) { e->setGlobalZoomFactor(1.2, false); }, 1.6, 0.4},
        {"global 1.2, reset local", [](Editor* e) { e->setGlobalZoomFactor(1.2, true); }, 1.6, 0.4},
        {"global 2.4", [](Editor* e) { e->setGlobalZoomFactor(2.4, false); }, 2.5, 0.1},
        {"global 0 counts as 1.0", [](Editor* e) { e->setGlobalZoomFactor(0, true); }, 1.4, 0.4},
        {"setZoom(0.2)", [](Editor* e) { e->setZoom(0.2); }, 1.0, 0.0},
    };
    Editor* editor = makeEditor();
    // One editor runs through all the rows; the trace names the row in a failure message, since
    // the expectations are shared.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.step(editor);
        EXPECT_NEAR(editor->getZoom(), c.zoom, 1e-12);
        EXPECT_NEAR(editor->getLocalZoom(), c.local, 1e-12);
    }
}

TEST_F(EditorTest, TheOwnZoomBitIgnoresAndDeregistersFromTheGlobalZoom)
{
    Editor* editor = makeEditor();
    editor->setGlobalZoomFactor(1.5, false);
    EXPECT_NEAR(editor->getZoom(), 1.9, 1e-12);

    // With the bit set the effective global factor is 1.0 whatever was set before, so the zoom
    // falls from 1.5 + 0.4 to 1.0 + 0.4.
    editor->setEditorStyle(Editor::STYLE_OWN_ZOOM | 0x20 | 0x4);
    EXPECT_DOUBLE_EQ(editor->getEffectiveGlobalZoomFactor(), 1.0);
    EXPECT_NEAR(editor->getZoom(), 1.4, 1e-12);
    EXPECT_FALSE(PreferenceEditorController::getInstance().isRegisteredFor(
        editor, PREFID_EDITOR_GLOBAL_ZOOM_PERCENT));

    // Clearing the bit registers the editor again and takes the factor from the preference. The
    // 1.5 set directly above is not restored, because the preference still stands at 100 %.
    editor->setEditorStyle(0);
    EXPECT_TRUE(PreferenceEditorController::getInstance().isRegisteredFor(
        editor, PREFID_EDITOR_GLOBAL_ZOOM_PERCENT));
    EXPECT_DOUBLE_EQ(editor->getEffectiveGlobalZoomFactor(), 1.0) << "the preference is 100 %";
}

TEST_F(EditorTest, AGlobalZoomChangeReachesEveryEditorWithoutTheOwnZoomBit)
{
    Editor* first = makeEditor();
    Editor* second = makeEditor(1792);
    Editor* own = makeEditor(2084);
    // With the global factor at 1.0 this leaves a local part of 1.0, which tells this editor apart
    // from the first one with its 0.4.
    second->setZoom(2.0);

    prefs().ChangePref(PREFID_EDITOR_GLOBAL_ZOOM_PERCENT, 120);
    EXPECT_NEAR(first->getZoom(), 1.6, 1e-12);
    EXPECT_NEAR(second->getZoom(), 2.2, 1e-12) << "each editor keeps its own local part";
    EXPECT_NEAR(own->getZoom(), 1.4, 1e-12);

    // The request applies to the next global change: local parts go back to 0.4. Without it the
    // second editor would come to 1.8 + 1.0 = 2.8, clamped to 2.5, instead of 2.2.
    PreferenceEditorController::getInstance().requestGlobalZoomConsolidation();
    // 300 is above the accepted range, so the stored preference itself is corrected to 180; the
    // test below does the same at the lower end, where 20 becomes 80 and the first editor shows
    // 0.8 + 0.4 = 1.2.
    prefs().ChangePref(PREFID_EDITOR_GLOBAL_ZOOM_PERCENT, 300);
    EXPECT_EQ(prefs().GetPrefInt(PREFID_EDITOR_GLOBAL_ZOOM_PERCENT), 180) << "written back";
    EXPECT_NEAR(first->getGlobalZoomFactor(), 1.8, 1e-12);
    EXPECT_NEAR(second->getZoom(), 2.2, 1e-12) << "consolidated: 1.8 + 0.4";
    EXPECT_NEAR(second->getLocalZoom(), 0.4, 1e-12);
    EXPECT_NEAR(own->getZoom(), 1.4, 1e-12);

    prefs().ChangePref(PREFID_EDITOR_GLOBAL_ZOOM_PERCENT, 20);
    EXPECT_EQ(prefs().GetPrefInt(PREFID_EDITOR_GLOBAL_ZOOM_PERCENT), 80);
    EXPECT_NEAR(first->getZoom(), 1.2, 1e-12);
}

TEST_F(EditorTest, ATimestampFormatChangeRendersEveryEditorAgain)
{
    Editor* first = makeEditor();
    Editor* second = makeEditor(2084);
    // Counts are compared with a baseline because making and showing an editor may already have
    // rendered it.
    const int before[] = {first->getRenderCount(), second->getRenderCount()};
    prefs().ChangePref(PREFID_TIMESTAMP_FORMAT, wxString("#MM:SS#"));
    EXPECT_EQ(first->getRenderCount(), before[0] + 1);
    EXPECT_EQ(second->getRenderCount(), before[1] + 1);
}

TEST_F(EditorTest, AHeightChangeAloneDoesNotRenderAWidthChangeDoes)
{
    Editor* editor = makeEditor();
    auto doc = text(std::wstring(L"first paragraph") + PAR_CHAR + L"second");
    editor->setData({DocRange(doc, Range(0, 0))});
    // Lays everything out first, so that a render counted after the resize can only come from the
    // resize.
    editor->renderAll(true, wxEmptyString);
    const int renders = editor->getRenderCount();

    // The fixture's frame is 1000 wide, so only the height changes here.
    frame->SetSize(wxSize(1000, 500));
    testsupport::waitForInputHandled();
    EXPECT_EQ(editor->getRenderCount(), renders);
    EXPECT_EQ(editor->GetSize().GetHeight(), editor->getViewRect().height);

    frame->SetSize(wxSize(800, 500));
    testsupport::waitForInputHandled();
    // Only an increase is required, not an exact count, since one resize may lead to more than one
    // render.
    EXPECT_GT(editor->getRenderCount(), renders);
    EXPECT_EQ(editor->getRenderWidth(), editor->getViewRect().width);
}

TEST_F(EditorTest, ABurstOfDelayedRendersRendersAtOnceAndOnceMoreAtTheEnd)
{
    Editor* editor = makeEditor();
    auto doc = text(L"some text");
    editor->setData({DocRange(doc, Range(0, 0))});
    // Setting the data may have started the throttle timer. The burst has to begin with the timer
    // idle, or its first call would be held back too.
    editorwintest::settleUntil([editor] { return !editor->getRenderTimer().IsRunning(); });
    const int renders = editor->getRenderCount();
    editor->delayedRenderAll(false, wxEmptyString);
    editor->delayedRenderAll(false, wxEmptyString);
    editor->delayedRenderAll(false, wxEmptyString);
    // The first call renders immediately and starts the timer; the other two fall into its
    // interval and are merged into the single render counted after it ends.
    EXPECT_EQ(editor->getRenderCount(), renders + 1);
    editorwintest::settleUntil([editor] { return !editor->getRenderTimer().IsRunning(); });
    EXPECT_EQ(editor->getRenderCount(), renders + 2);
}

TEST_F(EditorTest, AnOnlyDirtyRenderInAnOpenUndoContextIsDeferred)
{
    Editor* editor = makeEditor();
    // Ties the editor to the project whose undo context is opened below.
    editor->setCustomProject(project);
    auto doc = text(std::wstring(L"one") + PAR_CHAR + L"two");
    editor->setData({DocRange(doc, Range(0, 0))});
    CommandRegistry::setContext(project, 13);
    // Taken after the data is set, so that it counts only blocks laid out before the deferred
    // call.
    const long laidOut = editor->getRenderedBlockCount();

    editor->renderAll(true, wxEmptyString);
    EXPECT_EQ(editor->getRenderedBlockCount(), laidOut);
    EXPECT_EQ(editor->getDeferredRenderContext(), 13);
    // The block must stay dirty, or the postponed layout would have nothing left to tell it what
    // to do.
    EXPECT_TRUE(editor->getFirstBlock()->isDirty());

    CommandRegistry::setContext(project, 14);
    editor->renderAll(true, wxEmptyString);
    EXPECT_EQ(editor->getDeferredRenderContext(), 13) << "one deferred context at a time";
    EXPECT_EQ(editor->getRenderedBlockCount(), laidOut);
    CommandRegistry::setContext(project, -1);
}

TEST_F(EditorTest, SetDataAndGetDataKeepTheRangesInOrder)
{
    Editor* editor = makeEditor();
    auto doc = text(std::wstring(L"alpha beta") + PAR_CHAR + L"gamma" + PAR_CHAR + L"delta");
    auto other = text(L"other text");
    // Ranges are start and length. The paragraphs begin at 0, 11 and 17, each separator taking one
    // position, so these two ranges are the first and the last paragraph.
    const EditorData data{DocRange(doc, Range(0, 10)), DocRange(doc, Range(17, 5))};
    editor->setData(data);
    EXPECT_TRUE(editor->IsEnabled());
    EXPECT_EQ(editor->getData(), data);
    // A document new to the chain goes to its head (the chain's placement rules).
    editor->addText(other, 0, 0, false, nullptr);
    // Start and length both 0 stand for the whole document, which reads back as its real range of
    // 10 characters.
    EXPECT_EQ(editor->getData().front(), DocRange(other, Range(0, 10)));
    EXPECT_EQ(editor->getDocIds().size(), 2U);

    // The range covers positions 5 to 14. The separator at 10 belongs to neither block, which
    // leaves 5 to 9 and 11 to 14, that is lengths 5 and 4.
    editor->setData({DocRange(doc, Range(5, 10))});
    ASSERT_EQ(blocks(editor).size(), 2U) << "a range over a paragraph end is split";
    EXPECT_EQ(blocks(editor)[0]->getRange(), Range(5, 5));
    EXPECT_EQ(blocks(editor)[1]->getRange(), Range(11, 4));

    editor->clear();
    EXPECT_FALSE(editor->IsEnabled());
    EXPECT_TRUE(editor->getData().empty());
    EXPECT_EQ(editor->getContentHeight(), 0);
}

TEST_F(EditorTest, FlushingAnUnchangedBufferKeepsTheBlockObjects)
{
    Editor* editor = makeEditor();
    auto doc = text(std::wstring(L"alpha beta") + PAR_CHAR + L"gamma" + PAR_CHAR + L"delta");
    auto fresh = text(L"new document");
    editor->setData({DocRange(doc, Range(0, 0))});
    editor->renderAll(false, wxEmptyString);
    // The old pointers are kept to compare object identity after the flush, not just equal
    // content.
    const std::vector<Block*> old = blocks(editor);
    ASSERT_EQ(old.size(), 3U);

    // The same content, and a document not shown before.
    editor->addText(doc, 0, 16, true, nullptr);
    // The buffered ranges are cut differently from the shown blocks: the first, of length 16,
    // spans two paragraphs. They still have to match the three existing blocks after splitting.
    editor->addText(doc, 17, 5, true, nullptr);
    editor->addText(fresh, 0, 0, true, nullptr);
    editor->flushBuffer(wxEmptyString);

    const std::vector<Block*> shown = blocks(editor);
    EXPECT_EQ(editor->getFirstBufferBlock(), nullptr);
    ASSERT_EQ(shown.size(), 4U);
    EXPECT_EQ(shown[0]->getDocument(), fresh);
    EXPECT_EQ(shown[1], old[0]);
    EXPECT_EQ(shown[2], old[1]);
    EXPECT_EQ(shown[3], old[2]);
    // The reused block has to be linked back to the new one in front of it, not only reachable
    // going forward.
    EXPECT_EQ(shown[1]->getPrevBlock(), shown[0]);
    EXPECT_TRUE(editor->getSelections().empty());
    EXPECT_FALSE(shown[0]->isDirty()) << "the flush renders at once";
}

TEST_F(EditorTest, ACustomProjectIsTheUsedProjectUntilItIsCleared)
{
    Editor* editor = makeEditor();
    EXPECT_EQ(editor->getUsedProject(), Project::getActiveProject());
    EXPECT_FALSE(editor->usesCustomProject());
    auto prompt = ProjectRegistry::create();
    editor->setCustomProject(prompt);
    EXPECT_TRUE(editor->usesCustomProject());
    EXPECT_EQ(editor->getUsedProject(), prompt);
    // Null drops the custom project. This comes before the project is removed from the registry,
    // so the editor no longer refers to it by then.
    editor->setCustomProject(nullptr);
    EXPECT_EQ(editor->getUsedProject(), Project::getActiveProject());
    ProjectRegistry::remove(prompt);
}

/// The main window's busy-lock stack, as the program's main window holds it.
class LockFrame : public wxFrame, public MainLockStack {
public:
    // The test relies on MainLockStack::find() returning this frame; otherwise the policy below
    // would record -1.
    LockFrame() : wxFrame(nullptr, MAIN_WINDOW_ID, "main", wxPoint(30, 30), wxSize(900, 600)) {}
};

/// A quote policy whose layout fails, recording whether the busy lock was held meanwhile.
class FailingQuotePolicy : public NoQuotePolicy {
public:
    // Called while a block is laid out, so the exception leaves from the middle of a render, after
    // the lock count has been noted.
    bool shouldShowQuote(Block* /*block*/) const override
    {
        const MainLockStack* stack = MainLockStack::find();
        locksSeen = stack != nullptr ? static_cast<int>(stack->getLockCount()) : -1;
        throw std::runtime_error("layout failed");
    }
    // Mutable because the overridden method is const. The start value -2 means the method was
    // never called, -1 that no lock stack was found, and other values are the lock count.
    mutable int locksSeen = -2;
};

TEST_F(EditorTest, AFailedRenderIsLoggedKeepsTheBlocksDirtyAndReleasesTheBusyLock)
{
    auto* main = new LockFrame();
    auto* editor = new Editor(main, wxID_ANY, THEME_VIEW_EDITOR);
    main->SetSizer(new wxBoxSizer(wxVERTICAL));
    main->GetSizer()->Add(editor, 1, wxEXPAND);
    main->Show();
    main->Layout();
    editorwintest::waitUntilShown(main);
    auto policy = std::make_shared<FailingQuotePolicy>();
    // Set before the data, so that every layout of this text meets the failing policy.
    editor->setQuotePolicy(policy);
    editor->setData({DocRange(text(L"some text"), Range(0, 0))});

    EXPECT_NO_THROW(editor->renderAll(false, wxEmptyString));
    EXPECT_EQ(policy->locksSeen, 1) << "the render holds the busy lock";
    EXPECT_EQ(main->getLockCount(), 0U);
    EXPECT_TRUE(editor->getFirstBlock()->isDirty());
    EXPECT_TRUE(editor->hasDirtyBlockInView()) << "the paint shows only the background";

    // The throttle timer and the size handler take the same guarded path.
    editor->delayedRenderAll(false, wxEmptyString);
    editor->delayedRenderAll(false, wxEmptyString);
    // The width changes from 900 to 700, which makes the size handler render while the second
    // delayed call may still be waiting on the timer.
    main->SetSize(wxSize(700, 600));
    editorwintest::settleUntil([editor] { return !editor->getRenderTimer().IsRunning(); });
    EXPECT_EQ(main->getLockCount(), 0U);
    main->Destroy();
    // A top-level window is deleted only once the event loop runs again, so the loop is run before
    // the test ends.
    testsupport::waitForInputHandled();
}

}  // namespace
