/*
 * Brings up a minimal data model in a fixed order: preferences, language, mutator, active project,
 * then the null code and the group updater. The last two getters are called only for their effect,
 * and their results are dropped.
 */
#include "data/DataInits.h"

#include "data/CodeRegistry.h"
#include "data/GroupRegistryUpdater.h"
#include "data/Project.h"
#include "data/ProjectMutator.h"
#include "data/ProjectRegistry.h"
#include "settings/Inits.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>

void DataInits::initBasicProject()
{
    const wxString separator = wxFileName::GetPathSeparator();
    const wxString settingsDir =
        wxStandardPaths::Get().GetUserConfigDir() + separator + "q7" + separator;
    Inits::setMainPrefs(settingsDir);
    Inits::setLanguage();
    ProjectMutator::getInstance();
    Project::setActiveProject(ProjectRegistry::create());
    (void)CodeRegistry::getNullCode();
    GroupRegistryUpdater::getInstance();
}
