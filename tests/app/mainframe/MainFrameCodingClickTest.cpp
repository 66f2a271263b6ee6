// Coding a selection with a click on a code in the main window: in coding mode the click codes at
// its release, without the wait for a double click, which means nothing there.
#include "MainFrameTestSupport.h"
#include "OpeningTestSupport.h"

#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/Coding.h"
#include "data/DocumentRegistry.h"
#include "data/PassageRegistry.h"
#include "data/Project.h"
#include "data/Text.h"
#include "gui/draw/ScrollTestSupport.h"
#include "gui/editorwindow/Editor.h"
#include "gui/managers/CodeManager.h"
#include "gui/managers/CodeManagerMode.h"
#include "gui/managers/ManagerRowsOnScreen.h"
#include "gui/managers/TextManager.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/textview/TextViewArea.h"

#include <wx/uiaction.h>

#include <optional>

namespace {

using controlstest::settle;
using controlstest::waitFor;

/// Notes, once the release that ended a click has been handled completely, how many codings the
/// text had by then.
class AfterRelease {
public:
    AfterRelease(Q7Canvas* canvas, std::shared_ptr<Text> text) : m_text(std::move(text))
    {
        m_connection =
            canvas->connectQ7CanvasAction(Q7CanvasAction::LEFT_UP, &AfterRelease::onUp, this);
    }
    ~AfterRelease() { m_connection.disconnect(); }
    AfterRelease(const AfterRelease&) = delete;
    AfterRelease& operator=(const AfterRelease&) = delete;

    std::optional<std::size_t> codings;

private:
    SlotResult onUp(Q7CanvasActionSlotData)
    {
        // Runs after the release handler returned, before any timer can fire.
        wxTheApp->CallAfter([this] { codings = PassageRegistry::getCodings(m_text).size(); });
        return SlotResult::NEXT_SLOT;
    }

    std::shared_ptr<Text> m_text;
    boost::signals2::connection m_connection;
};

class MainFrameCodingClickTest : public mainframetest::MainFrameTest {
protected:
    MainFrameCodingClickTest()
    {
        mainframetest::useMode(GlobalMode::ANALYSIS);
        showAt(1400, 900);
    }

    void clickAt(const wxPoint& screen)
    {
        ASSERT_TRUE(scrolltest::movePointer(mouse, screen));
        mouse.MouseClick();
    }

    wxUIActionSimulator mouse;
};

TEST_F(MainFrameCodingClickTest, AClickOnACodeCodesTheSelectionAtItsRelease)
{
    openingtest::AppFilter filter(main);
    const auto project = Project::getActiveProject();
    CodeRegistry::create(project->getRootCode(), L"Motives", -1, false);
    const auto code = CodeRegistry::getRecent();
    CodeManager* codes = MainFrame::getCodeManager();
    codes->initManager();
    auto text = DocumentRegistry::createText(
        L"Interview", std::vector<std::wstring>{L"We moved to the village when I was six."},
        project);
    DocumentRegistry::insert(text, -1, project, false);
    TextManager* texts = MainFrame::getTextManager();
    texts->initManager();
    testsupport::waitForInputHandled();
    Painted* textRow = managertest::rowOf(texts, text->getId());
    ASSERT_NE(textRow, nullptr);
    const wxRect textRect = managertest::rowRect(texts, textRow);
    clickAt(texts->getCanvas()->virtualToScreenPos(
        textRect.GetPosition() + wxPoint(textRect.width / 3, textRect.height / 2)));
    Editor* editor = main->getTextViewArea()->getEditor();
    ASSERT_TRUE(waitFor([editor] { return editor->getFirstBlock() != nullptr; }, 3000));

    // The first word selected puts the code system into coding mode.
    editor->addSelection(text, Range(0, 2));
    editor->setCurrentSelection(editor->getSelections().back());
    editor->notifyEditorActionPlain(EditorAction::SELECTIONS_CREATED);
    ASSERT_TRUE(waitFor([codes] { return codes->isInMode(CodeManagerMode::CODING); }, 3000));

    Painted* codeRow = managertest::rowOf(codes, code->getId());
    ASSERT_NE(codeRow, nullptr);
    const wxRect codeRect = managertest::rowRect(codes, codeRow);
    AfterRelease release(codes->getCanvas(), text);
    clickAt(codes->getCanvas()->virtualToScreenPos(
        codeRect.GetPosition() + wxPoint(codeRect.width / 3, codeRect.height / 2)));
    ASSERT_TRUE(waitFor([&release] { return release.codings.has_value(); }, 3000));
    EXPECT_EQ(*release.codings, 1U) << "coded when the release was handled";
    const auto codings = PassageRegistry::getCodings(text);
    ASSERT_EQ(codings.size(), 1U);
    EXPECT_EQ(codings.front()->getCode(), code);
    EXPECT_EQ(codings.front()->getRange(), Range(0, 2));

    // Outside coding mode the list waits for a possible double click again.
    ASSERT_TRUE(waitFor([codes] { return !codes->isInMode(CodeManagerMode::CODING); }, 3000));
    EXPECT_EQ(codes->getCanvas()->getMaxClickCount(), 2);
}

}  // namespace
