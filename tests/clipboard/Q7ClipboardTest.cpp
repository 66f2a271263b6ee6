/*
 * Checks the clipboard from copy to paste against an in-memory backend and the fake model. A copy
 * turns selections into plain text, RTF and a token for the backend, while the structured content
 * stays in the clipboard object; a read hands that content out only when the backend still carries
 * the matching token. Materializing then shapes the content for the target, where a text document
 * gets marks and stored times and a memo gets readable labels. The fixture swaps in the global
 * model and language texts and puts the texts back afterwards. The last tests run without the
 * fixture and cover the smaller helpers on their own.
 */
#include "clipboard/Q7Clipboard.h"

#include "clipboard/ClipboardCapture.h"
#include "clipboard/ClipboardMaterializer.h"
#include "clipboard/ClipboardRtfWriter.h"
#include "clipboard/FakeClipboardModel.h"
#include "settings/PreferenceManager.h"
#include "utils/LongWork.h"
#include "utils/ScopedHook.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

const std::wstring PERSON = PERSON_STRING;
const std::wstring PAR = PAR_SIGN;
const std::wstring TS = TS_STRING;

// Type 1 is the text document in these tests; any other type, such as the 2 used for memos, leaves
// text false.
std::shared_ptr<FakeDocument> makeDocument(const std::wstring& content, int docType = 1)
{
    auto document = std::make_shared<FakeDocument>();
    document->content = content;
    document->docType = docType;
    document->text = docType == 1;
    return document;
}

// Takes a length, not an end position: select(document, 8, 5) covers positions 8 to 12.
std::shared_ptr<FakeSelection> select(const std::shared_ptr<FakeDocument>& document, int start,
                                      int length)
{
    return std::make_shared<FakeSelection>(document, Range(start, length));
}

unsigned long tokenNumber(const std::string& token)
{
    // The instance part contains a dash as well, so the search runs from the back to reach the
    // counter.
    return std::stoul(token.substr(token.rfind('-') + 1));
}

class Q7ClipboardTest : public ::testing::Test {
protected:
    // Saves the global language texts in the initializer list, before the body replaces them. MEMO
    // and the two quote signs are the texts that the expected strings below depend on.
    Q7ClipboardTest() : m_texts("lang"), m_previousTexts(languagePrefs)
    {
        m_texts.Add("MEMO", wxString("Memo"), false);
        m_texts.Add("QUOTE_OPENSIGN", wxString::FromUTF8("\u201C\u200A"), false);
        m_texts.Add("QUOTE_CLOSESIGN", wxString::FromUTF8("\u200A\u201D"), false);
        languagePrefs = &m_texts;
        auto backend = std::make_unique<MemoryClipboardBackend>();
        // The raw pointer is taken before the move. It stays valid as long as m_clipboard lives,
        // because the clipboard then owns the backend.
        m_backend = backend.get();
        m_clipboard = std::make_unique<Q7Clipboard>(std::move(backend));
    }
    // Runs before the members are destroyed, so the global pointer no longer refers to m_texts
    // when that goes away.
    ~Q7ClipboardTest() override { languagePrefs = m_previousTexts; }

    bool copy(std::list<ClipboardSelectionPtr> selections,
              SelectionCopyType type = SelectionCopyType::COPY_WITHOUT_REFERENCE)
    {
        return m_clipboard->copy(selections, "#HH:MM:SS#", type, L"\n");
    }

    // Declared first and therefore destroyed last: the fake model is still installed while the
    // clipboard is torn down.
    ScopedHook<std::unique_ptr<ClipboardModel>> m_model{&ClipboardModel::set,
                                                        std::make_unique<FakeClipboardModel>()};
    PreferenceManager m_texts;
    PreferenceManager* m_previousTexts;
    MemoryClipboardBackend* m_backend = nullptr;
    std::unique_ptr<Q7Clipboard> m_clipboard;
};

// Stands for a system clipboard that refuses every write and has nothing to read.
class FailingBackend : public ClipboardBackend {
public:
    bool write(const ClipboardBackendData&) override { return false; }
    std::optional<ClipboardBackendData> read() const override { return std::nullopt; }
};

}  // namespace

// Follows the counter through several copies. If the first token has number n, the copy takes n +
// 1, the reference-only copy takes none, and the next created token is n + 2.
TEST_F(Q7ClipboardTest, TokensCountUpAndNameThisProcess)
{
    const std::string first = m_clipboard->createToken();
    const std::string prefix = "q7-clipboard-" + Q7Clipboard::instancePart() + "-";
    // rfind with position 0 can match only at the very beginning, so this is a test for a prefix.
    ASSERT_EQ(first.rfind(prefix, 0), 0u) << first;
    EXPECT_EQ(Q7Clipboard::instancePart().rfind(std::to_string(::getpid()) + "-", 0), 0u);

    const auto document = makeDocument(L"hello");
    ASSERT_TRUE(copy({select(document, 0, 5)}));
    const std::string copied = m_backend->read()->token;
    EXPECT_EQ(tokenNumber(copied), tokenNumber(first) + 1);

    ASSERT_TRUE(copy({select(document, 0, 5)}, SelectionCopyType::COPY_REFERENCE_ONLY));
    EXPECT_TRUE(m_backend->read()->token.empty());
    EXPECT_EQ(tokenNumber(m_clipboard->createToken()), tokenNumber(copied) + 1);

    // A second clipboard object draws from the same counter, and its failed write still uses up a
    // number: that copy takes n + 3 and the next token is n + 4, which is copied + 3.
    Q7Clipboard failing(std::make_unique<FailingBackend>());
    EXPECT_FALSE(failing.copy({select(document, 0, 5)}, "#HH:MM:SS#",
                              SelectionCopyType::COPY_WITHOUT_REFERENCE, L"\n"));
    EXPECT_EQ(tokenNumber(m_clipboard->createToken()), tokenNumber(copied) + 3);
    // With nothing readable in the backend, a read gives empty text and no content instead of
    // failing.
    EXPECT_EQ(failing.read().plainText, L"");
    EXPECT_FALSE(failing.read().content);
}

TEST_F(Q7ClipboardTest, ReadHandsOutContentOnlyForOwnToken)
{
    const auto document = makeDocument(L"hello world");
    ASSERT_TRUE(copy({select(document, 0, 5)}));
    // Keeps a copy of the backend data so that the same token can be put back further down.
    const ClipboardBackendData written = *m_backend->read();
    EXPECT_EQ(written.plainText, L"hello");
    ASSERT_TRUE(m_clipboard->read().content);

    // Text from another program replaces the data, so the kept content no longer belongs to what a
    // paste would insert.
    m_backend->setExternalText(L"from elsewhere");
    ClipboardReadResult result = m_clipboard->read();
    EXPECT_EQ(result.plainText, L"from elsewhere");
    EXPECT_FALSE(result.content);

    // Another token that differs only in its number, as another copy would write.
    ClipboardBackendData other = written;
    other.token = written.token.substr(0, written.token.rfind('-') + 1) +
                  std::to_string(tokenNumber(written.token) + 1);
    m_backend->write(other);
    EXPECT_FALSE(m_clipboard->read().content);

    // The kept content stayed held.
    m_backend->write(written);
    ASSERT_TRUE(m_clipboard->read().content);
    EXPECT_EQ(m_clipboard->read().content->selections.size(), 1u);

    m_backend->clear();
    EXPECT_EQ(m_clipboard->read().plainText, L"");
    EXPECT_FALSE(m_clipboard->read().content);
}

// A reference-only copy has no structured content to paste, so content kept from the earlier copy
// must not come back with it. The text is what the model's createClipboardData returns, and no RTF
// is written.
TEST_F(Q7ClipboardTest, ReferenceOnlyCopyDropsKeptContent)
{
    const auto document = makeDocument(L"hello world");
    ASSERT_TRUE(copy({select(document, 0, 5)}));
    ASSERT_TRUE(copy({select(document, 0, 5)}, SelectionCopyType::COPY_REFERENCE_ONLY));
    const ClipboardReadResult result = m_clipboard->read();
    EXPECT_EQ(result.plainText, L"(Interview, 0-5)");
    EXPECT_FALSE(result.content);
    EXPECT_TRUE(m_backend->read()->rtf.empty());
}

TEST_F(Q7ClipboardTest, EmptySelectionListStillWritesTokenAndEmptyDocument)
{
    // A selection whose document is null is skipped by the capture, which leaves an empty list
    // rather than a failed copy.
    const auto lost = std::make_shared<FakeSelection>(nullptr, Range(0, 3));
    ASSERT_TRUE(copy({lost}));
    const ClipboardBackendData data = *m_backend->read();
    EXPECT_TRUE(data.plainText.empty());
    EXPECT_FALSE(data.token.empty());
    EXPECT_EQ(data.rtf, ClipboardRtfWriter::wrapDocument(""));
    const ClipboardReadResult result = m_clipboard->read();
    // Present but empty content differs from no content: the token matches, yet there is nothing
    // to insert.
    ASSERT_TRUE(result.content);
    EXPECT_TRUE(result.content->selections.empty());
    const MaterializedClipboardSelection pasted = m_clipboard->materializeCombinedFor(nullptr);
    EXPECT_TRUE(pasted.content.empty());
    EXPECT_TRUE(pasted.paraStarts.empty());
    EXPECT_TRUE(pasted.styles.isEmpty());
}

// Copies one speaker mark and pastes it into both kinds of target. In a memo the mark becomes the
// label "Anna: "; in a text it leaves the content and is reported as a person change.
TEST_F(Q7ClipboardTest, SpeakerMarkBecomesLabelOrMarkByTarget)
{
    auto source = makeDocument(L"abc" + PERSON + L"defghijkl");
    source->speakers[3] = L"Anna";
    source->paraStarts = {0, 3, 4};
    // Covers positions 0 to 9, so the mark at 3 lies inside the bold range and its replacement has
    // to change the length of the range.
    source->styles.addStyle(Range(0, 10), Style::BOLD);
    ASSERT_TRUE(copy({select(source, 0, 13)}));
    EXPECT_EQ(m_backend->read()->plainText, L"abcAnna: defghijkl");

    const auto memo = makeDocument(L"", 2);
    const MaterializedClipboardSelection inMemo = m_clipboard->materializeFor(memo).at(0);
    EXPECT_EQ(inMemo.content, L"abcAnna: defghijkl");
    // The label has six characters in place of one, so the bold length grows from 10 to 15 and the
    // paragraph start at 4 moves to 9. The start at 3 stays, as it lies at the mark itself.
    EXPECT_EQ(inMemo.styles.getStyleRanges(Style::BOLD), std::vector<Range>{Range(0, 15)});
    EXPECT_EQ(inMemo.paraStarts, (std::vector<int>{0, 3, 9}));
    EXPECT_TRUE(inMemo.personChanges.empty());

    const auto text = makeDocument(L"", 1);
    const MaterializedClipboardSelection inText = m_clipboard->materializeFor(text).at(0);
    EXPECT_EQ(inText.content, L"abcdefghijkl");
    // Without the mark the bold range loses one character, from 10 to 9.
    EXPECT_EQ(inText.styles.getStyleRanges(Style::BOLD), std::vector<Range>{Range(0, 9)});
    ASSERT_EQ(inText.personChanges.size(), 1u);
    EXPECT_EQ(inText.personChanges[0].position, 3);
    EXPECT_EQ(inText.personChanges[0].personName, L"Anna");

    // A speaker placeholder without a person stays a raw character.
    auto unnamed = makeDocument(L"x" + PERSON + L"y");
    ASSERT_TRUE(copy({select(unnamed, 0, 3)}));
    EXPECT_EQ(m_backend->read()->plainText, L"x" + PERSON + L"y");
}

// Plain text and memos get the time as the reader sees it, 1000 + 60000 = 61000 milliseconds. A
// text target gets the placeholder and the stored 1000, because a text applies an offset of its
// own when showing it.
TEST_F(Q7ClipboardTest, TimestampsShowOffsetInlineButKeepStoredTimeInText)
{
    auto source = makeDocument(L"ab" + TS + L"cd");
    source->timeOffset = 60000;
    source->timestamps = {{2, Timestamp(1000)}};
    // Starts at 1, so the placeholder at document position 2 must come out at position 1 of the
    // selection.
    ASSERT_TRUE(copy({select(source, 1, 4)}));
    const std::wstring shown = Timestamp(61000).millisToString("#HH:MM:SS#").ToStdWstring();
    EXPECT_EQ(m_backend->read()->plainText, L"b" + shown + L"cd");

    const MaterializedClipboardSelection inMemo =
        m_clipboard->materializeFor(makeDocument(L"", 2))[0];
    EXPECT_EQ(inMemo.content, L"b" + shown + L"cd");
    EXPECT_TRUE(inMemo.timestamps.empty());

    const MaterializedClipboardSelection inText = m_clipboard->materializeFor(makeDocument(L""))[0];
    EXPECT_EQ(inText.content, L"b" + TS + L"cd");
    ASSERT_EQ(inText.timestamps.size(), 1u);
    EXPECT_EQ(inText.timestamps[0].first, 1);
    EXPECT_EQ(inText.timestamps[0].second.getMillis(), 1000);
}

namespace {

/// The plain content as it was made before it was built in one pass: each placeholder replaced
/// in place, from the back.
std::wstring replacedInPlace(const ClipboardDocumentPtr& document, const Range& range,
                             const wxString& format)
{
    const ClipboardModel& model = ClipboardModel::get();
    std::wstring text = model.getSubcontent(document, range);
    const int start = range.getStart();
    std::vector<std::pair<int, std::wstring>> replacements;
    if (model.isText(document)) {
        for (const auto& [position, timestamp] :
             model.getVisibleTimestampsInRange(document, range)) {
            replacements.emplace_back(position - start,
                                      model.toDisplayTimestamp(document, timestamp)
                                          .millisToString(format)
                                          .ToStdWstring());
        }
    }
    for (int i = static_cast<int>(text.size()) - 1; i >= 0; --i) {
        if (text[static_cast<std::size_t>(i)] == PERSON_STRING[0]) {
            // A mark without a person adds no replacement and so stays in the text.
            if (const ClipboardPersonPtr person = model.getPerson(document, start + i)) {
                replacements.emplace_back(i, model.getPersonName(person) + L": ");
            }
        }
    }
    // Works from the highest position down: a replacement changes the length of the text behind
    // it, so the positions still to come remain valid.
    std::stable_sort(replacements.begin(), replacements.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [position, replacement] : replacements) {
        text.replace(static_cast<std::size_t>(position), 1, replacement);
    }
    return text;
}

}  // namespace

// Compares both ways of building the text for each start and end, including empty ranges, so that
// a placeholder at either edge is covered. The first case alone has 12 characters and gives 91
// ranges.
TEST_F(Q7ClipboardTest, PlainContentOfEveryRangeIsThePlaceholdersReplaced)
{
    struct Case {
        const char* name;
        std::wstring content;
        std::map<int, std::wstring> speakers;
        std::vector<std::pair<int, Timestamp>> timestamps;
    };
    const Case cases[] = {
        {"speaker turns with timestamps",
         PERSON + L"ab" + TS + PAR + PERSON + L"c" + TS + PAR + PERSON + L"de",
         {{0, L"Anna"}, {5, L"Ben"}, {9, L"Anna"}},
         {{3, Timestamp(1000)}, {7, Timestamp(62000)}}},
        {"empty turns and marks side by side",
         PERSON + PAR + PERSON + PERSON + TS + PAR + PERSON,
         {{0, L"A"}, {2, L"Ben"}, {3, L"C"}, {6, L"D"}},
         {{4, Timestamp(3000)}}},
        {"a mark without a speaker stays", L"x" + PERSON + L"y" + PERSON, {{3, L"Anna"}}, {}},
        {"no placeholders", L"plain" + PAR + L"text", {}, {}},
        {"only a timestamp", TS, {}, {{0, Timestamp(5000)}}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        auto document = makeDocument(each.content);
        document->speakers = each.speakers;
        document->timestamps = each.timestamps;
        // Makes shown and stored times differ, so the stored 1000 has to appear as 2000.
        document->timeOffset = 1000;
        const int length = static_cast<int>(each.content.size());
        // Every range: starting and ending on, before and after each placeholder.
        for (int start = 0; start <= length; ++start) {
            for (int end = start; end <= length; ++end) {
                SCOPED_TRACE("range " + std::to_string(start) + ", " + std::to_string(end - start));
                const Range range(start, end - start);
                EXPECT_EQ(ClipboardCapture::createPlainContent(document, range, "#HH:MM:SS#"),
                          replacedInPlace(document, range, "#HH:MM:SS#"));
            }
        }
    }
    // By name: the labels and the shown time, with the offset, in their places.
    auto named = makeDocument(PERSON + L"ab" + TS + PAR + PERSON + L"c");
    named->speakers = {{0, L"Anna"}, {5, L"Ben"}};
    named->timestamps = {{3, Timestamp(1000)}};
    // The offset is left at 0 here, so the shown time equals the stored one.
    const std::wstring shown = Timestamp(1000).millisToString("#HH:MM:SS#").ToStdWstring();
    EXPECT_EQ(ClipboardCapture::createPlainContent(named, Range(0, 7), "#HH:MM:SS#"),
              L"Anna: ab" + shown + PAR + L"Ben: c");
}

// The plain text joins selections with the separator passed to copy, while a combined paste joins
// them with a paragraph sign.
TEST_F(Q7ClipboardTest, SeparatorsBetweenSelections)
{
    const auto document = makeDocument(L"one" + PAR + L"two three");
    document->paraStarts = {0, 4};
    ASSERT_TRUE(copy({select(document, 0, 3), select(document, 8, 5)}));
    EXPECT_EQ(m_backend->read()->plainText, L"one\nthree");
    MaterializedClipboardSelection combined =
        m_clipboard->materializeCombinedFor(makeDocument(L""));
    EXPECT_EQ(combined.content, L"one" + PAR + L"three");
    // "one" and the sign take positions 0 to 3, so the second paragraph starts at 4. The beginning
    // of the pasted content is not listed.
    EXPECT_EQ(combined.paraStarts, std::vector<int>{4});

    // A second selection that begins with a paragraph separator gets none.
    ASSERT_TRUE(copy({select(document, 0, 3), select(document, 3, 4)}));
    EXPECT_EQ(m_backend->read()->plainText, L"one" + PAR + L"two");
    combined = m_clipboard->materializeCombinedFor(makeDocument(L""));
    EXPECT_EQ(combined.content, L"one" + PAR + L"two");
}

// Each position of the second selection goes through two steps: the removed speaker mark shifts it
// back by one, then "ab" and the paragraph sign shift it forward by three.
TEST_F(Q7ClipboardTest, CombinedPasteMovesStylingsSpeakersAndTimestamps)
{
    auto first = makeDocument(L"ab");
    first->styles.addStyle(Range(0, 2), Style::ITALIC);
    auto second = makeDocument(PERSON + L"c" + TS);
    second->speakers[0] = L"Ben";
    second->timestamps = {{2, Timestamp(5000)}};
    second->styles.addStyle(Range(1, 1), Style::BOLD);
    ASSERT_TRUE(copy({select(first, 0, 2), select(second, 0, 3)}));
    const MaterializedClipboardSelection combined =
        m_clipboard->materializeCombinedFor(makeDocument(L""));
    EXPECT_EQ(combined.content, L"ab" + PAR + L"c" + TS);
    EXPECT_EQ(combined.styles.getStyleRanges(Style::ITALIC), std::vector<Range>{Range(0, 2)});
    // Bold on "c" goes from 1 to 0 and then to 3.
    EXPECT_EQ(combined.styles.getStyleRanges(Style::BOLD), std::vector<Range>{Range(3, 1)});
    ASSERT_EQ(combined.personChanges.size(), 1u);
    EXPECT_EQ(combined.personChanges[0].position, 3);
    ASSERT_EQ(combined.timestamps.size(), 1u);
    // The timestamp goes from 2 to 1 and then to 4.
    EXPECT_EQ(combined.timestamps[0].first, 4);
}

TEST_F(Q7ClipboardTest, MemoSelectionFramedOnlyAfterItsCommentEnd)
{
    const auto text = makeDocument(L"the text");
    const auto memo = makeDocument(L"a note", 2);
    const auto textSelection = select(text, 0, 8);
    const auto memoSelection = select(memo, 0, 6);
    // Links the memo to the same selection object that is copied below, since the fake model
    // compares pointers.
    memoSelection->memoOwner = textSelection;
    ASSERT_TRUE(copy({textSelection, memoSelection}));
    EXPECT_EQ(m_backend->read()->plainText, L"the text\n[MEMO: a note]");
    // The frame is part of the captured selection, so it also shows up when selections are pasted
    // one by one.
    const MaterializedClipboardSelection pasted = m_clipboard->materializeFor(text).at(1);
    EXPECT_EQ(pasted.content, L"[MEMO: a note]");

    // Copied alone, the memo has no preceding selection that holds its comment, so the frame is
    // left out although memoOwner is still set.
    ASSERT_TRUE(copy({memoSelection}));
    EXPECT_EQ(m_backend->read()->plainText, L"a note");
}

// Quoted selections share one pair of signs and one reference when the second begins where the
// first ends in the same text.
TEST_F(Q7ClipboardTest, QuotesGroupAdjacentSelectionsOfOneText)
{
    const std::wstring open = L"\u201C\u200A";
    const std::wstring close = L"\u200A\u201D";
    const auto document = makeDocument(L"0123456789");
    // The first range ends at 3 and the second starts there, so the reference spans both as 0-5,
    // with the separator kept inside the quotes.
    ASSERT_TRUE(copy({select(document, 0, 3), select(document, 3, 2)},
                     SelectionCopyType::COPY_WITH_REFERENCE));
    EXPECT_EQ(m_backend->read()->plainText, open + L"012\n34" + close + L" (Interview, 0-5)");

    // The character at 3 is not selected, and that gap is enough to split the quote in two.
    ASSERT_TRUE(copy({select(document, 0, 3), select(document, 4, 2)},
                     SelectionCopyType::COPY_WITH_REFERENCE));
    EXPECT_EQ(m_backend->read()->plainText, open + L"012" + close + L" (Interview, 0-3)\n" + open +
                                                L"45" + close + L" (Interview, 4-6)");

    // The two text ranges touch, but the memo between them in the list breaks the group. The memo
    // itself gets neither quote signs nor a reference.
    const auto memo = makeDocument(L"m", 2);
    ASSERT_TRUE(copy({select(document, 0, 3), select(memo, 0, 1), select(document, 3, 2)},
                     SelectionCopyType::COPY_WITH_REFERENCE));
    EXPECT_EQ(m_backend->read()->plainText, open + L"012" + close + L" (Interview, 0-3)\nm\n" +
                                                open + L"34" + close + L" (Interview, 3-5)");
}

TEST_F(Q7ClipboardTest, RtfCarriesStylesAndEscapedSeparator)
{
    auto document = makeDocument(L"bold plain");
    document->styles.addStyle(Range(0, 4), Style::BOLD);
    // Calls the clipboard directly because the fixture's copy fixes the separator to a newline.
    // The tab has to become an RTF control word, and the bold must end before it.
    ASSERT_TRUE(m_clipboard->copy({select(document, 0, 4), select(document, 5, 5)}, "#HH:MM:SS#",
                                  SelectionCopyType::COPY_WITHOUT_REFERENCE, L"\t"));
    EXPECT_EQ(m_backend->read()->rtf, ClipboardRtfWriter::wrapDocument("\\b bold\\b0 \\tab plain"));
}

TEST_F(Q7ClipboardTest, LongCopyInsideLongWorkWritesWhatItsPiecesGive)
{
    // Long enough that inside a long work its RTF and the joined text are made on a worker.
    std::wstring content;
    // Braces, the backslash and the accented letter need escaping in RTF, so the long text
    // exercises that on every line. The first ten characters end with the accented letter.
    for (int turn = 0; content.size() < LongWork::ASIDE_FROM + 100; ++turn) {
        content += L"turn {" + std::to_wstring(turn) + L"} \u00e9\\" + PAR;
    }
    const auto document = makeDocument(content);
    // Lies wholly within the first ten characters. That is why the head can use the document's
    // styles unshifted and the rest an empty list.
    document->styles.addStyle(Range(2, 3), Style::ITALIC);
    const int length = static_cast<int>(content.size());
    const std::wstring head = content.substr(0, 10);
    const std::wstring rest = content.substr(10);
    // Builds the expected RTF piece by piece on this thread, to be compared with what the copy
    // produces during the long work.
    const std::string expectedRtf = ClipboardRtfWriter::wrapDocument(
        ClipboardRtfWriter::buildBody(head, document->styles) + ClipboardRtfWriter::escape(L"\n") +
        ClipboardRtfWriter::buildBody(rest, StyleList()));
    {
        // The copy must run while this object lives; the block ends the work before the results
        // are read.
        LongWork work("Copying", LongWork::OnQuit::STOP);
        ASSERT_TRUE(copy({select(document, 0, 10), select(document, 10, length - 10)}));
    }
    const ClipboardBackendData written = *m_backend->read();
    EXPECT_EQ(written.plainText, head + L"\n" + rest);
    EXPECT_EQ(written.rtf, expectedRtf);
    EXPECT_EQ(m_clipboard->read().content->plainText, written.plainText);
}

// A stopped copy must change neither the backend nor the kept content. If only one of them
// changed, the token there would no longer match and the earlier copy could not be pasted with its
// structure.
TEST_F(Q7ClipboardTest, StoppedCopyLeavesClipboardAndKeptContentAsBefore)
{
    const auto document = makeDocument(L"before after");
    ASSERT_TRUE(copy({select(document, 0, 6)}));
    const ClipboardBackendData before = *m_backend->read();
    {
        LongWork work("Copying", LongWork::OnQuit::STOP);
        // Quits before the copy begins, so the stop does not depend on timing.
        work.quit();
        EXPECT_THROW(copy({select(document, 7, 5)}), WorkStopped);
    }
    const ClipboardBackendData after = *m_backend->read();
    EXPECT_EQ(after.plainText, before.plainText);
    EXPECT_EQ(after.token, before.token);
    EXPECT_EQ(after.rtf, before.rtf);
    const ClipboardReadResult read = m_clipboard->read();
    ASSERT_TRUE(read.content.has_value()) << "the kept content still answers the token there";
    EXPECT_EQ(read.content->plainText, L"before");
}

// With only foreign text in the backend, a paste still yields one selection made from that text.
TEST_F(Q7ClipboardTest, WithoutContentPasteIsThePlainText)
{
    m_backend->setExternalText(L"a" + PAR + L"b\nc");
    const MaterializedClipboardSelection pasted = m_clipboard->materializeCombinedFor(nullptr);
    EXPECT_EQ(pasted.content, L"a" + PAR + L"b\nc");
    // Only the paragraph sign opens a new paragraph, at position 2; the newline stays an ordinary
    // character.
    EXPECT_EQ(pasted.paraStarts, std::vector<int>{2});
    EXPECT_EQ(m_clipboard->materializeFor(nullptr).size(), 1u);
}

// A null argument matches only once the source document is gone, so a living source is not
// mistaken for a missing one.
TEST(ClipboardSourceTest, MatchesLivingDocumentOrNullWhenGone)
{
    auto document = std::make_shared<FakeDocument>();
    auto other = std::make_shared<FakeDocument>();
    ClipboardSource source{document, Range(0, 1)};
    EXPECT_TRUE(source.matches(document));
    EXPECT_FALSE(source.matches(other));
    EXPECT_FALSE(source.matches(nullptr));
    // Drops the last owner: the source remembers the document without keeping it alive.
    document.reset();
    EXPECT_TRUE(source.matches(nullptr));
    EXPECT_FALSE(source.matches(other));
}

TEST(ClipboardPersonResolverTest, FindsFirstExactName)
{
    ScopedHook model(&ClipboardModel::set, std::make_unique<FakeClipboardModel>());
    auto document = std::make_shared<FakeDocument>();
    document->speakers[0] = L"Anna";
    // Differs from the first name only in case, so a search that ignores case would return the
    // wrong person.
    document->speakers[5] = L"anna";
    const auto found = ClipboardPersonResolver::findByName(document, L"anna");
    ASSERT_TRUE(found);
    EXPECT_EQ(ClipboardModel::get().getPersonName(found), L"anna");
    // A mere beginning of a name must not match either.
    EXPECT_FALSE(ClipboardPersonResolver::findByName(document, L"Ann"));
}

TEST(PositionMapTest, MapsPositionsAroundReplacements)
{
    using R = ClipboardMaterializer::Replacement;
    // Passed in descending order on purpose: the next check expects the map to have sorted them by
    // position.
    const ClipboardMaterializer::PositionMap map({R{6, 1, L""}, R{3, 1, L"Anna: "}});
    ASSERT_EQ(map.getReplacements().front().position, 3);
    struct Case {
        int position, mapped;
    };
    // The label at 3 adds five characters and the removal at 6 takes one away. So 4 becomes 9, 6
    // becomes 11, and 7 also becomes 11 because the character before it vanished; 10 ends at 14.
    const Case cases[] = {{0, 0}, {3, 3}, {4, 9}, {6, 11}, {7, 11}, {10, 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(map.map(c.position), c.mapped);
    }
    // Start and end are mapped separately: 2 stays 2 and the end 8 becomes 12, which gives a
    // length of 10.
    EXPECT_EQ(map.map(Range(2, 6)), Range(2, 10));
}

// With no model installed, a copy still succeeds and writes a token, but the selection is dropped
// because nothing can name its document.
TEST(ClipboardModelTest, DefaultsAnswerAsForNothing)
{
    ScopedHook model(&ClipboardModel::set, nullptr);
    Q7Clipboard clipboard(std::make_unique<MemoryClipboardBackend>());
    auto item = std::make_shared<FakeSelection>(std::make_shared<FakeDocument>(), Range(0, 1));
    EXPECT_TRUE(
        clipboard.copy({item}, "#HH:MM:SS#", SelectionCopyType::COPY_WITH_REFERENCE, L"\n"));
    ASSERT_TRUE(clipboard.read().content);
    EXPECT_TRUE(clipboard.read().content->selections.empty());
}
