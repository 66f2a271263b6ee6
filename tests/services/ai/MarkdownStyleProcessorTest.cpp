/*
 * Checks how Markdown markers in a document are turned into bold and italic styles and removed
 * from the text. A test makes a text, runs process on it from a start position and compares the
 * remaining content and the style of each character. Two tests add a recorder that listens to the
 * registries, because the order of contexts and changes matters to those who follow the document.
 * Line by line processing has to give the same result as one pass, which the caller achieves by
 * moving its position back by the characters removed.
 */
#include "services/ai/MarkdownStyleProcessor.h"

#include "AIDocumentFixture.h"

#include "commands/CommandEvent.h"
#include "commands/ContextCommand.h"
#include "data/DocumentRegistryObserver.h"

#include <vector>

namespace {

class MarkdownStyleProcessorTest : public AIDocumentFixture {};

/// The context starts and ends of the commands and the changes of documents, in their order:
/// "start 24", "end 24", "change".
class PassRecorder : public CommandObserver, public DocumentRegistryObserver {
public:
    // Registers this object with both registries. The casts pick the matching base, since the
    // class is an observer of two kinds.
    PassRecorder()
    {
        CommandRegistry::enregisterObserver(static_cast<CommandObserver&>(*this), false);
        DocumentRegistry::enregisterObserver(static_cast<DocumentRegistryObserver&>(*this), false);
    }
    // The registries must not keep this object after its life ends, so both registrations are
    // taken back here. Copying is forbidden because a copy would never have been registered.
    ~PassRecorder() override
    {
        CommandRegistry::deregisterObserver(static_cast<CommandObserver&>(*this));
        DocumentRegistry::deregisterObserver(static_cast<DocumentRegistryObserver&>(*this));
    }
    PassRecorder(const PassRecorder&) = delete;
    PassRecorder& operator=(const PassRecorder&) = delete;

    void onCommandEvent(CommandEvent* event) override
    {
        if (event == nullptr) {
            return;
        }
        if (event->getEventType() == CommandEventType::CONTEXT_START) {
            events.push_back("start " + std::to_string(event->getContext()));
        } else if (event->getEventType() == CommandEventType::CONTEXT_END) {
            events.push_back("end " + std::to_string(event->getContext()));
        }
    }
    // Changes in a row are noted once, so a test does not depend on how many single steps a pass
    // takes.
    void afterUpdateDocument(DocumentChangeEvent /*event*/) override
    {
        if (events.empty() || events.back() != "change") {
            events.emplace_back("change");
        }
    }

    std::vector<std::string> events;
};

}  // namespace

// Styles as hexadecimal digits per character: 1 bold, 2 italic, 3 both.
TEST_F(MarkdownStyleProcessorTest, EmphasisHeadingsAndEscapes)
{
    struct Case {
        std::wstring in;
        int start;
        std::wstring out;
        std::string styles;
    };
    // In "***word**" the two inner stars pair up and the outer one stays as plain text. Stars
    // between blanks open nothing, and emphasis does not cross a line or paragraph end. After two
    // backslashes the star is not escaped, and both backslashes stay. A heading needs no blank
    // after its signs, but some text; at most six signs are removed, so the seventh stays.
    const Case cases[] = {
        {L"**word**", 0, L"word", "1111"},
        {L"*word*", 0, L"word", "2222"},
        {L"***word***", 0, L"word", "3333"},
        {L"***word**", 0, L"*word", "01111"},
        {L"2 * 3 * 4", 0, L"2 * 3 * 4", "000000000"},
        {L"*open\nclose*", 0, L"*open\nclose*", "000000000000"},
        {L"*open\u2029close*", 0, L"*open\u2029close*", "000000000000"},
        {L"a*b*c", 0, L"abc", "020"},
        {L"\\*lit\\*", 0, L"*lit*", "00000"},
        {L"\\\\*b*", 0, L"\\\\b", "002"},
        {L"## Title\u2029Body", 0, L"Title\u2029Body", "1111100000"},
        {L"#\u2029x", 0, L"#\u2029x", "000"},
        {L"a # b", 0, L"a # b", "00000"},
        {L"  #Head", 0, L"  Head", "001111"},
        {L"####### Seven", 0, L"# Seven", "1111111"},
        {L"# T #", 0, L"T #", "111"},
        {L"_under_", 0, L"_under_", "0000000"},
        {L"**x**", 5, L"**x**", "00000"},
        // Markers before the start stay; the character before it takes part in flanking.
        {L"*a*b*", 2, L"*ab", "002"},
        {L"**x** *y*", 5, L"**x** y", "0000002"},
        {L"**bold** and *it*", 0, L"bold and it", "11110000022"},
        // No rule of three: a run that opens and closes matches whatever the lengths.
        {L"*a**b*", 0, L"ab", "22"},
    };
    for (const Case& c : cases) {
        // Narrowing the wide characters only affects the label shown on a failure.
        SCOPED_TRACE(std::string(c.in.begin(), c.in.end()));
        const auto text = textOf(c.in);
        // The result is true in all rows, also where nothing is changed.
        EXPECT_TRUE(MarkdownStyleProcessor().process(text, c.start));
        EXPECT_EQ(text->getContent(), c.out);
        EXPECT_EQ(stylesOf(text), c.styles);
    }
    EXPECT_FALSE(canUndo());
}

// The views follow the pass's many steps as one batch: its changes lie inside one replacement
// context, or inside the one already running.
TEST_F(MarkdownStyleProcessorTest, ThePassIsOneReplacementContext)
{
    const std::string start = "start " + std::to_string(REPLACE_ALL_CONTEXT);
    const std::string end = "end " + std::to_string(REPLACE_ALL_CONTEXT);
    {
        const auto text = textOf(L"## Head\u2029a **b** *c* \\* d");
        // Created after the text, so that setting up the document is not recorded.
        const PassRecorder recorder;
        MarkdownStyleProcessor().process(text, 0);
        EXPECT_EQ(text->getContent(), L"Head\u2029a b c * d");
        EXPECT_EQ(recorder.events, (std::vector<std::string>{start, "change", end}));
        // -1 stands for no running context: the pass has closed the one it opened.
        EXPECT_EQ(CommandRegistry::getContext(project), -1);
    }
    {
        constexpr int RUNNING = 9;
        const auto text = textOf(L"**b**");
        // Started before the recorder exists, so its start is not among the events. The pass must
        // neither open a second context nor end this one.
        ContextCommand::createStartCommand(RUNNING, project)->fireAndForget();
        const PassRecorder recorder;
        MarkdownStyleProcessor().process(text, 0);
        EXPECT_EQ(recorder.events, (std::vector<std::string>{"change"}));
        EXPECT_EQ(CommandRegistry::getContext(project), RUNNING);
        ContextCommand::createEndCommand(RUNNING, project)->fireAndForget();
    }
    EXPECT_FALSE(canUndo());
}

// The end of a long answer applies its Markdown a few lines at a time: line by line it comes
// out as one pass over the whole answer does, and lines without a marker make no context.
TEST_F(MarkdownStyleProcessorTest, LineByLineComesOutAsTheWholePass)
{
    const std::wstring answer =
        L"## Title\u2029a **b** *c*\nnext *line* \\* x\n*open\nclose*\u2029# Two\u2029"
        L"plain\nwords\u2029**a** b *c* **d**";
    // Both texts begin with a question paragraph of two characters, so processing starts at 2 and
    // must leave it alone.
    const auto whole = textOf(L"Q\u2029" + answer);
    MarkdownStyleProcessor().process(whole, 2);
    const auto stepped = textOf(L"Q\u2029" + answer);
    int steps = 0;
    // One round per line. The inner loop finds the line's end, which is a line feed, a paragraph
    // sign or the end of the text.
    for (int from = 2; from >= 0 && from < stepped->getContentLength(); ++steps) {
        const std::wstring& content = stepped->getContent();
        int to = from;
        while (to < stepped->getContentLength() && content[static_cast<std::size_t>(to)] != L'\n' &&
               content[static_cast<std::size_t>(to)] != L'\u2029') {
            ++to;
        }
        const int removed = MarkdownStyleProcessor().process(stepped, from, to);
        // The end moved back by the markers removed, and the next line starts one after it. For
        // "## Title" from is 2 and to is 10; 3 characters go, so the next line starts at 10 - 3 +
        // 1 = 8.
        from = to - removed + 1;
    }
    // The answer has nine lines. The emphasis opened in the fourth and closed in the fifth stays
    // plain in both ways, as it crosses a line end.
    EXPECT_EQ(steps, 9);
    EXPECT_EQ(stepped->getContent(), whole->getContent());
    EXPECT_EQ(stylesOf(stepped), stylesOf(whole));
    EXPECT_EQ(whole->getContent(), L"Q\u2029Title\u2029a b c\nnext line * "
                                   L"x\n*open\nclose*\u2029Two\u2029plain\nwords\u2029a b c d");

    // Without a marker the pass reports 0 removed characters and raises neither a context nor a
    // change.
    const auto plain = textOf(L"no markers here\nat all");
    const PassRecorder recorder;
    EXPECT_EQ(MarkdownStyleProcessor().process(plain, 0, plain->getContentLength()), 0);
    EXPECT_TRUE(recorder.events.empty());
}

TEST_F(MarkdownStyleProcessorTest, Predicates)
{
    EXPECT_FALSE(MarkdownStyleProcessor::isEscaped(L"*", 0));
    EXPECT_TRUE(MarkdownStyleProcessor::isEscaped(L"\\*", 1));
    // The star follows two backslashes, which form a pair, so it is not escaped.
    EXPECT_FALSE(MarkdownStyleProcessor::isEscaped(L"\\\\*", 2));
    const auto text = textOf(L"a *b* (*c*)");
    // The arguments are the position and length of a run. The star at 2 has a blank before it and
    // a letter after it, so it can only open; the star at 4 is the mirror case.
    EXPECT_TRUE(MarkdownStyleProcessor::isLeftFlanking(*text, 2, 1));
    EXPECT_FALSE(MarkdownStyleProcessor::isRightFlanking(*text, 2, 1));
    EXPECT_TRUE(MarkdownStyleProcessor::isRightFlanking(*text, 4, 1));
    EXPECT_FALSE(MarkdownStyleProcessor::isLeftFlanking(*text, 4, 1));
    EXPECT_TRUE(MarkdownStyleProcessor::isLeftFlanking(*text, 7, 1)) << "after punctuation";
    EXPECT_TRUE(MarkdownStyleProcessor::isRightFlanking(*text, 9, 1)) << "before punctuation";
    // The second argument is added to each position: the runs at 1 and 7 are reported as 11 and
    // 17. The escaped star at 5 belongs to no run.
    const auto runs = MarkdownStyleProcessor::findDelimiterRuns(L"a**b\\*c***", 10);
    ASSERT_EQ(runs.size(), 2U);
    EXPECT_EQ(runs[0].position, 11);
    EXPECT_EQ(runs[0].length, 2);
    EXPECT_EQ(runs[1].position, 17);
    EXPECT_EQ(runs[1].length, 3);
}
