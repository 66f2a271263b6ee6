#include "gui/dialogs/FusionDialogs.h"

#include "data/AIDialog.h"
#include "data/Text.h"
#include "gui/dialogs/MessageDlg.h"
#include "settings/PreferenceManager.h"

#include <wx/textctrl.h>

namespace {

constexpr int OK = 5100;

}  // namespace

int FusionDialogs::showExplanationDialog(wxTopLevelWindow* parent)
{
    MessageDlg dialog(parent, languageStringOrKey("FUSION_PROJECT_INFO_1"), MessageDlg::QUESTION);
    for (const char* key : {"FUSION_PROJECT_INFO_2", "FUSION_PROJECT_INFO_3",
                            "FUSION_PROJECT_INFO_4", "FUSION_PROJECT_INFO_5"}) {
        dialog.addLabel(languageStringOrKey(key), BaseSize<int>(0), true);
    }
    return dialog.open(wxString());
}

int FusionDialogs::showIdentificatorDialog(wxTopLevelWindow* parent, std::wstring& identifier)
{
    MessageDlg dialog(parent, languageStringOrKey("FUSION_PROJECT_IDENTIFICATOR_MESSAGE"),
                      MessageDlg::QUESTION);
    auto* field = new wxTextCtrl(dialog.getControlPanel(), wxID_ANY, wxString(identifier));
    dialog.addControl(field, BaseSize<int>(8), wxSizerFlags().Expand());
    const int action = dialog.open(wxString());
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
    for (const auto& [item, difference] : texts) {
        dialog.addLabel(wxString(item->getName()) + ": " + difference, BaseSize<int>(0), true);
    }
    for (const auto& [item, difference] : dialogs) {
        dialog.addLabel(wxString(item->getName()) + ": " + difference, BaseSize<int>(0), true);
    }
    return dialog.open(wxString());
}

namespace {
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
    std::unique_ptr<FusionDialogs> previous = std::move(installedDialogs());
    installedDialogs() = dialogs ? std::move(dialogs) : std::make_unique<FusionDialogs>();
    return previous;
}
