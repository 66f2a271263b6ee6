/*
 * Sets up a project with one 200-character text, which row tests can fill with codes and codings.
 * The constructor makes the text and inserts it, addCode hangs codes into the project's code tree,
 * and addCodings places one-character passages along the text. m_next carries the next free
 * position across calls.
 */
#pragma once

#include "data/Code.h"
#include "data/Coding.h"
#include "data/DocumentRegistry.h"
#include "data/PassageRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"

#include <memory>
#include <string>

/// A project with one text, and helpers that add codes and codings to it.
class ProjectFixture {
public:
    ProjectFixture()
    {
        m_text =
            DocumentRegistry::createText(L"Interview", std::wstring(200, L'x'), {0}, m_project);
        DocumentRegistry::insert(m_text, -1, m_project, false);
    }
    ~ProjectFixture() { PassageRegistry::bulkClear(m_project); }
    ProjectFixture(const ProjectFixture&) = delete;
    ProjectFixture& operator=(const ProjectFixture&) = delete;

    /// A code at the end of `parent`'s children (the top level without one).
    std::shared_ptr<Code> addCode(const std::wstring& name,
                                  const std::shared_ptr<Code>& parent = nullptr)
    {
        const std::shared_ptr<Code>& under = parent ? parent : m_project->getRootCode();
        auto code = Code::create(name, under);
        code->setParent(under);
        under->addChild(code, -1);
        return code;
    }

    void addCodings(const std::shared_ptr<Code>& code, int count)
    {
        for (int i = 0; i < count; ++i) {
            // Passages never share a position: after 3 codings for one code and 2 for another,
            // they cover 0 to 2 and 3 to 4. The text has room for 200.
            PassageRegistry::insert(PassageRegistry::create(m_text, Range(m_next++, 1), code),
                                    false);
        }
    }

    std::shared_ptr<Project> m_project = ProjectRegistry::create();
    std::shared_ptr<Text> m_text;
    int m_next = 0;
};
