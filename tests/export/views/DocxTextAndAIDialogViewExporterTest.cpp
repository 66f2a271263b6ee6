// The text view and the AI dialogue view as Word documents.
#include "export/DocxExportFixture.h"
#include "export/views/BlockChains.h"

#include "export/views/DocxAIDialogViewExporter.h"
#include "export/views/DocxTextViewExporter.h"
#include "gui/editor/QuotePolicies.h"
#include "settings/PreferenceManager.h"

namespace {

using Lines = std::vector<std::string>;

// Exports the text view and the AI dialogue view and checks them on two levels. The returned lines
// give style and text; xmlOf() gives the XML of a paragraph for what the lines do not show, such
// as spacing, alignment and line breaks. Both helpers replace m_paragraphs on each run, so xmlOf()
// speaks of the latest export and has to be called before the next one. Its index is the same as
// in the returned lines.
class DocxTextAndAIDialogViewExporterTest : public DocxExportFixture {
protected:
    Lines textView(const std::shared_ptr<Text>& t, Block* start)
    {
        DocxTextViewExporter exporter(t, start);
        exporter.doExport(out());
        // Kept in the member because the exporter, and its builder with it, ends with this call.
        m_paragraphs = exporter.getBuilder().getParagraphs();
        return lines(exporter.getBuilder());
    }
    // By value, so a test can export the same data again after changing a field; only the helper's
    // copy is moved from.
    Lines dialogView(AIDialogViewExportData data)
    {
        DocxAIDialogViewExporter exporter(std::move(data));
        exporter.doExport(out());
        m_paragraphs = exporter.getBuilder().getParagraphs();
        return lines(exporter.getBuilder());
    }
    // The index must be below the number of paragraphs, as std::next() does not check for the end.
    // Tests that look far into the list assert its size first.
    std::string xmlOf(std::size_t index) const
    {
        return std::next(m_paragraphs.begin(), static_cast<long>(index))->toString();
    }

    std::list<DocxParagraph> m_paragraphs;
};

TEST_F(DocxTextAndAIDialogViewExporterTest, TextWithMemoAreasAndItsOwnMemos)
{
    // Offsets with one character between paragraphs: "alpha" 0, the empty one 6, "  beta" 7,
    // "gamma" 14.
    const auto t = text(L"Interview", {L"alpha", L"", L"  beta", L"gamma"});
    // "two" starts at 5, after "one", a separator, the empty paragraph and another separator. The
    // chain leaves the empty one out and lays the memo as two groups.
    const auto remark = memo(comment(t, Range(0, 5)), {L"one", L"", L"two"});
    const auto other = memo(comment(t, Range(8, 4)), {L"other"});
    memo(t, {L"text memo"});
    memo(t, {L"text impulse"}, true);
    BlockChain chain;
    chain.group({{t, 0, 5}, {t, 6, 0}});
    chain.group({{remark, 0, 3}});
    chain.group({{remark, 5, 3}});
    chain.group({{other, 0, 5}});
    chain.group({{t, 7, 6}, {t, 14, 5}});
    const Lines got = textView(t, chain.head());
    ASSERT_EQ(got.size(), 13u) << ::testing::PrintToString(got);
    // The empty text paragraph and the blanks before "beta" are gone. The empty line at index 4 is
    // the space between the two memos, which is why "two" before it carries no gap of its own.
    EXPECT_EQ(Lines(got.begin(), got.begin() + 8),
              (Lines{"q7berschrift1|Interview", "q7Standard|alpha", "q7Memo|one", "q7Memo|two",
                     "q7Standard|", "q7Memo|other", "q7Standard|beta", "q7Standard|gamma"}));
    // The text paragraph before the memo area and the memo's last before the text keep the gap.
    EXPECT_NE(xmlOf(1).find("<w:spacing w:after=\"60\"/>"), std::string::npos);
    EXPECT_NE(xmlOf(5).find("<w:spacing w:after=\"60\"/>"), std::string::npos);
    // Two areas of one memo stand together; the memo space parts two memos.
    EXPECT_NE(xmlOf(3).find("<w:spacing w:after=\"0\"/>"), std::string::npos);
    EXPECT_EQ(xmlOf(2).find("w:spacing"), std::string::npos);
    EXPECT_EQ(Lines(got.begin() + 8, got.begin() + 11),
              (Lines{"q7berschrift2|Comment", "q7Kommentar|text memo", "q7berschrift2|Impulse"}));
    EXPECT_EQ(got[11], "q7AIImpulse|text impulse");
}

TEST_F(DocxTextAndAIDialogViewExporterTest, EmptyMemoParagraphStaysInAMemoArea)
{
    const auto t = text(L"Interview", {L"alpha"});
    const auto remark = memo(comment(t, Range(0, 5)), {L"one", L"", L"three"});
    BlockChain chain;
    // One block over the whole memo: 3 + 1 + 0 + 1 + 5 = 10 characters. It is split into its
    // paragraphs, and the empty one is kept, unlike an empty paragraph of the text.
    chain.group({{remark, 0, 10}});
    EXPECT_EQ(textView(t, chain.head()),
              (Lines{"q7berschrift1|Interview", "q7Memo|one", "q7Memo|", "q7Memo|three"}));
}

TEST_F(DocxTextAndAIDialogViewExporterTest, ImpulsAreaEndsWithItsLabelLine)
{
    const auto t = text(L"Interview", {L"alpha beta"});
    const auto info = aiInfo("Model", "m-1");
    const auto onText = memo(t, {L"on the text"}, true);
    // The AI info covers just the first two characters, which is enough for the area to end with
    // its label.
    lay(onText, Range(0, 2), info);
    // An impulse on a comment takes the indented styles for both its text and its label; the one
    // on the text itself does not.
    const auto onComment = memo(comment(t, Range(0, 5), true), {L"on the comment"}, true);
    lay(onComment, Range(0, 2), info);
    BlockChain chain;
    chain.group({{onText, 0, 11}});
    chain.group({{onComment, 0, 14}});
    // Taken from the info itself, so the expectation does not depend on how the label is worded.
    const std::string label = DocxBuilder::utf8(info->getSourceLabel());
    // Without a text the title is an empty heading, and the chain is still written in full.
    EXPECT_EQ(textView(nullptr, chain.head()),
              (Lines{"q7berschrift1|", "q7AIImpulse|on the text", "q7AIImpulseMeta|" + label,
                     "q7Standard|", "q7AIImpulseIndented|on the comment",
                     "q7AIImpulseMetaIndented|" + label}));
}

TEST_F(DocxTextAndAIDialogViewExporterTest, DialogueTitleNoteSpacersAndReference)
{
    const auto t = text(L"Interview", {L"quoted words"});
    AIDialogViewExportData data;
    data.reference = L"Interview, Paragraph 1";
    // No name is set yet, so the title falls back to "AI Dialogue".
    EXPECT_EQ(dialogView(data)[0], "q7berschrift1|AI Dialogue");

    // A memo whose owner went gives no reference: the data's stands in the chat source style.
    const auto source = std::make_shared<Memo>(std::weak_ptr<Memoable>(),
                                               std::vector<std::wstring>{L"the source memo"});
    BlockChain passage;
    passage.group({{source, 0, 15}});
    data.name = L"Talk";
    data.initialTextStart = passage.head();
    Lines got = dialogView(data);
    // Title, method note, spacer, memo, reference, spacer. The spacers enclose the passage: the
    // first has its distance after it, the last before it.
    ASSERT_EQ(got.size(), 6u) << ::testing::PrintToString(got);
    EXPECT_EQ(got[0], "q7berschrift1|Talk");
    EXPECT_EQ(got[1].rfind("q7Standard|AI Dialogue", 0), 0u) << got[1];
    EXPECT_NE(xmlOf(1).find("<w:jc w:val=\"center\"/>"), std::string::npos);
    EXPECT_NE(xmlOf(1).find("<w:br/>"), std::string::npos);
    EXPECT_NE(xmlOf(2).find("w:after=\"480\""), std::string::npos);
    EXPECT_EQ(got[3], "q7Memo|the source memo");
    EXPECT_EQ(got[4], "q7AIDialogChatSourceMeta|Interview, Paragraph 1");
    EXPECT_EQ(got[4].rfind("q7AIDialogChatSourceMeta|", 0), 0u) << got[4];
    EXPECT_NE(xmlOf(5).find("w:before=\"480\""), std::string::npos);

    // A text group names its passage: the data's reference is not written.
    BlockChain quoted;
    quoted.group({{t, 0, 12}});
    data.initialTextStart = quoted.head();
    got = dialogView(data);
    // The passage's own label and the data's reference read the same, so the style tells them
    // apart: q7AIDialogSourceMeta belongs to the passage, q7AIDialogChatSourceMeta would be the
    // data's.
    EXPECT_EQ(Lines(got.begin() + 2, got.end()),
              (Lines{"q7Standard|", "q7AIDialogSource|quoted words",
                     "q7AIDialogSourceMeta|Interview, Paragraph 1", "q7Standard|"}));
}

TEST_F(DocxTextAndAIDialogViewExporterTest, ChatAnswersCarryTheirModelAndEmptyCommentsNoHeading)
{
    const auto dialog = AIDialogRegistry::create(L"Talk", project, -1, false);
    const auto chatText = dialog->getDialogText();
    // The content has to be in place before the info is laid on it. "Question?" takes 0 to 8, so
    // the answer starts at 10 and is 11 characters long.
    chatText->setContent(std::vector<std::wstring>{L"Question?", L"The answer."});
    lay(chatText, Range(10, 11), aiInfo("Model", "m-1"));
    BlockChain chat;
    chat.group({{chatText, 0, 9}, {chatText, 10, 11}});
    for (Block* b = chat.head(); b != nullptr; b = b->getNextBlock()) {
        b->setStyle(2);
    }
    AIDialogViewExportData data;
    data.name = L"Talk";
    data.chatStart = chat.head();
    data.comments = {memo(dialog, {L""})};
    const Lines got = dialogView(data);
    // Four lines at least, so that cutting two from the front and one from the back below stays
    // within the list.
    ASSERT_GE(got.size(), 4u);
    EXPECT_EQ(Lines(got.begin() + 2, got.end() - 1),
              (Lines{"q7Standard|Question?", "q7Standard|The answer."}))
        << ::testing::PrintToString(got);
    // The expected label comes from the quote policy applied to the second block, the answer. It
    // must not be empty, or the comparison after it would prove only the style.
    const std::string label =
        AIDialogChatQuotePolicy().generateLabel(chat.head()->getNextBlock()).utf8_string();
    EXPECT_FALSE(label.empty());
    EXPECT_EQ(got.back(), "q7AIDialogChatSourceMeta|" + label);
    EXPECT_EQ(std::count(got.begin(), got.end(), "q7berschrift2|Comment"), 0);

    // The empty comment stays in the list; the heading now appears because one comment has text.
    data.comments.push_back(memo(dialog, {L"a comment"}));
    const Lines with = dialogView(data);
    EXPECT_EQ(Lines(with.end() - 2, with.end()),
              (Lines{"q7berschrift2|Comment", "q7Kommentar|a comment"}));
}

TEST_F(DocxTextAndAIDialogViewExporterTest, MethodNoteOfOneLineOrNone)
{
    // Both strings are kept to be put back at the end, since the line break expected in the title
    // test needs both lines. The checks in between are EXPECTs, which let the test run on to that
    // point after a failure.
    const wxString first = languagePrefs->GetPref("EXPORT_AI_DIALOG_METHOD_TEXT_LINE1");
    const wxString second = languagePrefs->GetPref("EXPORT_AI_DIALOG_METHOD_TEXT_LINE2");
    languagePrefs->ChangePref("EXPORT_AI_DIALOG_METHOD_TEXT_LINE1", wxString());
    AIDialogViewExportData data;
    data.name = L"Talk";
    Lines got = dialogView(data);
    // One remaining line makes a note without a break. With no passage there are no spacers
    // either.
    EXPECT_EQ(got, (Lines{"q7berschrift1|Talk", "q7Standard|" + second.utf8_string()}));
    EXPECT_EQ(xmlOf(1).find("<w:br/>"), std::string::npos);
    languagePrefs->ChangePref("EXPORT_AI_DIALOG_METHOD_TEXT_LINE2", wxString());
    // With both lines empty the note's paragraph is left out altogether, not written empty.
    EXPECT_EQ(dialogView(data), (Lines{"q7berschrift1|Talk"}));
    languagePrefs->ChangePref("EXPORT_AI_DIALOG_METHOD_TEXT_LINE1", first);
    languagePrefs->ChangePref("EXPORT_AI_DIALOG_METHOD_TEXT_LINE2", second);
}

}  // namespace
