#include "gui/accountprefs/InstallAccountPreferences.h"

#include "gui/accountprefs/AccountPreferencePanel.h"
#include "gui/accountprefs/AvvPreferencePanel.h"
#include "gui/accountprefs/BookingsPreferencePanel.h"
#include "gui/accountprefs/CancellationPreferencePanel.h"
#include "gui/accountprefs/ChangePasswordPreferencePanel.h"
#include "gui/accountprefs/QuotaPreferencePanel.h"
#include "gui/preferences/PreferenceDlg.h"

namespace {

PreferenceDlg::AccountPage makeAccountPage(PreferenceDlg& dialog, PreferencePage page)
{
    wxWindow* book = dialog.getBook();
    Q7XClient* client = dialog.getClient();
    PreferenceDlg::AccountPage made;
    switch (page) {
    case PreferencePage::ACCOUNT_ADDRESS: {
        AccountPreferencePanel* account = AccountPreferencePanel::create(book, client);
        made.panel = account;
        made.shown = [account] { account->requestAndApplyClientData(); };
        made.serverBacked = true;
        break;
    }
    case PreferencePage::AVV: {
        PreferenceDlg* owner = &dialog;
        AvvPreferencePanel* avv = AvvPreferencePanel::create(
            book, [owner] { owner->setActivePage(PreferencePage::ACCOUNT_ADDRESS); }, client);
        made.panel = avv;
        made.shown = [avv] { avv->requestAndApplyClientData(); };
        made.serverBacked = true;
        break;
    }
    case PreferencePage::QUOTA: {
        QuotaPreferencePanel* quota = QuotaPreferencePanel::create(book, client);
        made.panel = quota;
        made.shown = [quota] { quota->requestAndApplyClientData(); };
        made.serverBacked = true;
        break;
    }
    case PreferencePage::BOOKINGS: {
        BookingsPreferencePanel* bookings = BookingsPreferencePanel::create(book, client);
        made.panel = bookings;
        made.shown = [bookings] { bookings->requestAndApplyClientData(); };
        made.serverBacked = true;
        break;
    }
    case PreferencePage::CHANGE_PASSWORD: {
        ChangePasswordPreferencePanel* password =
            ChangePasswordPreferencePanel::create(book, client);
        made.panel = password;
        made.shown = [password] { password->reloadData(); };
        break;
    }
    case PreferencePage::CANCELLATION: {
        CancellationPreferencePanel* cancellation =
            CancellationPreferencePanel::create(book, client);
        made.panel = cancellation;
        made.shown = [cancellation] { cancellation->reloadData(); };
        break;
    }
    default:
        break;
    }
    return made;
}

}  // namespace

void installAccountPreferences()
{
    PreferenceDlg::setAccountPageFactory(&makeAccountPage);
}
