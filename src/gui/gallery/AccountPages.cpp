// Gallery pages of the online service's dialogs. Each dialog is a window of its own: it is
// opened without waiting once the page is on screen, over the page, so that the page's picture
// shows it.
#include "GalleryPage.h"

#include "data/Q7XMessage.h"
#include "gui/account/Q7XAcceptAgbDlg.h"
#include "gui/account/Q7XLoginDlg.h"
#include "gui/account/Q7XMessageDlg.h"
#include "gui/account/Q7XPasswordLossDlg.h"
#include "gui/account/Q7XRegisterDlg.h"
#include "gui/account/Q7XVerificationDlg.h"

#include <wx/panel.h>

#include <list>
#include <string>
#include <vector>

namespace {

// Shared by both terms pages, so that their pictures differ by the update mode and not by the
// text.
const char* const TERMS =
    "<html><body><h3>Terms of use</h3><p>1. The service transcribes the recordings you upload "
    "and deletes them after the transcript was delivered.</p><p>2. Transcripts are encrypted "
    "to a key that never leaves your computer.</p><p>3. Quota that was bought stays valid for "
    "two years.</p></body></html>";

/// `dialog` placed at `position` and opened without waiting for its end.
template <class Dialog> wxWindow* openAt(Dialog* dialog, wxPoint position)
{
    // A template, since these setters are not part of wxWindow. They come before open so that the
    // dialog is already non-modal, and not set to centre itself, when it appears. The result
    // converts to wxWindow*, which gives the lambdas below a common return type.
    dialog->setModal(false);
    dialog->setCenterOnFirstView(false);
    dialog->setPosition(position, false);
    dialog->open(position);
    return dialog;
}

void fillLogin(wxPanel* page)
{
    // The lambda captures nothing and gets the page and the position as arguments, so it can run
    // after this function has returned.
    showOver(
        page,
        [](wxPanel* p, wxPoint at) {
            Q7XLoginDlg* dialog = Q7XLoginDlg::create(frameOf(p));
            // The check box and the credentials are set before the dialog opens, so that its first
            // paint already has them.
            dialog->showStoreCredentialsCheckBox(true);
            dialog->setHasToStoreCredentials(true);
            dialog->setCredentials(Credentials("anna@example.org", SecretValue("a password")));
            return openAt(dialog, at);
        },
        wxPoint(20, 20));
}

void fillRegistration(wxPanel* page)
{
    showOver(
        page,
        [](wxPanel* p, wxPoint at) {
            Q7XRegisterDlg* dialog = Q7XRegisterDlg::create(frameOf(p));
            dialog->showStoreCredentialsCheckBox(true);
            // Just the address is filled in; the other fields stay as the dialog creates them.
            dialog->setEmail("anna@example.org");
            return openAt(dialog, at);
        },
        wxPoint(20, 20));
}

void fillPasswordLoss(wxPanel* page)
{
    showOver(
        page,
        [](wxPanel* p, wxPoint at) {
            Q7XPasswordLossDlg* dialog = Q7XPasswordLossDlg::create(frameOf(p));
            dialog->showStoreCredentialsCheckBox(true);
            dialog->setEmail("anna@example.org");
            return openAt(dialog, at);
        },
        wxPoint(20, 20));
}

void fillVerification(wxPanel* page)
{
    showOver(
        page,
        [](wxPanel* p, wxPoint at) {
            Q7XVerificationDlg* dialog = Q7XVerificationDlg::create(frameOf(p));
            // The open of this dialog takes an address, a number and a title instead of a
            // position, so openAt cannot be used and its preparing steps are repeated here. The
            // position thus reaches the dialog through setPosition alone.
            dialog->setModal(false);
            dialog->setCenterOnFirstView(false);
            dialog->setPosition(at, false);
            dialog->open("anna@example.org", 6, "Confirm your account");
            // The cast makes the lambda return wxWindow*, as the others do through openAt.
            return static_cast<wxWindow*>(dialog);
        },
        wxPoint(20, 20));
}

void fillTerms(wxPanel* page, bool updateMode)
{
    // updateMode is captured by value: a reference would dangle if the lambda runs after this
    // function has returned.
    showOver(
        page,
        [updateMode](wxPanel* p, wxPoint at) {
            return openAt(Q7XAcceptAgbDlg::create(frameOf(p), TERMS, updateMode), at);
        },
        wxPoint(20, 20));
}

// Fills a message through its setters, so that the news list can be written as one braced
// initialiser. The date is handed on as text.
Q7XMessage message(const std::string& date, const std::string& title, const std::string& text)
{
    Q7XMessage made;
    made.setDate(date);
    made.setTitle(title);
    made.setMessage(text);
    return made;
}

void fillNews(wxPanel* page)
{
    showOver(
        page,
        [](wxPanel* p, wxPoint at) {
            // The entries stand newest first, and the dialog receives them in this order.
            const std::list<Q7XMessage> news = {
                message("05.03.2026", "Faster transcription",
                        "Recordings of up to two hours are now transcribed within the hour."),
                message("12.01.2026", "New language models",
                        "Portuguese and Turkish can now be chosen in the upload dialog.")};
            return openAt(Q7XMessageDlg::create(frameOf(p), news), at);
        },
        wxPoint(20, 20));
}

}  // namespace

std::vector<GalleryPage> accountPages()
{
    // Each entry holds the page's name, its size and the function that fills it. The terms pages
    // wrap fillTerms in a lambda, because a fill function takes the page alone and the mode has to
    // be fixed here.
    return {
        {"account_login_dialog", wxSize(600, 560), fillLogin},
        {"account_registration_dialog", wxSize(600, 640), fillRegistration},
        {"account_password_loss_dialog", wxSize(600, 640), fillPasswordLoss},
        {"account_verification_dialog", wxSize(600, 465), fillVerification},
        {"account_terms_first_time", wxSize(650, 840), [](wxPanel* p) { fillTerms(p, false); }},
        {"account_terms_update", wxSize(650, 840), [](wxPanel* p) { fillTerms(p, true); }},
        {"account_news_dialog", wxSize(760, 760), fillNews},
    };
}
