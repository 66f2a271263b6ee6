#pragma once

#include <memory>
#include <string>
#include <vector>

/// What the REFI-QDA import needs of the user interface beyond the busy lock of
/// `ProjectLoadHooks`: consent to read files at absolute paths that a project file names. The
/// default answers no; the GUI sets its implementation at start-up, tests may set their own. Main
/// thread only.
class RefiImportHooks {
public:
    virtual ~RefiImportHooks();

    /// Asks whether the sources at these absolute paths (outside the archive and outside the
    /// folder of the imported file) may be read. The default answers no.
    virtual bool allowAbsolutePaths(const std::vector<std::wstring>& paths);

    /// The registered implementation, or the defaults.
    static RefiImportHooks& get();
    /// Replaces the implementation (null restores the defaults) and hands back the one it
    /// replaced.
    static std::unique_ptr<RefiImportHooks> set(std::unique_ptr<RefiImportHooks> hooks);
};
