// The snapshot is on the save path: it must equal its source item by item, leave the live
// project's history alone and share no item with it.
#include "commands/ProjectSnapshotCommand.h"

#include "commands/Fusion/FusionTestData.h"
#include "commands/Fusion/ProjectMapping.h"
#include "data/CodingRecords.h"
#include "data/DocumentRegistryObserver.h"
#include "data/PassageRegistry.h"
#include "support/data/ProjectComparison.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace fusiontest;

namespace {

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
    CreationRecorder() { DocumentRegistry::enregisterObserver(*this, false); }
    ~CreationRecorder() override { DocumentRegistry::deregisterObserver(*this); }
    CreationRecorder(const CreationRecorder&) = delete;
    CreationRecorder& operator=(const CreationRecorder&) = delete;

    void afterCreateDocument(Document* document) override { told.insert(document); }

    std::set<const Document*> told;
};

/// "memo:content" or "impulse:content" for each memo of `owner`, in its order.
std::vector<std::wstring> memoList(const Memoable& owner)
{
    std::vector<std::wstring> listed;
    for (const auto& memo : owner.getMemos(TypeFilter<Memo>())) {
        listed.push_back((memo->getTagValue() == DataItemType::AI_IMPULS ? L"impulse:" : L"memo:") +
                         memo->getContent());
    }
    return listed;
}

}  // namespace

TEST(ProjectSnapshotCommandTest, SnapshotEqualsItsSource)
{
    auto source = richProject();
    source->setVersion(3);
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
    EXPECT_TRUE(!snapshotStack || snapshotStack->getUndoCommands().empty());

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
    Project::setActiveProject(nullptr);
    ProjectRegistry::remove(snapshot);
    ProjectRegistry::remove(source);
}

TEST(ProjectSnapshotCommandTest, SnapshotSharesNothingWithTheLiveProject)
{
    auto source = richProject();
    auto snapshot = snapshotWith(source);
    auto reference = snapshotWith(source);
    ASSERT_TRUE(projectsEqual(snapshot, reference));

    auto text = DocumentRegistry::getAllTexts(source).front();
    DocumentCommand::createInsertTextCommand(text, 2, L"more", {0})->execute();
    text->getMemos().front()->insertText(0, L"changed ");
    source->getRootCode()->getChildren().front()->setName(L"Renamed");

    EXPECT_FALSE(projectsEqual(source, snapshot));
    EXPECT_TRUE(projectsEqual(reference, snapshot)) << "the snapshot did not follow the edits";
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
    auto second = Code::create(L"Same", root);
    CodeRegistry::insert(second);
    root->addChild(second, -1);
    second->setParent(root);
    newMemo(second, L"memo of the second");
    auto text = newText(source, L"T", L"abc def");
    PassageCommand::executeNewCoding(text, Range(0, 3), first);
    PassageCommand::executeNewCoding(text, Range(4, 3), second);
    // A comment without memos stays without; a person of a name used twice stays two persons.
    PassageRegistry::insert(
        std::make_shared<Comment>(text, Range(1, 2), std::vector<std::shared_ptr<Memo>>()), false);
    PersonRegistry::insert(std::make_shared<Person>(L"Pat", text, source), text, -1, false);
    PersonRegistry::insert(std::make_shared<Person>(L"Pat", text, source), text, -1, false);

    auto snapshot = snapshotWith(source);
    EXPECT_EQ(snapshot->getRootCode()->getChildCount(), 2);
    EXPECT_TRUE(projectsEqual(source, snapshot));
    ProjectRegistry::remove(snapshot);
    ProjectRegistry::remove(source);
}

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
    ASSERT_FALSE(PassageRegistry::getCodings(marked).empty());
    const auto code = source->getRootCode()->getChildren().front();
    for (const auto& text : texts) {
        PassageCommand::executeNewCoding(text, Range(0, 1), code);
    }
    const auto status =
        MetaInfoRegistry::createAndInsertAIStatusMetaInfo(AIStatus::THINKING, source);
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
        if (text == marked) {
            EXPECT_FALSE(records->holdsCodingsOf(copy.get()));
            EXPECT_EQ(PassageRegistry::getCodings(copy).size(), codings);
            continue;
        }
        EXPECT_TRUE(PassageRegistry::getCodings(copy).empty());
        EXPECT_TRUE(records->holdsCodingsOf(copy.get()));
        EXPECT_EQ(records->codingsOf(copy.get()).size(), codings);
        recorded += codings;
    }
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
    newMemo(comment, L"first");
    newMemo(comment, L"second", true);
    newMemo(comment, L"third");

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
        const std::vector<CommentRecord>* kept = records->findComments(copy.get());
        if (kept == nullptr) {
            EXPECT_TRUE(comments.empty());
            continue;
        }
        ASSERT_EQ(kept->size(), comments.size());
        auto record = kept->begin();
        for (const auto& sourceComment : comments) {
            ASSERT_EQ(record->withMemos != nullptr, sourceComment->hasMemos());
            if (record->withMemos) {
                ++withMemos;
                EXPECT_EQ(memoList(*record->withMemos), memoList(*sourceComment));
                for (const auto& memo : record->withMemos->getMemos(TypeFilter<Memo>())) {
                    EXPECT_EQ(memo->getOwner().lock(), record->withMemos);
                    EXPECT_EQ(memo->getProject(), snapshot);
                    EXPECT_FALSE(sourceComment->hasMemo(memo));
                    EXPECT_EQ(observer.told.count(memo.get()), 0U)
                        << "nobody is told of the memos of a snapshot";
                    EXPECT_NE(std::find(snapshotDocuments.begin(), snapshotDocuments.end(),
                                        std::static_pointer_cast<Document>(memo)),
                              snapshotDocuments.end());
                }
            }
            ++record;
        }
    }
    EXPECT_GE(withMemos, 2);
    ProjectRegistry::remove(snapshot);
    ProjectRegistry::remove(source);
}
