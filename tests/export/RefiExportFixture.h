/*
 * Builds the sample project that the export tests share and offers two ways to validate the XML
 * made from it. The constructor of RefiSampleProject works in a fixed order: codes and their
 * memos, the texts, the codings and the comment, then the groups. Passages are placed by searching
 * the finished content, so the texts must have their timestamps and speaker marks before that.
 * Tests rely on exact counts, names and positions in this project, so additions belong in the
 * single test that needs them.
 */
#pragma once

#include "commands/CommandRegistry.h"
#include "commands/SpeakerDetection.h"
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/DocumentRegistry.h"
#include "data/Group.h"
#include "data/GroupRegistry.h"
#include "data/Memo.h"
#include "data/PassageRegistry.h"
#include "data/PersonRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "import/Q7SchemaResolver.h"
#include "import/XmlLoader.h"
#include "support/Prerequisite.h"
#include "support/TempDir.h"
#include "utils/Converter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

/// A small project with every kind of item the REFI-QDA exchange carries: a code tree with
/// colours and memos, a text with paragraphs, an astral character, a timestamp and a speaker,
/// codings, a comment with a memo, text memos (one empty) and groups.
struct RefiSampleProject {
    // The sign that holds the place of a timestamp in a text's content. The content is created
    // with the sign in it, and bulkInsertTimestamps then supplies the time for that position.
    static constexpr wchar_t TS = 62581;

    std::shared_ptr<Project> project = ProjectRegistry::create();
    std::shared_ptr<Code> parent;
    std::shared_ptr<Code> child;
    std::shared_ptr<Code> other;
    std::shared_ptr<Text> text;
    std::shared_ptr<Text> second;
    std::shared_ptr<Group> group;

    RefiSampleProject()
    {
        CommandRegistry::createCommandStack(project);
        // Parent and Other take places 0 and 1 below the root code. A test that adds its own
        // top-level codes finds them from place 2 on.
        parent = code(project->getRootCode(), L"Parent \u00e4", "#FF0000");
        child = code(parent, L"Child", "#00A0FF");
        other = code(project->getRootCode(), L"Other", "#123456");
        memo(parent, L"memo A\u2029line two");
        memo(parent, L"memo B");
        memo(other, L"");

        // "Anna: " becomes a speaker mark; the timestamp sign stands before " Later".
        text = DocumentRegistry::createText(L"Interview",
                                            L"Anna: hello world\u2029Smile \U0001F600 here\u2029" +
                                                std::wstring(1, TS) + L" Later text",
                                            {0, 18, 31}, project);
        DocumentRegistry::insert(text, -1, project, false);
        // Position 31 counts the content as created: the first line with its separator takes 0 to
        // 17, the second 18 to 30. This has to run before the speaker detection, which shrinks the
        // six characters of "Anna: " to one mark and so moves the sign to 26.
        text->bulkInsertTimestamps({{31, Timestamp(62000)}});
        SpeakerDetection::detectAndInsertPersons(text, 3, nullptr);
        // A memo is a document itself, so it can carry a coding of its own.
        coding(memo(text, L"text memo"), L"memo", child);
        memo(text, L"");
        second = DocumentRegistry::createText(L"Second", L"Just one line", {0}, project);
        DocumentRegistry::insert(second, -1, project, false);

        coding(text, L"hello", parent);
        coding(text, L"world", child);
        coding(text, L"\U0001F600 here", other);
        coding(text, L"Later", parent);
        coding(second, L"one", child);
        // The comment starts with an empty memo list and gets its memo through the same helper as
        // codes, texts and groups do.
        auto comment = std::make_shared<Comment>(text, find(text, L"Smile"),
                                                 std::vector<std::shared_ptr<Memo>>{});
        memo(comment, L"about the smile");
        PassageRegistry::insert(comment, false);

        group = GroupRegistry::create(L"Group", project, -1, false);
        group->add(text);
        group->add(parent);
        memo(group, L"group memo");
        GroupRegistry::create(L"Empty", project, -1, false);
    }
    // Runs even when a failed ASSERT leaves the test early, so the project does not stay in the
    // registry for later tests.
    ~RefiSampleProject() { ProjectRegistry::remove(project); }

    static std::shared_ptr<Code> code(const std::shared_ptr<Code>& parent, const std::wstring& name,
                                      const std::string& colour)
    {
        CodeRegistry::create(parent, name, -1, false);
        // The new code is fetched through getRecent, so nothing may create another code between
        // these two calls.
        auto made = CodeRegistry::getRecent();
        made->setColour(colour);
        return made;
    }

    std::shared_ptr<Memo> memo(const std::shared_ptr<Memoable>& owner, const std::wstring& content)
    {
        std::wstring body = content;
        std::vector<int> starts{0};
        for (std::size_t i = 0; i < body.size(); ++i) {
            if (body[i] == 0x2029) {
                starts.push_back(static_cast<int>(i + 1));
            }
        }
        auto made = DocumentRegistry::createMemo(owner, body, starts);
        DocumentRegistry::insert(made, -1, project, false);
        owner->addMemo(made);
        return made;
    }

    // Finds the first occurrence only, so part should be unique or its first place the wanted one.
    // The result holds a start and a length, not an end: "hello" in the finished interview gives 1
    // and 5, behind the speaker mark. A part that does not occur fails the test.
    static Range find(const std::shared_ptr<Document>& document, const std::wstring& part)
    {
        const std::size_t at = document->getContent().find(part);
        EXPECT_NE(at, std::wstring::npos);
        return Range(static_cast<int>(at), static_cast<int>(part.size()));
    }

    static void coding(const std::shared_ptr<Document>& document, const std::wstring& part,
                       const std::shared_ptr<Code>& code)
    {
        PassageRegistry::insert(std::make_shared<Coding>(document, find(document, part), code),
                                false);
    }
};

/// Validates XML text against the built-in grammars.
inline bool validatesBuiltIn(const std::string& xml)
{
    Q7SchemaResolver resolver;
    // Pairs of namespace and schema name, separated by blanks. Both pairs are given, so the same
    // function serves project documents and code books.
    const std::string locations = "urn:QDA-XML:project:1.0 Project.xsd urn:QDA-XML:codebook:1.0 "
                                  "Codebook.xsd";
    XmlLoader loader(resolver, locations.c_str());
    return loader.importString(xml, true);
}

/// Runs xmllint on the file against the grammar text; skips the test when xmllint is missing.
#define EXPECT_XMLLINT_VALID(dir, file, grammar)                                                   \
    do {                                                                                           \
        if (std::system("command -v xmllint >/dev/null 2>&1") != 0) {                              \
            Q7_SKIP_WITHOUT_PREREQUISITE() << "xmllint is not installed";                          \
        }                                                                                          \
        const auto schema = (dir).writeFile("schema.xsd", std::string(grammar));                   \
        const std::string command =                                                                \
            "xmllint --noout --schema '" + schema.string() + "' '" + (file).string() + "' 2>&1";   \
        EXPECT_EQ(std::system(command.c_str()), 0) << command;                                     \
    } while (false)
