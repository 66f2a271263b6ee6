/*
 * Builds a project with speaker texts through real commands and reads the outcome back as plain
 * values that a test can compare. A test makes a text first, adds persons to it and then gives
 * them ranges, since each step needs the object the one before returned. The readers take their
 * values from the registries, not from the fixture, so they show the state after an undo or redo
 * as well. All of it hangs on one project, whose command stack the fixture ensures and which it
 * removes at the end.
 */
#pragma once

#include "commands/CommandRegistry.h"
#include "commands/CommandStack.h"
#include "commands/DocumentCommand.h"
#include "commands/PersonCommand.h"
#include "commands/PersonRangeSteps.h"
#include "data/DocumentRegistry.h"
#include "data/MetaInfo.h"
#include "data/MetaInfoRange.h"
#include "data/MetaInfoRegistry.h"
#include "data/PassageRegistry.h"
#include "data/Person.h"
#include "data/PersonRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

/// Transcripts written in a short notation for speaker tests: '|' stands for the paragraph
/// sign, '@' for the speaker mark and '#' for the timestamp placeholder.
class SpeakerTexts : public ::testing::Test {
public:
    using Speakers = std::vector<std::pair<std::wstring, Range>>;

protected:
    SpeakerTexts()
    {
        // Undo and redo need a stack for the project; one that exists already is kept, so its
        // history is not replaced.
        if (!CommandRegistry::findCommandStack(m_project)) {
            CommandRegistry::createCommandStack(m_project);
        }
    }
    ~SpeakerTexts() override { ProjectRegistry::remove(m_project); }

    // Replaces one character by one, so an offset counted in the notation is also the offset in
    // the content.
    static std::wstring expand(const std::wstring& notation)
    {
        std::wstring out = notation;
        for (wchar_t& c : out) {
            c = c == L'|'   ? wchar_t(0x2029)
                : c == L'@' ? wchar_t(62582)
                : c == L'#' ? wchar_t(62581)
                            : c;
        }
        return out;
    }
    // Reverse of expand() for readable comparisons. A literal '|', '@' or '#' in the content
    // passes unchanged and can't be told from a converted sign.
    static std::wstring notation(const std::wstring& content)
    {
        std::wstring out = content;
        for (wchar_t& c : out) {
            c = c == wchar_t(0x2029)  ? L'|'
                : c == wchar_t(62582) ? L'@'
                : c == wchar_t(62581) ? L'#'
                                      : c;
        }
        return out;
    }

    /// A registered text of the project with the content in notation.
    std::shared_ptr<Text> makeText(const std::wstring& content, const std::wstring& title = L"T")
    {
        const std::wstring expanded = expand(content);
        // A paragraph starts at 0 and after each sign: "ab|c" gives 0 and 3. A sign at the very
        // end adds a start equal to the content length, and empty content still has the start 0.
        std::vector<int> starts{0};
        for (std::size_t i = 0; i < expanded.size(); ++i) {
            if (expanded[i] == wchar_t(0x2029)) {
                starts.push_back(static_cast<int>(i) + 1);
            }
        }
        DocumentCommand::createNewTextCommand(title, expanded, starts, nullptr, m_project)
            ->execute();
        // The command hands back no text, so it is fetched as the latest registered document; this
        // must directly follow the execution. The result is null if that document is not a Text.
        return std::dynamic_pointer_cast<Text>(DocumentRegistry::getRecent());
    }
    std::shared_ptr<Person> addPerson(const std::shared_ptr<Document>& doc,
                                      const std::wstring& name)
    {
        PersonCommand::createNewPersonCommand(name, doc)->execute();
        return PersonRegistry::getRecent(doc->getProject());
    }
    /// Gives the person the range (as the step builders do: up to the next speaker or the end).
    static void speak(const std::shared_ptr<Person>& person, const std::shared_ptr<Document>& doc,
                      int start, int length = 0)
    {
        PersonRangeSteps::executeInsertPersonRange(person, doc, Range(start, length),
                                                   MergeIntent{0, 0});
    }
    /// The speaker ranges as (name, range); reports overlapping ranges and ranges beyond the
    /// content.
    static Speakers speakers(const std::shared_ptr<Document>& doc)
    {
        Speakers out;
        int lastEnd = 0;
        // The overlap check compares neighbours and so relies on ranges in ascending order.
        // Touching ranges pass: after one ending at 5, a start of 5 is fine and 4 is reported. A
        // failed check doesn't end the loop, so the list is still complete.
        for (const auto& range : PersonRegistry::getSpeakerRanges(doc)) {
            EXPECT_GE(range->getStart(), lastEnd) << "overlapping speaker ranges";
            EXPECT_LE(range->getEnd(), doc->getContentLength())
                << "speaker range beyond the content";
            lastEnd = range->getEnd();
            const auto person =
                std::static_pointer_cast<PersonMetaInfo>(range->getMetaInfo())->getPerson();
            out.emplace_back(person->getName(), range->getRange());
        }
        return out;
    }
    static std::vector<std::wstring> names(const std::shared_ptr<Document>& doc)
    {
        std::vector<std::wstring> out;
        for (const auto& person : PersonRegistry::getPersons(doc)) {
            out.push_back(person->getName());
        }
        return out;
    }
    // Counts over the whole project, while names() looks at one document.
    int personMetaInfos() const
    {
        int count = 0;
        for (const auto& item : MetaInfoRegistry::getAllItems(m_project)) {
            count += item->getTagValue() == MetaInfoType::PERSON_META_INFO ? 1 : 0;
        }
        return count;
    }
    void undo() { CommandRegistry::undo(m_project); }
    void redo() { CommandRegistry::redo(m_project); }

    std::shared_ptr<Project> m_project = ProjectRegistry::create();
};
