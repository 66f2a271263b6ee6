#include "gui/account/Q7XPasswordLossDlg.h"

#include "gui/controls/Q7TextCtrl.h"

namespace {

constexpr Q7XPasswordFormDlg::Form PASSWORD_LOSS_FORM{"Q7X_PASSWORD_LOST",
                                                      "Q7X_DO_PASSWORD_LOSS",
                                                      "Q7X_NEW_PASSWORD",
                                                      "Q7X_DO_PASSWORD_LOSS",
                                                      191,
                                                      "Q7X_PASSWORD_LOSS_VALIDATION_FAILED",
                                                      false};

}  // namespace

Q7XPasswordLossDlg* Q7XPasswordLossDlg::create(wxTopLevelWindow* parent)
{
    auto* dialog = new Q7XPasswordLossDlg(parent);
    dialog->createComponents();
    dialog->layoutComponents();
    dialog->connectComponents();
    return dialog;
}

Q7XPasswordLossDlg::Q7XPasswordLossDlg(wxTopLevelWindow* parent)
    : Q7XPasswordFormDlg(parent, PASSWORD_LOSS_FORM)
{
}

void Q7XPasswordLossDlg::setEmail(const wxString& address)
{
    putEmail(address);
    setFocusWindowAfterShow(getPasswordField());
}
