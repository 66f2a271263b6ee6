#pragma once

#include "import/LoadResult.h"

#include <boost/filesystem/path.hpp>
#include <xercesc/util/XercesDefs.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

XERCES_CPP_NAMESPACE_BEGIN
class DOMElement;
XERCES_CPP_NAMESPACE_END

class Project;
struct XmlImportFailure;

/// The base of the project readers: holds the project being filled and its name, and offers the
/// tag test and the number checks the readers share.
///
/// Construction puts the project into `LOADING` (through `ProjectMutator`, which announces it);
/// the loader never sets the state back, the caller of `loadProject` decides the next state.
/// Main thread, like the project it fills.
class ProjectLoader {
public:
    /// The deepest code tree a file may hold, in every format the program reads: a code at a
    /// greater depth (1 for a top-level code) makes the file refused as
    /// "LOAD_ERROR_CODES_TOO_DEEP". The program itself nests codes a few levels deep; every walk
    /// over the tree stays within this depth, and whatever tree a project holds makes its round
    /// trip through a REFI-QDA file.
    static constexpr int MAX_CODE_DEPTH = 1000;

    /// Takes over the project (may be null: then nothing is announced).
    explicit ProjectLoader(std::shared_ptr<Project> project);
    ProjectLoader(const ProjectLoader&) = delete;
    ProjectLoader& operator=(const ProjectLoader&) = delete;
    /// Releases the project reference and nothing else.
    virtual ~ProjectLoader();

    /// Reads the file into the project; true when everything was read. A reader must return
    /// false, not throw, for any fault of the file, and must leave no half-read items behind.
    /// Either way `getResult()` then says why it failed and what was left out.
    virtual bool loadProject(const boost::filesystem::path& path) = 0;
    /// The outcome of the last `loadProject`: ok with its warnings, or the reason of the failure
    /// for the user. Ok (without warnings) before the first.
    const LoadResult& getResult() const { return m_result; }
    virtual void loadCodes() {}
    virtual void loadTexts() {}
    virtual void loadGroups() {}
    virtual void loadAllMemosMemo() {}

    /// The project name (the stem of the loaded file) through the file system's path conversion.
    std::wstring getProjectName() const;
    std::shared_ptr<Project> getProject() const { return m_project; }

    /// The text of "projectVersion" as the format version: a decimal int, white space around it
    /// allowed (`XmlUtils::parseXmlInt`). Nothing for any other text (a valid file may hold one,
    /// the grammar types it as a string) or a value out of the range of int; never throws.
    static std::optional<int> parseProjectVersion(std::string_view text);

    /// The failure result for an XML file that could not be read as such: not found, not
    /// readable, too large (`maxBytes`), refused or malformed (with line, column and the
    /// parser's message). `name` is the file as the user knows it.
    static LoadResult xmlFailureResult(const XmlImportFailure& failure, const wxString& name,
                                       std::uintmax_t maxBytes);
    /// The file name for messages.
    static wxString displayName(const boost::filesystem::path& path);

protected:
    /// Sets the name from the stem of the file being loaded.
    void setProjectName(const boost::filesystem::path& file);

    std::string m_projectName;
    std::shared_ptr<Project> m_project;
    LoadResult m_result = LoadResult::createOk();
};
