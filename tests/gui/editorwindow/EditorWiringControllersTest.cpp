// The program-wide controllers every editor joins: the one active editor, undo following the
// focused editor's project, and the display preferences.
#include "gui/editorwindow/Editor.h"

#include "EditorWindowTestSupport.h"
#include "commands/CommandRegistry.h"
#include "controllers/wiring/CommandRegistryProjectController.h"
#include "data/Project.h"
#include "gui/controls/ControlsTestSupport.h"
#include "gui/editorwindow/EditorSyncController.h"

#include <vector>

using editorwintest::EditorTest;

namespace {

/// Two enabled editors showing a text each, on a shown frame.
class ActiveEditorTest : public EditorTest {
protected:
    ActiveEditorTest()
    {
        // Both passes build the same kind of editor, so the address of each field is looped over
        // and filled through the pointer. Each editor gets its own text, is rendered and then
        // enabled.
        for (Editor** editor : {&first, &second}) {
            *editor = makeEditor();
            shown = text(L"Some words to select.");
            (*editor)->addText(shown, 0, -1, false, nullptr);
            (*editor)->renderAll(false, wxString());
            (*editor)->Enable(true);
        }
        // The tests move the keyboard focus for real, which needs a visible, active frame. It is
        // shown after both editors are filled.
        controlstest::showAndActivate(frame);
    }

    Editor* first = nullptr;
    Editor* second = nullptr;
    std::shared_ptr<Text> shown;
};

}  // namespace

TEST_F(ActiveEditorTest, FocusingTheSecondEditorDeactivatesTheFirstAndClearsItsSelections)
{
    EditorSyncController& sync = EditorSyncController::getInstance();
    ASSERT_TRUE(controlstest::focusAndWait(first));
    EXPECT_EQ(sync.getActiveEditor(), first);
    first->addSelection(shown, 0, 4);
    ASSERT_TRUE(first->hasSelections());

    // This calls activate directly instead of going through the focus, so the controller is told
    // about an editor it already holds as active. The selection made above must survive that.
    first->activate(true);
    EXPECT_TRUE(first->hasSelections()) << "a second ACTIVE of the active editor changes nothing";

    ASSERT_TRUE(controlstest::focusAndWait(second));
    EXPECT_EQ(sync.getActiveEditor(), second);
    EXPECT_FALSE(first->hasSelections());

    sync.removeEditor(first);
    EXPECT_EQ(sync.getActiveEditor(), second) << "removing another editor keeps the active one";
    // Registered again, so that the controller knows both editors when the second one is destroyed
    // below.
    sync.addEditor(first);

    // No events are processed between Destroy and the check, so the editor has to leave the
    // controller during its destruction. The field is cleared because its pointer is dangling from
    // here on.
    second->Destroy();
    second = nullptr;
    EXPECT_EQ(sync.getActiveEditor(), nullptr) << "a destroyed editor drops out";
}

TEST_F(ActiveEditorTest, UndoActsOnTheFocusedEditorsCustomProject)
{
    // Elements made from now on announce themselves to this controller.
    CommandRegistryProjectController controller;
    // The earlier instance is kept for the last line of the test. The controller is a local
    // object, so the global pointer must not outlive it.
    CustomProjectElementController* previous =
        CustomProjectElementController::setInstance(&controller);
    // The fixture's project is the fallback: getUsedProject has to return it whenever no editor
    // with a custom project has the focus.
    Project::setActiveProject(project);
    const auto prompt = ProjectRegistry::create();
    // The second project gets its own command stack before an editor uses it, so undo has
    // something to switch to.
    CommandRegistry::createCommandStack(prompt);
    Editor* custom = makeEditor();
    custom->setCustomProject(prompt);
    custom->Enable(true);
    testsupport::waitForInputHandled();

    ASSERT_TRUE(controlstest::focusAndWait(custom));
    EXPECT_EQ(CommandRegistry::getUsedProject(), prompt);
    ASSERT_TRUE(controlstest::focusAndWait(first));
    EXPECT_EQ(CommandRegistry::getUsedProject(), project) << "after it lost the focus";

    // The custom editor takes the focus again so that it is destroyed while its project is the
    // used one. Without this step the check after Destroy would already hold from the previous
    // focus change.
    ASSERT_TRUE(controlstest::focusAndWait(custom));
    EXPECT_EQ(CommandRegistry::getUsedProject(), prompt);
    custom->Destroy();
    EXPECT_EQ(CommandRegistry::getUsedProject(), project) << "after it was destroyed";
    CustomProjectElementController::setInstance(previous);
}

namespace {

/// The display preferences with their defaults.
class EditorPreferencesTest : public EditorTest {
protected:
    EditorPreferencesTest()
    {
        prefs().Add(PREFID_VISIBLE_CODINGS_IN_EDITOR, 4, true);
        prefs().Add(PREFID_VISIBLE_CODINGS_IN_COMMENTS, 1, true);
        prefs().Add(PREFID_TEXT_AS_MONO, false, true);
        prefs().Add(PREFID_COMMENT_AS_MONO, false, true);
        prefs().Add(PREFID_TEXT_IN_FIXED_WIDTH, 0, true);
    }
    // Runs before the EditorTest destructor and removes what the tests registered with the shared
    // controller. Registrations are counted, so one call per editor and key is not enough and the
    // inner loop repeats until none is left. An editor listed twice does no harm, as its second
    // round finds nothing to remove.
    ~EditorPreferencesTest() override
    {
        for (const wxString& key : {PREFID_VISIBLE_CODINGS_IN_EDITOR, PREFID_TEXT_AS_MONO,
                                    PREFID_COMMENT_AS_MONO, PREFID_TEXT_IN_FIXED_WIDTH}) {
            for (Editor* editor : registered) {
                while (controller().isRegisteredFor(editor, key)) {
                    controller().deregisterFor(editor, key);
                }
            }
        }
    }

    static PreferenceEditorController& controller()
    {
        return PreferenceEditorController::getInstance();
    }
    // Tests register through this helper and not directly at the controller, because the
    // destructor cleans up just the editors noted here.
    void registerFor(Editor* editor, const wxString& key)
    {
        registered.push_back(editor);
        controller().registerFor(editor, key);
    }

    std::vector<Editor*> registered;
};

}  // namespace

TEST_F(EditorPreferencesTest, ZoomIsClampedAndWrittenBack)
{
    struct Case {
        int stored;
        int expected;
    };
    // Values beyond each end, the value just under the lower bound, both bounds themselves and one
    // in between.
    const Case cases[] = {{250, 180}, {79, 80}, {80, 80}, {180, 180}, {120, 120}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        prefs().ChangePref(PREFID_EDITOR_GLOBAL_ZOOM_PERCENT, c.stored);
        // The preference is stored before the editor exists and read back after it was made. A
        // stored 250 must then read 180 with a zoom factor of 1.8, and 79 must read 80 with 0.8.
        Editor* editor = makeEditor();
        EXPECT_EQ(prefs().GetPrefInt(PREFID_EDITOR_GLOBAL_ZOOM_PERCENT), c.expected);
        // The factor is a binary fraction, so it is compared with a tiny tolerance.
        EXPECT_NEAR(editor->getGlobalZoomFactor(), c.expected / 100.0, 1e-12);
    }
}

TEST_F(EditorPreferencesTest, FixedWidthUnderlinesAndDoubleRegistrations)
{
    Editor* editor = makeEditor();
    registerFor(editor, PREFID_TEXT_IN_FIXED_WIDTH);
    registerFor(editor, PREFID_VISIBLE_CODINGS_IN_EDITOR);
    // The default preference is 0, and -1 is the answer for no fixed width.
    EXPECT_EQ(editor->getFixedWidth(), -1);

    prefs().ChangePref(PREFID_TEXT_IN_FIXED_WIDTH, 1);
    EXPECT_EQ(editor->getFixedWidth(), 62);
    EXPECT_TRUE(editor->isMonoEnabled()) << "a fixed width shows the text monospaced";
    prefs().ChangePref(PREFID_TEXT_IN_FIXED_WIDTH, 2);
    EXPECT_EQ(editor->getFixedWidth(), -1) << "only 1 means a fixed width";
    EXPECT_FALSE(editor->isMonoEnabled());

    prefs().ChangePref(PREFID_VISIBLE_CODINGS_IN_EDITOR, 2);
    EXPECT_EQ(editor->getMaxUnderlines(), 2);

    // This is the second registration of the same editor and key, after the one at the start of
    // the test. The count goes from 2 to 1 with the deregistration below, and the fixture's
    // destructor removes the rest.
    registerFor(editor, PREFID_VISIBLE_CODINGS_IN_EDITOR);
    controller().deregisterFor(editor, PREFID_VISIBLE_CODINGS_IN_EDITOR);
    EXPECT_TRUE(controller().isRegisteredFor(editor, PREFID_VISIBLE_CODINGS_IN_EDITOR))
        << "one deregistration leaves the second registration";
}

TEST_F(EditorPreferencesTest, CommentMonospaceWinsForEditorsThatFollowIt)
{
    Editor* memo = makeEditor();
    Editor* text = makeEditor();
    // The memo editor follows both preferences and the text editor just one, so the same changes
    // must lead to different results.
    registerFor(memo, PREFID_COMMENT_AS_MONO);
    registerFor(memo, PREFID_TEXT_AS_MONO);
    registerFor(text, PREFID_TEXT_AS_MONO);

    prefs().ChangePref(PREFID_TEXT_AS_MONO, true);
    prefs().ChangePref(PREFID_COMMENT_AS_MONO, true);
    // The text preference is switched off last. If the latest change simply won, the memo editor
    // would lose its monospaced font here, although the comment preference is still on.
    prefs().ChangePref(PREFID_TEXT_AS_MONO, false);
    EXPECT_TRUE(memo->isMonoEnabled()) << "comments stay monospaced";
    EXPECT_FALSE(text->isMonoEnabled());

    // The text preference is already off, so nothing keeps the memo editor monospaced any more.
    prefs().ChangePref(PREFID_COMMENT_AS_MONO, false);
    EXPECT_FALSE(memo->isMonoEnabled());
}
