#pragma once

#include "import/LoadResult.h"

#include <boost/filesystem/path.hpp>

#include <memory>
#include <string>

class Project;

/// What reading a file gave: the outcome with its reason or warnings, the project read into and
/// the name the file gives it.
struct ProjectFileRead {
    LoadResult result = LoadResult::createOk();
    /// The project filled, in state `LOADING`: the caller activates it or removes it. After a
    /// failure it holds nothing of the file.
    std::shared_ptr<Project> project;
    /// The file name without its extension.
    std::wstring projectName;
};

// The reading entry points for the window: no XML or zip library header comes with them. Main
// thread; the XML library must be initialised for the process (the application does so at
// start-up). The busy lock and the progress line go through `ProjectLoadHooks`, the pacing through
// `LongWork`.

/// Reads a native project file of any generation into `project` (opening a project; it should
/// be new and empty), or, when it is null, into a new project of its own (merging).
ProjectFileRead loadProjectFile(const boost::filesystem::path& path,
                                std::shared_ptr<Project> project = nullptr);

/// Reads a REFI-QDA file into a new project: a project archive, a project document on its own
/// or a code book, told apart by content. Paths outside the file's folder are read only after
/// the question of `RefiImportHooks`.
ProjectFileRead importRefi(const boost::filesystem::path& path);
