#pragma once

#include <gtest/gtest.h>

#include <memory>

class Project;

/// Compares two projects item by item: texts with their content, paragraphs, styles, timestamps,
/// speaker marks and media; memos; codes with their tree, colours and memos; codings, comments
/// and meta information with their ranges; groups and their members; persons; AI dialogs with
/// their documents; special-code memos. Items are matched by their order in the registries and
/// by their names, never by identity, so a copy, a snapshot and a project read back from a file
/// can all be compared with their source. The failure message names the first difference.
testing::AssertionResult projectsEqual(const std::shared_ptr<Project>& expected,
                                       const std::shared_ptr<Project>& actual);
