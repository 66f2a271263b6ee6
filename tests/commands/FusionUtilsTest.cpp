/*
 * Runs FusionUtils against real codes and documents. The fixture hangs three codes under a
 * project's root code, and its helpers fill them with memos and impulses by executing document
 * commands. The merge tests compare the target code's entries as one compact string, while the
 * restore test displaces and then deletes a memo and checks its registration and its place.
 */
#include "commands/FusionUtils.h"

#include "commands/CommandRegistry.h"
#include "commands/DocumentCommand.h"
#include "data/Code.h"
#include "data/DocumentRegistry.h"
#include "data/Memo.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"

#include <gtest/gtest.h>

#include <cwctype>
#include <memory>
#include <string>

namespace {

class FusionUtilsTest : public ::testing::Test {
protected:
    FusionUtilsTest()
    {
        if (!CommandRegistry::findCommandStack(m_project)) {
            CommandRegistry::createCommandStack(m_project);
        }
        for (auto* code : {&m_first, &m_second, &m_target}) {
            *code = Code::create(L"c", m_project->getRootCode());
            m_project->getRootCode()->addChild(*code, -1);
        }
    }

    // Nothing that registers another document may come between execute and getRecent, since the
    // new memo is fetched as the most recent one.
    std::shared_ptr<Memo> memo(const std::shared_ptr<Code>& owner, const std::wstring& text)
    {
        DocumentCommand::createNewMemoCommand(owner, text, {0})->execute();
        return std::dynamic_pointer_cast<Memo>(DocumentRegistry::getRecent());
    }

    std::shared_ptr<Memo> impuls(const std::shared_ptr<Code>& owner, const std::wstring& text)
    {
        DocumentCommand::createNewImpulsCommand(owner, text, {0})->execute();
        return std::dynamic_pointer_cast<Memo>(DocumentRegistry::getRecent());
    }

    /// The target's entries: "m" or "i" for the kind, then the paragraphs that hold text.
    std::wstring target() const
    {
        std::wstring result;
        for (const auto& entry : m_target->getMemos(TypeFilter<Memo>())) {
            const bool isImpuls = entry->getTagValue() == DataItemType::AI_IMPULS;
            result += isImpuls ? L"i(" : L"m(";
            const std::wstring& content = entry->getContent();
            // Parts are sought in this fixed order, so text with c before a still yields "ac". The
            // digit check keeps "i1" from matching the start of "i12".
            for (const std::wstring part : {L"a", L"b", L"c", L"i1", L"i2"}) {
                const auto at = content.find(part);
                if (at != std::wstring::npos &&
                    (at + part.size() == content.size() || !iswdigit(content[at + part.size()]))) {
                    result += part;
                }
            }
            result += L")";
        }
        return result;
    }

    // Initialized before the constructor body runs, which already needs the project.
    std::shared_ptr<Project> m_project = ProjectRegistry::create();
    std::shared_ptr<Code> m_first;
    std::shared_ptr<Code> m_second;
    std::shared_ptr<Code> m_target;
};

}  // namespace

TEST_F(FusionUtilsTest, MemosPairWithMemosAndImpulsesWithImpulses)
{
    auto a = memo(m_first, L"a");
    auto i1 = impuls(m_first, L"i1");
    auto b = memo(m_first, L"b");
    auto i2 = impuls(m_second, L"i2");
    auto c = memo(m_second, L"c");
    // Position within a kind decides the pairing: c is second in its list but its first plain
    // memo, so it joins a. With no partner left, b gets an entry of its own.
    FusionUtils::mergeMemos(m_target, {a, i1, b}, {i2, c});
    EXPECT_EQ(target(), L"m(ac)i(i1i2)m(b)");
    // The sources stay with their owners.
    EXPECT_EQ(m_first->getMemos(TypeFilter<Memo>()).size(), 3u);
    EXPECT_EQ(m_second->getMemos(TypeFilter<Memo>()).size(), 2u);
}

TEST_F(FusionUtilsTest, LeftOversOfTheSecondListGetTheirOwnMemo)
{
    auto c = memo(m_second, L"c");
    FusionUtils::mergeMemos(m_target, {}, {c});
    EXPECT_EQ(target(), L"m(c)");
}

TEST_F(FusionUtilsTest, RestoreCreatedMemoPutsARegisteredMemoBack)
{
    auto first = memo(m_target, L"a");
    auto second = memo(m_target, L"b");
    ASSERT_EQ(m_target->indexOfMemo(first), 0);
    FusionUtils::CreatedMemo record{first, DocumentRegistry::getIndex(first), m_target, 0};
    m_target->removeMemo(first);
    m_target->addMemo(first);
    ASSERT_EQ(m_target->indexOfMemo(first), 1);
    FusionUtils::restoreCreatedMemo(record, m_project);
    EXPECT_EQ(m_target->indexOfMemo(first), 0);
    EXPECT_EQ(m_target->indexOfMemo(second), 1);

    DocumentCommand::createDeleteDocumentCommand(first)->execute();
    ASSERT_EQ(DocumentRegistry::getIndex(first), -1);
    // The memo is no longer registered, so the same record must now bring back its registration as
    // well as place 0.
    FusionUtils::restoreCreatedMemo(record, m_project);
    EXPECT_GE(DocumentRegistry::getIndex(first), 0);
    EXPECT_EQ(m_target->indexOfMemo(first), 0);

    // A record without memo or owner must be tolerated; returning normally is the whole check.
    FusionUtils::restoreCreatedMemo(FusionUtils::CreatedMemo{}, m_project);
}
