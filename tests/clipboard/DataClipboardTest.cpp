// Copy and paste between real texts of two projects: what the clipboard keeps of a copied
// passage (speaker marks, timestamps with the text's offset, stylings), how a paste lands in
// another text or a memo through the commands, and that one undo takes the whole paste back.
#include "clipboard/ClipboardPaste.h"
#include "clipboard/DataClipboardModel.h"
#include "clipboard/Q7Clipboard.h"

#include "commands/AssignPersonCommand.h"
#include "commands/Fusion/FusionTestData.h"
#include "commands/ProjectSnapshotCommand.h"
#include "commands/SpeakerTexts.h"
#include "commands/StylingCommand.h"
#include "commands/TimestampCommand.h"
#include "data/Coding.h"
#include "data/Selection.h"
#include "settings/PreferenceManager.h"
#include "support/data/ProjectComparison.h"
#include "utils/ScopedHook.h"

#include <gtest/gtest.h>

namespace {

using fusiontest::newCode;
using fusiontest::newMemo;

const wxString FORMAT = "#HH:MM:SS#";

class DataClipboardTest : public SpeakerTexts {
protected:
    DataClipboardTest() : m_texts("lang"), m_previousTexts(languagePrefs)
    {
        m_texts.Add("MEMO", wxString("Memo"), false);
        m_texts.Add("PARAGRAPH", wxString("Paragraph"), false);
        m_texts.Add("QUOTE_OPENSIGN", wxString::FromUTF8("\u201C"), false);
        m_texts.Add("QUOTE_CLOSESIGN", wxString::FromUTF8("\u201D"), false);
        languagePrefs = &m_texts;
        if (!CommandRegistry::findCommandStack(m_target)) {
            CommandRegistry::createCommandStack(m_target);
        }

        // Source: "@one two # three|@four five|six", Anna then Ben speaking, a timestamp of
        // 4.2 s shown 1.5 s later, "two" bold, "four" italic, a coding and a comment.
        m_source = makeText(L"@one two # three|@four five|six", L"Source");
        DocumentCommand::createSetTimeOffsetCommand(m_source, 1500)->execute();
        TimestampCommand::createInsertTimestampCommand(m_source, 9, Timestamp(4200))->execute();
        speak(addPerson(m_source, L"Ben"), m_source, 17);
        speak(addPerson(m_source, L"Anna"), m_source, 0);
        StylingCommand::createAddCommand(m_source, Range(5, 3), Style::BOLD)->execute();
        StylingCommand::createAddCommand(m_source, Range(18, 4), Style::ITALIC)->execute();
        PassageCommand::executeNewCoding(m_source, Range(1, 7),
                                         newCode(L"S", root(m_project), "#FF0000"));
        m_sourceComment = PassageCommand::executeNewComment(m_source, Range(11, 5));
        m_sourceMemo = newMemo(m_sourceComment, L"why three");

        // Target, in another project: "@alpha beta #|@gamma delta", Ben then Cara speaking, a
        // timestamp of one minute, "alpha beta" bold, "beta" and "gamma delta" coded and a
        // comment over "alpha beta".
        m_text = targetText(L"@alpha beta #|@gamma delta");
        TimestampCommand::createInsertTimestampCommand(m_text, 12, Timestamp(60000))->execute();
        speak(addPerson(m_text, L"Cara"), m_text, 14);
        speak(addPerson(m_text, L"Ben"), m_text, 0);
        StylingCommand::createAddCommand(m_text, Range(1, 10), Style::BOLD)->execute();
        const auto code = newCode(L"T", root(m_target), "#00FF00");
        PassageCommand::executeNewCoding(m_text, Range(7, 4), code);
        PassageCommand::executeNewCoding(m_text, Range(15, 11), code);
        m_targetComment = PassageCommand::executeNewComment(m_text, Range(1, 10));
        m_targetMemo = newMemo(m_targetComment, L"note");

        auto backend = std::make_unique<MemoryClipboardBackend>();
        m_backend = backend.get();
        m_clipboard = std::make_unique<Q7Clipboard>(std::move(backend));
    }
    ~DataClipboardTest() override
    {
        languagePrefs = m_previousTexts;
        for (const auto& project : m_snapshots) {
            ProjectRegistry::remove(project);
        }
        ProjectRegistry::remove(m_target);
    }

    static std::shared_ptr<Code> root(const std::shared_ptr<Project>& project)
    {
        return project->getRootCode();
    }
    std::shared_ptr<Text> targetText(const std::wstring& content)
    {
        DocumentCommand::createNewTextCommand(L"Target", expand(content), {}, nullptr, m_target)
            ->execute();
        return std::dynamic_pointer_cast<Text>(DocumentRegistry::getRecent());
    }
    /// A copy of the project, item by item, to compare the live one with later.
    std::shared_ptr<Project> snapshot(const std::shared_ptr<Project>& project)
    {
        const auto command = ProjectSnapshotCommand::create(project);
        command->fire();
        m_snapshots.push_back(command->getSnapShotProject());
        return m_snapshots.back();
    }
    static std::shared_ptr<Selection> select(const std::shared_ptr<Document>& document, int start,
                                             int length)
    {
        return std::make_shared<Selection>(document, Range(start, length));
    }
    /// Pastes the clipboard at `position` as the editor does without selections; returns the
    /// end of the pasted text.
    int paste(const std::shared_ptr<Document>& document, int position)
    {
        return paste(m_clipboard->materializeCombinedFor(document), document, position);
    }
    int paste(const MaterializedClipboardSelection& selection,
              const std::shared_ptr<Document>& document, int position)
    {
        std::shared_ptr<Command> last;
        const int end = ClipboardPaste::insert(
            selection, document, AssignPersonCommand::pastePosition(document, position), last);
        EXPECT_TRUE(last);
        return end;
    }
    static std::vector<std::pair<int, long>> stamps(const std::shared_ptr<Text>& text)
    {
        std::vector<std::pair<int, long>> out;
        for (const auto& [position, timestamp] : text->getTimestamps()) {
            out.emplace_back(position, timestamp.getMillis());
        }
        return out;
    }
    /// The styled pieces of the document's content for one style.
    static std::vector<std::wstring> styled(const std::shared_ptr<Document>& document, Style style)
    {
        std::vector<std::wstring> out;
        for (const Range& range : document->getStyles().getStyleRanges(style)) {
            out.push_back(notation(document->getSubcontent(range)));
        }
        return out;
    }
    static std::vector<std::wstring> codedTexts(const std::shared_ptr<Document>& document)
    {
        std::vector<std::wstring> out;
        for (const auto& coding : PassageRegistry::getCodings(document)) {
            out.push_back(notation(coding->getPassageContent()));
        }
        return out;
    }

    ScopedHook<std::unique_ptr<ClipboardModel>> m_model{&ClipboardModel::set,
                                                        std::make_unique<DataClipboardModel>()};
    PreferenceManager m_texts;
    PreferenceManager* m_previousTexts;
    std::shared_ptr<Project> m_target = ProjectRegistry::create();
    std::vector<std::shared_ptr<Project>> m_snapshots;
    std::shared_ptr<Text> m_source;
    std::shared_ptr<Comment> m_sourceComment;
    std::shared_ptr<Memo> m_sourceMemo;
    std::shared_ptr<Text> m_text;
    std::shared_ptr<Comment> m_targetComment;
    std::shared_ptr<Memo> m_targetMemo;
    MemoryClipboardBackend* m_backend = nullptr;
    std::unique_ptr<Q7Clipboard> m_clipboard;
};

}  // namespace

TEST_F(DataClipboardTest, CopyOfARealTextKeepsSpeakersTimestampsAndStylings)
{
    const auto before = snapshot(m_project);
    ASSERT_TRUE(m_clipboard->copy({select(m_source, 0, 27)}, FORMAT,
                                  SelectionCopyType::COPY_WITHOUT_REFERENCE, L"\n"));

    const ClipboardReadResult read = m_clipboard->read();
    EXPECT_EQ(read.plainText, L"Anna: one two #00:00:05# three\u2029Ben: four five");
    ASSERT_TRUE(read.content);
    ASSERT_EQ(read.content->selections.size(), 1u);
    const ClipboardSelection& kept = read.content->selections.front();
    EXPECT_TRUE(kept.source.matches(m_source));
    EXPECT_EQ(kept.source.range, Range(0, 27));
    ASSERT_EQ(kept.payload.personChanges.size(), 2u);
    EXPECT_EQ(kept.payload.personChanges[0].personName, L"Anna");
    EXPECT_EQ(kept.payload.personChanges[1].position, 17);
    EXPECT_EQ(kept.payload.personChanges[1].personName, L"Ben");
    ASSERT_EQ(kept.payload.timestamps.size(), 1u);
    EXPECT_EQ(kept.payload.timestamps[0].position, 9);
    EXPECT_EQ(kept.payload.timestamps[0].timestamp.getMillis(), 4200);
    EXPECT_EQ(kept.payload.timestamps[0].text, L"#00:00:05#");
    EXPECT_NE(m_backend->read()->rtf.find("one \\b two\\b0  #00:00:05# three\\par\n"),
              std::string::npos);

    // Copying changes nothing in the source project: the snapshot belongs to no registry.
    EXPECT_TRUE(projectsEqual(before, m_project));
    // The kept copy does not follow later edits of the source.
    DocumentCommand::createDeleteContentCommand(m_source, Range(0, 27))->execute();
    EXPECT_EQ(m_clipboard->materializeCombinedFor(nullptr).content,
              L"Anna: one two #00:00:05# three\u2029Ben: four five");
}

TEST_F(DataClipboardTest, PiecesOfATextReadAsTheWholeContentCutsThem)
{
    // The model reads a piece without copying the whole text; what it reads, and what a snapshot
    // of the piece keeps of paragraphs and timestamps, is what a cut of the whole gives. The
    // pieces cover the empty text, each paragraph, the timestamp's neighbours and ranges one off
    // either end of the content.
    const DataClipboardModel model;
    const std::shared_ptr<Text> empty = makeText(L"", L"Empty");
    const int length = m_source->getContentLength();
    struct Case {
        const char* name;
        std::shared_ptr<Text> text;
        Range range;
    };
    std::vector<Case> cases = {
        {"empty text", empty, Range(0, 0)},
        {"empty text past its end", empty, Range(0, 1)},
        {"nothing at the start", m_source, Range(0, 0)},
        {"nothing at the end", m_source, Range(length, 0)},
        {"the whole", m_source, Range(0, length)},
        {"one past the end", m_source, Range(0, length + 1)},
        {"one short of the end", m_source, Range(0, length - 1)},
        {"one after the start", m_source, Range(1, length - 1)},
        {"from before the start", m_source, Range(-1, 3)},
        {"the last character", m_source, Range(length - 1, 1)},
        {"the timestamp alone", m_source, Range(9, 1)},
        {"ending on the timestamp", m_source, Range(5, 4)},
        {"starting after the timestamp", m_source, Range(10, 6)},
        {"fifty past the end", m_source, Range(length - 2, 52)},
    };
    const std::vector<int> starts = m_source->getParaStarts();
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const int end = i + 1 < starts.size() ? starts[i + 1] : length;
        cases.push_back({"one paragraph", m_source, Range(starts[i], end - starts[i])});
        cases.push_back({"one paragraph and its neighbour's first character", m_source,
                         Range(starts[i], std::min(end + 1, length) - starts[i])});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.name << " " << c.range.getStart() << "+" << c.range.getLength());
        const std::wstring piece = model.getSubcontent(c.text, c.range);
        EXPECT_EQ(piece, model.ClipboardModel::getSubcontent(c.text, c.range));

        const Range cut = model.getRange(std::make_shared<Selection>(c.text, c.range));
        if (cut.getStart() != c.range.getStart() || cut.getLength() != c.range.getLength()) {
            continue;  // a snapshot is only taken of a range the selection has cut
        }
        const auto snapshot = std::dynamic_pointer_cast<Text>(model.createSnapshot(c.text, cut));
        ASSERT_TRUE(snapshot);
        EXPECT_EQ(snapshot->getContent(), piece);
        std::vector<int> expectedStarts{0};
        for (const int start : c.text->getParaStarts()) {
            if (start > cut.getStart() && start < cut.getEnd()) {
                expectedStarts.push_back(start - cut.getStart());
            }
        }
        EXPECT_EQ(snapshot->getParaStarts(), expectedStarts);
        std::vector<TimestampEntry> expectedTimes;
        for (const TimestampEntry& entry : c.text->getTimestamps()) {
            if (cut.inRange(entry.first)) {
                expectedTimes.emplace_back(entry.first - cut.getStart(), entry.second);
            }
        }
        EXPECT_EQ(snapshot->getTimestamps(), expectedTimes);
    }
}

TEST_F(DataClipboardTest, PasteIntoAnotherTextIsOneUndoStep)
{
    ASSERT_TRUE(m_clipboard->copy({select(m_source, 0, 27)}, FORMAT,
                                  SelectionCopyType::COPY_WITHOUT_REFERENCE, L"\n"));
    const auto before = snapshot(m_target);

    const int end = paste(m_text, 7);

    const std::wstring pasted = L"@alpha |@one two # three|@four five|@beta #|@gamma delta";
    EXPECT_EQ(notation(m_text->getContent()), pasted);
    EXPECT_EQ(end, static_cast<int>(pasted.find(L"|@beta")));
    EXPECT_EQ(m_text->getParaStarts(), (std::vector<int>{0, 8, 25, 36, 44}));
    // Anna is new to the target's project; Ben is found there by name. The text after the
    // paste keeps its speaker.
    EXPECT_EQ(names(m_text), (std::vector<std::wstring>{L"Cara", L"Ben", L"Anna"}));
    EXPECT_EQ(speakers(m_text), (Speakers{{L"Ben", Range(0, 8)},
                                          {L"Anna", Range(8, 17)},
                                          {L"Ben", Range(25, 11)},
                                          {L"Ben", Range(36, 8)},
                                          {L"Cara", Range(44, 12)}}));
    // The pasted stamp keeps its stored time (without the source's offset) at its placeholder;
    // the target's own stamp moved with its placeholder.
    EXPECT_EQ(stamps(m_text), (std::vector<std::pair<int, long>>{{17, 4200}, {42, 60000}}));
    EXPECT_TRUE(m_text->isTimestamp(17));
    EXPECT_TRUE(m_text->isTimestamp(42));
    // The pasted text carries its own stylings, not the bold of the place it went to; the break
    // and mark placed before the pasted turn take the bold on their left, as typed ones would.
    EXPECT_EQ(styled(m_text, Style::BOLD),
              (std::vector<std::wstring>{L"alpha |@", L"two", L"beta"}));
    EXPECT_EQ(styled(m_text, Style::ITALIC), std::vector<std::wstring>{L"four"});
    // The target's codings and comment follow the text; the source's are not pasted.
    EXPECT_EQ(codedTexts(m_text), (std::vector<std::wstring>{L"beta", L"gamma delta"}));
    EXPECT_EQ(notation(m_targetComment->getPassageContent()),
              L"alpha |@one two # three|@four five|@beta");

    const std::wstring afterPaste = m_text->getContent();
    CommandRegistry::undo(m_target);
    EXPECT_TRUE(projectsEqual(before, m_target, ProjectComparisonOptions{false}));
    CommandRegistry::redo(m_target);
    EXPECT_EQ(m_text->getContent(), afterPaste);
    EXPECT_EQ(stamps(m_text), (std::vector<std::pair<int, long>>{{17, 4200}, {42, 60000}}));
    EXPECT_EQ(names(m_text), (std::vector<std::wstring>{L"Cara", L"Ben", L"Anna"}));
    CommandRegistry::undo(m_target);
    EXPECT_TRUE(projectsEqual(before, m_target, ProjectComparisonOptions{false}));
}

TEST_F(DataClipboardTest, PasteOverASelectionJoinsTheDeletionsUndoStep)
{
    ASSERT_TRUE(m_clipboard->copy({select(m_source, 1, 3)}, FORMAT,
                                  SelectionCopyType::COPY_WITHOUT_REFERENCE, L"\n"));
    const auto before = snapshot(m_target);

    // As the editor replaces a selection: the deletion first, the paste joined to it.
    std::shared_ptr<Command> last =
        DocumentCommand::createDeleteContentCommand(m_text, Range(7, 4));
    last->execute();
    const int end =
        ClipboardPaste::insert(m_clipboard->materializeCombinedFor(m_text), m_text, 7, last);

    EXPECT_EQ(notation(m_text->getContent()), L"@alpha one #|@gamma delta");
    EXPECT_EQ(end, 10);
    // Unstyled where it was copied, unstyled where it goes, though it follows bold text.
    EXPECT_EQ(styled(m_text, Style::BOLD), std::vector<std::wstring>{L"alpha "});
    EXPECT_EQ(codedTexts(m_text), std::vector<std::wstring>{L"gamma delta"});
    CommandRegistry::undo(m_target);
    EXPECT_TRUE(projectsEqual(before, m_target, ProjectComparisonOptions{false}));
}

TEST_F(DataClipboardTest, PasteIntoAMemoWritesSpeakersAndTimesAsText)
{
    ASSERT_TRUE(m_clipboard->copy({select(m_source, 5, 22)}, FORMAT,
                                  SelectionCopyType::COPY_WITHOUT_REFERENCE, L"\n"));
    const auto before = snapshot(m_target);

    // One selection on its own: its paragraph starts begin with the snapshot's 0, which must
    // not split the memo's paragraph where the text goes.
    const auto selections = m_clipboard->materializeFor(m_targetMemo);
    ASSERT_EQ(selections.size(), 1u);
    const int end = paste(selections.front(), m_targetMemo, 4);

    const std::wstring pasted = L"two #00:00:05# three|Ben: four five";
    EXPECT_EQ(notation(m_targetMemo->getContent()), L"note" + pasted);
    EXPECT_EQ(end, 4 + static_cast<int>(pasted.size()));
    EXPECT_EQ(m_targetMemo->getParaStarts(), (std::vector<int>{0, 25}));
    EXPECT_EQ(styled(m_targetMemo, Style::BOLD), std::vector<std::wstring>{L"two"});
    EXPECT_EQ(styled(m_targetMemo, Style::ITALIC), std::vector<std::wstring>{L"four"});
    EXPECT_EQ(names(m_text), (std::vector<std::wstring>{L"Cara", L"Ben"}));

    CommandRegistry::undo(m_target);
    EXPECT_TRUE(projectsEqual(before, m_target, ProjectComparisonOptions{false}));
}

TEST_F(DataClipboardTest, PlainTextOfEachCopyKind)
{
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<Selection>> selections;
        SelectionCopyType type;
        std::wstring plain;
        bool kept;
    };
    const auto copyType = SelectionCopyType::COPY_WITHOUT_REFERENCE;
    const auto withReference = SelectionCopyType::COPY_WITH_REFERENCE;
    const auto referenceOnly = SelectionCopyType::COPY_REFERENCE_ONLY;
    const Case cases[] = {
        {"one stretch in two selections makes one quote",
         {select(m_source, 1, 3), select(m_source, 4, 4)},
         withReference,
         L"\u201Cone\n two\u201D (Source, Paragraph 1)",
         true},
        {"a gap makes two quotes",
         {select(m_source, 1, 3), select(m_source, 28, 3)},
         withReference,
         L"\u201Cone\u201D (Source, Paragraph 1)\n\u201Csix\u201D (Source, Paragraph 3)",
         true},
        {"the memo of a comment whose end is copied is framed",
         {select(m_source, 11, 5), select(m_sourceMemo, 0, 9)},
         copyType,
         L"three\n[MEMO: why three]",
         true},
        {"the memo of a comment whose end is not copied is not framed",
         {select(m_source, 11, 4), select(m_sourceMemo, 0, 9)},
         copyType,
         L"thre\nwhy three",
         true},
        {"references only, one line each",
         {select(m_source, 1, 3), select(m_source, 18, 15)},
         referenceOnly,
         L"(Source, Paragraph 1)\n(Source, Paragraph 2 - 3)",
         false},
        {"a selection reaching beyond its text copies what is there",
         {select(m_source, 28, 100)},
         copyType,
         L"six",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::list<ClipboardSelectionPtr> selections(c.selections.begin(), c.selections.end());
        ASSERT_TRUE(m_clipboard->copy(selections, FORMAT, c.type, L"\n"));
        const ClipboardReadResult read = m_clipboard->read();
        EXPECT_EQ(read.plainText, c.plain);
        EXPECT_EQ(read.content.has_value(), c.kept);
    }
}
