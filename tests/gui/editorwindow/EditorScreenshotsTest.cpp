// Pictures of the editor for a person to look at (build/screenshots/editor-*.png): the first text
// of the example project with speakers, timestamps, codings, comments and paragraph numbers, at
// several zooms and widths, and the long transcript scrolled to its middle.
#include "gui/editorwindow/Editor.h"
#include "utils/Definitions.h"

#include "EditorWindowTestSupport.h"
#include "commands/PersonRangeSteps.h"
#include "data/Code.h"
#include "data/Coding.h"
#include "data/Person.h"
#include "data/Project.h"
#include "gui/PictureRegions.h"
#include "gui/TextContrast.h"
#include "gui/draw/ScrollBar.h"
#include "gui/draw/WindowCapture.h"
#include "gui/editor/Block.h"
#include "gui/fonts/Fonts.h"
#include "gui/scaling/BaseSize.h"
#include "gui/styles/Colours.h"
#include "gui/styles/FontName.h"
#include "gui/styles/Styles.h"
#include "import/Q7ProjectLoader.h"
#include "support/LongTranscriptFixture.h"
#include "utils/timestamp/Timestamp.h"

#include <wx/dcclient.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <xercesc/util/PlatformUtils.hpp>

#include <cstdlib>
#include <string>

using editorwintest::EditorTest;

namespace {

wxString screenshotFolder()
{
    const char* root = std::getenv("Q7_TEST_SOURCE_DIR");
    const wxString folder = wxString(root != nullptr ? root : ".") + "/build/screenshots";
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return folder;
}

class EditorScreenshotsTest : public EditorTest {
protected:
    EditorScreenshotsTest() { wxInitAllImageHandlers(); }
    static void SetUpTestSuite() { xercesc::XMLPlatformUtils::Initialize(); }

    /// An editor alone in a plain frame whose client area is `width` × `height`.
    Editor* editorInFrame(int width, int height, int style = 0)
    {
        frame->SetClientSize(width, height);
        Editor* editor = makeEditor(style);
        editor->getScrollBar()->setUseSynchronousScrollEvents(true);
        return editor;
    }

    /// Saves what the screen shows of the editor and returns it; the picture must not be empty.
    wxImage save(Editor* editor, const std::string& name)
    {
        SCOPED_TRACE(name);
        WindowCapture::movePointerAway();
        editor->Refresh();
        const wxImage image = WindowCapture::captureWhenSettled(editor, 5000);
        EXPECT_TRUE(image.IsOk());
        if (image.IsOk()) {
            EXPECT_TRUE(
                image.SaveFile(screenshotFolder() + "/editor-" + name + ".png", wxBITMAP_TYPE_PNG));
        }
        return image;
    }

    /// Reads the example project and gives its first text a long second paragraph with a
    /// speaker, a timestamp and overlapping codings of the project's codes, so that wrapping and
    /// several underline rows show.
    std::shared_ptr<Text> loadExampleText()
    {
        const char* root = std::getenv("Q7_TEST_SOURCE_DIR");
        EXPECT_NE(root, nullptr);
        Q7ProjectLoader loader(project);
        EXPECT_TRUE(loader.loadProject(std::string(root != nullptr ? root : ".") +
                                       "/tests/import/data/v3/full.q7project"));
        const auto texts = DocumentRegistry::getAllTexts(project);
        EXPECT_FALSE(texts.empty());
        if (texts.empty()) {
            return nullptr;
        }
        std::shared_ptr<Text> first = texts.front();
        const int start = first->getContentLength() + 1;
        const std::wstring added =
            std::wstring(1, PAR_CHAR) + PERSON_STRING + TS_STRING +
            L" We grew up in the village, and the school was far away. Every morning we walked "
            L"over the hill, in summer and in winter, and nobody thought that was hard; it was "
            L"simply the way to school, and on the way back we stopped at the baker's.";
        first->insertTextWithParStarts(first->getContentLength(), added, {1});
        first->bulkInsertTimestamps({{start + 1, Timestamp(754000)}});
        const auto persons = PersonRegistry::getAllItems(project);
        if (!persons.empty()) {
            PersonRangeSteps::executeInsertPersonRange(
                persons.front(), first, Range(start, first->getContentLength() - start),
                MergeIntent{0, 0});
        }
        const auto codeList = project->getCodes();
        const std::vector<std::shared_ptr<Code>> codes(codeList.begin(), codeList.end());
        std::vector<std::shared_ptr<Coding>> codings;
        for (std::size_t k = 0; k < codes.size(); ++k) {
            const int offset = static_cast<int>(k) * 12;
            codings.push_back(std::make_shared<Coding>(
                first, Range(start + 10 + offset, 120 - offset), codes[k]));
        }
        if (!codes.empty()) {
            codings.push_back(std::make_shared<Coding>(first, Range(start + 150, 60), codes[0]));
        }
        PassageRegistry::bulkInsert(codings);
        return first;
    }

    static void show(Editor* editor, const std::shared_ptr<Document>& document)
    {
        editor->setData({DocRange(document, Range(0, document->getContentLength()))});
        editor->renderAll(false, wxEmptyString);
    }
};

TEST_F(EditorScreenshotsTest, TheExampleProjectsFirstText)
{
    Editor* editor = editorInFrame(900, 420);
    const std::shared_ptr<Text> first = loadExampleText();
    ASSERT_NE(first, nullptr);
    show(editor, first);
    ASSERT_FALSE(editor->isDirty());
    save(editor, "project");

    editor->setZoom(1.0);
    save(editor, "zoom-1.0");
    editor->setZoom(2.5);
    save(editor, "zoom-2.5");
    editor->setZoom(1.4);

    editor->setShowUnderlines(false);
    save(editor, "underlines-hidden");
    editor->setShowUnderlines(true);

    if (wxFont* mono = Fonts::getFont(FontName::FONT_9); mono != nullptr) {
        editor->setFont(*mono);
    }
    editor->setFixedWidth(60);
    EXPECT_TRUE(editor->isMonospace());
    save(editor, "monospace-fixed-60");
    if (wxFont* normal = Fonts::getFont(FontName::FONT_8); normal != nullptr) {
        editor->setFont(*normal);
    }
    editor->setFixedWidth(-1);

    frame->SetClientSize(500, 420);
    frame->Layout();
    testsupport::waitForInputHandled();
    EXPECT_LE(editor->getRenderWidth(), 500);
    save(editor, "width-500");
}

TEST_F(EditorScreenshotsTest, TheLongTranscriptScrolledToItsMiddle)
{
    Editor* editor = editorInFrame(1200, 800);
    const LongTranscriptFixture& fixture = LongTranscriptFixture::get();
    show(editor, fixture.text);
    editor->completeLayout();
    editor->scrollTo(editor->getContentHeight() / 2, ScrollBar::SCROLL_PLAIN);
    EXPECT_GT(editor->getViewRect().y, 0);
    save(editor, "long-transcript-middle");
    editor->clear();
}

TEST_F(EditorScreenshotsTest, AnEmptyEditorWithItsPlaceholder)
{
    Editor* editor = editorInFrame(600, 200);
    editor->setPlaceholder("Write the prompt for the assistant here. It may run over several "
                           "lines when it is long enough to need them.");
    const wxImage picture = save(editor, "placeholder");
    ASSERT_TRUE(picture.IsOk());

    // The placeholder is painted in its own colour, wrapped within the editor's width over more
    // than one line, from the top left margin on.
    const textcontrast::Measured measured = textcontrast::measure(picture);
    ASSERT_TRUE(measured.found);
    EXPECT_EQ(measured.text, EDITOR_PLACEHOLDER_CLR) << measured.describe();
    const auto ink = pictureregions::inkOn(measured.background);
    const auto lines = pictureregions::rowBands(picture, ink);
    EXPECT_GE(lines.size(), 2u) << "the text wraps";
    const wxRect bounds = pictureregions::boundsOf(picture, ink);
    const Styles* styles = editor->getStyles();
    ASSERT_NE(styles, nullptr);
    EXPECT_GE(bounds.x, styles->getScaledMarginLeft());
    EXPECT_LT(bounds.x, styles->getScaledMarginLeft() + 20);
    EXPECT_LT(bounds.y, styles->getScaledMarginTop() + 20);
    EXPECT_GT(bounds.width, picture.GetWidth() / 2) << "lines fill the width";
}

}  // namespace

// The paragraph numbers stand whole left of the text however many digits they have: a number
// wider than its room takes from the gap before the text, and where the margin is too narrow
// even for that, the text moves right to make room. Screenshots: editor-paragraph-numbers-*.
TEST_F(EditorScreenshotsTest, ParagraphNumbersStandWholeUpToTheLargestOfTheText)
{
    struct Case {
        const char* name;
        int paragraphs;
        int marginLeft;  // -1: the margin of the look
    };
    const Case cases[] = {
        {"six-digits", 100000, -1},
        {"narrow-margin", 12, 6},
    };
    const std::wstring ps(1, PAR_CHAR);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::wstring content;
        content.reserve(static_cast<std::size_t>(c.paragraphs) * 5);
        for (int i = 0; i < c.paragraphs; ++i) {
            content += (i + 1 < c.paragraphs ? L"turn" + ps : L"turn");
        }
        auto doc = text(content);
        Editor* editor = editorInFrame(600, 300);
        if (c.marginLeft >= 0) {
            editor->getStyles()->setScaledMarginLeft(BaseSize<int>(c.marginLeft));
            editor->resetViewRect();
        }
        const int margin = editor->getStyles()->getScaledMarginLeft();
        // The last paragraphs alone: their numbers are the largest.
        const int start = doc->getParaStartsRef()[static_cast<std::size_t>(c.paragraphs - 3)];
        editor->addText(doc, start, doc->getContentLength() - start, false, nullptr);
        editor->renderAll(false, "");
        // The room is made before the first paint: the text does not move once it shows.
        const int textLeftAtFirstPaint = editor->getTextLeft();
        editorwintest::repaintAndWait(editor);
        // A room that grew lays the text out anew for the next paint.
        testsupport::waitForInputHandled();
        editorwintest::repaintAndWait(editor);
        const auto& numbers = editor->getParagraphNumbers();
        ASSERT_EQ(numbers.size(), 3u);
        EXPECT_EQ(numbers.back().number + 1, c.paragraphs);
        wxClientDC dc(editor);
        dc.SetFont(*Fonts::getFont(FontName::FONT_7));
        for (const auto& number : numbers) {
            // The label in the middle of its hit area.
            const int width = dc.GetTextExtent(wxString::Format("%d", number.number + 1)).x;
            const int left = number.rect.x + (number.rect.width - width) / 2;
            EXPECT_GE(left, 0) << number.number;
            EXPECT_LT(left + width, editor->getTextLeft()) << number.number;
        }
        EXPECT_GE(editor->getTextLeft(), margin);
        EXPECT_EQ(editor->getTextLeft(), textLeftAtFirstPaint);
        save(editor, std::string("paragraph-numbers-") + c.name);
        editor->Destroy();
        testsupport::waitForInputHandled();
    }
}
