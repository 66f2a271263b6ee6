/*
 * Asks the questions of a project merge in message dialogs and keeps the replaceable object that
 * asks them. Each method builds its dialog on the stack, fills it with labels, opens it and
 * returns the close action to the caller. Callers reach the current object through
 * getFusionDialogs, and setFusionDialogs swaps it while keeping the holder filled.
 */
#include "gui/dialogs/FusionDialogs.h"

#include "data/AIDialog.h"
#include "data/Text.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/styles/BaseSizes.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include <wx/textctrl.h>

namespace {

constexpr int OK = 5100;
constexpr int CANCEL = 5101;
// A height of -1 is the toolkit's mark for an unspecified dimension, so these two sizes set a
// minimum for the width alone.
const BaseSize<wxSize> EXPLANATION_MIN_SIZE_BASE(wxSize(400, -1));
const BaseSize<wxSize> IDENTIFICATOR_MIN_SIZE_BASE(wxSize(300, -1));

}  // namespace

int FusionDialogs::showExplanationDialog(wxTopLevelWindow* parent)
{
    MessageDlg dialog(parent, wxString(), MessageDlg::INFO);
    dialog.setMinSize(EXPLANATION_MIN_SIZE_BASE);
    dialog.addLabel(languageStringOrKey("FUSION_PROJECT_NOUN"), FONT_6, ZERO_BASE, false);
    dialog.addLabel(languageStringOrKey("FUSION_PROJECT_INFO_1"), MESSAGE_DIALOG_LABEL_MARGIN_TOP,
                    false);
    dialog.addLabel(languageStringOrKey("FUSION_PROJECT_INFO_2"), MESSAGE_DIALOG_LABEL_MARGIN_TOP,
                    true);
    for (const char* key :
         {"FUSION_PROJECT_INFO_3", "FUSION_PROJECT_INFO_4", "FUSION_PROJECT_INFO_5"}) {
        dialog.addLabel(languageStringOrKey(key), ZERO_BASE, true);
    }
    // Escape does not start the merge.
    dialog.setEscapeCloseAction(CANCEL);
    return dialog.open(PREFID_FUSION_PROJECT_HINT);
}

int FusionDialogs::showIdentificatorDialog(wxTopLevelWindow* parent, std::wstring& identifier)
{
    MessageDlg dialog(parent, wxString(), MessageDlg::QUESTION);
    dialog.setMinSize(IDENTIFICATOR_MIN_SIZE_BASE);
    dialog.addLabel(languageStringOrKey("FUSION_PROJECT_IDENTIFICATOR_HEADLINE"), FONT_6, ZERO_BASE,
                    false);
    dialog.addLabel(languageStringOrKey("FUSION_PROJECT_IDENTIFICATOR_MESSAGE"),
                    MESSAGE_DIALOG_LABEL_MARGIN_TOP, false);
    // The field is parented to the dialog's panel, so the toolkit deletes it with its parent.
    // wxTE_PROCESS_ENTER is needed for the wxEVT_TEXT_ENTER handler bound below; without it the
    // toolkit does not send that event.
    auto* field = new Q7TextCtrl(dialog.getControlPanel(), wxID_ANY, wxString(identifier),
                                 wxTE_PROCESS_ENTER);
    field->setBorder(0);
    // The field takes Return for itself; Return there presses OK, as it does on the button.
    field->Bind(wxEVT_TEXT_ENTER, [&dialog](wxCommandEvent&) { dialog.ok(); });
    dialog.addControl(field, MESSAGE_DIALOG_CONTROL_MARGIN_TOP, wxSizerFlags().Expand());
    // The inner text control is named here rather than its wrapper, so the user can type as soon
    // as the dialog shows.
    dialog.setFocusWindowAfterShow(field->getTextCtrl());
    const int action = dialog.open(wxString());
    // Taken as typed: an empty identifier labels nothing.
    if (action == OK) {
        identifier = field->GetValue().ToStdWstring();
    }
    return action;
}

int FusionDialogs::showDifferences(wxTopLevelWindow* parent, const TextDifferences& texts,
                                   const DialogDifferences& dialogs)
{
    MessageDlg dialog(parent, languageStringOrKey("FUSION_PROJECT_DIFFERENCE_DLG"),
                      MessageDlg::QUESTION);
    // Texts come first, then AI dialogs, each in list order and on a label of its own: an item
    // named "Intro" with the difference "longer" reads "Intro: longer".
    for (const auto& [item, difference] : texts) {
        dialog.addLabel(wxString(item->getName()) + ": " + difference, BaseSize<int>(0), true);
    }
    for (const auto& [item, difference] : dialogs) {
        dialog.addLabel(wxString(item->getName()) + ": " + difference, BaseSize<int>(0), true);
    }
    return dialog.open(wxString());
}

namespace {
// A function-local static is built on the first call, so the defaults exist however early somebody
// asks. The pointer must not stay null, because getFusionDialogs dereferences it unchecked.
std::unique_ptr<FusionDialogs>& installedDialogs()
{
    static std::unique_ptr<FusionDialogs> dialogs = std::make_unique<FusionDialogs>();
    return dialogs;
}
}  // namespace

FusionDialogs& getFusionDialogs()
{
    return *installedDialogs();
}

std::unique_ptr<FusionDialogs> setFusionDialogs(std::unique_ptr<FusionDialogs> dialogs)
{
    // Moving out leaves the holder null until the next statement refills it. References taken from
    // getFusionDialogs earlier point to the object handed back here, so they end when the caller
    // drops it.
    std::unique_ptr<FusionDialogs> previous = std::move(installedDialogs());
    installedDialogs() = dialogs ? std::move(dialogs) : std::make_unique<FusionDialogs>();
    return previous;
}
