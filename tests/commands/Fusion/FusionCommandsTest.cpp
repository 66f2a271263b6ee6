// The copy and merge steps of project merging on small hand-made projects: the mapping, the
// document content merge, the comment merge, the code copy and the group merge.
#include "commands/Fusion/CopyCodeCommand.h"
#include "commands/Fusion/FusionDocumentContentCommand.h"
#include "commands/Fusion/FusionGroupCommand.h"
#include "commands/Fusion/FusionMemoCommand.h"
#include "commands/Fusion/ProjectMapping.h"

#include "commands/Fusion/FusionTestData.h"
#include "commands/MemoOwnershipCommand.h"
#include "data/AIComment.h"
#include "data/Coding.h"
#include "data/PassageRegistry.h"

#include <gtest/gtest.h>

using namespace fusiontest;

namespace {

// Gives each case a fresh target and source project and an empty mapping. The commands bring
// content from the source into the target and use the mapping to find or record which object
// stands for which.
class FusionCommandsTest : public ::testing::Test {
protected:
    // The members are initialised before this body runs, so the target exists when it becomes the
    // active project.
    FusionCommandsTest() { Project::setActiveProject(m_target); }
    ~FusionCommandsTest() override
    {
        // The active project is cleared first, so that it does not still name a project that the
        // next lines remove.
        Project::setActiveProject(nullptr);
        ProjectRegistry::remove(m_target);
        ProjectRegistry::remove(m_source);
    }

    /// The entries of a comment as "m:content" and "i:content".
    static std::vector<std::wstring> entries(const std::shared_ptr<Comment>& comment)
    {
        std::vector<std::wstring> result;
        for (const auto& memo : comment->getMemos(TypeFilter<Memo>())) {
            // The kind comes from the tag value and not from the content, so the prefixes show
            // whether a memo ended up as an impulse or as a plain memo.
            const bool impuls = memo->getTagValue() == DataItemType::AI_IMPULS;
            result.push_back((impuls ? L"i:" : L"m:") + memo->getContent());
        }
        return result;
    }

    std::shared_ptr<Project> m_target = newProject();
    std::shared_ptr<Project> m_source = newProject();
    std::shared_ptr<ProjectMapping> m_mapping = std::make_shared<ProjectMapping>();
};

}  // namespace

// Goes through the mapping without running a command: missing entries, overwritten entries, lists,
// lookups by type, and the filtered view of texts.
TEST_F(FusionCommandsTest, MappingLooksUpByKindAndKeepsGaps)
{
    ProjectMapping mapping;
    EXPECT_FALSE(mapping.hasCodes());
    EXPECT_FALSE(mapping.hasMetaInfos());
    EXPECT_FALSE(mapping.hasDocuments());
    auto a = Code::create(L"a", m_source);
    auto b = Code::create(L"b", m_source);
    auto x = Code::create(L"x", m_source);
    EXPECT_FALSE(mapping.getMapping(a));
    mapping.addMapping(a, b);
    mapping.addMapping(a, x);
    EXPECT_EQ(mapping.getMapping(a), x) << "the last call wins";
    mapping.addMapping(b, a);
    // The result has one place per code asked for, in the same order. x was never added as a
    // source, so its place holds null instead of being dropped, and the caller can still match the
    // lists by position.
    const auto listed = mapping.getMapping(std::list<std::shared_ptr<Code>>{a, x, b});
    EXPECT_EQ(listed, (std::list<std::shared_ptr<Code>>{x, nullptr, a}));

    auto text = newText(m_source, L"T", L"t");
    auto memo = newMemo(text, L"m");
    auto targetText = newText(m_target, L"T", L"t");
    // Entries are stored between documents in general, so a text can be mapped to a memo. Asked
    // for as a text the counterpart is null, because a memo is not one; asked for as a document it
    // is found.
    mapping.addMapping(std::static_pointer_cast<Document>(text),
                       std::static_pointer_cast<Document>(memo));
    EXPECT_FALSE(mapping.getMapping(text)) << "the counterpart is no text";
    EXPECT_EQ(mapping.getMapping(std::static_pointer_cast<Document>(text)),
              std::static_pointer_cast<Document>(memo));
    // Replaces the memo as counterpart, which leaves text mapped to text and makes it the one
    // entry that the text view below may contain.
    mapping.addMapping(std::static_pointer_cast<Document>(text),
                       std::static_pointer_cast<Document>(targetText));
    auto dialog = AIDialogRegistry::create(L"D", m_source, -1, false);
    mapping.addMapping(std::static_pointer_cast<Document>(memo),
                       std::static_pointer_cast<Document>(targetText));
    // By now three sources point to the same target: a text, a memo and a dialog's document. The
    // filter therefore has to look at the kind of the source, since the target is a text in all
    // three.
    mapping.addMapping(std::static_pointer_cast<Document>(dialog->getDialogText()),
                       std::static_pointer_cast<Document>(targetText));
    const auto texts = mapping.getTextMapping();
    ASSERT_EQ(texts.size(), 1u) << "memos and dialog documents are left out";
    EXPECT_EQ(texts.begin()->second, targetText);

    // The mapping takes its own copy of the map: the entry for x is added only after the handover
    // and must not be found.
    ProjectMapping::Map<Code> codes{{a, b}};
    mapping.setCodeMapping(codes);
    codes[x] = a;
    EXPECT_FALSE(mapping.getMapping(x)) << "later changes of the given map do not reach it";
}

// The offset tells where the source's content begins in the target, and the codings have to move
// by just that amount. The cases differ in whether the target is empty, already holds the content
// or gets it appended, and in whether a header line with the identifier goes before it.
TEST_F(FusionCommandsTest, ContentMergePlacesTheSourceContent)
{
    struct Case {
        const char* name;
        std::wstring target;
        std::wstring source;
        std::wstring identifier;
        std::wstring result;
        int offset;
    };
    // Has 28 characters with its line feed, so the content starts at 28 in an empty target and at
    // 5 + 1 + 28 = 34 behind "Hello" and a paragraph separator.
    const std::wstring header = L"--- added from project [P1]\n";
    const Case cases[] = {
        {"empty target with identifier", L"", L"abc", L"P1", header + L"abc",
         static_cast<int>(header.size())},
        {"empty target", L"", L"abc", L"", L"abc", 0},
        {"found ignoring case", L"Hello world", L"WORLD", L"P1", L"Hello world", 6},
        {"appended", L"Hello", L"abc", L"", L"Hello" + PAR_SIGN + L"abc", 6},
        {"appended with identifier", L"Hello", L"abc", L"P1", L"Hello" + PAR_SIGN + header + L"abc",
         6 + static_cast<int>(header.size())},
    };
    // Belongs to the source project. Without a mapping the merge has no counterpart for it, so the
    // coding in the target keeps this very code.
    auto code = newCode(L"K", m_source->getRootCode(), "#FF0000");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto target = newText(m_target, L"target", c.target);
        // Bold covers the whole old content, which is what makes a style that grows over appended
        // text visible. An empty target has nothing to style.
        if (!c.target.empty()) {
            target->getStyles().addStyle(Range(0, static_cast<int>(c.target.size())), Style::BOLD);
        }
        auto source = newText(m_source, L"source", c.source);
        // Covers the first three characters of the source, so the target must show Range(offset,
        // 3): for "WORLD", found at 6, that is Range(6, 3) although no content was added.
        PassageCommand::executeNewCoding(source, Range(0, 3), code);
        auto merge = FusionDocumentContentCommand::createFusionDocumentContentCommand(
            target, source, nullptr, c.identifier);
        merge->execute();
        EXPECT_EQ(target->getContent(), c.result);
        EXPECT_EQ(merge->getOffset(), c.offset);
        const auto codings = PassageRegistry::getCodings(target);
        ASSERT_EQ(codings.size(), 1u);
        EXPECT_EQ(codings.front()->getRange(), Range(c.offset, 3));
        EXPECT_EQ(codings.front()->getCode(), code) << "without mapping the source's code";
        // Leaves out the case where the content was found inside the target: offset 6 is below the
        // length 11, and those characters are rightly bold.
        if (c.target.empty() || c.offset >= static_cast<int>(c.target.size())) {
            EXPECT_FALSE(target->hasStyle(Range(c.offset, 3), Style::BOLD))
                << "the target's styles do not grow over appended content";
        }
    }
}

// Persons are matched by name among those of the target document only. Ann is there and is reused;
// Ben exists in another document of the same project, so the target gets a Ben of its own.
TEST_F(FusionCommandsTest, ContentMergeCarriesPersonsAndMedia)
{
    auto target = newText(m_target, L"T", L"");
    auto other = newText(m_target, L"O", L"");
    PersonCommand::createNewPersonCommand(L"Ann", target)->execute();
    // Has to be read before Ben is created, since the registry returns the most recent person of
    // the project.
    auto ann = PersonRegistry::getRecent(m_target);
    PersonCommand::createNewPersonCommand(L"Ben", other)->execute();
    DocumentCommand::createSetMediaCommand(target, L"/media/t.mp3")->execute();

    auto source = newText(m_source, L"S", L"");
    PersonCommand::createNewPersonCommand(L"Ann", source)->execute();
    PersonCommand::createNewPersonCommand(L"Ben", source)->execute();
    FusionDocumentContentCommand::createFusionDocumentContentCommand(target, source, m_mapping, L"")
        ->execute();

    const auto persons = PersonRegistry::getPersons(target);
    ASSERT_EQ(persons.size(), 2u);
    EXPECT_EQ(persons.front(), ann) << "a person of the same name is reused";
    EXPECT_EQ(persons.back()->getName(), L"Ben") << "one of another document is not";
    EXPECT_EQ(target->getMediaFile(), L"/media/t.mp3") << "a source without media keeps it";
}

// The existing comment covers [10,20) and the incoming one [15,30), so one comment over [10,30),
// that is Range(10, 20), must remain. Both hold a memo "B", which appears once in the result.
TEST_F(FusionCommandsTest, CommentMergeFusesTouchingComments)
{
    auto target = newText(m_target, L"T", std::wstring(40, L'x'));
    auto existing = PassageCommand::executeNewComment(target, Range(10, 10));
    // A new comment already has a memo, so "A" is written into that one and only the second memo
    // is added.
    existing->getMemos(TypeFilter<Memo>()).front()->insertText(0, L"A");
    newMemo(existing, L"B");
    auto source = newText(m_source, L"S", std::wstring(40, L'x'));
    auto comment = PassageCommand::executeNewComment(source, Range(15, 15));
    comment->getMemos(TypeFilter<Memo>()).front()->insertText(0, L"B");
    newMemo(comment, L"C");

    auto merge = FusionMemoCommand::createFusionMemoCommand(target, comment, m_mapping, L"id");
    merge->execute();
    const auto comments = PassageRegistry::getComments(target, TypeFilter<Passage>());
    ASSERT_EQ(comments.size(), 1u);
    EXPECT_EQ(comments.front()->getRange(), Range(10, 20));
    EXPECT_EQ(entries(comments.front()), (std::vector<std::wstring>{L"m:A", L"m:B", L"m:C"}));
    EXPECT_EQ(comments.front()->getCreatedString(), existing->getCreatedString());

    // Undo must bring back the original comment object with its own two memos, not a shortened
    // form of the merged one.
    CommandRegistry::findCommandStack(m_target)->undo();
    EXPECT_EQ(PassageRegistry::getComments(target, TypeFilter<Passage>()).front(), existing);
    EXPECT_EQ(entries(existing), (std::vector<std::wstring>{L"m:A", L"m:B"}));
    // After the redo only the number of comments and their entries are compared, not the identity
    // of the comment.
    CommandRegistry::findCommandStack(m_target)->redo();
    const auto again = PassageRegistry::getComments(target, TypeFilter<Passage>());
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(entries(again.front()), (std::vector<std::wstring>{L"m:A", L"m:B", L"m:C"}));
}

// A unit is an impulse with the plain memos that follow it up to the next impulse. Units are
// matched by their impulse: I1 exists on both sides, so its "a" is not doubled and "c" stays
// there, while I2 is new and comes in at the end together with "b". Had "b" simply been appended
// to the plain memos of I1, it would answer the wrong impulse.
TEST_F(FusionCommandsTest, AICommentMemosStayInTheirUnits)
{
    auto target = newText(m_target, L"T", std::wstring(20, L'x'));
    auto existing = PassageCommand::executeNewAIComment(target, Range(0, 5));
    // Takes out the memos that the new comment came with, so that its list holds just the ones
    // added below and the expected entries stay exact.
    for (const auto& memo : existing->getMemos(TypeFilter<Memo>())) {
        MemoOwnershipCommand::moveMemo(memo, nullptr, -1);
    }
    newMemo(existing, L"I1", true);
    newMemo(existing, L"a");
    newMemo(existing, L"c");
    auto source = newText(m_source, L"S", std::wstring(20, L'x'));
    auto comment = PassageCommand::executeNewAIComment(source, Range(0, 5));
    for (const auto& memo : comment->getMemos(TypeFilter<Memo>())) {
        MemoOwnershipCommand::moveMemo(memo, nullptr, -1);
    }
    newMemo(comment, L"I1", true);
    newMemo(comment, L"a");
    newMemo(comment, L"I2", true);
    newMemo(comment, L"b");

    FusionMemoCommand::createFusionMemoCommand(target, comment, m_mapping, L"")->execute();
    const auto comments = PassageRegistry::getComments(target, TypeFilter<Passage>());
    ASSERT_EQ(comments.size(), 1u);
    EXPECT_EQ(entries(comments.front()),
              (std::vector<std::wstring>{L"i:I1", L"m:a", L"m:c", L"i:I2", L"m:b"}));
}

// The source has A with children B and C, and beside it a lower case "a"; the target has A with B.
// Codes are matched by name below the matched parent, so A and B are reused and C and "a" are
// created.
TEST_F(FusionCommandsTest, CodeCopyMatchesNamesPerParent)
{
    auto a = newCode(L"A", m_source->getRootCode(), "#111111");
    newCode(L"B", a, "#222222");
    newCode(L"C", a, "#333333");
    newCode(L"a", m_source->getRootCode(), "#444444");
    auto targetA = newCode(L"A", m_target->getRootCode(), "#AAAAAA");
    auto targetB = newCode(L"B", targetA, "#BBBBBB");

    CopyCodeCommand::createCopyCodeCommand(m_target->getRootCode(), m_source->getRootCode(),
                                           m_mapping, L"")
        ->execute();
    ASSERT_EQ(m_target->getRootCode()->getChildCount(), 2) << "names are compared with case";
    EXPECT_EQ(targetA->getChildCount(), 2);
    // Identity is compared, so a new code called B in the place of the old one would fail.
    EXPECT_EQ(targetA->getChild(0), targetB);
    EXPECT_EQ(targetA->getColourString(), "#AAAAAA") << "matched codes keep their colours";
    EXPECT_EQ(targetA->getChild(1)->getName(), L"C");
    EXPECT_EQ(targetA->getChild(1)->getColourString(), "#333333");
    EXPECT_EQ(m_mapping->getMapping(a), targetA);
    // The four entries are A, B, C and "a": matched codes are recorded as well as created ones,
    // which later steps need to translate the source's codings.
    EXPECT_EQ(m_mapping->getCodeMapping().size(), 4u);
}

// Neither source text gets in, for different reasons: "Same" has a counterpart, but the target
// group already holds a text of that name, and "Unmapped" has no counterpart in the target
// project. The group's memo is carried over regardless.
TEST_F(FusionCommandsTest, GroupMergeSkipsNamesTheGroupHolds)
{
    auto sourceText = newText(m_source, L"Same", L"s");
    auto skipped = newText(m_source, L"Unmapped", L"u");
    GroupCommand::createNewGroupCommand(L"G", m_source, -1)->execute();
    auto sourceGroup = GroupRegistry::getRecent(m_source);
    GroupCommand::createInsertToGroupCommand(sourceGroup, sourceText)->execute();
    GroupCommand::createInsertToGroupCommand(sourceGroup, skipped)->execute();
    newMemo(sourceGroup, L"group memo");

    auto held = newText(m_target, L"Same", L"t");
    // Carries another name than the source text, which shows that the name check goes by the
    // source text "Same" and not by its counterpart "Same copy".
    auto counterpart = newText(m_target, L"Same copy", L"s");
    GroupCommand::createNewGroupCommand(L"G", m_target, -1)->execute();
    auto targetGroup = GroupRegistry::getRecent(m_target);
    GroupCommand::createInsertToGroupCommand(targetGroup, held)->execute();
    m_mapping->addMapping(std::static_pointer_cast<Document>(sourceText),
                          std::static_pointer_cast<Document>(counterpart));

    FusionGroupCommand::createFusionGroupCommand(targetGroup, sourceGroup, L"P", m_mapping)
        ->execute();
    EXPECT_EQ(targetGroup->size(), 1) << "a member text of that name is there already";
    ASSERT_EQ(targetGroup->getMemos().size(), 1u);
    // Searches instead of comparing for equality, so text around the original memo content does
    // not break the case.
    EXPECT_NE(targetGroup->getMemos().front()->getContent().find(L"group memo"),
              std::wstring::npos);
}

// A null impulse stands for the memos before the first impulse, here only a. For i1 the unit runs
// up to i2 and holds b and c. An impulse at the end of the list and one that is not in it both
// give an empty result.
TEST(DocumentsInUnitTest, CollectsThePlainMemosOfOneImpulse)
{
    auto i1 = std::make_shared<AIImpuls>();
    auto i2 = std::make_shared<AIImpuls>();
    auto a = std::make_shared<Memo>();
    auto b = std::make_shared<Memo>();
    auto c = std::make_shared<Memo>();
    const std::list<std::shared_ptr<Memo>> memos{a, i1, b, c, i2};
    EXPECT_EQ(documentsInUnit(memos, nullptr), (std::list<std::shared_ptr<Memo>>{a}));
    EXPECT_EQ(documentsInUnit(memos, i1), (std::list<std::shared_ptr<Memo>>{b, c}));
    EXPECT_TRUE(documentsInUnit(memos, i2).empty());
    EXPECT_TRUE(documentsInUnit(memos, std::make_shared<AIImpuls>()).empty());
}

// Plain memos are paired in order and impulses are passed over: s1 goes to t1, the first plain
// memo, although the impulse stands before it. s2 finds no partner left and becomes a new memo at
// the end.
TEST_F(FusionCommandsTest, FusionMemosPairsByKindAndOrder)
{
    auto sourceCode = newCode(L"S", m_source->getRootCode(), "#111111");
    auto s1 = newMemo(sourceCode, L"s1");
    auto s2 = newMemo(sourceCode, L"s2");
    auto targetCode = newCode(L"T", m_target->getRootCode(), "#222222");
    auto impuls = newMemo(targetCode, L"i1", true);
    auto t1 = newMemo(targetCode, L"t1");

    // Filled by the call. Both end up with two entries although the target gains only one memo, so
    // their sizes do not tell how many memos were added.
    std::list<FusionUtils::CreatedMemo> created;
    std::list<std::shared_ptr<FusionDocumentContentCommand>> merges;
    FusionUtils::fusionMemos(targetCode, sourceCode->getMemos(TypeFilter<Memo>()),
                             targetCode->getMemos(TypeFilter<Memo>()), m_mapping, L"", created,
                             merges);
    const auto memos = targetCode->getMemos(TypeFilter<Memo>());
    ASSERT_EQ(memos.size(), 3u);
    EXPECT_EQ(impuls->getContent(), L"i1") << "a memo never lands in an AI impulse";
    EXPECT_EQ(t1->getContent(), L"t1" + PAR_SIGN + L"s1");
    EXPECT_EQ(memos.back()->getContent(), L"s2");
    // Both kinds of outcome are recorded, the memo merged into an existing one and the memo newly
    // added, so a later lookup finds the right document for each.
    EXPECT_EQ(m_mapping->getMapping(std::static_pointer_cast<Document>(s1)),
              std::static_pointer_cast<Document>(t1));
    EXPECT_EQ(m_mapping->getMapping(std::static_pointer_cast<Document>(s2)),
              std::static_pointer_cast<Document>(memos.back()));
    EXPECT_EQ(created.size(), 2u);
    EXPECT_EQ(merges.size(), 2u);
}
