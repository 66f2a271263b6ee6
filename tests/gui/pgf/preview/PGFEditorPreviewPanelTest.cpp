// The painted preview editor in a shown frame: building from a filter, clicks, caret moves,
// typing, Backspace and Return with their local block surgery, and the timing lines of
// feature 9.
#include "gui/pgf/preview/PGFEditorPreviewPanel.h"

#include "commands/CommandRegistry.h"
#include "data/DocumentRegistry.h"
#include "data/ProjectRegistry.h"
#include "data/TableCellTypes.h"
#include "data/Text.h"
#include "features/FeatureController.h"
#include "features/FeatureId.h"
#include "gui/draw/WindowCapture.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/PaintedWrapSizer.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/pgf/preview/BlockGroupPanel.h"
#include "gui/pgf/preview/PaintedBlock.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The Unicode paragraph separator. It belongs to the paragraph it ends, so it counts in that
// block's range.
constexpr wchar_t kPreviewTestPS = 0x2029;

// Pumps events for a fixed time rather than until some condition holds, so painting and layout
// that wait in the event loop can run. The short sleep keeps the loop from spinning at full load.
void previewSettle(long milliseconds = 60)
{
    for (wxStopWatch watch; watch.Time() < milliseconds;) {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
}

// Gives each test its own project and a shown frame with the panel in it. The mouse and key
// helpers build events and call the panel's handlers directly, so the tests need no real focus or
// pointer and check the caret and the document right after the call.
class PGFEditorPreviewPanelTest : public ::testing::Test {
protected:
    PGFEditorPreviewPanelTest()
    {
        // Typing is recorded as undo steps for this project, and a test below calls undo on it, so
        // the stack has to exist before the first edit.
        CommandRegistry::createCommandStack(m_project);
        m_frame = new wxFrame(nullptr, wxID_ANY, "preview", wxPoint(30, 30), wxSize(700, 500));
        m_frame->SetSizer(new wxBoxSizer(wxVERTICAL));
        // The frame is the parent and deletes the panel with itself; both pointers here are plain
        // observers.
        m_panel = new PGFEditorPreviewPanel(m_frame, wxID_ANY);
        m_frame->GetSizer()->Add(m_panel, 1, wxEXPAND);
        m_frame->Show();
        m_frame->Layout();
        previewSettle();
    }
    ~PGFEditorPreviewPanelTest() override
    {
        // The feature controller is a single instance for the whole process. Without this reset,
        // the timing test would leave its log lines switched on for the tests after it.
        FeatureController::getInstance()->disableFeature(FeatureId::PERFORMANCE_LOG);
        // Destroy on a top-level window only schedules the deletion. The pump that follows lets it
        // happen while the project is still registered; removing the project first would reverse
        // that order.
        m_frame->Destroy();
        previewSettle(20);
        ProjectRegistry::remove(m_project);
    }

    // Derives the paragraph starts from the content: 0, then the position after each separator.
    // For "one", separator, "two" that gives 0 and 4. Content that ends in a separator gets a last
    // start equal to its length.
    std::shared_ptr<Text> text(const std::wstring& content)
    {
        std::vector<int> starts{0};
        for (std::size_t i = 0; i < content.size(); ++i) {
            if (content[i] == kPreviewTestPS) {
                starts.push_back(static_cast<int>(i) + 1);
            }
        }
        auto made = DocumentRegistry::createText(L"T", content, starts, m_project);
        DocumentRegistry::insert(made, -1, m_project, false);
        return made;
    }

    // Replaces what the panel shows with these texts, in this order. An empty list leaves the
    // panel unpopulated.
    void show(const std::vector<std::shared_ptr<Text>>& texts)
    {
        FilterData filter;
        FilterData::Texts list;
        for (const auto& each : texts) {
            list.push_back(each);
        }
        filter.setTexts(list);
        m_panel->populateFromFilter(filter);
        previewSettle(30);
    }

    /// The canvas point in the middle of the character at the document position (plus `dx`).
    wxPoint pointOf(Document* document, int position, int dx = 0) const
    {
        PaintedBlock* block = m_panel->findBlockAt(document, position);
        // These checks are EXPECT with an early return because ASSERT works only in functions that
        // return void. On failure the caller gets the point (0, 0) and the test is already marked
        // as failed.
        EXPECT_NE(block, nullptr);
        if (block == nullptr) {
            return {};
        }
        // The text sizer holds one item per character, counted from the block's start. Position 15
        // in a block that starts at 14 is item 1.
        const auto rect = block->getTextSizer()->getItemRect(
            static_cast<std::size_t>(position - block->getRange().getStart()));
        const auto origin = m_panel->getBlockPositionInCanvas(block);
        EXPECT_TRUE(rect && origin);
        if (!rect || !origin) {
            return {};
        }
        // The item's rectangle is relative to its block, so the block's origin in the canvas is
        // added. A dx of -1 falls in the left half of the character, a positive one in the right
        // half.
        return *origin + rect->GetPosition() + wxPoint(rect->width / 2 + dx, rect->height / 2);
    }

    void clickAt(const wxPoint& canvasPoint)
    {
        // Mouse events carry client coordinates, while the helpers work in canvas coordinates; the
        // two differ once the canvas is scrolled.
        wxMouseEvent event(wxEVT_LEFT_DOWN);
        event.SetPosition(m_panel->getCanvas()->virtualToClientPos(canvasPoint));
        event.SetEventObject(m_panel->getCanvas());
        m_panel->onLeftDown(event);
    }

    // Caret keys, Backspace and Return go through the char hook handler, typed text through
    // onChar. A test has to pick the helper that matches the key.
    void key(int code)
    {
        wxKeyEvent event(wxEVT_CHAR_HOOK);
        event.m_keyCode = code;
        event.SetEventObject(m_panel->getCanvas());
        m_panel->onCharHook(event);
    }

    /// A character as GTK delivers typed text, composed characters and input-method commits.
    void typeChar(wchar_t character, int modifiers = wxMOD_NONE)
    {
        wxKeyEvent event(wxEVT_CHAR);
        event.m_uniChar = character;
        // Characters beyond ASCII carry no key code, so an accented letter such as 0xE9 arrives in
        // m_uniChar alone.
        event.m_keyCode =
            character < 128 ? static_cast<int>(character) : static_cast<int>(WXK_NONE);
        event.SetControlDown((modifiers & wxMOD_CONTROL) != 0);
        event.SetAltDown((modifiers & wxMOD_ALT) != 0);
        event.SetEventObject(m_panel->getCanvas());
        m_panel->onChar(event);
    }

    std::shared_ptr<Project> m_project = ProjectRegistry::create();
    wxFrame* m_frame = nullptr;
    PGFEditorPreviewPanel* m_panel = nullptr;
};

}  // namespace

TEST_F(PGFEditorPreviewPanelTest, BuildsOneBlockPerParagraphInGroupsOf128)
{
    show({});
    EXPECT_FALSE(m_panel->isPopulated());
    EXPECT_TRUE(m_panel->getBlocks().empty());

    auto three = text(std::wstring(L"one") + kPreviewTestPS + L"two" + kPreviewTestPS + L"three");
    show({three});
    EXPECT_TRUE(m_panel->isPopulated());
    ASSERT_EQ(m_panel->getBlocks().size(), 3u);
    // "one" and its separator take positions 0 to 3, "two" and its separator 4 to 7, so "three"
    // starts at 8 with length 5.
    EXPECT_EQ(m_panel->getBlocks()[0]->getRange(), Range(0, 4)) << "with its separator";
    EXPECT_EQ(m_panel->getBlocks()[2]->getRange(), Range(8, 5)) << "the last without one";

    // 127 numbered paragraphs and "last" make 128, and the three of the first text bring the total
    // to 131. Groups fill across text borders: the first takes 3 + 125 blocks, the second the
    // remaining 3.
    std::wstring many;
    for (int i = 0; i < 127; ++i) {
        many += L"p" + std::to_wstring(i) + kPreviewTestPS;
    }
    many += L"last";
    show({three, text(many)});
    ASSERT_EQ(m_panel->getBlocks().size(), 131u);
    const auto groups = m_panel->getGroups();
    ASSERT_EQ(groups.size(), 2u) << "the 129th paragraph opens the second group";
    EXPECT_EQ(groups[0]->getBoxSizer()->size(), 128u);
    EXPECT_EQ(groups[1]->getBoxSizer()->size(), 3u);
}

TEST_F(PGFEditorPreviewPanelTest, ClicksPlaceTheCaretByTheNearestCharacter)
{
    auto doc = text(L"abc");
    show({doc});
    const wxPoint b = pointOf(doc.get(), 1);
    struct Case {
        const char* name;
        wxPoint point;
        int expected;
    };
    // A position lies between characters: the left half of b gives 1, before it, and the right
    // half gives 2, after it. Past the end of the text the nearest character is c, and its far
    // side is 3.
    const Case cases[] = {
        {"left of b's middle", b + wxPoint(-1, 0), 1},
        {"right of b's middle", b + wxPoint(2, 0), 2},
        {"empty space right of the text, within 25 px of c", pointOf(doc.get(), 2) + wxPoint(20, 0),
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clickAt(c.point);
        EXPECT_EQ(m_panel->getCaretDocument(), doc.get());
        EXPECT_EQ(m_panel->getCaretPosition(), c.expected);
    }
    clickAt(wxPoint(650, 400));
    // A skipped click leaves the caret alone, so the 3 comes from the last case above. Reordering
    // the cases changes the value expected here.
    EXPECT_EQ(m_panel->getCaretPosition(), 3) << "farther away the click is skipped";
    ASSERT_TRUE(m_panel->getCaretRect());
    EXPECT_EQ(m_panel->getCaretRect()->width, 2);
}

TEST_F(PGFEditorPreviewPanelTest, CaretMovesStayInTheDocumentAndKeepTheColumn)
{
    auto doc = text(std::wstring(L"a long first line") + kPreviewTestPS + L"ab" + kPreviewTestPS +
                    L"a long first line");
    show({doc});
    m_panel->setCaret(doc.get(), 0, false);
    key(WXK_LEFT);
    EXPECT_EQ(m_panel->getCaretPosition(), 0);
    key(WXK_UP);
    EXPECT_EQ(m_panel->getCaretPosition(), 0) << "nothing above the first line";

    m_panel->setCaret(doc.get(), 10, false);
    key(WXK_DOWN);
    // Each long line has 17 characters, so its separator is at 17, "ab" at 18 and 19, the second
    // separator at 20, and the third line starts at 21. The caret has to land between 18 and 20.
    EXPECT_LE(m_panel->getCaretPosition(), 20) << "into the short line";
    EXPECT_GE(m_panel->getCaretPosition(), 18);
    key(WXK_DOWN);
    // The column is remembered from where the vertical moves began. If it were taken from the
    // short line, the caret would end near the start of the third line instead of at 31.
    EXPECT_EQ(m_panel->getCaretPosition(), 21 + 10) << "back at the starting column";

    key(WXK_END);
    EXPECT_EQ(m_panel->getCaretPosition(), doc->getContentLength());
    key(WXK_RIGHT);
    EXPECT_EQ(m_panel->getCaretPosition(), doc->getContentLength());
    key(WXK_HOME);
    // Home leads to the start of the document, not of the line: the caret stood in the third
    // paragraph, which starts at 21.
    EXPECT_EQ(m_panel->getCaretPosition(), 0);
}

TEST_F(PGFEditorPreviewPanelTest, TypingPatchesBlocksAndLaterBlocksFollow)
{
    auto doc = text(std::wstring(L"first") + kPreviewTestPS + L"second" + kPreviewTestPS + L"end");
    auto locked = text(L"locked");
    locked->setUserTextEditingEnabled(false);
    show({doc, locked});

    // Typing at the end of the last paragraph appends to its block.
    m_panel->setCaret(doc.get(), doc->getContentLength(), false);
    typeChar(L'!');
    EXPECT_EQ(doc->getContent(),
              std::wstring(L"first") + kPreviewTestPS + L"second" + kPreviewTestPS + L"end!");
    // The last paragraph started at 13 with 3 characters; typing at its end, position 16, makes it
    // 4 long.
    EXPECT_EQ(m_panel->getBlocks()[2]->getRange(), Range(13, 4));

    // Right after a separator the character starts the next block; the blocks after it move.
    m_panel->setCaret(doc.get(), 6, false);
    typeChar(L'X');
    // Position 6 is both the end of the first block and the start of the second. The character
    // goes to the second, which grows from 7 to 8, and the third shifts from 13 to 14. The fourth
    // block is the locked text.
    ASSERT_EQ(m_panel->getBlocks().size(), 4u);
    EXPECT_EQ(m_panel->getBlocks()[1]->getRange(), Range(6, 8));
    EXPECT_EQ(m_panel->getBlocks()[2]->getRange(), Range(14, 4));

    // A click into a later block of the edited document lands on its own character.
    clickAt(pointOf(doc.get(), 15, -1));
    EXPECT_EQ(m_panel->getCaretPosition(), 15);
    EXPECT_EQ(doc->getContent()[15], L'n');

    // Composed characters (dead keys), AltGr (Control with Alt) and an input-method commit.
    typeChar(0xE9);
    typeChar(L'@', wxMOD_CONTROL | wxMOD_ALT);
    // Control without Alt marks a shortcut, not text, so no q may show up in the content checked
    // below.
    typeChar(L'q', wxMOD_CONTROL);
    for (const wchar_t c : std::wstring(L"\u65E5\u672C")) {
        typeChar(c);
    }
    EXPECT_EQ(doc->getContent().substr(14, 6), L"e\u00E9@\u65E5\u672Cn");

    // A document that may not be edited stays as it is.
    m_panel->setCaret(locked.get(), 2, false);
    typeChar(L'z');
    EXPECT_EQ(locked->getContent(), L"locked");

    // Each character was one undo step.
    CommandRegistry::undo(m_project);
    // Undo takes back only the last of the two committed characters. The attempt on the locked
    // document added no step of its own, or this undo would have left the text unchanged.
    EXPECT_EQ(doc->getContent().substr(14, 5), L"e\u00E9@\u65E5n");
}

TEST_F(PGFEditorPreviewPanelTest, BackspaceAndReturnSplitAndMergeBlocks)
{
    std::wstring many;
    for (int i = 0; i < 127; ++i) {
        many += L"p" + std::to_wstring(i) + kPreviewTestPS;
    }
    many += L"AB" + std::wstring(1, kPreviewTestPS) + L"CD";
    auto doc = text(many);
    show({doc});
    ASSERT_EQ(m_panel->getGroups().size(), 2u);
    // The start of "CD". The separator before it is at cd - 1 and the A of "AB" at cd - 3.
    const int cd = doc->getContentLength() - 2;

    m_panel->setCaret(doc.get(), 0, false);
    key(WXK_BACK);
    EXPECT_EQ(doc->getContent(), many) << "nothing before position 0";

    // Block 128 ("AB" + separator) ends the first group, "CD" opens the second.
    m_panel->setCaret(doc.get(), cd, false);
    key(WXK_BACK);
    // Backspace removes the separator at cd - 1, which joins two blocks from different groups: 129
    // blocks become 128, the merged one covers 4 characters from cd - 3, and the caret stands
    // between B and C.
    EXPECT_EQ(doc->getContent().substr(static_cast<std::size_t>(cd - 3)), L"ABCD");
    ASSERT_EQ(m_panel->getBlocks().size(), 128u);
    EXPECT_EQ(m_panel->getBlocks().back()->getRange(), Range(cd - 3, 4));
    EXPECT_EQ(m_panel->getCaretPosition(), cd - 1);

    // Return at the end of the last paragraph leaves an empty block after it.
    key(WXK_END);
    key(WXK_RETURN);
    ASSERT_EQ(m_panel->getBlocks().size(), 129u);
    PaintedBlock* empty = m_panel->getBlocks().back();
    // The new separator belongs to the block before, so the empty block starts at the content's
    // end with length 0. Having no character to measure, it shows a caret of fixed size.
    EXPECT_EQ(empty->getRange(), Range(doc->getContentLength(), 0));
    EXPECT_EQ(empty->getCaretRect(doc->getContentLength()), wxRect(0, 0, 2, 20));
    EXPECT_EQ(m_panel->getCaretPosition(), doc->getContentLength());
    typeChar(L'n');
    // The character fills the empty block instead of extending the one before it. The length is
    // read after typing, hence the minus 1.
    EXPECT_EQ(m_panel->getBlocks().back()->getRange(), Range(doc->getContentLength() - 1, 1));
}

TEST_F(PGFEditorPreviewPanelTest, TimingLinesOnlyWithTheFeature)
{
    auto doc = text(L"typing");
    // Capturing starts before the build, because both building and typing can write timing lines.
    // Reading the captured text also ends the capture, so the second half has to start a new one.
    testing::internal::CaptureStderr();
    show({doc});
    m_panel->setCaret(doc.get(), 6, false);
    typeChar(L'x');
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    FeatureController::getInstance()->enableFeature(FeatureId::PERFORMANCE_LOG);
    testing::internal::CaptureStderr();
    show({});
    show({doc});
    m_panel->setCaret(doc.get(), 7, false);
    typeChar(L'y');
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("[EditorCompare] mode=pgf build="), std::string::npos) << log;
    EXPECT_NE(log.find("texts=0 blocks=0 chars=0"), std::string::npos) << log;
    // The text is "typingx" when it is built again, hence 7 characters; the y is typed only
    // afterwards.
    EXPECT_NE(log.find("texts=1 blocks=1 chars=7"), std::string::npos) << log;
    EXPECT_NE(log.find("[PGF TypingPerf] char='y' total="), std::string::npos) << log;
    EXPECT_NE(log.find("fallbackUsed=0"), std::string::npos) << log;
}

TEST_F(PGFEditorPreviewPanelTest, ScreenshotOfTwoTexts)
{
    // Saving as PNG needs its image handler to be registered first.
    wxInitAllImageHandlers();
    auto first = text(std::wstring(L"The first interview starts here.") + kPreviewTestPS +
                      L"A second paragraph that is long enough to wrap over more than one line "
                      L"in the preview, so that the painted characters flow into lines.");
    auto second = text(std::wstring(L"Another text") + kPreviewTestPS + L"with two paragraphs.");
    show({first, second});
    m_panel->setCaret(first.get(), 4, false);
    const char* root = std::getenv("Q7_TEST_SOURCE_DIR");
    // Without the variable the picture goes below the working directory. The test checks that a
    // picture was captured and saved; it does not compare what it shows.
    const wxString folder = wxString(root != nullptr ? root : ".") + "/build/screenshots";
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    const wxImage image = WindowCapture::captureWhenSettled(m_panel, 5000);
    ASSERT_TRUE(image.IsOk());
    EXPECT_TRUE(image.SaveFile(folder + "/pgf-preview-two-texts.png", wxBITMAP_TYPE_PNG));
}
