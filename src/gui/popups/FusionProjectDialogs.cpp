/*
 * Builds the difference dialog for one call, opens it with an empty hint key and returns its
 * answer.
 */
#include "gui/popups/FusionProjectDialogs.h"

#include "gui/popups/FusionProjectDifferenceDlg.h"

int FusionProjectDialogs::showDifferences(wxTopLevelWindow* parent, const TextDifferences& texts,
                                          const DialogDifferences& dialogs)
{
    FusionProjectDifferenceDlg dialog(parent, texts, dialogs);
    return dialog.open(wxString());
}
