// The AI documentation of a project or of one AI dialogue as a Word document, with the models
// and prompts behind its AI content.
#include "DocxExportFixture.h"

#include "export/DocxAIDocumentationExporter.h"

#include <functional>

namespace {

using Lines = std::vector<std::string>;
using Exporter = DocxAIDocumentationExporter;

// Runs the exporter on the fixture's project and keeps what a test compares: the paragraphs as
// "style|text" lines, the prompt ids in their order and the paragraphs themselves.
class DocxAIDocumentationExporterTest : public DocxExportFixture {
protected:
    Lines exported(const std::shared_ptr<AIDialog>& single = nullptr)
    {
        // Without a dialogue the whole project is documented, otherwise that dialogue alone.
        Exporter exporter = single ? Exporter(project, single) : Exporter(project);
        exporter.doExport(out());
        // A test may export several times, and ids of an earlier run must not stay in the list.
        m_prompts.clear();
        for (const Exporter::PromptRef& ref : exporter.getPromptRefs()) {
            m_prompts.push_back(ref.id);
        }
        m_paragraphs = exporter.getBuilder().getParagraphs();
        return lines(exporter.getBuilder());
    }

    std::shared_ptr<AIDialog> dialog(const std::wstring& name, const std::wstring& conversation)
    {
        const auto made = AIDialogRegistry::create(name, project, -1, false);
        made->getDialogText()->setContent(std::vector<std::wstring>{conversation});
        return made;
    }

    static std::size_t count(const Lines& lines, const std::string& line)
    {
        return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
    }

    Lines m_prompts;
    // A copy, because the exporter and its builder end with exported().
    std::list<DocxParagraph> m_paragraphs;
};

// This single empty line is also what the next test takes as the mark of a document without AI
// content.
TEST_F(DocxAIDocumentationExporterTest, ProjectWithoutAIContentGivesOneEmptyParagraph)
{
    text(L"Interview", {L"no AI here"});
    EXPECT_EQ(exported(), (Lines{"q7Standard|"}));
}

TEST_F(DocxAIDocumentationExporterTest, AIContentIsFoundExactlyWhereTheDocumentWouldHoldSome)
{
    const struct {
        const char* name;
        // Run only in the loop, after the project has been replaced. Each function reaches the
        // project through the fixture and so adds to the new one.
        std::function<void()> add;
        bool found;
    } cases[] = {
        {"texts only", [] {}, false},
        {"an AI comment without a memo",
         [this] { comment(text(L"T", {L"alpha beta"}), Range(0, 5), true); }, false},
        {"an empty memo on the impulses' code", [this] { memo(project->getAIMemoCode(), {L""}); },
         false},
        {"a dialogue", [this] { dialog(L"D", L"Question?"); }, true},
        {"a memo on the impulses' code",
         [this] { memo(project->getAIMemoCode(), {L"About all impulses"}); }, true},
        {"an impulse on a text",
         [this] { memo(text(L"T", {L"alpha beta"}), {L"Prompt Version 1\nAn idea"}, true); }, true},
        {"an AI comment with a memo",
         [this] { memo(comment(text(L"T", {L"alpha beta"}), Range(0, 5), true), {L"Why"}, true); },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a fresh project, or content of an earlier case would make all
        // later ones count as found.
        ProjectRegistry::remove(project);
        project = ProjectRegistry::create();
        text(L"Interview", {L"no AI here"});
        c.add();
        EXPECT_EQ(Exporter::hasAIContent(project), c.found);
        // The quick query and the real export must agree, so each case checks both against the
        // same expectation.
        EXPECT_EQ(exported() != Lines{"q7Standard|"}, c.found);
    }
    EXPECT_FALSE(Exporter::hasAIContent(nullptr));
}

TEST_F(DocxAIDocumentationExporterTest, ImpulsesHeadingOnceWithTheCommentsOnAllImpulsesFirst)
{
    memo(project->getAIMemoCode(), {L"About all impulses"});
    // An empty memo leaves no line: the passage follows directly after the first memo and its meta
    // line.
    memo(project->getAIMemoCode(), {L""});
    const auto t = text(L"Interview", {L"alpha beta gamma"});
    // A range is a start and a length: 6 and 4 cover "beta", and 11 and 5 further down cover
    // "gamma".
    const auto ai = comment(t, Range(6, 4), true);
    memo(ai, {L"Prompt Version 3\nThe real answer"}, true);
    memo(comment(t, Range(11, 5), true), {L"Prompt Version 4"}, true);
    const Lines got = exported();
    EXPECT_EQ(count(got, "q7berschrift1|AI Impulses"), 1u);
    ASSERT_GE(got.size(), 6u);
    EXPECT_EQ(got[0], "q7berschrift1|AI Impulses");
    EXPECT_EQ(got[1], "q7Kommentar|About all impulses");
    // rfind from position 0 tests for the prefix alone, as the rest of a meta line is left open
    // here.
    EXPECT_EQ(got[2].rfind("q7MemoMeta|", 0), 0u) << got[2];
    EXPECT_EQ(got[3], "q7Standard|beta");
    // The version line is gone; an impulse that is its version line alone writes no paragraph.
    EXPECT_EQ(got[4], "q7AIImpulseIndented|The real answer");
    EXPECT_EQ(got[5].rfind("q7AIImpulseMetaIndented|(", 0), 0u) << got[5];
    EXPECT_EQ(got[6], "q7Standard|gamma");
    EXPECT_EQ(got[7].rfind("q7AIImpulseMetaIndented|(", 0), 0u) << got[7];
    EXPECT_EQ(got.size(), 8u) << ::testing::PrintToString(got);
    // The lines carry only paragraph style and text, so the style inside the heading has to be
    // looked for in the paragraph's XML.
    EXPECT_NE(m_paragraphs.front().toString().find("q7AIWordChar"), std::string::npos);
}

TEST_F(DocxAIDocumentationExporterTest, PromptIdsRunOnAcrossDialogues)
{
    const auto first = dialog(L"First", L"one two three");
    const auto second = dialog(L"Second", L"four five six");
    const auto a = aiInfo("Alpha", "model-b");
    const auto b = aiInfo("Beta", "model-a");
    const auto c = aiInfo("Gamma", "");
    // "one" gets Alpha and "two" Beta in the first dialogue, "four" gets Gamma and "five" Alpha
    // again in the second.
    lay(first->getDialogText(), Range(0, 3), a);
    lay(first->getDialogText(), Range(4, 3), b);
    lay(second->getDialogText(), Range(0, 4), c);
    lay(second->getDialogText(), Range(5, 4), a);
    const Lines got = exported();
    // Four ranges but three ids: a prompt keeps the id of its first use, so Alpha is Dialog1 in
    // the second dialogue too.
    EXPECT_EQ(m_prompts, (Lines{"Dialog1", "Dialog2", "Dialog3"}));
    // Models sorted, one label per model, the name when the identifier is empty.
    EXPECT_EQ(count(got, "q7Standard|LLMs: model-a, model-b"), 1u);
    EXPECT_EQ(count(got, "q7Standard|Prompt: Dialog1, Dialog2 (see below)"), 1u);
    EXPECT_EQ(count(got, "q7Standard|LLMs: Gamma, model-b"), 1u);
    // Unlike the models, the ids are not sorted but follow the ranges in the text, so Dialog3
    // comes before Dialog1.
    EXPECT_EQ(count(got, "q7Standard|Prompt: Dialog3, Dialog1 (see below)"), 1u);
    EXPECT_EQ(count(got, "q7berschrift3|LLMs and prompts"), 2u);
    // Each prompt under its id: the paragraph opened under the id, then the prompt's own.
    const Lines tail(got.end() - 10, got.end());
    EXPECT_EQ(tail, (Lines{"q7berschrift1|Used prompts", "q7berschrift2|Dialog1", "q7Standard|",
                           "q7Standard|Be brief.", "q7berschrift2|Dialog2", "q7Standard|",
                           "q7Standard|Be brief.", "q7berschrift2|Dialog3", "q7Standard|",
                           "q7Standard|Be brief."}));
}

TEST_F(DocxAIDocumentationExporterTest, OneMetaInformationUnderImpulsAndImpulsShort)
{
    const auto t = text(L"Interview", {L"alpha beta"});
    // The same information is laid on both memos below. It still gets two ids, since an impulse on
    // a text and one on a comment are numbered separately and print the prompt in different forms.
    const auto info = aiInfo("Model", "m-1", "Prompt Version 2\nSummarise.");
    const auto onText = memo(t, {L"Text impulse"}, true);
    lay(onText, Range(0, 4), info);
    const auto onComment = memo(comment(t, Range(0, 5), true), {L"Comment impulse"}, true);
    lay(onComment, Range(0, 7), info);
    const Lines got = exported();
    EXPECT_EQ(m_prompts, (Lines{"Impuls1", "Impuls-short1"}));
    EXPECT_EQ(count(got, "q7AIDocumentationReference|m-1, Impuls1"), 1u);
    EXPECT_EQ(count(got, "q7AIImpulseMetaIndented|m-1, Prompt Impuls-short1"), 1u);
    EXPECT_EQ(count(got, "q7berschrift2|Impulse for text: Interview"), 1u);
    // The short form drops the version line of the prompt; the long one keeps it.
    const Lines tail(got.end() - 6, got.end());
    EXPECT_EQ(tail, (Lines{"q7berschrift2|Impuls1", "q7Standard|",
                           "q7Standard|Prompt Version 2Summarise.", "q7berschrift2|Impuls-short1",
                           "q7Standard|", "q7Standard|Summarise."}));
}

TEST_F(DocxAIDocumentationExporterTest, SingleDialogueWithPassageConversationAndMemos)
{
    const auto d = dialog(L"Talk", L"Question and answer");
    d->getOriginal()->setContent(std::vector<std::wstring>{L"The quoted passage"});
    // The empty memo must not show: the Comment section below holds the second memo only.
    memo(d, {L""});
    memo(d, {L"A dialogue memo"});
    // The range covers "Question". The conversation is split behind it so that the memo can follow
    // its passage, and the rest starts without the space.
    const auto inline_ = comment(d->getDialogText(), Range(0, 8));
    memo(inline_, {L"on the question"});
    const Lines got = exported(d);
    ASSERT_GE(got.size(), 4u);
    EXPECT_EQ(got[0], "q7berschrift1|Talk");
    EXPECT_EQ(got[1].rfind("q7Standard|", 0), 0u);  // the method note
    EXPECT_EQ(got[2], "q7berschrift2|Analyzed passage");
    EXPECT_EQ(got[3], "q7Standard|The quoted passage");
    // Without a Dialog heading the search gives the end and the list is empty, so the comparison
    // fails instead of reading past the lines.
    const Lines rest(std::find(got.begin(), got.end(), "q7berschrift2|Dialog"), got.end());
    EXPECT_EQ(rest, (Lines{"q7berschrift2|Dialog", "q7Standard|Question", "q7Memo|on the question",
                           "q7Standard|and answer", "q7berschrift2|Comment",
                           "q7Kommentar|A dialogue memo", "q7AIDocumentationReference|"}));
    // The name is the main heading of a single dialogue and is not repeated one level below.
    EXPECT_EQ(count(got, "q7berschrift2|Talk"), 0u);
}

}  // namespace
