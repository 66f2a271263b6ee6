#pragma once

#include "data/Document.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "export/views/BlockChains.h"

#include <boost/filesystem/operations.hpp>
#include <wx/init.h>

#include <memory>

/// What a view export benchmark holds: a project of its own, the chain of blocks the view's
/// editor would show (as the exporters' tests build them), and a new folder in the temporary folder
/// for the document, removed with everything in it at the end.
struct ViewBenchFixture {
    /// `pattern` names the folder as `boost::filesystem::unique_path` takes it.
    explicit ViewBenchFixture(const char* pattern)
        : folder(boost::filesystem::temp_directory_path() / boost::filesystem::unique_path(pattern))
    {
        boost::filesystem::create_directories(folder);
    }
    ~ViewBenchFixture()
    {
        ProjectRegistry::remove(project);
        boost::system::error_code error;
        boost::filesystem::remove_all(folder, error);
    }
    ViewBenchFixture(const ViewBenchFixture&) = delete;
    ViewBenchFixture& operator=(const ViewBenchFixture&) = delete;

    wxInitializer wx;
    boost::filesystem::path folder;
    std::shared_ptr<Project> project = ProjectRegistry::create();
    BlockChain chain;
};
