// Gallery pages of the message dialog, the colour dialog and the language dialog. Each dialog
// is a window of its own: it is opened without waiting once the page is on screen, over the
// page, so that the page's picture shows it.
#include "GalleryPage.h"

#include "gui/dialogs/ColourDlg.h"
#include "gui/dialogs/LanguageDlg.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/scaling/BaseSize.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "services/transport/Q7Error.h"

#include <wx/panel.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

#include <vector>

namespace {

/// A message dialog that does not wait, placed at `position` and shown with `hintKey`.
wxWindow* openMessage(MessageDlg* dialog, wxPoint position, const wxString& hintKey)
{
    dialog->setModal(false);
    dialog->setCenterOnFirstView(false);
    dialog->setPosition(position, false);
    dialog->open(hintKey);
    return dialog;
}

void fillInfoAndQuestion(wxPanel* page)
{
    showOver(
        page,
        [](wxPanel* p, wxPoint at) {
            auto* info = new MessageDlg(
                frameOf(p),
                "The project was saved as <em>Interviews 2024</em>.\nThese texts have no media "
                "file yet:",
                MessageDlg::INFO);
            info->addLabel("Interview with <em>Anna</em>", ZERO_BASE, true);
            info->addLabel("Group discussion, second round", ZERO_BASE, true);
            return openMessage(info, at, wxString());
        },
        wxPoint(20, 20));
    showOver(
        page,
        [](wxPanel* p, wxPoint at) {
            auto* question = new MessageDlg(
                frameOf(p), "Remove the code <em>Motivation</em> and its 12 codings?",
                MessageDlg::QUESTION);
            return openMessage(question, at, wxString());
        },
        wxPoint(500, 20));
}

void fillYesNoAndError(wxPanel* page)
{
    showOver(
        page,
        [](wxPanel* p, wxPoint at) {
            auto* question =
                new MessageDlg(frameOf(p),
                               "The following time stamp format was recognised: #HH:MM:SS#\nDo "
                               "you want to use this format?",
                               MessageDlg::YES_NO);
            // Without main preferences nothing is remembered: the box only shows.
            return openMessage(question, at, "GALLERY_HINT");
        },
        wxPoint(20, 20));
    showOver(
        page,
        [](wxPanel* p, wxPoint at) {
            const Q7Error error("Upload failed",
                                "The transcription service did not answer. Please try again "
                                "later.");
            auto* dialog = new MessageDlg(frameOf(p), wxString(), MessageDlg::INFO);
            dialog->addLabel(error.getTitle(), FONT_6, ZERO_BASE, false);
            dialog->addLabel(error.getMessage(), MESSAGE_DIALOG_LABEL_MARGIN_TOP, false);
            return openMessage(dialog, at, wxString());
        },
        wxPoint(500, 20));
}

void fillColour(wxPanel* page)
{
    showOver(
        page,
        [](wxPanel* p, wxPoint at) {
            auto* dialog = new ColourDlg(frameOf(p), at, CODE_CLRS[10]);
            dialog->setModal(false);
            // Still clicks and pointer moves on the page must not close it meanwhile.
            dialog->setAutoCloseOnClick(false, false);
            dialog->setAutoCloseOnMove(false);
            dialog->open();
            return static_cast<wxWindow*>(dialog);
        },
        wxPoint(200, 40));
}

void fillLanguage(wxPanel* page)
{
    showOver(
        page,
        [](wxPanel* p, wxPoint at) {
            auto* dialog = new LanguageDlg();
            dialog->setModal(false);
            dialog->setCenterOnFirstView(false);
            dialog->setPosition(at, false);
            dialog->open();
            // It has no parent: it goes with the page.
            wxWeakRef<wxWindow> ref(dialog);
            p->Bind(wxEVT_DESTROY, [p, ref](wxWindowDestroyEvent& event) {
                if (event.GetEventObject() == p && ref) {
                    ref->Destroy();
                }
                event.Skip();
            });
            return static_cast<wxWindow*>(dialog);
        },
        wxPoint(20, 20));
}

}  // namespace

std::vector<GalleryPage> messageDialogsPages()
{
    return {
        {"message_info_question", wxSize(960, 320), fillInfoAndQuestion},
        {"message_yesno_error", wxSize(960, 320), fillYesNoAndError},
        {"colour_dialog", wxSize(400, 200), fillColour},
        {"language_dialog", wxSize(440, 440), fillLanguage},
    };
}
