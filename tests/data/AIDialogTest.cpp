/*
 * Checks dialogs made through AIDialogRegistry: the links between a dialog and its documents, when
 * a rename is announced, how a free title is found, and hashing of names outside ASCII. The
 * fixture counts MODIFIED signals in m_modified through a connection that is opened before the
 * test body runs.
 */
#include "data/AIDialog.h"

#include "data/Project.h"
#include "data/ProjectRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class AIDialogTest : public ::testing::Test {
protected:
    AIDialogTest()
    {
        m_connection = AIDialogRegistry::actions.signal(AIDialogAction::MODIFIED)
                           .connect([this](AIDialogActionData) {
                               ++m_modified;
                               return SlotResult::NEXT_SLOT;
                           });
    }
    // The slot captures this and the registry's signal outlives the fixture, so it has to be
    // disconnected here.
    ~AIDialogTest() override { m_connection.disconnect(); }

    std::shared_ptr<Project> m_project = ProjectRegistry::create();
    int m_modified = 0;
    boost::signals2::connection m_connection;
};

}  // namespace

TEST_F(AIDialogTest, DocumentsReferBackWithoutKeepingTheDialogAlive)
{
    auto dialog = AIDialogRegistry::create(L"d", m_project, -1, false);
    const auto original = dialog->getOriginal();
    const auto promptProject = dialog->getUserPrompt()->getProject();
    EXPECT_EQ(original->getDialogReference(), dialog);
    EXPECT_EQ(promptProject->getProjectType(), ProjectType::AIDIALOG_PROMPT);
    EXPECT_EQ(dialog->getTexts().size(), 2u);
    EXPECT_EQ(dialog->findInternalDocumentById(dialog->getUserPrompt()->getId()),
              dialog->getUserPrompt());
    EXPECT_EQ(dialog->findInternalDocumentById(dialog->getId()), nullptr);

    AIDialogRegistry::remove(dialog);
    // The registry's hold is gone and reset() drops the test's own; original and promptProject are
    // still held, so expiry proves that they refer back weakly.
    std::weak_ptr<AIDialog> gone = dialog;
    dialog.reset();
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(original->getDialogReference(), nullptr);
}

TEST_F(AIDialogTest, RenameNotifiesOnlyOnChange)
{
    auto dialog = AIDialogRegistry::create(L"d", m_project, -1, false);
    dialog->setName(L"d");
    EXPECT_EQ(m_modified, 0);
    dialog->setName(L"e");
    EXPECT_EQ(m_modified, 1);
    AIDialogRegistry::clear(m_project);
}

TEST_F(AIDialogTest, TestTitleFindsTheFirstFreeName)
{
    for (const wchar_t* name : {L"A", L"A_1", L"a"}) {
        AIDialogRegistry::create(name, m_project, -1, false);
    }
    // A and A_1 are taken, so the suffix counts on to 2.
    EXPECT_EQ(AIDialogRegistry::testTitle(L"A", m_project), L"A_2");
    EXPECT_EQ(AIDialogRegistry::testTitle(L"B", m_project), L"B");
    AIDialogRegistry::clear(m_project);
}

TEST_F(AIDialogTest, HashDoesNotDependOnTheLocale)
{
    AIDialog one(L"\u00fc\u4e2d");
    // The names differ in their last character alone, so a hash that lost non-ASCII text would
    // make them equal.
    AIDialog two(L"\u00fc\u4e2e");
    EXPECT_NE(one.hashCode(), two.hashCode());
}
