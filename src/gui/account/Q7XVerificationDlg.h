#pragma once

#include "gui/dialogs/Q7DialogBase.h"

#include <wx/dialog.h>

class Q7Button;
class Q7ExtendedLabel;
class Q7TextCtrl;
class wxCommandEvent;
class wxPGFComponent;
class wxTopLevelWindow;
struct Q7ButtonActionSlotData;
struct Q7CanvasActionSlotData;
struct Q7XEventSlotData;

/// The one modal dialog in which the user enters a security code that the online service sent
/// by e-mail (account verification, password reset, e-mail or password change, cancellation).
/// It makes no service call: `open` returns 5100 after a non-empty code was confirmed (button
/// or Enter), 5101 after the close button or Escape, and `RESEND` when a new code is asked
/// for; the caller reads `getSecurityCode` after 5100 and may open the dialog again. A logout
/// while it exists empties it and leaves it open. Main thread only.
class Q7XVerificationDlg : public wxDialog, public Q7DialogBase {
public:
    static constexpr int CODE_FIELD_ID = 204;
    static constexpr int CONFIRM_BUTTON_ID = 188;
    /// The close action of the resend link.
    static constexpr int RESEND = 194;

    /// The dialog, built and not shown; the caller ends it with `Destroy()`.
    static Q7XVerificationDlg* create(wxTopLevelWindow* parent);
    ~Q7XVerificationDlg() override;

    /// Shows `title` and `line` (as a rule the address the e-mail went to), empties the code
    /// field and limits it to `codeLength` characters (0: no limit), then runs the dialog and
    /// returns its close action.
    int open(const wxString& line, unsigned int codeLength, const wxString& title);
    using Q7DialogBase::open;
    /// The code field's text as typed.
    wxString getSecurityCode() const;
    void setTitle(const wxString& title);

    Q7ExtendedLabel* getHeadline() const { return m_headline; }
    Q7ExtendedLabel* getLineLabel() const { return m_lineLabel; }
    Q7TextCtrl* getCodeField() const { return m_codeField; }
    Q7Button* getConfirmButton() const { return m_confirmButton; }
    Q7Button* getCloseButton() const { return m_closeButton; }
    wxPGFComponent* getResendLink() const { return m_resendLink; }

protected:
    void beforeOpen() override;

private:
    explicit Q7XVerificationDlg(wxTopLevelWindow* parent);

    void createComponents();
    void layoutComponents();
    void connectComponents();
    void disconnectComponents();

    void onConfirm(wxCommandEvent& event);
    void validateAndConfirm();
    SlotResult onLoggedOut(Q7XEventSlotData data);
    SlotResult onResend(Q7CanvasActionSlotData data);
    SlotResult onClose(Q7ButtonActionSlotData data);

    Q7ExtendedLabel* m_headline = nullptr;
    Q7ExtendedLabel* m_noticeLabel = nullptr;
    Q7ExtendedLabel* m_lineLabel = nullptr;
    Q7ExtendedLabel* m_codeLabel = nullptr;
    Q7TextCtrl* m_codeField = nullptr;
    Q7Button* m_confirmButton = nullptr;
    Q7Button* m_closeButton = nullptr;
    wxPGFComponent* m_resendLink = nullptr;
};
