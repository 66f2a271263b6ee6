#pragma once

#include "data/Document.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "gui/editor/Block.h"

#include <boost/filesystem/operations.hpp>
#include <wx/init.h>

#include <memory>

/// What a view export benchmark holds: a project of its own, the chain of blocks the view's
/// editor would show, and a new folder in the temporary folder for the document, removed with
/// everything in it at the end.
struct ViewBenchFixture {
    /// `pattern` names the folder as `boost::filesystem::unique_path` takes it.
    explicit ViewBenchFixture(const char* pattern)
        : folder(boost::filesystem::temp_directory_path() / boost::filesystem::unique_path(pattern))
    {
        boost::filesystem::create_directories(folder);
    }
    ~ViewBenchFixture()
    {
        Block::deleteAllBlock(head);
        ProjectRegistry::remove(project);
        boost::system::error_code error;
        boost::filesystem::remove_all(folder, error);
    }
    ViewBenchFixture(const ViewBenchFixture&) = delete;
    ViewBenchFixture& operator=(const ViewBenchFixture&) = delete;

    /// Appends a block of `length` characters at `start` of `document` to the chain, in the
    /// group of `leader` (a group of its own when null).
    Block* link(const std::shared_ptr<Document>& document, int start, int length, Block* leader)
    {
        Block* b = new Block(document, start, length, 3, nullptr, nullptr, false, 0, 2, 4, 6);
        b->setGroupLeader(leader != nullptr ? leader : b);
        if (tail == nullptr) {
            head = b;
        } else {
            tail->setNextBlock(b);
            b->setPrevBlock(tail);
        }
        tail = b;
        return b;
    }

    wxInitializer wx;
    boost::filesystem::path folder;
    std::shared_ptr<Project> project = ProjectRegistry::create();
    Block* head = nullptr;
    Block* tail = nullptr;
};
