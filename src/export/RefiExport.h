#pragma once

#include <boost/filesystem/path.hpp>

#include <memory>

class Project;

/// Writes the REFI-QDA exchange files of a project: the code book (".qdc") and the project
/// archive (".qdpx": "project.qde", a "sources/" folder with one ".txt" per exported text and
/// note and one ".docx" per text, named by its GUID). The project should be a snapshot that nothing else changes while
/// it is written; the archive may be written on a worker thread.
///
/// Both write through the safe writing of `FileUtils`: the target is either replaced by the
/// complete new file or left as it was. Intermediate files live in a private temporary folder
/// that is removed afterwards, whatever happened. Failures are logged at error level and give
/// false; no exception leaves.
class RefiExport {
public:
    RefiExport() = delete;

    /// The code book, printed indented.
    static bool writeCodebook(const std::shared_ptr<Project>& project,
                              const boost::filesystem::path& target);
    /// The project archive; the project document is named after the target's stem.
    static bool writeProjectArchive(const std::shared_ptr<Project>& project,
                                    const boost::filesystem::path& target);
};
