/*
 * Runs a loader that lives only for the call and gathers its outcome, project and name into one
 * value.
 */
#include "import/ProjectFileReading.h"

#include "import/Q7ProjectLoader.h"
#include "import/RefiProjectLoader.h"

namespace {

ProjectFileRead readWith(ProjectLoader& loader, const boost::filesystem::path& path)
{
    // A failure does not show here; callers find it in the result.
    loader.loadProject(path);
    return {loader.getResult(), loader.getProject(), loader.getProjectName()};
}

}  // namespace

ProjectFileRead loadProjectFile(const boost::filesystem::path& path,
                                std::shared_ptr<Project> project)
{
    // Null selects the loader's default constructor instead of being passed on.
    if (!project) {
        Q7ProjectLoader loader;
        return readWith(loader, path);
    }
    Q7ProjectLoader loader(std::move(project));
    return readWith(loader, path);
}

ProjectFileRead importRefi(const boost::filesystem::path& path)
{
    RefiProjectLoader loader;
    return readWith(loader, path);
}
