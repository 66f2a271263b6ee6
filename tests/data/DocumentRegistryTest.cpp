/*
 * Checks the registry that lists each project's documents and tells observers about changes to
 * them. Most tests build a small list in a new project, change it and compare either the list or
 * the log of a recording observer. A new project already lists two memos, the comments of its
 * special codes, which the helpers filter out and some counts include. The list of observers and
 * the most recent document are shared by all projects, so observers have to deregister before they
 * are destroyed.
 */
#include "data/DocumentRegistry.h"
#include "utils/Definitions.h"

#include "data/Code.h"
#include "data/Memo.h"
#include "data/NullDocument.h"
#include "data/Paragraph.h"
#include "data/Project.h"
#include "data/ProjectMutator.h"
#include "data/ProjectRegistry.h"
#include "data/ReservedCodes.h"
#include "data/Text.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Logs each notification as "<what>:<id>", apart from updates, which carry no id. It is registered
// exactly as long as it lives, so the place of its declaration decides which changes it sees.
class DocumentRecorder : public DocumentRegistryObserver {
public:
    explicit DocumentRecorder(bool activeOnly = false)
    {
        DocumentRegistry::enregisterObserver(*this, activeOnly);
    }
    ~DocumentRecorder() override { DocumentRegistry::deregisterObserver(*this); }
    void afterCreateDocument(Document* d) override { add("create", d); }
    void beforeDeleteDocument(Document* d) override
    {
        // Asks the registry during the call whether the document is still listed. That puts the
        // moment of the notification into the log: before a removal it must be, after it no
        // longer.
        add(DocumentRegistry::getDocument(d) ? "beforeDelete(listed)" : "beforeDelete", d);
    }
    void afterDeleteDocument(Document* d) override
    {
        add(DocumentRegistry::getDocument(d) ? "afterDelete(listed)" : "afterDelete", d);
    }
    void afterMoveDocument(Document* d) override { add("move", d); }
    void afterUpdateDocument(DocumentChangeEvent) override { seen.push_back("update"); }

    std::vector<std::string> seen;

private:
    void add(const std::string& what, Document* d)
    {
        seen.push_back(what + ":" + std::to_string(d->getId()));
    }
};

// Gives the id in the form the recorder logs it, for building expected entries.
std::string id(const std::shared_ptr<Document>& d)
{
    return std::to_string(d->getId());
}

class DocumentRegistryTest : public ::testing::Test {
protected:
    // Appends the text at the end (-1) and without telling observers (false), so setting up a test
    // leaves no log entries. The title may get a suffix if it is already taken.
    std::shared_ptr<Text> addText(const std::wstring& title)
    {
        auto text = DocumentRegistry::createText(title, m_project);
        DocumentRegistry::insert(text, -1, m_project, false);
        return text;
    }

    std::vector<std::shared_ptr<Document>> listed()
    {
        auto all = DocumentRegistry::getAllDocuments(m_project);
        // Drops the comments that a new project brings along, so that tests can compare just the
        // documents they added.
        std::erase_if(all, [](const auto& d) { return d->getDocType() == 2; });
        return {all.begin(), all.end()};
    }

    std::shared_ptr<Project> m_project = ProjectRegistry::create();
};

}  // namespace

TEST_F(DocumentRegistryTest, UniqueTitles)
{
    EXPECT_EQ(DocumentRegistry::testTitle(L"Interview", m_project), L"Interview");
    addText(L"Interview");
    addText(L"Interview_1");
    // The plain title and "_1" are both taken, so the first free number is 2.
    EXPECT_EQ(DocumentRegistry::testTitle(L"Interview", m_project), L"Interview_2");
    addText(L"Topic");
    // createText picks a free title by itself, without a call to testTitle.
    EXPECT_EQ(DocumentRegistry::createText(L"Topic", m_project)->getName(), L"Topic_1");
    addText(L"A");
    addText(L"A_1");
    addText(L"A_2");
    EXPECT_EQ(DocumentRegistry::testTitle(L"A", m_project), L"A_3");
    // Titles are compared with regard to case, so "a" is free although "A" is listed.
    EXPECT_EQ(DocumentRegistry::testTitle(L"a", m_project), L"a");
    // Memos take no titles away.
    EXPECT_EQ(DocumentRegistry::testTitle(L"Memos", m_project), L"Memos");
}

TEST_F(DocumentRegistryTest, InsertPlacesAndNotifiesOnce)
{
    DocumentRecorder recorder;
    // The recorder is already listening, but this insertion is silent and must not appear in the
    // log.
    auto a = addText(L"a");
    auto b = DocumentRegistry::createText(L"b", m_project);
    DocumentRegistry::insert(b, 0, m_project, true);
    EXPECT_EQ(listed(), (std::vector<std::shared_ptr<Document>>{b, a}));
    EXPECT_EQ(recorder.seen, std::vector<std::string>{"create:" + id(b)});
    EXPECT_EQ(DocumentRegistry::getRecent(), b);
    // Gives b a foreign project, to show that inserting it again sets the project back. Its place
    // stays 0 although 1 is asked for, and no second "create" is sent.
    b->setProject(ProjectRegistry::create());
    DocumentRegistry::insert(b, 1, m_project, true);
    EXPECT_EQ(b->getProject(), m_project);
    EXPECT_EQ(listed(), (std::vector<std::shared_ptr<Document>>{b, a}));
    EXPECT_EQ(recorder.seen.size(), 1u);
}

TEST_F(DocumentRegistryTest, RemoveNotifiesAroundTheRemoval)
{
    auto a = addText(L"a");
    DocumentRecorder recorder;
    DocumentRegistry::remove(a);
    // The document is no longer listed, so the second call sends nothing and the log keeps two
    // entries.
    DocumentRegistry::remove(a);
    EXPECT_EQ(recorder.seen,
              (std::vector<std::string>{"beforeDelete(listed):" + id(a), "afterDelete:" + id(a)}));
    EXPECT_EQ(DocumentRegistry::getIndex(a), -1);
}

TEST_F(DocumentRegistryTest, MoveBeforeAndSuccessor)
{
    auto a = addText(L"a");
    auto b = addText(L"b");
    auto c = addText(L"c");
    // Without a successor the document goes to the end: a, b, c becomes b, c, a.
    DocumentRegistry::moveBefore(a, nullptr);
    EXPECT_EQ(listed(), (std::vector<std::shared_ptr<Document>>{b, c, a}));
    // A document moved before itself is taken out first and then finds no successor, so it ends up
    // last.
    DocumentRegistry::moveBefore(b, b);
    EXPECT_EQ(listed(), (std::vector<std::shared_ptr<Document>>{c, a, b}));
    DocumentRegistry::moveBefore(b, c);
    EXPECT_EQ(listed(), (std::vector<std::shared_ptr<Document>>{b, c, a}));
    EXPECT_EQ(DocumentRegistry::getSuccessor(c), a);
    EXPECT_EQ(DocumentRegistry::getSuccessor(a), nullptr);
    // Counts texts only: the project's two special comments do not shift the index.
    EXPECT_EQ(DocumentRegistry::getTextIndex(a), 2);
    auto stranger = DocumentRegistry::createText(L"s", m_project);
    // Moving does not list an unlisted document. Its text index is then the number of texts, 3,
    // and that of a null pointer is 0.
    DocumentRegistry::moveBefore(stranger, nullptr);
    EXPECT_EQ(DocumentRegistry::getTextIndex(stranger), 3);
    EXPECT_EQ(DocumentRegistry::getTextIndex(nullptr), 0);
}

TEST_F(DocumentRegistryTest, KindsOfDocuments)
{
    auto text = addText(L"t");
    auto memo = DocumentRegistry::createMemo(text);
    auto impuls = DocumentRegistry::createImpuls(text);
    DocumentRegistry::insert(memo, -1, m_project, false);
    DocumentRegistry::insert(impuls, -1, m_project, false);
    EXPECT_EQ(DocumentRegistry::getAllTexts(m_project).size(), 1u);
    const auto memos = DocumentRegistry::getAllMemos(m_project);
    // Two special comments, the memo and the impulse make 4: this list counts impulses as memos,
    // while the next one holds impulses alone.
    EXPECT_EQ(memos.size(), 4u);  // with the comments of the two special codes
    const auto impulses = DocumentRegistry::getAllAIImpulses(m_project);
    ASSERT_EQ(impulses.size(), 1u);
    EXPECT_EQ(impulses.front(), impuls);
    EXPECT_EQ(DocumentRegistry::getText(m_project, L"t"), text);
    EXPECT_EQ(DocumentRegistry::getText(m_project, L"T"), nullptr);
    EXPECT_EQ(DocumentRegistry::getDocument(memo.get()), memo);
    EXPECT_EQ(DocumentRegistry::getDocument(nullptr), nullptr);
    EXPECT_EQ(DocumentRegistry::getNullDocument(), NullDocument::getShPtr());
    EXPECT_FALSE(DocumentRegistry::isCodingInMemoExisting(m_project));
}

TEST_F(DocumentRegistryTest, HasTextsFollowsEveryChangeOfTheList)
{
    // Inserts at 0, so the memo stands in front of the texts and a check of the first document
    // alone would not find them.
    auto memoOf = [this](const std::shared_ptr<Text>& owner) {
        auto memo = DocumentRegistry::createMemo(owner);
        DocumentRegistry::insert(memo, 0, m_project, false);
        return memo;
    };
    // The steps share these two variables by reference and build on each other, so their order
    // matters.
    std::shared_ptr<Text> a;
    std::shared_ptr<Text> b;
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"memos only", [&] { memoOf(std::make_shared<Text>(L"unlisted", m_project)); }},
        {"a text", [&] { a = addText(L"a"); }},
        {"the same text again", [&] { DocumentRegistry::insert(a, 0, m_project, false); }},
        {"a second text before a memo",
         [&] {
             b = addText(L"b");
             memoOf(b);
         }},
        {"first text moved", [&] { DocumentRegistry::moveBefore(a, b); }},
        {"first text removed", [&] { DocumentRegistry::remove(a); }},
        {"removed twice", [&] { DocumentRegistry::remove(a); }},
        {"last text removed", [&] { DocumentRegistry::remove(b); }},
        {"cleared",
         [&] {
             addText(L"c");
             DocumentRegistry::clear(m_project);
         }},
        {"bulk cleared",
         [&] {
             addText(L"d");
             DocumentRegistry::bulkClear(m_project);
         }},
        {"a text after the bulk clear", [&] { addText(L"e"); }},
    };
    for (const auto& [what, step] : steps) {
        step();
        // Compares the quick answer with a full listing after each step, so a step that fails to
        // update it is reported by name.
        EXPECT_EQ(DocumentRegistry::hasTexts(m_project),
                  !DocumentRegistry::getAllTexts(m_project).empty())
            << what;
    }
    EXPECT_TRUE(DocumentRegistry::hasTexts(m_project));
    // A new project lists its two comments but no text, so documents alone do not count.
    EXPECT_FALSE(DocumentRegistry::hasTexts(ProjectRegistry::create()));
}

TEST_F(DocumentRegistryTest, CodeComments)
{
    auto code = Code::create(L"c", m_project->getRootCode());
    m_project->getRootCode()->addChild(code, -1);
    auto memo = DocumentRegistry::createMemo(code);
    // The memo is attached to the code and not inserted into the document list by the test. The
    // result holds it alone, without the comments of the two special codes.
    code->addMemo(memo);
    const auto comments = DocumentRegistry::getAllCodeComments(m_project);
    ASSERT_EQ(comments.size(), 1u);
    EXPECT_EQ(comments.front(), memo);
}

TEST_F(DocumentRegistryTest, ClearAndBulkClear)
{
    auto a = addText(L"a");
    auto b = addText(L"b");
    {
        DocumentRecorder recorder;
        DocumentRegistry::clear(m_project);
        // Four documents with two notifications each. The entries 0 to 3 belong to the special
        // comments, 4 and 5 to a, and 6 and 7 to b: each document is finished before the next one
        // starts.
        ASSERT_EQ(recorder.seen.size(), 8u);
        EXPECT_EQ(recorder.seen[4], "beforeDelete(listed):" + id(a));
        EXPECT_EQ(recorder.seen[6], "beforeDelete(listed):" + id(b));
    }
    EXPECT_TRUE(DocumentRegistry::getAllDocuments(m_project).empty());

    auto other = ProjectRegistry::create();
    auto kept = DocumentRegistry::createText(L"k", other);
    auto c = std::make_shared<Text>(L"c", m_project);
    DocumentRegistry::insert(c, -1, m_project, false);
    DocumentRecorder recorder;
    // Unlike clear(), this tells no observer. It also forgets the most recent document, as that
    // was c from the cleared project.
    DocumentRegistry::bulkClear(m_project);
    EXPECT_TRUE(recorder.seen.empty());
    EXPECT_EQ(DocumentRegistry::getRecent(), nullptr);
    // The text of the other project is still remembered, although it was created and never
    // inserted.
    EXPECT_EQ(DocumentRegistry::getRecentText(other), kept);
    auto d = DocumentRegistry::createText(L"d", other);
    // The most recent document now belongs to the other project, so clearing this one leaves it in
    // place.
    DocumentRegistry::bulkClear(m_project);
    EXPECT_EQ(DocumentRegistry::getRecent(), d);
    // The answer is not limited to the given project: d belongs to the other one.
    EXPECT_EQ(DocumentRegistry::getRecentText(m_project), d);
}

TEST_F(DocumentRegistryTest, SubscriptionAndInfoOnUpdate)
{
    // Asks for events of the active project only. The fixture's project is not made active, so
    // this recorder stays empty while the other one gets the update.
    DocumentRecorder activeOnly(true);
    DocumentRecorder all;
    auto a = addText(L"a");
    a->appendText(L"x");
    EXPECT_TRUE(activeOnly.seen.empty());
    EXPECT_EQ(all.seen.size(), 1u);
    a->setInfoOnUpdate(false);
    // The text is changed but, with its updates switched off, no observer hears of it.
    a->appendText(L"y");
    EXPECT_EQ(all.seen.size(), 1u);
}

TEST_F(DocumentRegistryTest, ObserversRunInEntryOrder)
{
    std::vector<int> order;
    struct Ordered : DocumentRegistryObserver {
        Ordered(std::vector<int>& order, int number) : m_order(order), m_number(number) {}
        void afterUpdateDocument(DocumentChangeEvent) override { m_order.push_back(m_number); }
        std::vector<int>& m_order;
        int m_number;
    };
    std::vector<std::unique_ptr<Ordered>> observers;
    for (int i = 0; i < 8; ++i) {
        observers.push_back(std::make_unique<Ordered>(order, i));
    }
    // Entered in the reverse of their creation, so an order by creation would fail the test.
    for (int i = 7; i >= 0; --i) {
        DocumentRegistry::enregisterObserver(*observers[i], false);
    }
    addText(L"a")->appendText(L"x");
    // Ordered does not deregister by itself, and the registry would otherwise go on calling
    // observers that are gone.
    for (auto& observer : observers) {
        DocumentRegistry::deregisterObserver(*observer);
    }
    EXPECT_EQ(order, (std::vector<int>{7, 6, 5, 4, 3, 2, 1, 0}));
}

TEST_F(DocumentRegistryTest, ObserversThatLeaveOrEnterDuringANotification)
{
    // A hook may end another observer (a window closing) or start one: one that left is not
    // called any more, one that entered is called from the next notification on. More observers
    // than a notification keeps in place, to take the other way too.
    struct Case {
        const char* what;
        int observers;
        bool leave;
    };
    const Case cases[] = {
        {"the first ends the last of a few", 4, true},
        {"the first ends the last of many", 40, true},
        {"the first starts one among a few", 4, false},
        {"the first starts one among many", 40, false},
    };
    // Counts its updates and runs an optional action during the first one.
    struct Counting : DocumentRegistryObserver {
        std::function<void()> onUpdate;
        int calls = 0;
        void afterUpdateDocument(DocumentChangeEvent) override
        {
            ++calls;
            if (onUpdate) {
                // The action is moved out and the member emptied before it runs, so it happens
                // once even if it leads to another update. A moved-from function need not be
                // empty, hence the explicit nullptr.
                auto once = std::move(onUpdate);
                onUpdate = nullptr;
                once();
            }
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The registry is given references, so the observers are allocated singly and keep their
        // addresses while the vector grows.
        std::vector<std::unique_ptr<Counting>> observers;
        for (int i = 0; i < c.observers; ++i) {
            observers.push_back(std::make_unique<Counting>());
            DocumentRegistry::enregisterObserver(*observers.back(), false);
        }
        Counting late;
        Counting& last = *observers.back();
        if (c.leave) {
            observers.front()->onUpdate = [&last] { DocumentRegistry::deregisterObserver(last); };
        } else {
            observers.front()->onUpdate = [&late] {
                DocumentRegistry::enregisterObserver(late, false);
            };
        }
        auto text = addText(L"t");
        text->appendText(L"x");
        // The first observer acts before the last one has its turn. One that left in this round is
        // skipped at once, and one that entered has to wait for the next.
        EXPECT_EQ(last.calls, c.leave ? 0 : 1);
        EXPECT_EQ(late.calls, 0);
        text->appendText(L"y");
        EXPECT_EQ(last.calls, c.leave ? 0 : 2);
        EXPECT_EQ(late.calls, c.leave ? 0 : 1);
        // A neighbour of the acting observer gets both updates in each case, so entering and
        // leaving skips nobody else.
        EXPECT_EQ(observers[1]->calls, 2);
        for (auto& observer : observers) {
            // In the leaving cases the last observer is already out, and "late" below never
            // entered, so deregistering has to accept both.
            DocumentRegistry::deregisterObserver(*observer);
        }
        DocumentRegistry::deregisterObserver(late);
    }
}

TEST_F(DocumentRegistryTest, ParagraphList)
{
    auto empty = std::make_shared<Document>();
    auto paragraphs = DocumentRegistry::buildParagraphList(empty);
    // An empty document still has one paragraph, with an empty range, so the list is not empty
    // here.
    ASSERT_EQ(paragraphs.size(), 1u);
    EXPECT_EQ(paragraphs.front()->getRange(), Range(0, 0));
    auto two = std::make_shared<Document>(L"ab" + PAR_SIGN + L"cd");
    paragraphs = DocumentRegistry::buildParagraphList(two);
    ASSERT_EQ(paragraphs.size(), 2u);
    // The paragraph sign belongs to the paragraph it ends: "ab" and the sign make 3, and the next
    // paragraph starts at 3 with length 2.
    EXPECT_EQ(paragraphs.front()->getRange(), Range(0, 3));
    EXPECT_EQ(paragraphs.back()->getRange(), Range(3, 2));
}

TEST_F(DocumentRegistryTest, NewProjectHasItsCodesAndComments)
{
    EXPECT_EQ(m_project->getRootCode()->getName(), L"Codes");
    EXPECT_EQ(m_project->getRootCode()->getProject(), m_project);
    EXPECT_EQ(m_project->getMemoCode()->getTagValue(), DataItemType::ALL_MEMO_CODE);
    EXPECT_EQ(m_project->getAIMemoCode()->getTagValue(), DataItemType::ALL_AI_MEMO_CODE);
    EXPECT_EQ(m_project->getMemoCode()->getMemos().size(), 1u);
    EXPECT_EQ(m_project->getAIMemoCode()->getMemos().size(), 1u);
    // The comments exist since the project was created, so this call must not add a second one.
    ProjectRegistry::ensureSpecialCodeComments(m_project);
    EXPECT_EQ(m_project->getMemoCode()->getMemos().size(), 1u);
    // An AI impulse alone does not count as the comment.
    auto project = ProjectRegistry::create();
    auto code = project->getMemoCode();
    // Takes the comment away and leaves an impulse as the code's sole entry. The call below then
    // has to add a comment and keep the impulse, which gives one of each.
    code->clearMemosAndImpulses();
    code->addMemo(DocumentRegistry::createImpuls(code));
    ProjectRegistry::ensureSpecialCodeComments(project);
    // On a code, memos and impulses are listed apart, so the impulse does not count here.
    EXPECT_EQ(code->getMemos().size(), 1u);
    EXPECT_EQ(code->getImpulses().size(), 1u);
}
