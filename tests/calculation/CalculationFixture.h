/*
 * Gives table tests a project to calculate on and a counter for the signals that a table sends.
 * The constructor puts its own text table into the global languagePrefs, creates a project with a
 * command stack and makes it the active one; the destructor takes this back. In between, the
 * helpers run commands against the registries and hand out the created objects, which a test then
 * puts into a filter and compares by id. Project, registries and languagePrefs are shared state,
 * so set-up and tear-down have to mirror each other.
 */
#pragma once

#include "calculation/TableData.h"
#include "commands/CodeCommand.h"
#include "commands/CommandRegistry.h"
#include "commands/DocumentCommand.h"
#include "commands/GroupCommand.h"
#include "commands/PassageCommand.h"
#include "data/Code.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/DocumentRegistry.h"
#include "data/Group.h"
#include "data/Passage.h"
#include "data/PassageRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/TableCellTypes.h"
#include "data/Text.h"
#include "lang/TextTables.h"
#include "settings/PreferenceManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

/// Counts the `CHANGED` signals of a calculation.
class ChangeCounter {
public:
    // The table gets a plain pointer to this counter and nothing here disconnects it, so the table
    // must not signal once the counter is gone. Declare the counter after the table.
    explicit ChangeCounter(TableData& table)
    {
        table.connectRelationalDataAction(RelationalDataAction::CHANGED, &ChangeCounter::changed,
                                          this);
    }
    SlotResult changed(RelationalDataActionSlotData /*data*/)
    {
        ++count;
        return SlotResult::NEXT_SLOT;
    }
    int count = 0;
};

/// An active project with the English text table, and helpers that change it through undoable
/// commands as the program does.
class CalculationFixture : public ::testing::Test {
protected:
    CalculationFixture() : m_texts("lang"), m_previousTexts(languagePrefs)
    {
        const preferenceMap table = buildTextTable("en");
        for (auto it = table.begin(); it != table.end(); ++it) {
            m_texts.Add(it->first, it->second, false);
        }
        // The global now points to a member, so it is valid only while this fixture lives.
        languagePrefs = &m_texts;
        m_project = ProjectRegistry::create();
        // undo() and redo() need a stack for the project, so one is made unless creating the
        // project already did.
        if (!CommandRegistry::findCommandStack(m_project)) {
            CommandRegistry::createCommandStack(m_project);
        }
        Project::setActiveProject(m_project);
    }
    ~CalculationFixture() override
    {
        // The project is deactivated before it is removed. languagePrefs is put back before the
        // members, and with them m_texts, are destroyed.
        Project::setActiveProject(nullptr);
        ProjectRegistry::remove(m_project);
        languagePrefs = m_previousTexts;
    }

    // The default length lets ranges up to position 200 fit. The new text is fetched as the
    // registry's most recent document, so nothing may create another one in between.
    std::shared_ptr<Text> text(const std::wstring& name, int length = 200)
    {
        DocumentCommand::createNewTextCommand(name, std::wstring(length, L'x'), {}, nullptr,
                                              m_project)
            ->execute();
        return std::dynamic_pointer_cast<Text>(DocumentRegistry::getRecent());
    }
    std::shared_ptr<Code> code(const std::wstring& name,
                               const std::shared_ptr<Code>& parent = nullptr)
    {
        auto command =
            CodeCommand::createNewCodeCommand(name, parent ? parent : m_project->getRootCode(), -1);
        command->execute();
        return command->getCreatedCode();
    }
    // Takes an end position where Range takes a length: 20 and 30 become Range(20, 10).
    std::shared_ptr<Coding> coding(const std::shared_ptr<Document>& document, int start, int end,
                                   const std::shared_ptr<Code>& code)
    {
        return PassageCommand::executeNewCoding(document, Range(start, end - start), code);
    }
    std::shared_ptr<Coding> coding(const std::shared_ptr<Text>& text, int start, int end,
                                   const std::shared_ptr<Code>& code)
    {
        // Without the cast this overload would match again and call itself without end.
        return coding(std::static_pointer_cast<Document>(text), start, end, code);
    }
    std::shared_ptr<Group> group(const std::wstring& name,
                                 const std::vector<std::shared_ptr<Text>>& members)
    {
        auto command = GroupCommand::createNewGroupCommand(name, m_project, -1);
        command->execute();
        auto made = command->getGroup();
        for (const auto& member : members) {
            GroupCommand::createInsertToGroupCommand(made, member)->execute();
        }
        return made;
    }
    void undo() { CommandRegistry::undo(m_project); }
    void redo() { CommandRegistry::redo(m_project); }

    /// A filter whose rows are `rows` (texts and groups, in this order) and columns `codes`.
    static TableFilterData filter(const std::vector<std::shared_ptr<Text>>& texts,
                                  const std::vector<std::shared_ptr<Group>>& groups,
                                  const std::vector<std::shared_ptr<Code>>& codes)
    {
        FilterData data;
        FilterData::Texts textList(texts.begin(), texts.end());
        FilterData::Groups groupList(groups.begin(), groups.end());
        data.setTexts(textList);
        data.setGroups(groupList);
        data.setCodes(FilterData::Codes(codes.begin(), codes.end()));
        return TableFilterData(data);
    }

    /// The ids of the cell's passages.
    static std::vector<int> passageIds(TableData& table, int column, int row)
    {
        std::vector<int> ids;
        for (const auto& passage : table.getPassages(column, row)) {
            // The cast to a reference throws if a passage is no DataItem. The order of getPassages
            // is kept, so tests can compare sequences.
            ids.push_back(dynamic_cast<DataItem&>(*passage).getId());
        }
        return ids;
    }

    PreferenceManager m_texts;
    PreferenceManager* m_previousTexts;
    std::shared_ptr<Project> m_project;
};
