/*
 * Keeps the table export flag of the joined tool bars in step with a project's contents. The
 * registry callbacks hand their project to `evaluate`, which reduces it to one boolean, and
 * `setTextsAndCodes` passes that on to the bars still alive. Joining a bar does not evaluate
 * anything, so a new bar keeps its own flag until the next registry event or an explicit
 * `evaluate`.
 */
#include "gui/toolbar/ToolBarControllers.h"

#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/Document.h"
#include "data/DocumentRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "gui/toolbar/ToolBar.h"

#include <algorithm>

namespace {

/// Adds `toolBar` once and drops destroyed bars.
void join(std::vector<wxWeakRef<ToolBar>>& toolBars, ToolBar* toolBar)
{
    // A weak reference turns null when its window is destroyed; purging here keeps dead entries
    // from piling up as bars come and go.
    std::erase_if(toolBars, [](const wxWeakRef<ToolBar>& bar) { return bar.get() == nullptr; });
    if (toolBar != nullptr &&
        std::none_of(toolBars.begin(), toolBars.end(),
                     [toolBar](const wxWeakRef<ToolBar>& bar) { return bar.get() == toolBar; })) {
        toolBars.emplace_back(toolBar);
    }
}

void leave(std::vector<wxWeakRef<ToolBar>>& toolBars, ToolBar* toolBar)
{
    std::erase_if(toolBars, [toolBar](const wxWeakRef<ToolBar>& bar) {
        return bar.get() == nullptr || bar.get() == toolBar;
    });
}

}  // namespace

ToolBarRegistriesController* ToolBarRegistriesController::getInstance()
{
    // Created on the first call and not deleted here, so no destructor runs for it during static
    // destruction at exit.
    static ToolBarRegistriesController* const instance = new ToolBarRegistriesController();
    return instance;
}

ToolBarRegistriesController::ToolBarRegistriesController()
{
    // The class has three observer bases, so each cast names the one meant for that registry.
    CodeRegistry::enregisterObserver(static_cast<CodeRegistryObserver&>(*this), true);
    DocumentRegistry::enregisterObserver(static_cast<DocumentRegistryObserver&>(*this), true);
    ProjectRegistry::enregisterObserver(static_cast<ProjectRegistryObserver&>(*this), true);
}

void ToolBarRegistriesController::evaluate(const std::shared_ptr<Project>& project)
{
    // The null test must come first, since the later operands dereference the project. A null
    // project gives false, and so does one with three codes but no texts, which switches the
    // export off.
    const bool present =
        project && !project->getCodes().empty() && DocumentRegistry::hasTexts(project);
    setTextsAndCodes(present);
}

void ToolBarRegistriesController::afterCreateDocument(Document* document)
{
    if (document != nullptr) {
        evaluate(document->getProject());
    }
}

void ToolBarRegistriesController::afterDeleteDocument(Document* document)
{
    // The document is still read here, so it must be alive when this callback runs.
    if (document != nullptr) {
        evaluate(document->getProject());
    }
}

void ToolBarRegistriesController::afterCreateCode(Code* code)
{
    if (code != nullptr) {
        evaluate(code->getProject());
    }
}

void ToolBarRegistriesController::afterDeleteCode(Code* code)
{
    if (code != nullptr) {
        evaluate(code->getProject());
    }
}

void ToolBarRegistriesController::afterInitProject(const std::shared_ptr<Project>& project)
{
    evaluate(project);
}

void ToolBarRegistriesController::afterClearRegistries(const std::shared_ptr<Project>& project)
{
    evaluate(project);
}

void ToolBarRegistriesController::addToolBar(ToolBar* toolBar)
{
    join(m_toolBars, toolBar);
}

void ToolBarRegistriesController::removeToolBar(ToolBar* toolBar)
{
    leave(m_toolBars, toolBar);
}

void ToolBarRegistriesController::setTextsAndCodes(bool present)
{
    for (const wxWeakRef<ToolBar>& bar : m_toolBars) {
        // A bar destroyed since the last join or leave is still listed as a null reference and has
        // to be skipped.
        if (bar.get() != nullptr) {
            bar->setExportDistribution(present);
        }
    }
}
