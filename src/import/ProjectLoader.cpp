#include "import/ProjectLoader.h"

#include "data/Project.h"
#include "data/ProjectMutator.h"
#include "utils/xml/XmlUtils.h"

#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/util/XMLString.hpp>

ProjectLoader::ProjectLoader(std::shared_ptr<Project> project) : m_project(std::move(project))
{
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
    m_projectName = file.stem().string();
}

bool ProjectLoader::isTagType(const char* name, const xercesc::DOMElement* element)
{
    if (name == nullptr || element == nullptr) {
        return false;
    }
    const std::shared_ptr<XMLCh> tag = XmlUtils::ch2XmlChShPtr(name);
    return xercesc::XMLString::equals(element->getTagName(), tag.get());
}

std::optional<int> ProjectLoader::parseProjectVersion(std::string_view text)
{
    return XmlUtils::parseXmlInt(text);
}
