#pragma once

#include "commands/CommandRegistry.h"
#include "commands/DocumentCommand.h"
#include "commands/PersonCommand.h"
#include "commands/PersonRangeSteps.h"
#include "data/DataLock.h"
#include "data/DataLockRegistry.h"
#include "data/DocumentRegistry.h"
#include "data/Person.h"
#include "data/PersonRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/StyleList.h"
#include "data/Text.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

/// A project with a command stack, texts made in it, the English status texts, and helpers to
/// read styles and locks back.
class AIDocumentFixture : public ::testing::Test {
protected:
    AIDocumentFixture()
    {
        m_savedTable = languagePrefs;
        languagePrefs = &m_table;
        for (const auto& [key, value] :
             {std::pair{"AI_TEMP_PROCESSING_RESPONSE", "[Processing response...]"},
              std::pair{"AI_TEMP_THINKING", "[Thinking...]"},
              std::pair{"AI_TEMP_WAITING_FOR_RESPONSE", "[Waiting for response...]"}}) {
            m_table.Add(key, value, false);
        }
        CommandRegistry::createCommandStack(project);
    }
    ~AIDocumentFixture() override
    {
        DataLockRegistry::bulkClear();
        CommandRegistry::removeCommandStack(project);
        ProjectRegistry::remove(project);
        languagePrefs = m_savedTable;
    }

    /// A registered text holding `content` (paragraph signs as given).
    std::shared_ptr<Text> textOf(const std::wstring& content)
    {
        std::vector<int> starts{0};
        for (std::size_t i = 0; i < content.size(); ++i) {
            if (content[i] == PAR_CHAR) {
                starts.push_back(static_cast<int>(i) + 1);
            }
        }
        auto text = DocumentRegistry::createText(L"T", content, starts, project);
        DocumentRegistry::insert(text, -1, project, false);
        return text;
    }

    /// Gives `range` of the text to a person of that name (made when the text has none).
    std::shared_ptr<Person> speaks(const std::shared_ptr<Text>& text, const std::wstring& name,
                                   Range range)
    {
        std::shared_ptr<Person> person;
        for (const auto& candidate : PersonRegistry::getPersons(text)) {
            if (candidate->getName() == name) {
                person = candidate;
            }
        }
        if (!person) {
            PersonCommand::createNewPersonCommand(name, text)->fireAndForget();
            person = PersonRegistry::getRecent(project);
        }
        PersonRangeSteps::executeInsertPersonRange(person, text, range, MergeIntent{0, 0});
        return person;
    }

    /// The styles of each character as digits of their bit sets ("0" plain, "1" bold, ...), in
    /// hexadecimal, one per character.
    static std::string stylesOf(const std::shared_ptr<Document>& document)
    {
        std::string result;
        for (int i = 0; i < document->getContentLength(); ++i) {
            const int bits = static_cast<int>(document->getStyles().getStyle(i));
            result += "0123456789abcdefghijklmnopqrstuv"[bits & 31];
        }
        return result;
    }

    static bool styleLocked(const std::shared_ptr<Document>& document, Range range)
    {
        return DataLockRegistry::testLock(StyleRangeLock(document->getId(), range));
    }

    bool canUndo() const { return CommandRegistry::canUndo(project); }

    std::shared_ptr<Project> project = ProjectRegistry::create();

private:
    PreferenceManager m_table{"lang"};
    PreferenceManager* m_savedTable = nullptr;
};
