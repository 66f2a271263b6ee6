#pragma once

#include "data/CodeRegistryObserver.h"
#include "data/DocumentRegistryObserver.h"
#include "data/ProjectRegistryObserver.h"

#include <wx/weakref.h>

#include <memory>
#include <vector>

class Project;

class ToolBar;

/// Enables the table export of the joined tool bars while the active project holds both texts
/// and codes: evaluated after a text or code of the active project was created or deleted, and
/// after the project was initialised or its registries cleared. Tool bars are held weakly. Main
/// thread only.
class ToolBarRegistriesController : public CodeRegistryObserver,
                                    public DocumentRegistryObserver,
                                    public ProjectRegistryObserver {
public:
    static ToolBarRegistriesController* getInstance();

    void addToolBar(ToolBar* toolBar);
    void removeToolBar(ToolBar* toolBar);
    /// Whether the active project holds texts and codes; applied to every joined bar.
    void setTextsAndCodes(bool present);
    /// The table export rule for `project`: texts and codes both present.
    void evaluate(const std::shared_ptr<Project>& project);

    void afterCreateDocument(Document* document) override;
    void afterDeleteDocument(Document* document) override;
    void afterCreateCode(Code* code) override;
    void afterDeleteCode(Code* code) override;
    void afterInitProject(const std::shared_ptr<Project>& project) override;
    void afterClearRegistries(const std::shared_ptr<Project>& project) override;
    using ProjectRegistryObserver::afterClearRegistries;
    using ProjectRegistryObserver::afterInitProject;

private:
    ToolBarRegistriesController();

    std::vector<wxWeakRef<ToolBar>> m_toolBars;
};
