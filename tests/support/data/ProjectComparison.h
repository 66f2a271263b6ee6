#pragma once

#include <gtest/gtest.h>

#include <memory>

class Project;

/// What `projectsEqual` leaves out. By default everything is compared.
struct ProjectComparisonOptions {
    /// Compare the created and modified times of items (to the second).
    bool times = true;
};

/// Compares two projects item by item: texts with their content, paragraphs, styles, timestamps,
/// speaker marks, media record and time offset; memos and AI impulses; codes with their tree,
/// colours and memos; codings, comments and meta-information ranges with their ranges; meta
/// information; groups and their members; persons; AI dialogs with their documents; the memos of
/// the two special codes. Items are matched by their order in the registries and by their names,
/// never by identity, so a copy, a snapshot and a project read back from a file can all be
/// compared with their source. The project's type, state, version and the prompt documents of AI
/// dialogs (which are never saved) are not compared. The failure message names the first
/// difference.
testing::AssertionResult projectsEqual(const std::shared_ptr<Project>& expected,
                                       const std::shared_ptr<Project>& actual);
testing::AssertionResult projectsEqual(const std::shared_ptr<Project>& expected,
                                       const std::shared_ptr<Project>& actual,
                                       const ProjectComparisonOptions& options);
