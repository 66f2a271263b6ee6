// The case summaries and the group comments as Word documents.
#include "DocxExportFixture.h"

#include "export/DocxCaseSummariesExporter.h"

namespace {

using Lines = std::vector<std::string>;

// The helpers run a fresh exporter into out() and return what its builder holds as "style|text"
// lines, so the tests compare paragraphs in memory and do not read the written file back.
class DocxCaseSummariesExporterTest : public DocxExportFixture {
protected:
    Lines cases()
    {
        DocxCaseSummariesExporter exporter(project);
        exporter.doExport(out());
        return lines(exporter.getBuilder());
    }
    Lines groups()
    {
        DocxGroupCommentsExporter exporter(project);
        exporter.doExport(out());
        // The exporter is local and gone once this returns, and the lines keep just style and
        // text. Tests that look at run styles need this list, so they must call groups() before
        // reading m_paragraphs.
        m_paragraphs = exporter.getBuilder().getParagraphs();
        return lines(exporter.getBuilder());
    }

    std::list<DocxParagraph> m_paragraphs;
};

TEST_F(DocxCaseSummariesExporterTest, EmptyProjectsGiveTheTitleAlone)
{
    EXPECT_EQ(cases(), (Lines{"q7berschrift1|Case summaries"}));
    EXPECT_EQ(groups(), (Lines{"q7berschrift1|Group comments"}));
}

TEST_F(DocxCaseSummariesExporterTest, TextMemosThenPassageMemosWithTheirSources)
{
    // Ranges are start and length: "alpha" is (0, 5), "beta" (6, 4) and "gamma" (11, 5).
    const auto t = text(L"Interview", {L"alpha beta gamma"});
    memo(t, {L"text memo one"});
    // The trailing true makes this an impulse. It is missing from the expected lines, and its
    // neighbours are still separated by a single empty q7Standard paragraph.
    memo(t, {L"an impulse"}, true);
    memo(t, {L"text memo two"});
    memo(comment(t, Range(0, 5)), {L"passage memo"});
    // This memo hangs on an AI comment and is expected to be left out, which is why two passage
    // memos remain and not three.
    memo(comment(t, Range(6, 4), true), {L"on an AI comment"});
    memo(comment(t, Range(11, 5)), {L"second passage memo"});
    const Lines got = cases();
    // Six lines up to the "Memos" heading plus a memo and a source line for both passage memos
    // make ten. The assertion has to stop the test here, since the code below indexes up to
    // got[9].
    ASSERT_EQ(got.size(), 10u) << ::testing::PrintToString(got);
    EXPECT_EQ(Lines(got.begin(), got.begin() + 6),
              (Lines{"q7berschrift1|Case summaries", "q7berschrift2|Interview",
                     "q7Kommentar|text memo one", "q7Standard|", "q7Kommentar|text memo two",
                     "q7berschrift3|Memos"}));
    EXPECT_EQ(got[6], "q7Kommentar|passage memo");
    // rfind with position 0 is a prefix test: the style is fixed, while the wording of the source
    // line is left open.
    EXPECT_EQ(got[7].rfind("q7MemoMeta|", 0), 0u) << got[7];
    // The source line separates the two passage memos; no memo space between them.
    EXPECT_EQ(got[8], "q7Kommentar|second passage memo");
    EXPECT_EQ(got[9].rfind("q7MemoMeta|", 0), 0u);
}

TEST_F(DocxCaseSummariesExporterTest, NoMemosHeadingWithoutPassageMemos)
{
    text(L"Plain", {L"nothing"});
    const auto t = text(L"Commented", {L"alpha"});
    // A comment without a memo of its own must not bring up the "Memos" heading.
    comment(t, Range(0, 5));
    EXPECT_EQ(cases(), (Lines{"q7berschrift1|Case summaries", "q7berschrift2|Plain",
                              "q7berschrift2|Commented"}));
}

TEST_F(DocxCaseSummariesExporterTest, GroupsWithSeparatedMemosAndTheirMembers)
{
    const auto group = GroupRegistry::create(std::wstring(L"Group A"), project, -1, false);
    memo(group, {L"one"});
    memo(group, {L"two"});
    memo(group, {L"three"});
    const auto t = text(L"Interview", {L"alpha"});
    group->add(std::static_pointer_cast<Groupable>(t));
    const auto dialog = AIDialogRegistry::create(L"Dialogue", project, -1, false);
    memo(dialog, {L"dialogue memo"});
    group->add(std::static_pointer_cast<Groupable>(dialog));
    {
        // A member whose text went: only the group's weak reference is left.
        const auto gone = std::make_shared<Text>(L"Gone", std::vector<std::wstring>{L"x"}, project);
        group->add(std::static_pointer_cast<Groupable>(gone));
    }
    // Three memos give two rules, because a rule stands between memos and not after the last one.
    const std::string rule(36, '=');
    const Lines got = groups();
    // A member without memos, here "Interview", still gets an empty comment paragraph under its
    // heading. The expired member "Gone" leaves no line at all.
    EXPECT_EQ(
        got,
        (Lines{"q7berschrift1|Group comments", "q7berschrift2|Group A", "q7Kommentar|one",
               "q7Standard|" + rule, "q7Kommentar|two", "q7Standard|" + rule, "q7Kommentar|three",
               "q7berschrift3|Associated texts and AI Dialogues", "q7berschrift3|Interview",
               "q7Kommentar|", "q7berschrift3|Dialogue", "q7Kommentar|dialogue memo"}));
    // The positions count the expected lines from 0: 7 is the heading of the members, 8
    // "Interview" and 10 "Dialogue". A change in the lines above moves them.
    const auto members = std::next(m_paragraphs.begin(), 7);
    EXPECT_NE(members->toString().find("q7AIWordChar"), std::string::npos);
    const auto dialogHeading = std::next(m_paragraphs.begin(), 10);
    EXPECT_NE(dialogHeading->toString().find("<w:rStyle w:val=\"q7AIWordChar\"/></w:rPr><w:t "
                                             "xml:space=\"preserve\">Dialogue"),
              std::string::npos);
    // The counter-check: the heading of a text member has no AI character style.
    const auto textHeading = std::next(m_paragraphs.begin(), 8);
    EXPECT_EQ(textHeading->toString().find("q7AIWordChar"), std::string::npos);
}

TEST_F(DocxCaseSummariesExporterTest, GroupWithoutMemosShowsOneEmptyCommentParagraph)
{
    // The heading for members is written even though the group has none.
    GroupRegistry::create(std::wstring(L"Empty"), project, -1, false);
    EXPECT_EQ(groups(), (Lines{"q7berschrift1|Group comments", "q7berschrift2|Empty",
                               "q7Kommentar|", "q7berschrift3|Associated texts and AI Dialogues"}));
}

}  // namespace
