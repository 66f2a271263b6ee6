// The order of a project's documents through inserts, moves and removals, including removals
// that an observer makes while it is told of another.
#include "data/DocumentRegistry.h"

#include "data/Memo.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Documents = std::vector<std::shared_ptr<Document>>;

class DocumentRegistryListTest : public ::testing::Test {
protected:
    ~DocumentRegistryListTest() override { ProjectRegistry::remove(m_project); }

    std::shared_ptr<Document> text(const std::wstring& title)
    {
        return DocumentRegistry::createText(title, m_project);
    }

    /// The texts in the project's order (a new project lists documents of its own).
    Documents listed() const
    {
        const auto all = DocumentRegistry::getAllTexts(m_project);
        return Documents(all.begin(), all.end());
    }

    std::shared_ptr<Project> m_project = ProjectRegistry::create();
};

/// Takes a second document out while the registry tells it of the first one's removal.
class RemovingObserver : public DocumentRegistryObserver {
public:
    RemovingObserver(const Document* trigger, std::shared_ptr<Document> other)
        : m_trigger(trigger), m_other(std::move(other))
    {
    }

    void beforeDeleteDocument(Document* document) override
    {
        if (document == m_trigger && m_other) {
            DocumentRegistry::remove(std::exchange(m_other, nullptr));
        }
    }

private:
    const Document* m_trigger;
    std::shared_ptr<Document> m_other;
};

}  // namespace

TEST_F(DocumentRegistryListTest, InsertsMovesAndRemovalsKeepTheOrder)
{
    const auto a = text(L"a");
    const auto b = text(L"b");
    const auto c = text(L"c");
    DocumentRegistry::insert(a, -1, m_project, false);
    DocumentRegistry::insert(c, 1000, m_project, false);
    DocumentRegistry::insert(b, DocumentRegistry::getIndex(c), m_project, false);
    // A listed document is not listed twice, wherever it is asked for.
    DocumentRegistry::insert(a, 0, m_project, false);
    DocumentRegistry::insert(b, -1, m_project, false);
    EXPECT_EQ(listed(), (Documents{a, b, c}));
    EXPECT_EQ(DocumentRegistry::getIndex(c), DocumentRegistry::getIndex(b) + 1);
    EXPECT_EQ(DocumentRegistry::getSuccessor(a), b);
    EXPECT_EQ(DocumentRegistry::getSuccessor(c), nullptr);
    EXPECT_EQ(DocumentRegistry::getDocument(b.get()), b);

    DocumentRegistry::moveBefore(c, a);
    EXPECT_EQ(listed(), (Documents{c, a, b}));
    DocumentRegistry::moveBefore(c, nullptr);
    EXPECT_EQ(listed(), (Documents{a, b, c}));

    DocumentRegistry::remove(b);
    EXPECT_EQ(listed(), (Documents{a, c}));
    EXPECT_EQ(DocumentRegistry::getIndex(b), -1);
    EXPECT_EQ(DocumentRegistry::getDocument(b.get()), nullptr);
    EXPECT_EQ(DocumentRegistry::getSuccessor(b), nullptr);
    // An unlisted document neither moves nor leaves anything.
    DocumentRegistry::moveBefore(b, a);
    DocumentRegistry::remove(b);
    EXPECT_EQ(listed(), (Documents{a, c}));
    // Once out it may come back.
    DocumentRegistry::insert(b, 0, m_project, false);
    EXPECT_EQ(listed(), (Documents{b, a, c}));
}

TEST_F(DocumentRegistryListTest, AnObserverThatRemovesAnotherDocumentLeavesTheRestListed)
{
    const auto a = text(L"a");
    const auto b = text(L"b");
    const auto c = text(L"c");
    for (const auto& document : {a, b, c}) {
        DocumentRegistry::insert(document, -1, m_project, false);
    }
    RemovingObserver observer(a.get(), c);
    DocumentRegistry::enregisterObserver(observer, false);
    DocumentRegistry::remove(a);
    EXPECT_EQ(listed(), (Documents{b}));

    // Closing the project: the first document's removal takes the last one with it.
    const auto d = text(L"d");
    DocumentRegistry::insert(c, -1, m_project, false);
    DocumentRegistry::insert(d, -1, m_project, false);
    RemovingObserver closing(b.get(), d);
    DocumentRegistry::enregisterObserver(closing, false);
    DocumentRegistry::clear(m_project);
    EXPECT_TRUE(DocumentRegistry::getAllDocuments(m_project).empty());
    EXPECT_EQ(DocumentRegistry::getIndex(c), -1);
    DocumentRegistry::deregisterObserver(closing);
    DocumentRegistry::deregisterObserver(observer);
}
