// The editor window as a whole: a new editor's state, zoom arithmetic, the global zoom
// registration, sizes, the render throttle and the data transfer.
#include "gui/editorwindow/Editor.h"

#include "EditorWindowTestSupport.h"
#include "gui/editor/Block.h"

using editorwintest::EditorTest;
using editorwintest::settle;

namespace {

constexpr wchar_t PS = 0x2029;

TEST_F(EditorTest, ANewEditorIsEmptyDisabledAndFollowsTheGlobalZoom)
{
    Editor* editor = makeEditor();
    EXPECT_EQ(editor->getEditorStyle(), 0);
    EXPECT_FALSE(editor->IsEnabled());
    EXPECT_TRUE(editor->getData().empty());
    EXPECT_TRUE(PreferenceEditorController::getInstance().isRegisteredFor(
        editor, PREFID_EDITOR_GLOBAL_ZOOM_PERCENT));
    EXPECT_DOUBLE_EQ(editor->getGlobalZoomFactor(), 1.0);
    EXPECT_DOUBLE_EQ(editor->getZoom(), 1.4);
}

}  // namespace
