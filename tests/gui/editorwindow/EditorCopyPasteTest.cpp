// Copying to and pasting from the system clipboard (under Xvfb), own content with its speakers
// and foreign text, and the input policy that refuses.
#include "gui/editorwindow/Editor.h"

#include "TypingTestSupport.h"
#include "clipboard/ClipboardModel.h"
#include "commands/CommandRegistry.h"
#include "commands/SpeakerDetection.h"
#include "data/Document.h"
#include "data/Memo.h"
#include "data/Person.h"
#include "data/PersonRegistry.h"
#include "data/Selection.h"
#include "data/Text.h"
#include "utils/Definitions.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <string>
#include <vector>

using editorwintest::ActionSpy;
using editorwintest::systemClipboardText;
using editorwintest::TypingTest;

namespace {

// Checks copying from an editor to the system clipboard and pasting back, both for the program's
// own content and for plain text from elsewhere. Most tests open a document, act through key
// presses and compare the document's content, then undo to see that a paste is taken back in one
// step. The clipboard is shared by the whole process, so each paste depends on what was last put
// there.
void putForeignText(const wxString& text)
{
    // A failed assertion leaves only this helper; the calling test goes on with the old clipboard
    // content.
    ASSERT_TRUE(wxTheClipboard->Open());
    // The clipboard takes ownership of the data object, so it must not be deleted here.
    wxTheClipboard->SetData(new wxTextDataObject(text));
    wxTheClipboard->Close();
}

/// A policy that refuses every insertion.
class RefusingPolicy : public EditorInputPolicy {
public:
    EditorInputLimitState evaluate(const std::shared_ptr<Document>& /*document*/) override
    {
        // The state is the same for every document: 5 of 5, at the limit but not beyond it.
        return EditorInputLimitState::make(5, 5);
    }
    EditorInsertionConstraint constrainInsertion(const std::shared_ptr<Document>& /*document*/,
                                                 const Range& /*range*/,
                                                 const std::wstring& /*text*/) override
    {
        EditorInsertionConstraint refused;
        // The refusal rests on this flag, since a count equal to the limit does not by itself mean
        // that it is exceeded.
        refused.blocked = true;
        refused.state = EditorInputLimitState::make(5, 5);
        return refused;
    }
};

class EditorCopyPasteTest : public TypingTest {};

TEST_F(EditorCopyPasteTest, TheThreeCopyKindsPutPlainTextOnTheSystemClipboard)
{
    auto doc = textOf(std::wstring(L"alpha beta") + PAR_CHAR + L"gamma");
    Editor* editor = open(doc, 0);
    editor->addSelection(doc, 0, 5);

    // Each copy replaces the clipboard's content, so the result is read before the next kind is
    // copied.
    editor->copySelectionsToClipboard(SelectionCopyType::COPY_WITHOUT_REFERENCE);
    EXPECT_EQ(systemClipboardText(), "alpha");
    editor->copySelectionsToClipboard(SelectionCopyType::COPY_WITH_REFERENCE);
    const wxString with = systemClipboardText();
    EXPECT_TRUE(with.StartsWith("alpha")) << with;
    EXPECT_GT(with.length(), 5U) << "the source reference follows";
    editor->copySelectionsToClipboard(SelectionCopyType::COPY_REFERENCE_ONLY);
    const wxString reference = systemClipboardText();
    EXPECT_FALSE(reference.Contains("alpha")) << reference;
    EXPECT_TRUE(reference.StartsWith("(")) << reference;
    EXPECT_TRUE(editor->hasSelections()) << "copying leaves the selections";
}

TEST_F(EditorCopyPasteTest, OwnContentWithTwoSpeakersCreatesTheMissingPersonInTheTarget)
{
    GlobalModeHolder::set(GlobalMode::TRANSCRIPTION);
    auto source = textOf(std::wstring(L"Anna: hi") + PAR_CHAR + L"Ben: yo");
    SpeakerDetection::detectAndInsertPersons(source, 3, nullptr);
    auto target = textOf(L"Anna: start");
    SpeakerDetection::detectAndInsertPersons(target, 3, nullptr);
    // The target knows only Anna at this point, so Ben can only come from the paste.
    ASSERT_EQ(PersonRegistry::getPersons(target).size(), 1U);

    Editor* editor = open(source, 0);
    editor->addSelection(source, 0, source->getContentLength());
    press(editor, 'C', wxMOD_CONTROL | wxMOD_SHIFT);  // copy
    editor->clearSelections();

    editor->addText(target, 0, 0, false, nullptr);
    editor->renderAll(false, "");
    editor->setCaretPosition(target->getContentLength(), target.get(), true);
    // This has to be a copy, because the paste changes the document's content and the undo is
    // compared with the earlier state.
    const std::wstring before = target->getContent();
    press(editor, 'V', wxMOD_CONTROL);

    std::vector<std::wstring> names;
    for (const auto& person : PersonRegistry::getPersons(target)) {
        names.push_back(person->getName());
    }
    // Anna is listed once: the pasted Anna is matched to the person already there, and only Ben is
    // created.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Anna", L"Ben"}));
    const std::wstring& after = target->getContent();
    // One speaker mark was in the target and the paste brings two, one for each paragraph of the
    // source.
    EXPECT_EQ(std::count(after.begin(), after.end(), PERSON_CHAR), 3) << after.size();
    CommandRegistry::undo(project);
    EXPECT_EQ(target->getContent(), before);
}

TEST_F(EditorCopyPasteTest, ForeignTextBecomesParagraphsAndTimesBecomeTimestampsOnlyInTexts)
{
    auto doc = textOf(L"x");
    Editor* editor = open(doc, 1);
    putForeignText(wxString::FromUTF8("one\ntwo #00:01:02# end\xef\x91\xb5"));
    press(editor, 'V', wxMOD_CONTROL);
    const std::wstring& content = doc->getContent();
    EXPECT_EQ(content.substr(0, 5), std::wstring(L"xone") + PAR_CHAR);
    EXPECT_NE(content.find(TS_CHAR), std::wstring::npos) << "the time became a timestamp";
    // The single mark comes from the converted time; the raw character at the end of the pasted
    // text adds none.
    EXPECT_EQ(std::count(content.begin(), content.end(), TS_CHAR), 1)
        << "the pasted placeholder was dropped";
    EXPECT_EQ(caretOf(editor), doc->getContentLength());
    CommandRegistry::undo(project);
    EXPECT_EQ(doc->getContent(), L"x");

    auto memoOwner = textOf(L"owner");
    auto memo = DocumentRegistry::createMemo(memoOwner, L"m", {0});
    DocumentRegistry::insert(memo, -1, project, false);
    Editor* memoEditor = open(memo, 1);
    // The clipboard still holds the text put there for the first paste. In a memo the line break
    // becomes a separator as well, but the time stays as typed.
    press(memoEditor, 'V', wxMOD_CONTROL);
    EXPECT_EQ(memo->getContent(), std::wstring(L"mone") + PAR_CHAR + L"two #00:01:02# end");
}

TEST_F(EditorCopyPasteTest, ARefusingPolicyAnnouncesABlockedInputAndChangesNothing)
{
    auto doc = textOf(L"abc");
    Editor* editor = open(doc, 1);
    editor->setInputPolicy(std::make_shared<RefusingPolicy>());
    ActionSpy spy(editor, {EditorAction::INPUT_BLOCKED});
    putForeignText("pasted");
    press(editor, 'V', wxMOD_CONTROL);
    type(editor, L"typed");
    // Flushes typed text that is still buffered, so that it meets the policy before Return is
    // pressed.
    editor->writeBuffer();
    press(editor, WXK_RETURN);
    EXPECT_EQ(doc->getContent(), L"abc");
    // Pasting, typing and Return must each be reported, which makes at least three; typing may
    // report more than once.
    EXPECT_GE(spy[EditorAction::INPUT_BLOCKED], 3);
}

}  // namespace
