/*
 * Exercises the AI-related items of a project: comments with their memos, meta info with its
 * system prompt text, dialogs with their documents, and last a plain message record. The fixture
 * creates a project holding one text of 40 characters, and its destructor takes the project out of
 * ProjectRegistry again. Items are created through the registries and, where a lookup depends on
 * it, also inserted there, because a citation follows links between documents, ranges and anchors.
 * Tests that enter dialogs clear them at their end.
 */
#include "data/AIComment.h"
#include "utils/Definitions.h"

#include "data/AIDialog.h"
#include "data/AIMetaInfo.h"
#include "data/DocumentRegistry.h"
#include "data/LLM.h"
#include "data/LanguageText.h"
#include "data/Memo.h"
#include "data/MetaInfoRange.h"
#include "data/MetaInfoRegistry.h"
#include "data/PassageRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Q7XMessage.h"
#include "data/Text.h"
#include "settings/PreferenceManager.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds a configuration in which name and designation stay apart: designation goes into the field
// called model, and the tests on labels and on isLLM depend on which of the two is read. The other
// fields get fixed values, so that two calls with equal arguments give meta info that compares
// equal.
std::shared_ptr<LLM> model(const std::string& name, const std::string& designation,
                           const std::string& prompt)
{
    auto llm = std::make_shared<LLM>();
    llm->id = 7;
    llm->name = name;
    llm->model = designation;
    llm->apiVersion = "v1";
    llm->temperature = "0.70";
    llm->systemPrompt = prompt;
    return llm;
}

/// Installs a small text table for the test when none is loaded; removes it again.
class ScopedLanguageTable {
public:
    ScopedLanguageTable(std::initializer_list<std::pair<const char*, const char*>> texts)
    {
        // A table that is already loaded stays in use; m_table is then null, which tells the
        // destructor to leave the global alone.
        if (languagePrefs != nullptr) {
            return;
        }
        m_table = std::make_unique<PreferenceManager>("lang");
        for (const auto& [key, value] : texts) {
            m_table->Add(key, value, false);
        }
        // The global merely borrows the table; m_table keeps it alive for as long as this object
        // lives.
        languagePrefs = m_table.get();
    }
    ~ScopedLanguageTable()
    {
        // The destructor body runs before m_table is destroyed, so the global is cleared while the
        // table still exists.
        if (m_table) {
            languagePrefs = nullptr;
        }
    }

private:
    std::unique_ptr<PreferenceManager> m_table;
};

class AIItemsTest : public ::testing::Test {
protected:
    ~AIItemsTest() override { ProjectRegistry::remove(m_project); }

    std::shared_ptr<Project> m_project = ProjectRegistry::create();
    // Initialised from m_project, so it must stay declared after it: members are built in
    // declaration order.
    std::shared_ptr<Document> m_doc =
        DocumentRegistry::createText(L"T", std::wstring(40, L'x'), {0}, m_project);
};

}  // namespace

TEST_F(AIItemsTest, AICommentTagsSelectByKindSetButNotByExactKind)
{
    auto comment = PassageRegistry::createAIComment(m_doc, Range(0, 5));
    // An AI comment carries one tag set as a passage and another as a data item, so the call has
    // to name the base it means.
    EXPECT_EQ(comment->TypedObject<PassageType>::getTagSet(), 99U);
    EXPECT_EQ(comment->TypedObject<DataItemType>::getTagSet(), 268291U);
    // exact() refuses a derived kind, while of() accepts it: an AI comment passes as a COMMENT
    // with of() but not with exact(). The memo filters further down behave the same way for an
    // impuls.
    EXPECT_FALSE(TypeFilter<Passage>::exact(PassageType::COMMENT)(*comment));
    EXPECT_TRUE(TypeFilter<Passage>::of(PassageType::COMMENT)(*comment));
    EXPECT_TRUE(TypeFilter<Passage>::exact(PassageType::AI_COMMENT)(*comment));

    auto impuls = DocumentRegistry::createImpuls(comment);
    EXPECT_EQ(impuls->getTagSet(), 241665U);
    EXPECT_FALSE(TypeFilter<Memo>::exact(DataItemType::MEMO)(*impuls));
    EXPECT_TRUE(TypeFilter<Memo>::of(DataItemType::MEMO)(*impuls));
    EXPECT_FALSE(impuls->allowsUserTextEditing());

    const AIComment empty(m_doc, Range(0, 1), std::vector<std::shared_ptr<Memo>>());
    EXPECT_FALSE(empty.hasMemos());
}

TEST_F(AIItemsTest, AICommentCopySharesItsMemosWithTheSource)
{
    auto comment = PassageRegistry::createAIComment(m_doc, Range(0, 5));
    const std::vector<std::shared_ptr<Memo>> entries{DocumentRegistry::createMemo(comment),
                                                     DocumentRegistry::createImpuls(comment),
                                                     DocumentRegistry::createImpuls(comment)};
    for (const auto& memo : entries) {
        // Index -1 appends, so the comment's memos stand in the order of entries, which the
        // comparison with the copy relies on.
        comment->insertMemo(memo, -1);
    }
    // clone() hands back a raw pointer, which the test takes over.
    std::shared_ptr<AIComment> copy(comment->clone());
    const auto copied = copy->getMemos(TypeFilter<Memo>());
    // The elements are shared pointers, so equality means the very same memo objects in the same
    // order and not just equal contents.
    EXPECT_EQ(std::vector<std::shared_ptr<Memo>>(copied.begin(), copied.end()), entries);
    EXPECT_NE(copy->getId(), comment->getId());
    EXPECT_EQ(copy->TypedObject<PassageType>::getTagValue(), PassageType::AI_COMMENT);
    EXPECT_EQ(copy->TypedObject<DataItemType>::getTagValue(), DataItemType::AI_COMMENT);
    for (const auto& memo : entries) {
        // Sharing does not move ownership: the memos still name the source as their owner, not the
        // copy.
        EXPECT_EQ(memo->getOwner().lock(), std::static_pointer_cast<Memoable>(comment));
    }

    // A plain comment's copy still gets memos of its own.
    auto plain = PassageRegistry::create(m_doc, Range(10, 5));
    auto memo = DocumentRegistry::createMemo(plain);
    plain->insertMemo(memo, -1);
    std::shared_ptr<Comment> plainCopy(plain->clone());
    EXPECT_NE(plainCopy->getFirstMemo(), memo);
}

TEST_F(AIItemsTest, AppendedDocumentsCopyCommentsWithMemosOfTheirOwn)
{
    auto source = DocumentRegistry::createText(L"S", L"abcdef", {0}, m_project);
    auto aiComment = PassageRegistry::createAIComment(source, Range(0, 2));
    auto impuls = DocumentRegistry::createImpuls(aiComment, L"answer", {0});
    aiComment->insertMemo(impuls, -1);
    PassageRegistry::insert(aiComment, false);
    auto comment = PassageRegistry::create(source, Range(3, 2));
    auto memo = DocumentRegistry::createMemo(comment, L"note", {0});
    comment->insertMemo(memo, -1);
    PassageRegistry::insert(comment, false);

    auto target = DocumentRegistry::createText(L"D", L"0123", {0}, m_project);
    // The target has 4 characters and one more position separates the two texts, so the appended
    // text starts at 5 and Range(0, 2) of the source becomes Range(5, 2).
    target->appendDocument(source);
    const auto copies = PassageRegistry::getComments(target, TypeFilter<Passage>());
    // An ASSERT, because front() and back() below need both copies to exist.
    ASSERT_EQ(copies.size(), 2U);
    const auto& aiCopy = copies.front();
    EXPECT_EQ(aiCopy->getRange(), Range(5, 2));
    EXPECT_EQ(aiCopy->TypedObject<PassageType>::getTagValue(), PassageType::AI_COMMENT);
    ASSERT_EQ(aiCopy->getMemos(TypeFilter<Memo>()).size(), 1U);
    const auto impulsCopy = aiCopy->getMemos(TypeFilter<Memo>()).front();
    // Unlike clone() of an AI comment, appending makes new memos: another object with the same
    // kind and content, owned by the copied comment.
    EXPECT_NE(impulsCopy, impuls);
    EXPECT_EQ(impulsCopy->getTagValue(), DataItemType::AI_IMPULS);
    EXPECT_EQ(impulsCopy->getContent(), L"answer");
    EXPECT_EQ(impulsCopy->getOwner().lock(), std::static_pointer_cast<Memoable>(aiCopy));

    // The source keeps its own memos.
    EXPECT_EQ(aiComment->getFirstImpuls(), impuls);
    EXPECT_EQ(impuls->getOwner().lock(), std::static_pointer_cast<Memoable>(aiComment));
    EXPECT_EQ(comment->getFirstMemo(), memo);
    EXPECT_EQ(memo->getOwner().lock(), std::static_pointer_cast<Memoable>(comment));
    EXPECT_NE(copies.back()->getFirstMemo(), memo);
    EXPECT_EQ(copies.back()->getFirstMemo()->getContent(), L"note");
}

TEST_F(AIItemsTest, SystemPromptParagraphs)
{
    struct Case {
        const char* name;
        std::string prompt;
        std::wstring content;
        std::vector<int> starts;
    };
    // A pair of line feeds becomes one PAR_CHAR, taken from left to right, and a leftover single
    // one stays in the text. In the first case the separator sits at index 3, so the second
    // paragraph starts at 4. Four line feeds give separators at 1 and 2, so the starts are 0, 2
    // and 3, with an empty paragraph in the middle.
    const Case cases[] = {
        {"two paragraphs, one line feed kept",
         "one\n\ntwo\nthree",
         std::wstring(L"one") + PAR_CHAR + L"two\nthree",
         {0, 4}},
        {"three line feeds", "a\n\n\nb", std::wstring(L"a") + PAR_CHAR + L"\nb", {0, 2}},
        {"four line feeds",
         "a\n\n\n\nb",
         std::wstring(L"a") + PAR_CHAR + PAR_CHAR + L"b",
         {0, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AIMetaInfo info(model("m", "", c.prompt), m_project);
        ASSERT_TRUE(info.getSystemPromptText());
        EXPECT_EQ(info.getSystemPromptText()->getContent(), c.content);
        EXPECT_EQ(info.getSystemPromptText()->getParaStarts(), c.starts);
        EXPECT_EQ(info.getSystemPromptText()->getProject(), m_project);
    }
    const AIMetaInfo none(model("m", "", ""), m_project);
    // An empty prompt creates no text at all, rather than an empty one, so callers must expect
    // null here.
    EXPECT_FALSE(none.getSystemPromptText());
    EXPECT_EQ(none.getTagSet(), 7U);
}

TEST_F(AIItemsTest, AIMetaInfoEquality)
{
    const AIMetaInfo a(model("m", "x", ""), m_project);
    // The second project shows that equality compares the model data and ignores which project the
    // info belongs to.
    const AIMetaInfo b(model("m", "x", ""), ProjectRegistry::create());
    EXPECT_TRUE(a.equals(b));
    const AIMetaInfo prompted(model("m", "x", "be brief"), m_project);
    EXPECT_FALSE(a.equals(prompted));
    // The clone gets a system prompt text of its own that starts out empty, so it differs from its
    // source until the same words are inserted. Equality therefore looks at the content of the
    // prompt, and whoever clones has to fill in the text.
    std::unique_ptr<AIMetaInfo> clone(prompted.clone());
    ASSERT_TRUE(clone->getSystemPromptText());
    EXPECT_TRUE(clone->getSystemPromptText()->getContent().empty());
    EXPECT_FALSE(clone->equals(prompted));
    clone->getSystemPromptText()->insertText(0, L"be brief");
    EXPECT_TRUE(clone->equals(prompted));

    const AIStatusMetaInfo thinking(AIStatus::THINKING, m_project);
    const AIStatusMetaInfo alsoThinking(AIStatus::THINKING, ProjectRegistry::create());
    const AIStatusMetaInfo failed(AIStatus::AI_ERROR, m_project);
    EXPECT_TRUE(thinking.equals(alsoThinking));
    EXPECT_FALSE(thinking.equals(failed));
    // Checked in both directions, since equality between the two kinds of meta info has to be
    // symmetric.
    EXPECT_FALSE(thinking.equals(a));
    EXPECT_FALSE(a.equals(thinking));
    EXPECT_EQ(thinking.getTagSet(), 11U);
}

TEST_F(AIItemsTest, SourceLabelsAndPromptCitations)
{
    // Read through languageText() instead of written out, so the expectations hold for whichever
    // table is loaded.
    const std::wstring label = languageText("AI_SYSTEM_PROMPT");
    // The label starts with the designation, falls back to the name when that is empty, and with
    // neither set is the bare text without a leading blank.
    EXPECT_EQ(AIMetaInfo(model("name", "designation", ""), m_project).getSourceLabel(),
              L"designation " + label);
    EXPECT_EQ(AIMetaInfo(model("name", "", ""), m_project).getSourceLabel(), L"name " + label);
    EXPECT_EQ(AIMetaInfo(model("", "", ""), m_project).getSourceLabel(), label);

    auto info = MetaInfoRegistry::createAndInsertAIMetaInfo(model("n", "d", "p\n\nq"), m_project);
    auto text = info->getSystemPromptText();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->getAIMetaInfo(), info);
    EXPECT_EQ(text->getReferenceString(Range::NULL_RANGE), L"d " + label);
    // The prompt is stored as p, PAR_CHAR, q, so Range(2, 1) is the q that forms the second
    // paragraph.
    const std::wstring cited = text->getReferenceString(Range(2, 1));
    // With position 0, rfind can match at the start alone, so this is a prefix test; the paragraph
    // wording after the comma depends on the language table and is left open.
    EXPECT_EQ(cited.rfind(L"d " + label + L", ", 0), 0U) << cited;

    // The local info still holds the object after this call, so the null answer below comes from
    // the removal and not from an expired pointer. The label then loses the designation.
    MetaInfoRegistry::remove(info);
    EXPECT_EQ(text->getAIMetaInfo(), nullptr);
    EXPECT_EQ(text->getReferenceString(Range::NULL_RANGE), label);
    EXPECT_EQ(text->getTagSet(), 16789505U);
    EXPECT_EQ(text->getDocType(), 0);
    EXPECT_FALSE(text->allowsUserTextEditing());
    EXPECT_FALSE(text->allowsMemoCreation());
    EXPECT_FALSE(text->allowsUserAIImpulseCreation());
    EXPECT_FALSE(text->allowsUserAIDialogCreation());
}

TEST_F(AIItemsTest, IsLLMComparesTheModelNameExactly)
{
    auto dialog = AIDialogRegistry::create(L"d", m_project, -1, false);
    auto conversation = std::static_pointer_cast<Document>(dialog->getDialogText());
    // The word question fills 0 to 7, the blank sits at 8 and answer starts at 9, which gives the
    // ranges (0, 8) and (9, 6) below.
    conversation->insertText(0, L"question answer");
    EXPECT_FALSE(dialog->isLLM(L"Model"));
    // The status covers the first part of the conversation, so isLLM() has to get past an entry
    // without a model name before it reaches the AI meta info.
    auto status = MetaInfoRegistry::createAndInsertAIStatusMetaInfo(AIStatus::THINKING, m_project);
    PassageRegistry::insert(PassageRegistry::createMetaInfoRange(conversation, Range(0, 8), status),
                            false);
    // Name and designation differ here, so the match with Model shows that the name is what is
    // compared.
    auto info = MetaInfoRegistry::createAndInsertAIMetaInfo(model("Model", "m", ""), m_project);
    PassageRegistry::insert(PassageRegistry::createMetaInfoRange(conversation, Range(9, 6), info),
                            false);
    EXPECT_TRUE(dialog->isLLM(L"Model"));
    EXPECT_FALSE(dialog->isLLM(L"model"));
    EXPECT_FALSE(dialog->isLLM(L"Model "));
    AIDialogRegistry::clear(m_project);
}

TEST_F(AIItemsTest, DialogCitations)
{
    // In the first template the two places take the title and the paragraph; in the one for
    // deleted texts the single place takes the whole stored reference.
    ScopedLanguageTable table(
        {{"AI_DIALOG", "AI dialog"},
         {"PARAGRAPH", "Paragraph"},
         {"AI_DIALOG_INITTEXT_REF", "Text excerpt from text %s, %s"},
         {"AI_DIALOG_INITTEXT_REF_DELETED", "Text excerpt from deleted text %s"}});
    // The word first takes 0 to 4 and PAR_CHAR index 5, so the second paragraph starts at 6 and
    // Range(6, 6) is the whole word second.
    auto text = DocumentRegistry::createText(
        L"Interview", std::wstring(L"first") + PAR_CHAR + L"second", {0, 6}, m_project);
    DocumentRegistry::insert(text, -1, m_project, false);
    auto dialog = std::make_shared<AIDialog>(L"Talk", text, Range(6, 6));
    AIDialogRegistry::enter(dialog, m_project, -1, false);

    auto conversation = dialog->getDialogText();
    conversation->insertText(0, L"abc");
    EXPECT_EQ(conversation->getReferenceString(Range(0, 2)), L"AI dialog Talk, Paragraph 1");
    EXPECT_EQ(dialog->getUserPrompt()->getReferenceString(Range(0, 2)), L"");

    // The original cites the quoted text through the anchor of its dialog, whatever the range.
    auto original = dialog->getOriginal();
    // No anchor ties the original to the quoted text yet, so the citation is empty.
    EXPECT_EQ(original->getReferenceString(Range(0, 1)), L"");
    auto anchor = MetaInfoRegistry::createAnchor(text, Range(6, 6), m_project);
    // This stored reference is cited once the text is gone; until then the citation is built from
    // the text's current title.
    anchor->setInitialRefString(L"Interview, Paragraph 2");
    MetaInfoRegistry::insert(anchor, -1, false);
    auto src = PassageRegistry::createMetaInfoRange(original,
                                                    Range(0, original->getContentLength()), anchor);
    auto dst = PassageRegistry::createMetaInfoRange(text, Range(6, 6), anchor);
    PassageRegistry::insert(src, false);
    PassageRegistry::insert(dst, false);
    // src lies in the dialog's original and dst in the quoted text. Both carry the same anchor,
    // which closes the link the citation follows from one to the other.
    anchor->setSrcMetaInfoRange(src);
    anchor->setDstMetaInfoRange(dst);
    EXPECT_EQ(original->getReferenceString(Range(0, 1)),
              L"Text excerpt from text Interview, Paragraph 2");
    EXPECT_EQ(original->getReferenceString(Range(2, 3)),
              L"Text excerpt from text Interview, Paragraph 2");
    text->setTitle(L"Renamed");
    EXPECT_EQ(original->getReferenceString(Range(0, 1)),
              L"Text excerpt from text Renamed, Paragraph 2");
    // The rename did not touch the stored reference, so the citation goes back to the title
    // Interview.
    DocumentRegistry::remove(text);
    EXPECT_EQ(original->getReferenceString(Range(0, 1)),
              L"Text excerpt from deleted text Interview, Paragraph 2");

    // Without its dialog it is a plain text.
    auto loose = std::make_shared<AIDialogOriginal>(L"Loose", m_project, text, Range(0, 5));
    // The citation now names the object's own title and the paragraph within itself, not the
    // quoted passage.
    EXPECT_EQ(loose->getReferenceString(Range(0, 1)), L"Loose, Paragraph 1");
    AIDialogRegistry::clear(m_project);
}

TEST_F(AIItemsTest, DialogRegistryNotifiesInListOrder)
{
    std::vector<std::string> events;
    std::vector<boost::signals2::connection> connections;
    const std::pair<AIDialogAction, const char*> actions[] = {
        {AIDialogAction::CREATED, "CREATED"},
        {AIDialogAction::BEFORE_DELETE, "BEFORE_DELETE"},
        {AIDialogAction::DELETED, "DELETED"},
        {AIDialogAction::MOVED, "MOVED"}};
    for (const auto& [action, name] : actions) {
        connections.push_back(AIDialogRegistry::actions.signal(action).connect(
            [&events, name = std::string(name)](AIDialogActionData data) {
                const std::wstring user = data.item ? data.item->getName() : L"-";
                // Copying wchar_t to char one by one works because the names used here are plain
                // ASCII.
                events.push_back(name + " " + std::string(user.begin(), user.end()));
                return SlotResult::NEXT_SLOT;
            }));
    }
    auto a = AIDialogRegistry::create(L"a", m_project, -1, true);
    auto b = AIDialogRegistry::create(L"b", m_project, -1, true);
    // Index 0 puts c in front, which gives c, a, b.
    auto c = AIDialogRegistry::create(L"c", m_project, 0, true);
    // Inserting a dialog that is already listed sends no event, and neither does removing the
    // unlisted one below; the expected events have no entry for either.
    AIDialogRegistry::insert(b, -1, true);
    auto loose = std::make_shared<AIDialog>(L"loose");
    AIDialogRegistry::remove(loose);
    // A null successor stands for the end of the list, so c, a, b becomes a, b, c.
    AIDialogRegistry::moveBefore(c, nullptr);
    EXPECT_EQ(AIDialogRegistry::getAllItems(m_project), (AIDialogRegistry::ItemList{a, b, c}));
    EXPECT_EQ(AIDialogRegistry::getSuccessor(c), nullptr);
    AIDialogRegistry::clear(m_project);
    EXPECT_TRUE(AIDialogRegistry::getAllItems(m_project).empty());
    EXPECT_EQ(AIDialogRegistry::getRecent(m_project), nullptr);
    // clear() goes through the list from the front and completes the BEFORE_DELETE and DELETED
    // pair of one dialog before it begins the next.
    EXPECT_EQ(events, (std::vector<std::string>{"CREATED a", "CREATED b", "CREATED c", "MOVED c",
                                                "BEFORE_DELETE a", "DELETED a", "BEFORE_DELETE b",
                                                "DELETED b", "BEFORE_DELETE c", "DELETED c"}));
    // The slots refer to the local events vector and the registry's signals outlive the test, so a
    // slot left connected would write to a destroyed vector.
    for (auto& connection : connections) {
        connection.disconnect();
    }
}

TEST(Q7XMessageTest, IsAPlainValueRecord)
{
    Q7XMessage message;
    message.setTitle("News");
    message.setMessage("Text");
    message.setIsoDateTime("2026-12-17T10:00:00Z");
    message.setDate("17.12.2026");
    message.setSelf("https://example.invalid/messages/1");
    Q7XMessage copy = message;
    // Changed after copying, so that a title shared between the two records would show up in the
    // copy.
    message.setTitle("Changed");
    EXPECT_EQ(copy.getTitle(), "News");
    EXPECT_EQ(copy.getMessage(), "Text");
    EXPECT_EQ(copy.getIsoDateTime(), "2026-12-17T10:00:00Z");
    EXPECT_EQ(copy.getDate(), "17.12.2026");
    EXPECT_EQ(copy.getSelf(), "https://example.invalid/messages/1");
}
