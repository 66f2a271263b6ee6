// The snapshot is on the save path: it must equal its source item by item, leave the live
// project's history alone and share no item with it.
#include "commands/ProjectSnapshotCommand.h"

#include "commands/Fusion/FusionProjectCommand.h"
#include "commands/Fusion/FusionTestData.h"
#include "commands/Fusion/ProjectMapping.h"
#include "commands/StoppedWork.h"
#include "data/Coding.h"
#include "data/CodingRecords.h"
#include "data/DocumentRegistryObserver.h"
#include "data/MetaInfoRange.h"
#include "data/PassageRegistry.h"
#include "support/RecordedWorkHooks.h"
#include "support/data/ProjectComparison.h"

#include <gtest/gtest.h>
#include <wx/string.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <vector>

using namespace fusiontest;

namespace {

// Creates and fires the command in one step; the project and the mapping are read only after fire.
// The command itself ends with this call, while the shared pointers keep what it made. The caller
// removes the snapshot from the registry.
std::shared_ptr<Project> snapshotWith(const std::shared_ptr<Project>& project,
                                      std::shared_ptr<ProjectMapping>* mapping = nullptr)
{
    auto command = ProjectSnapshotCommand::create(project);
    command->fire();
    if (mapping) {
        *mapping = command->getMapping();
    }
    return command->getSnapShotProject();
}

/// The documents whose creation the document observers of every project are told of.
class CreationRecorder : public DocumentRegistryObserver {
public:
    // The object is registered for exactly as long as it lives, so a test limits what is recorded
    // by where it declares the recorder.
    CreationRecorder() { DocumentRegistry::enregisterObserver(*this, false); }
    ~CreationRecorder() override { DocumentRegistry::deregisterObserver(*this); }
    // A copy would not register itself, yet its destructor would deregister it, so copying is
    // ruled out.
    CreationRecorder(const CreationRecorder&) = delete;
    CreationRecorder& operator=(const CreationRecorder&) = delete;

    void afterCreateDocument(Document* document) override { told.insert(document); }

    // Addresses for comparison only; the set keeps no document alive and must not be used to reach
    // one.
    std::set<const Document*> told;
};

/// "memo:content" or "impulse:content" for each memo of `owner`, in its order.
std::vector<std::wstring> memoList(const Memoable& owner)
{
    std::vector<std::wstring> listed;
    for (const auto& memo : owner.getMemos(TypeFilter<Memo>())) {
        // A memo "first" is listed as "memo:first" and an impulse "second" as "impulse:second", so
        // two equal lists mean the same kinds, contents and order.
        listed.push_back((memo->getTagValue() == DataItemType::AI_IMPULS ? L"impulse:" : L"memo:") +
                         memo->getContent());
    }
    return listed;
}

}  // namespace

TEST(ProjectSnapshotCommandTest, SnapshotEqualsItsSource)
{
    auto source = richProject();
    // A value set by hand, so that the check below proves the version was carried over.
    source->setVersion(3);
    // The source is made active and its undo steps are counted before the snapshot, so that the
    // checks afterwards can show that neither has moved.
    Project::setActiveProject(source);
    const auto stack = CommandRegistry::findCommandStack(source);
    const auto undoSteps = stack->getUndoCommands().size();

    std::shared_ptr<ProjectMapping> mapping;
    auto snapshot = snapshotWith(source, &mapping);

    ASSERT_TRUE(snapshot);
    EXPECT_TRUE(projectsEqual(source, snapshot));
    EXPECT_EQ(snapshot->getProjectType(), ProjectType::SNAPSHOT);
    EXPECT_EQ(snapshot->getVersion(), 3);
    EXPECT_EQ(Project::getActiveProject(), source);
    EXPECT_EQ(stack->getUndoCommands().size(), undoSteps) << "no undo step in the live project";
    const auto snapshotStack = CommandRegistry::findCommandStack(snapshot);
    // The snapshot may have no command stack at all or an empty one; either way the building of
    // the copy must not be undoable.
    EXPECT_TRUE(!snapshotStack || snapshotStack->getUndoCommands().empty());

    // The mapping leads from each source item to its copy. The copy must be another object and
    // must belong to the snapshot, which an equal comparison alone would not show.
    for (const auto& text : DocumentRegistry::getAllTexts(source)) {
        const auto copy = mapping->getMapping(text);
        ASSERT_TRUE(copy);
        EXPECT_NE(copy, text);
        EXPECT_EQ(copy->getProject(), snapshot);
    }
    for (const auto& dialog : AIDialogRegistry::getAllItems(source)) {
        EXPECT_EQ(mapping->getMapping(dialog)->getProject(), snapshot);
    }
    for (const auto& group : GroupRegistry::getAllGroups(source)) {
        EXPECT_EQ(mapping->getMapping(group)->getProject(), snapshot);
    }
    for (const auto& metaInfo : MetaInfoRegistry::getAllItems(source)) {
        EXPECT_EQ(mapping->getMapping(metaInfo)->getProject(), snapshot);
    }
    // The active project is cleared first, so that it does not go on naming a project that has
    // been removed.
    Project::setActiveProject(nullptr);
    ProjectRegistry::remove(snapshot);
    ProjectRegistry::remove(source);
}

TEST(ProjectSnapshotCommandTest, SnapshotSharesNothingWithTheLiveProject)
{
    auto source = richProject();
    auto snapshot = snapshotWith(source);
    // A second snapshot of the same state serves as the measure: once the source is edited, it can
    // no longer tell whether the first snapshot stayed unchanged.
    auto reference = snapshotWith(source);
    ASSERT_TRUE(projectsEqual(snapshot, reference));

    auto text = DocumentRegistry::getAllTexts(source).front();
    // Three ways to reach shared items: a text edit through a command, a direct edit of a memo and
    // a renamed code. Had the snapshot taken over one of these objects, the edit would show in it.
    DocumentCommand::createInsertTextCommand(text, 2, L"more", {0})->execute();
    text->getMemos().front()->insertText(0, L"changed ");
    source->getRootCode()->getChildren().front()->setName(L"Renamed");

    // Shows that the edits really changed the source; without this the next check could pass for
    // nothing.
    EXPECT_FALSE(projectsEqual(source, snapshot));
    EXPECT_TRUE(projectsEqual(reference, snapshot)) << "the snapshot did not follow the edits";
    // The loop goes over pointers to the three variables, so no shared pointer is copied for the
    // removal.
    for (auto* project : {&snapshot, &reference, &source}) {
        ProjectRegistry::remove(*project);
    }
}

TEST(ProjectSnapshotCommandTest, CopiesItemsAsTheyAre)
{
    auto source = newProject();
    const auto root = source->getRootCode();
    // Loaded files may hold siblings of one name; a snapshot keeps them apart.
    auto first = newCode(L"Same", root, "#FF0000");
    // This code does not go through newCode. It is registered and then linked in both directions
    // by hand: the root lists it as a child and it names the root as its parent.
    auto second = Code::create(L"Same", root);
    CodeRegistry::insert(second);
    root->addChild(second, -1);
    second->setParent(root);
    // Only the second code gets a memo, which tells the two apart although their names are equal.
    newMemo(second, L"memo of the second");
    auto text = newText(source, L"T", L"abc def");
    // "abc" is coded with the first code and "def" with the second. If the copy looked codes up by
    // name, both codings would end at the same one.
    PassageCommand::executeNewCoding(text, Range(0, 3), first);
    PassageCommand::executeNewCoding(text, Range(4, 3), second);
    // A comment without memos stays without; a person of a name used twice stays two persons.
    PassageRegistry::insert(
        std::make_shared<Comment>(text, Range(1, 2), std::vector<std::shared_ptr<Memo>>()), false);
    // Both persons have the same name and the same text, so only their being separate objects
    // distinguishes them.
    PersonRegistry::insert(std::make_shared<Person>(L"Pat", text, source), text, -1, false);
    PersonRegistry::insert(std::make_shared<Person>(L"Pat", text, source), text, -1, false);

    auto snapshot = snapshotWith(source);
    // Merging by name would leave one child here instead of two.
    EXPECT_EQ(snapshot->getRootCode()->getChildCount(), 2);
    EXPECT_TRUE(projectsEqual(source, snapshot));
    ProjectRegistry::remove(snapshot);
    ProjectRegistry::remove(source);
}

// The copy must also work with nothing to copy: the snapshot still exists, equals its source and
// has no texts, dialogs, groups or meta information.
TEST(ProjectSnapshotCommandTest, EmptyProjectGivesAnEmptySnapshot)
{
    auto source = newProject();
    auto snapshot = snapshotWith(source);
    EXPECT_TRUE(projectsEqual(source, snapshot));
    EXPECT_TRUE(DocumentRegistry::getAllTexts(snapshot).empty());
    EXPECT_TRUE(AIDialogRegistry::getAllItems(snapshot).empty());
    EXPECT_TRUE(GroupRegistry::getAllGroups(snapshot).empty());
    EXPECT_TRUE(MetaInfoRegistry::getAllItems(snapshot).empty());
    ProjectRegistry::remove(snapshot);
    ProjectRegistry::remove(source);
}

TEST(ProjectSnapshotCommandTest, ForAProjectFileCodingsBecomeRecordsExceptWhereStatusLinesGo)
{
    // The snapshot of a save keeps the codings as records for the writer; a document that holds
    // the status line of a running AI request keeps registered codings, which follow the cut of
    // that line from the snapshot.
    auto source = richProject();
    const auto texts = DocumentRegistry::getAllTexts(source);
    ASSERT_GE(texts.size(), 2U);
    const auto marked = texts.front();
    // The front text must have codings already, or the check that they stay registered would prove
    // nothing.
    ASSERT_FALSE(PassageRegistry::getCodings(marked).empty());
    const auto code = source->getRootCode()->getChildren().front();
    // The fixture gives the second interview no coding. This loop adds one to each text, so the
    // unmarked text has something to become a record.
    for (const auto& text : texts) {
        PassageCommand::executeNewCoding(text, Range(0, 1), code);
    }
    const auto status =
        MetaInfoRegistry::createAndInsertAIStatusMetaInfo(AIStatus::THINKING, source);
    // The status range on the front text is what makes the snapshot treat this document
    // differently from the others.
    ASSERT_TRUE(PersonRangeSteps::executeNewMetaInfoRange(status, marked, Range(0, 2)));

    const auto command = ProjectSnapshotCommand::createForProjectFile(source);
    command->fire();
    const auto snapshot = command->getSnapShotProject();
    ASSERT_TRUE(snapshot);
    const CodingRecords* records = snapshot->getCodingRecords();
    ASSERT_NE(records, nullptr);
    std::size_t recorded = 0;
    for (const auto& text : texts) {
        SCOPED_TRACE(text->getName());
        const auto copy = command->getMapping()->getMapping(text);
        ASSERT_TRUE(copy);
        const std::size_t codings = PassageRegistry::getCodings(text).size();
        // The marked text takes the other route: its copy has as many registered codings as the
        // source, and the records know nothing of it.
        if (text == marked) {
            EXPECT_FALSE(records->holdsCodingsOf(copy.get()));
            EXPECT_EQ(PassageRegistry::getCodings(copy).size(), codings);
            continue;
        }
        // For each other text the codings exist only as records: none is registered for the copy,
        // and the number of records matches the source.
        EXPECT_TRUE(PassageRegistry::getCodings(copy).empty());
        EXPECT_TRUE(records->holdsCodingsOf(copy.get()));
        EXPECT_EQ(records->codingsOf(copy.get()).size(), codings);
        recorded += codings;
    }
    // Guards against a run in which the loop met only the marked text, or only texts without
    // codings.
    EXPECT_GT(recorded, 0U);
    ProjectRegistry::remove(snapshot);
    ProjectRegistry::remove(source);
}

TEST(ProjectSnapshotCommandTest, ForAProjectFileCommentsKeepTheirMemosInOrderOnTheirCopies)
{
    // Comments kept as records hold copies of their memos on a comment object of their own: the
    // writer takes the memos, their kinds, contents and order from there, and each copy must be
    // a document of the snapshot owned by that object, never the live memo.
    auto source = richProject();
    const auto texts = DocumentRegistry::getAllTexts(source);
    ASSERT_FALSE(texts.empty());
    const auto text = texts.front();
    const auto comment = PassageCommand::executeNewComment(text, Range(20, 3));
    ASSERT_TRUE(comment);
    // The impulse stands between two memos, so a copy that grouped the entries by kind would
    // change the order and be noticed.
    newMemo(comment, L"first");
    newMemo(comment, L"second", true);
    newMemo(comment, L"third");

    // Declared after the source is complete, so it records only documents reported from here on,
    // which includes the making of the snapshot.
    CreationRecorder observer;
    const auto command = ProjectSnapshotCommand::createForProjectFile(source);
    command->fire();
    const auto snapshot = command->getSnapShotProject();
    ASSERT_TRUE(snapshot);
    const CodingRecords* records = snapshot->getCodingRecords();
    ASSERT_NE(records, nullptr);
    const auto snapshotDocuments = DocumentRegistry::getAllDocuments(snapshot);
    int withMemos = 0;
    for (const auto& original : texts) {
        SCOPED_TRACE(original->getName());
        const auto copy = command->getMapping()->getMapping(original);
        ASSERT_TRUE(copy);
        const auto comments = PassageRegistry::getComments(original, TypeFilter<Passage>());
        // A null result means that no comments are kept for the copy, which is right only if the
        // source text has none.
        const std::vector<CommentRecord>* kept = records->findComments(copy.get());
        if (kept == nullptr) {
            EXPECT_TRUE(comments.empty());
            continue;
        }
        // The counts must agree first, because the loop below moves through records and source
        // comments in step and does not check for the end of the records.
        ASSERT_EQ(kept->size(), comments.size());
        auto record = kept->begin();
        for (const auto& sourceComment : comments) {
            // The comment object is present exactly when the source comment has memos; otherwise
            // the record does without it.
            ASSERT_EQ(record->withMemos != nullptr, sourceComment->hasMemos());
            if (record->withMemos) {
                ++withMemos;
                EXPECT_EQ(memoList(*record->withMemos), memoList(*sourceComment));
                for (const auto& memo : record->withMemos->getMemos(TypeFilter<Memo>())) {
                    // The memo refers to its owner weakly, so the owner is locked and compared
                    // with the very object that the record holds.
                    EXPECT_EQ(memo->getOwner().lock(), record->withMemos);
                    EXPECT_EQ(memo->getProject(), snapshot);
                    EXPECT_FALSE(sourceComment->hasMemo(memo));
                    // These memos are registered as documents of the snapshot, as the next check
                    // shows, although no observer heard of their creation.
                    EXPECT_EQ(observer.told.count(memo.get()), 0U)
                        << "nobody is told of the memos of a snapshot";
                    EXPECT_NE(std::find(snapshotDocuments.begin(), snapshotDocuments.end(),
                                        std::static_pointer_cast<Document>(memo)),
                              snapshotDocuments.end());
                }
            }
            // Advanced for comments without memos too, or the two sequences would fall out of
            // step.
            ++record;
        }
    }
    // At least two comments have memos: the one that the fixture fills and the one added above.
    // Fewer would mean that the inner checks were skipped.
    EXPECT_GE(withMemos, 2);
    ProjectRegistry::remove(snapshot);
    ProjectRegistry::remove(source);
}

namespace {

/// Later than every stamp the fixtures give a range.
const std::string FIXTURE_STAMPS_BEFORE = "2025";

/// A speaker range as a copy must hold it: where, whose and since when.
std::string describeRange(const MetaInfoRange& range)
{
    // The question mark remains only for a range without any meta information. A speaker range
    // without a person reads "none", and a range of another kind says so, so none of these can
    // pass for a named speaker.
    std::string person = "?";
    if (const auto info = std::dynamic_pointer_cast<PersonMetaInfo>(range.getMetaInfo())) {
        person = info->getPerson() ? wxString(info->getPerson()->getName()).utf8_string() : "none";
    } else if (range.getMetaInfo()) {
        person = "other meta information";
    }
    // The fixtures' stamps lie in the past; a range the planning changes is stamped with the
    // moment of that planning, which differs by a second between two plannings now and then.
    std::string modified = range.getModifiedString();
    // The comparison is of strings, character by character. "2024-05-02T11:00:00" is smaller than
    // "2025" because 4 comes before 5 in the fourth place, while a stamp from 2025 or later is
    // greater, if only by being longer.
    if (modified > FIXTURE_STAMPS_BEFORE) {
        modified = "(changed now)";
    }
    // The second of the ordered turns below begins "12+12 Ben", followed by its two stamps.
    return std::to_string(range.getStart()) + "+" + std::to_string(range.getLength()) + " " +
           person + " " + range.getCreatedString() + " " + modified;
}

// The order is the one in which the registry gives the ranges, so a comparison of two lists checks
// the order as well.
std::vector<std::string> rangesOf(const std::shared_ptr<Document>& document)
{
    std::vector<std::string> described;
    for (const auto& range : PassageRegistry::getMetaInfoRanges(document)) {
        described.push_back(describeRange(*range));
    }
    return described;
}

// One entry for each coding, such as "3+14 Topic". The code is given by name, because a copy has
// code objects of its own.
std::vector<std::string> codingsOf(const std::shared_ptr<Document>& document)
{
    std::vector<std::string> described;
    for (const auto& coding : PassageRegistry::getCodings(document)) {
        described.push_back(std::to_string(coding->getStart()) + "+" +
                            std::to_string(coding->getLength()) + " " +
                            wxString(coding->getCode()->getName()).utf8_string());
    }
    return described;
}

// Only start and length, such as "27+5"; the contents of the comments are not compared here.
std::vector<std::string> commentsOf(const std::shared_ptr<Document>& document)
{
    std::vector<std::string> described;
    for (const auto& comment : PassageRegistry::getComments(document, TypeFilter<Passage>())) {
        described.push_back(std::to_string(comment->getStart()) + "+" +
                            std::to_string(comment->getLength()));
    }
    return described;
}

/// One speaker range laid on the source as a file may hold it: stored as it stands, in the
/// order given, without the planning that keeps speaker ranges apart.
struct Laid {
    // An index into the speakers of the test: 0 is Anna, 1 is Ben and 2 is Cem.
    int person;
    int start;
    // May be 0: several cases lay empty ranges on purpose.
    int length;
};

}  // namespace

TEST(ProjectSnapshotCommandTest, SpeakerRangesCopyAsThePlanningOfEachRangeGivesThem)
{
    // Four turns of 12 characters with their paragraph signs: 0-12, 12-24, 24-36, 36-47.
    const std::wstring turn = L"we met him";
    const std::wstring content = PERSON_STRING + turn + PAR_SIGN + PERSON_STRING + turn + PAR_SIGN +
                                 PERSON_STRING + turn + PAR_SIGN + PERSON_STRING + turn;
    // Four turns of 11 characters and three paragraph signs make 47. The positions in the table
    // hold only while PERSON_STRING and PAR_SIGN are one character each, so the test stops here if
    // that changes.
    ASSERT_EQ(content.size(), 47u);
    struct Case {
        const char* name;
        std::vector<Laid> laid;
        /// Whether the source's ranges are kept as they are.
        bool keptAsTheyAre;
    };
    // Ranges of one speaker may touch where a turn begins: 0-12, 12-24 and 24-47 are kept.
    // Touching at 5, inside a turn, is not among the kept cases. In the last case only 12-24 and
    // 18-28 overlap, with ranges in order on both sides, so a shortcut for ordered ranges has to
    // cope with a disturbance in the middle.
    const Case cases[] = {
        {"valid and ordered turns", {{0, 0, 12}, {1, 12, 12}, {0, 24, 12}, {1, 36, 11}}, true},
        {"stored in reverse order", {{1, 36, 11}, {0, 24, 12}, {1, 12, 12}, {0, 0, 12}}, true},
        {"one speaker's turns after one another", {{0, 0, 12}, {0, 12, 12}, {0, 24, 23}}, true},
        {"apart, with unspoken text between", {{0, 2, 5}, {1, 14, 3}, {2, 30, 6}}, true},
        {"from the text's start to its end", {{2, 0, 47}}, true},
        {"overlapping another speaker's", {{0, 0, 20}, {1, 10, 20}, {2, 25, 22}}, false},
        {"inside another speaker's", {{0, 0, 47}, {1, 14, 5}}, false},
        {"overlapping the same speaker's", {{0, 0, 20}, {0, 10, 20}}, false},
        {"touching the same speaker's inside a turn", {{1, 0, 5}, {1, 5, 7}, {0, 12, 12}}, false},
        {"equal ranges of two speakers", {{0, 12, 12}, {1, 12, 12}}, false},
        {"empty, inside a range and at both ends",
         {{0, 0, 0}, {0, 0, 12}, {1, 6, 0}, {1, 12, 35}, {2, 47, 0}},
         false},
        {"empty alone", {{1, 20, 0}}, false},
        {"empty between two touching ranges of a speaker",
         {{0, 0, 5}, {1, 5, 0}, {0, 5, 7}},
         false},
        {"apart, then overlapping, then apart again",
         {{0, 0, 12}, {1, 12, 12}, {2, 18, 10}, {0, 30, 6}, {1, 36, 11}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto source = newProject();
        auto text = newText(source, L"Transcript", content);
        text->setContent(content, {});
        const auto code = newCode(L"Topic", source->getRootCode(), "#FF0000");
        // This coding covers 3 to 17 and so crosses the turn boundary at 12, while the comment
        // covers 27 to 32 inside the third turn. Both must come through unchanged, however the
        // speaker ranges are laid.
        PassageCommand::executeNewCoding(text, Range(3, 14), code);
        fillComment(PassageCommand::executeNewComment(text, Range(27, 5)), L"a note");
        std::vector<std::shared_ptr<PersonMetaInfo>> speakers;
        for (const wchar_t* name : {L"Anna", L"Ben", L"Cem"}) {
            PersonCommand::createNewPersonCommand(name, text)->execute();
            // The speaker's meta information is made by hand, so it needs its project set before
            // the command inserts it. It follows the person's creation directly, because it takes
            // the most recent person.
            auto info = std::make_shared<PersonMetaInfo>(PersonRegistry::getRecent(source));
            info->setProject(source);
            MetaInfoCommand::createInsertMetaInfoCmd(info)->execute();
            speakers.push_back(info);
        }
        int second = 0;
        for (const Laid& laid : c.laid) {
            // The range goes straight into the registry, which lets overlapping, empty and
            // unordered ranges into the source.
            auto range = PassageRegistry::createMetaInfoRange(text, Range(laid.start, laid.length),
                                                              speakers.at(laid.person));
            // Each range gets its own creation time, 10:00:10 for the first laid and 10:00:11 for
            // the next, so a copy that swapped two ranges would show. Starting at 10 keeps the
            // seconds at two digits.
            range->setCreated("2024-05-01T10:00:" + std::to_string(10 + second++));
            // A fixed stamp from before 2025, which describeRange prints as it is; a range changed
            // by the planning shows "(changed now)" instead.
            range->setModified("2024-05-02T11:00:00");
            PassageRegistry::insert(range, false);
        }
        // What the planning of each range gives: the same ranges merged into an empty project.
        auto planned = newProject();
        FusionProjectCommand::createFusionProjectCommand(planned, source, L"")->execute();
        const auto plannedText = DocumentRegistry::getAllTexts(planned).front();
        // For the other cases nothing is claimed about the source's own ranges; the merged project
        // alone is the measure for the snapshot.
        if (c.keptAsTheyAre) {
            EXPECT_EQ(rangesOf(plannedText), rangesOf(text));
        }

        // The same source is copied in both ways, and the speaker ranges must come out alike
        // although codings and comments are kept differently.
        for (const bool forFile : {false, true}) {
            SCOPED_TRACE(forFile ? "for the project file" : "for an export");
            const auto command = forFile ? ProjectSnapshotCommand::createForProjectFile(source)
                                         : ProjectSnapshotCommand::create(source);
            command->fire();
            const auto snapshot = command->getSnapShotProject();
            const auto copy = command->getMapping()->getMapping(text);
            ASSERT_TRUE(copy);
            EXPECT_EQ(rangesOf(copy), rangesOf(plannedText));
            // An export has codings and comments registered for the copy, so the registry can be
            // asked; the project file's snapshot keeps them as records.
            if (!forFile) {
                EXPECT_EQ(codingsOf(copy), codingsOf(text));
                EXPECT_EQ(commentsOf(copy), commentsOf(text));
            } else {
                const CodingRecords* records = snapshot->getCodingRecords();
                ASSERT_NE(records, nullptr);
                const auto written = records->codingsOf(copy.get());
                ASSERT_EQ(written.size(), 1u);
                EXPECT_EQ(written.front().range, Range(3, 14));
                const auto* comments = records->findComments(copy.get());
                ASSERT_NE(comments, nullptr);
                ASSERT_EQ(comments->size(), 1u);
                EXPECT_EQ(comments->front().range, Range(27, 5));
            }
            // Removed inside the loop, since the next round makes another snapshot of the same
            // source.
            ProjectRegistry::remove(snapshot);
        }
        ProjectRegistry::remove(planned);
        ProjectRegistry::remove(source);
    }
}

TEST(ProjectSnapshotCommandTest, InsideASaveThatFinishesTheWindowAnswersBetweenTheSpeakerRanges)
{
    // A transcript long enough for a few looks at the clock while its speaker ranges are copied.
    const std::wstring turn = PERSON_STRING + L"we met him" + PAR_SIGN;
    const int turns = 3000;
    std::wstring content;
    for (int i = 0; i < turns; ++i) {
        content += turn;
    }
    auto source = newProject();
    auto text = newText(source, L"Transcript", content);
    text->setContent(content, {});
    PersonCommand::createNewPersonCommand(L"Anna", text)->execute();
    auto info = std::make_shared<PersonMetaInfo>(PersonRegistry::getRecent(source));
    info->setProject(source);
    MetaInfoCommand::createInsertMetaInfoCmd(info)->execute();
    // A turn has 12 characters, but each range below covers 11 and leaves out the paragraph sign:
    // 0-11, 12-23 and so on. Neighbouring ranges of the one speaker therefore never touch.
    const int length = static_cast<int>(turn.size());
    // The ranges are put directly into the registry, so the work measured later is that of the
    // snapshot and not of building the source.
    for (int i = 0; i < turns; ++i) {
        PassageRegistry::insert(
            PassageRegistry::createMetaInfoRange(text, Range(i * length, length - 1), info), false);
    }
    struct Case {
        const char* name;
        LongWork::OnQuit onQuit;
        /// Whether the window answers between the ranges too, not only where the snapshot's
        /// commands begin.
        bool answersBetweenRanges;
    };
    const Case cases[] = {
        {"a save, which a quit lets finish", LongWork::OnQuit::FINISH, true},
        {"an export, which a quit stops", LongWork::OnQuit::STOP, false},
    };
    // Filled by the finishing case, which must therefore stand first in the table. If the order
    // were turned round, the -1 would make the comparison fail.
    int finishingAnswers = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto hooks = std::make_unique<stoppedwork::StopAtStep>(0);
        // Ownership of the hooks moves away in the next line, so the counters are read through
        // this plain pointer. It is valid as long as the installed object lives, which is until
        // the end of this round.
        stoppedwork::StopAtStep* counted = hooks.get();
        const stoppedwork::HooksInstalled installed(std::move(hooks));
        std::shared_ptr<Project> snapshot;
        std::shared_ptr<ProjectMapping> mapping;
        {
            // The work ends with this block, while the snapshot and its mapping are declared
            // outside and can be examined afterwards.
            const LongWork work(wxString(), c.onQuit);
            const auto command = ProjectSnapshotCommand::createForProjectFile(source);
            command->fire();
            snapshot = command->getSnapShotProject();
            mapping = command->getMapping();
        }
        const auto copy = mapping->getMapping(text);
        ASSERT_TRUE(copy);
        // The answers in between must not cost a range: all 3000 have to be there in either kind
        // of work.
        EXPECT_EQ(rangesOf(copy), rangesOf(text)) << "the copy is whole";
        if (c.answersBetweenRanges) {
            finishingAnswers = counted->answers;
        } else {
            // A stopping work answers only where the snapshot's commands begin.
            EXPECT_GE(finishingAnswers - counted->answers, turns / 256);
        }
        ProjectRegistry::remove(snapshot);
    }
    // Inside a stopping work that has the quit, the look between two ranges neither answers nor
    // throws: the loop's result would be left half made.
    auto hooks = std::make_unique<stoppedwork::StopAtStep>(0);
    stoppedwork::StopAtStep* counted = hooks.get();
    const stoppedwork::HooksInstalled installed(std::move(hooks));
    const LongWork stopped(wxString(), LongWork::OnQuit::STOP);
    // From here on the work has its quit, the state in which the next call must do nothing.
    LongWork::takeQuit();
    EXPECT_NO_THROW(Command::paceFinishingWork());
    // Both counters are added up, so a zero means no answer before the quit was noticed and none
    // after it.
    EXPECT_EQ(counted->answers + counted->answersAfterQuit, 0);
    ProjectRegistry::remove(source);
}

TEST(ProjectSnapshotCommandTest, InsideAFinishingWorkLongTimestampsGoAsideAndCodingsPace)
{
    // A project with a text of as many timestamps as a long work copies aside, another with a
    // text of codings enough for a few looks at the clock while their copies are made.
    const auto stampCount = static_cast<int>(LongWork::ASIDE_FROM);
    const int codings = 3000;
    // Two projects, so that a snapshot of one involves only timestamps and of the other only
    // codings, and each counter can be put down to one of them.
    auto stampedProject = newProject();
    auto stamped =
        newText(stampedProject, L"Stamped", std::wstring(LongWork::ASIDE_FROM + 1, L'a'));
    std::vector<TimestampEntry> stamps;
    stamps.reserve(LongWork::ASIDE_FROM);
    for (int position = 0; position < stampCount; ++position) {
        // Each position gets a time of its own, ten times the position, so a timestamp that was
        // lost or moved makes the comparison of the lists fail.
        stamps.emplace_back(position, Timestamp(position * 10L));
    }
    stamped->bulkInsertTimestamps(stamps);
    auto codedProject = newProject();
    auto coded = newText(codedProject, L"Coded", std::wstring(codings * 10, L'b'));
    const auto code = newCode(L"Topic", codedProject->getRootCode(), "#FF0000");
    for (int i = 0; i < codings; ++i) {
        // Codings of 5 characters begin at every tenth one: 0-5, 10-15 and so on, up to
        // 29990-29995 in a text of 30000. The gaps keep neighbours with the same code from
        // touching.
        PassageCommand::executeNewCoding(coded, Range(i * 10, 5), code);
    }
    struct Case {
        const char* name;
        LongWork::OnQuit onQuit;
        /// Whether the timestamps are copied aside and the window answers between the codings:
        /// a copy that a quit stops would be left half made.
        bool paced;
    };
    const Case cases[] = {
        {"a work that a quit lets finish", LongWork::OnQuit::FINISH, true},
        {"a work that a quit stops", LongWork::OnQuit::STOP, false},
    };
    // Set in the paced case and used in the other, so the order of the table matters here as well.
    int pacedCodingAnswers = -1;
    for (const Case& c : cases) {
        for (const auto& text : {stamped, coded}) {
            SCOPED_TRACE(std::string(c.name) + ", " + wxString(text->getName()).utf8_string());
            // Made anew for each text, so the counts of one snapshot do not run into the next.
            const RecordedWorkHooks recorded;
            std::shared_ptr<Project> snapshot;
            std::shared_ptr<ProjectMapping> mapping;
            {
                LongWork work(wxString(), c.onQuit);
                // With a period of zero no answer has to wait for time to pass, so the counts do
                // not depend on the speed of the machine.
                work.setPeriod(std::chrono::milliseconds(0));
                snapshot = snapshotWith(text->getProject(), &mapping);
            }
            const auto copy = std::dynamic_pointer_cast<Text>(mapping->getMapping(text));
            ASSERT_TRUE(copy);
            EXPECT_EQ(copy->getTimestampsRef(), text->getTimestampsRef()) << "the copy is whole";
            EXPECT_EQ(codingsOf(copy), codingsOf(text));
            // Of the four combinations only one may copy aside: the stamped text inside the work
            // that finishes. The text of codings and the work that a quit stops must show zero.
            EXPECT_EQ(recorded.asideRuns.load(), c.paced && text == stamped ? 1 : 0);
            if (text == coded && c.paced) {
                pacedCodingAnswers = recorded.stepAnswers;
            } else if (text == coded) {
                // As 3000 / 256 is 11, the work that finishes must have answered at least 11 times
                // more than this one while the codings were copied.
                EXPECT_GE(pacedCodingAnswers - recorded.stepAnswers, codings / 256);
            }
            ProjectRegistry::remove(snapshot);
        }
    }
    // The sources are removed only now, because each of them was copied once in both kinds of
    // work.
    ProjectRegistry::remove(stampedProject);
    ProjectRegistry::remove(codedProject);
}
