#pragma once

#include "gui/dialogs/FusionDialogs.h"

/// The merge dialogs with the differences shown in their two tables
/// (`FusionProjectDifferenceDlg`); the explanation and the identifier are those of the base.
/// The application installs them at start-up (`setFusionDialogs`). Main thread only.
class FusionProjectDialogs : public FusionDialogs {
public:
    int showDifferences(wxTopLevelWindow* parent, const TextDifferences& texts,
                        const DialogDifferences& dialogs) override;
};
