/*
 * Gives the project readers their common start and their common error texts. The constructor marks
 * the project as loading before a reader touches it, and the readers set the project name from the
 * path they load. When an XML file cannot be read, `xmlFailureResult` turns the failure record
 * into a message key with its arguments.
 */
#include "import/ProjectLoader.h"

#include "data/Project.h"
#include "data/ProjectMutator.h"
#include "import/XmlLoader.h"
#include "utils/Converter.h"
#include "utils/xml/XmlSecurity.h"
#include "utils/xml/XmlUtils.h"

#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/util/XMLString.hpp>

ProjectLoader::ProjectLoader(std::shared_ptr<Project> project) : m_project(std::move(project))
{
    // A null project is kept as it is; a derived reader has to test for it before filling.
    if (m_project) {
        ProjectMutator::getInstance().setProjectState(m_project, ProjectState::LOADING);
    }
}

ProjectLoader::~ProjectLoader() = default;

std::wstring ProjectLoader::getProjectName() const
{
    return boost::filesystem::path(m_projectName).wstring();
}

void ProjectLoader::setProjectName(const boost::filesystem::path& file)
{
    // The stem drops the last extension alone: "study.v2.xml" gives "study.v2".
    m_projectName = file.stem().string();
}

std::optional<int> ProjectLoader::parseProjectVersion(std::string_view text)
{
    return XmlUtils::parseXmlInt(text);
}

wxString ProjectLoader::displayName(const boost::filesystem::path& path)
{
    return Converter::boostPath2wxstr(path.filename());
}

LoadResult ProjectLoader::xmlFailureResult(const XmlImportFailure& failure, const wxString& name,
                                           std::uintmax_t maxBytes)
{
    using Kind = XmlImportFailure::Kind;
    switch (failure.kind) {
    case Kind::NOT_FOUND:
        return LoadResult::createError("LOAD_ERROR_NOT_FOUND", {name});
    case Kind::TOO_LARGE:
        // The shift by 20 turns bytes into whole mebibytes, rounded down: 5242880 is shown as 5.
        return LoadResult::createError(
            "LOAD_ERROR_TOO_LARGE",
            {name, wxString::Format("%llu", static_cast<unsigned long long>(maxBytes >> 20))});
    case Kind::REFUSED:
        return LoadResult::createError("LOAD_ERROR_REFUSED", {name});
    case Kind::TOO_DEEP:
        // A failure that carries no positive depth limit of its own reports the general limit
        // instead.
        return LoadResult::createError(
            "LOAD_ERROR_TOO_DEEP",
            {name, wxString::Format("%d", failure.maxDepth > 0 ? failure.maxDepth
                                                               : XmlSecurity::MAX_ELEMENT_DEPTH)});
    case Kind::ENCODING_CONFLICT:
        return LoadResult::createError(
            "LOAD_ERROR_ENCODING_CONFLICT",
            {name, wxString::FromUTF8(failure.encodingMark), wxString::FromUTF8(failure.message)});
    case Kind::MALFORMED:
        return LoadResult::createError("LOAD_ERROR_DAMAGED",
                                       {name, wxString::Format("%d", failure.line),
                                        wxString::Format("%d", failure.column),
                                        wxString::FromUTF8(failure.message)});
    // These kinds have no message of their own and leave the switch for the not-readable result,
    // which still carries the failure's text.
    case Kind::NOT_READABLE:
    case Kind::STOPPED:
    case Kind::NONE:
        break;
    }
    return LoadResult::createError("LOAD_ERROR_NOT_READABLE",
                                   {name, wxString::FromUTF8(failure.message)});
}
