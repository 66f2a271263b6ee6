// Pictures of memos for a person to look at (build/screenshots/memos-*.png): memo blocks on
// their surfaces with filled and outlined markers, the delete icon under the pointer, an AI
// impulse with its follow-up link, and the text view's quote labels.
#include "MemoTestSupport.h"
#include "data/AIMetaInfo.h"
#include "data/LLM.h"
#include "data/MetaInfoRange.h"
#include "data/MetaInfoRegistry.h"
#include "gui/PictureRegions.h"
#include "gui/draw/WindowCapture.h"
#include "gui/styles/Colours.h"
#include "lang/TextTables.h"

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdlib>

namespace editorwintest {
namespace {

// The Unicode paragraph separator, put between the three passages that interview() joins.
constexpr wchar_t kShotPs = 0x2029;

// Renders memos in a real window, saves what the screen shows as PNG files and, for the impulse
// picture, checks the pixels as well. The fixture points the global languagePrefs at its own
// English tables for the length of a test. Tests build the text with interview(), open it with
// memoShotEditor() and capture it with save(), whose returned image is what the pixel checks read.
class EditorMemoScreenshotsTest : public MemoEditorTest {
protected:
    // The initialiser keeps the old global pointer before the body replaces it. The image handlers
    // must be registered for save() to write PNG files.
    EditorMemoScreenshotsTest() : m_texts("lang"), m_previousTexts(languagePrefs)
    {
        wxInitAllImageHandlers();
        m_texts.SetPreferences(get_en_lang());
        languagePrefs = &m_texts;
    }
    // Runs before m_texts is destroyed, so the global never points at a dead table, not even while
    // the base class is torn down.
    ~EditorMemoScreenshotsTest() override { languagePrefs = m_previousTexts; }

    /// The range of `words` in the text.
    static Range rangeOf(const std::shared_ptr<Text>& text, const std::wstring& words)
    {
        // Takes the first occurrence, and Range wants a start and a length, not an end: "started
        // the project in spring" gives Range(3, 29). A missing phrase is reported, but the test
        // goes on.
        const auto at = text->getContent().find(words);
        EXPECT_NE(at, std::wstring::npos);
        return Range(static_cast<int>(at), static_cast<int>(words.size()));
    }

    static wxString memoShotFolder()
    {
        // Falls back to the working directory if the variable is not set. The result of Mkdir is
        // not checked; a folder that cannot be written shows up as a failed SaveFile in save().
        const char* root = std::getenv("Q7_TEST_SOURCE_DIR");
        const wxString folder = wxString(root != nullptr ? root : ".") + "/build/screenshots";
        wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        return folder;
    }

    Editor* memoShotEditor(const std::shared_ptr<Document>& document, int style = 0)
    {
        frame->SetClientSize(900, 600);
        Editor* editor = show(document, style);
        editor->getScrollBar()->setUseSynchronousScrollEvents(true);
        return editor;
    }

    /// Saves what the screen shows of the editor and returns it.
    wxImage save(Editor* editor, const std::string& name, bool keepPointer = false)
    {
        SCOPED_TRACE(name);
        // A pointer left over the editor could add hover colours to the picture; the hover picture
        // passes keepPointer to retain them.
        if (!keepPointer) {
            WindowCapture::movePointerAway();
        }
        editor->Refresh();
        // Refresh() only marks the window for painting, so the capture waits for the screen to
        // settle. An invalid image is still returned, and callers that read pixels must test
        // IsOk() first.
        const wxImage image = WindowCapture::captureWhenSettled(editor, 5000);
        EXPECT_TRUE(image.IsOk());
        if (image.IsOk()) {
            EXPECT_TRUE(
                image.SaveFile(memoShotFolder() + "/memos-" + name + ".png", wxBITMAP_TYPE_PNG));
        }
        return image;
    }

    // The tests look up phrases of this text through rangeOf(), so a change of wording here has to
    // keep them.
    std::shared_ptr<Text> interview()
    {
        return textOf(std::wstring(L"We started the project in spring, when the first interviews "
                                   L"were planned and the questions were still open.") +
                      kShotPs +
                      L"The second meeting brought the team together; everyone described what "
                      L"had changed since the last round of talks." +
                      kShotPs + L"In the end the results were written up for the whole group.");
    }

private:
    PreferenceManager m_texts;
    PreferenceManager* m_previousTexts;
};

TEST_F(EditorMemoScreenshotsTest, MemosBelowTheirPassages)
{
    const auto text = interview();
    const auto shown = commentWith(text, rangeOf(text, L"started the project in spring"),
                                   {L"Why spring? Ask about the funding cycle."});
    const auto second = commentWith(text, rangeOf(text, L"everyone described"),
                                    {L"Who is \"everyone\"?", L"Check the minutes."});
    // Never opened by showMemo() below, so the picture has a comment with a hidden memo beside the
    // two that are open.
    commentWith(text, rangeOf(text, L"the whole group"), {L"This one stays hidden."});
    Editor* editor = memoShotEditor(text);
    editor->showMemo(editor->getFirstBlock(), shown.get());
    editor->showMemo(editor->getFirstBlock(), second.get());
    editor->Update();
    save(editor, "shown");

    // The pointer over the second memo's delete icon.
    editor->calcVisibleMemoDeleteTargets();
    ASSERT_GE(editor->getMemoDeleteTargets().size(), 2u);
    const wxRect icon = editor->getMemoDeleteTargets()[1].icon;
    wxUIActionSimulator sim;
    // Half the width across but just 4 pixels down, so the point lies near the icon's upper edge.
    sim.MouseMove(editor->ClientToScreen(icon.GetTopLeft() + wxPoint(icon.width / 2, 4)));
    // The hover state follows once the move has been handled; the expectation after it reports the
    // case where it never came.
    editorwintest::settleUntil([editor] { return editor->isDeleteIconHovered(); });
    EXPECT_TRUE(editor->isDeleteIconHovered());
    save(editor, "delete-hover", true);
}

TEST_F(EditorMemoScreenshotsTest, AnImpulseWithItsFollowUpAndTheTextViewLabels)
{
    const auto text = interview();
    const auto ai = commentWith(text, rangeOf(text, L"the questions were still open"),
                                {L"The interviews seem planned around open questions: which of "
                                 L"them were answered later?"},
                                true);
    auto llm = std::make_shared<LLM>();
    llm->name = "GPT";
    llm->model = "gpt-4o";
    const auto info = MetaInfoRegistry::createAndInsertAIMetaInfo(llm, project);
    const auto impulse = ai->getMemos(TypeFilter<Memo>()).front();
    // Ties the model's details to the whole impulse, from 0 to its full length.
    PassageRegistry::insert(
        PassageRegistry::createMetaInfoRange(impulse, Range(0, impulse->getContentLength()), info),
        false);
    Editor* editor = memoShotEditor(text, Editor::STYLE_QUOTE_LABELS);
    editor->setQuotePolicy(Editor::createTextViewQuotePolicy(true));
    editor->showAllComments();
    editor->renderAll(false, "");
    editor->Update();
    const wxImage picture = save(editor, "impulse-follow-up");
    // Fatal, because everything below reads pixels of this picture.
    ASSERT_TRUE(picture.IsOk());

    // The impulse is a box of its own colour below the first lines of its passage; in its lower
    // part, under the follow-up's rule, the follow-up link; the text view's label of the quote
    // is the last thing painted, at the right, below the text.
    const wxRect box =
        pictureregions::boundsOf(picture, pictureregions::exactly(AI_TEXT_IMPULS_BG_CLR));
    ASSERT_FALSE(box.IsEmpty()) << "no impulse box";
    EXPECT_GT(box.width, picture.GetWidth() / 2);
    EXPECT_GT(box.height, 100);
    // Sampled 2 pixels from the left edge at half height, which must be bare page: all ink below
    // is measured against this colour.
    const wxColour page = pictureregions::pixelAt(picture, wxPoint(2, picture.GetHeight() / 2));
    // The text's side of the picture, without the scroll bar.
    int right = picture.GetWidth();
    if (const wxWindow* bar = editor->getScrollBar(); bar != nullptr && bar->IsShownOnScreen()) {
        // The bar's left edge in picture coordinates, found as the difference of two screen
        // positions: a bar starting 885 pixels from the editor's left gives 885. The clamp keeps
        // the result inside the picture.
        right = std::clamp(bar->GetScreenPosition().x - editor->ClientToScreen(wxPoint(0, 0)).x, 0,
                           right);
    }
    const wxRect side(0, 0, right, picture.GetHeight());
    const wxRect ink = pictureregions::boundsOf(picture, pictureregions::inkOn(page), side);
    EXPECT_GT(box.y, ink.y + 20) << "the passage's first line stands above the box";
    const wxRect rule = pictureregions::boundsOf(
        picture, pictureregions::exactly(AI_IMPULS_FOLLOW_UP_LINE_CLR), box);
    ASSERT_FALSE(rule.IsEmpty()) << "no follow-up rule";
    EXPECT_GT(rule.width, box.width / 2);
    // GetBottom() is the last row inside a rectangle. With the box ending at row 249 and the rule
    // at 219, this starts at 220 and is 30 high, ending at 249 again.
    const wxRect belowRule(box.x, rule.GetBottom() + 1, box.width,
                           box.GetBottom() - rule.GetBottom());
    EXPECT_GT(pictureregions::countOf(picture, pictureregions::exactly(AI_WORD_CLR), belowRule), 20)
        << "no follow-up link";
    const auto lines = pictureregions::rowBands(picture, pictureregions::inkOn(page), side);
    ASSERT_FALSE(lines.empty());
    // A band holds its first and last row, both included, hence the + 1.
    const wxRect last(0, lines.back().first, right, lines.back().second - lines.back().first + 1);
    const wxRect label = pictureregions::boundsOf(picture, pictureregions::inkOn(page), last);
    EXPECT_GT(label.y, box.GetBottom());
    // Tests the leftmost ink of the last band, so a band that also held text at the left would
    // fail.
    EXPECT_GT(label.x, picture.GetWidth() / 2) << "the label stands at the right";
}

}  // namespace
}  // namespace editorwintest
