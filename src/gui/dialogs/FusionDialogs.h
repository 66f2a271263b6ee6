#pragma once

#include <wx/string.h>

#include <list>
#include <memory>
#include <string>
#include <utility>

class AIDialog;
class Text;
class wxTopLevelWindow;

/// The three questions of merging another project into the open one: the explanation (an
/// information that can be switched off for good under the hint key "FUSION_PROJECT_HINT"), the
/// identifier in a text field, and the differences, here as a plain list. The application
/// installs the differences in tables (`FusionProjectDialogs`) through `setFusionDialogs`; tests
/// install answers. Each returns the close action: 5100 to go on, anything else stops the
/// merge. Main thread only.
class FusionDialogs {
public:
    /// The same lists as the merge command finds them: each item with its difference text.
    using TextDifferences = std::list<std::pair<std::shared_ptr<Text>, wxString>>;
    using DialogDifferences = std::list<std::pair<std::shared_ptr<AIDialog>, wxString>>;

    virtual ~FusionDialogs() = default;

    /// Explains what merging does.
    virtual int showExplanationDialog(wxTopLevelWindow* parent);
    /// Lets the user edit `identifier`, which labels the merged comments and memos; it is
    /// changed only when the dialog closes with 5100.
    virtual int showIdentificatorDialog(wxTopLevelWindow* parent, std::wstring& identifier);
    /// Lists the texts and AI dialogs that have a namesake of other content and asks whether
    /// to go on.
    virtual int showDifferences(wxTopLevelWindow* parent, const TextDifferences& texts,
                                const DialogDifferences& dialogs);
};

/// The installed dialogs (the defaults until others are set).
FusionDialogs& getFusionDialogs();
/// Installs `dialogs` (null: the defaults) and hands back the ones replaced.
std::unique_ptr<FusionDialogs> setFusionDialogs(std::unique_ptr<FusionDialogs> dialogs);
