#pragma once

#include "gui/dialogs/Q7DialogBase.h"

#include <wx/dialog.h>

#include <string>

class Q7Button;
class Q7ExtendedLabel;
class Q7XServiceHtmlView;
class wxPGFComponent;
class wxTopLevelWindow;
struct Q7ButtonActionSlotData;
struct Q7CanvasActionSlotData;

/// Shows the service's valid terms (the contract) after the service refused a request until
/// they are accepted: a message, the terms as HTML that fetch nothing, a check box that enables
/// the accept button, and links to the privacy policy and, in update mode, to the list of
/// changes. It makes no service call: `open` returns 5100 when the user accepted, 5101 when the
/// dialog was cancelled (close button, Escape, all dialogs cancelled). Main thread only.
class Q7XAcceptAgbDlg : public wxDialog, public Q7DialogBase {
public:
    static constexpr int ACCEPTED = 5100;
    static constexpr int CANCELLED = 5101;

    /// A hidden dialog over `parent` showing `agbs` (UTF-8 HTML); update mode tells of changed
    /// terms, first-time mode asks for a first acceptance. The caller opens it at the default
    /// position and destroys it (`Destroy`) once `open` returned.
    static Q7XAcceptAgbDlg* create(wxTopLevelWindow* parent, const std::string& agbs,
                                   bool updateMode);
    ~Q7XAcceptAgbDlg() override;

    /// Shows `agbs` (UTF-8 HTML) and lays the dialog out again.
    void setAgbs(const std::string& agbs);

    bool isUpdateMode() const { return m_updateMode; }
    Q7ExtendedLabel* getMessageLabel() const { return m_messageLabel; }
    Q7Button* getCloseButton() const { return m_closeButton; }
    Q7XServiceHtmlView* getTermsView() const { return m_termsView; }
    Q7Button* getAcceptCheckBox() const { return m_acceptCheckBox; }
    Q7Button* getAcceptButton() const { return m_acceptButton; }
    /// Null in first-time mode.
    wxPGFComponent* getChangesLink() const { return m_changesLink; }
    wxPGFComponent* getPrivacyLink() const { return m_privacyLink; }

private:
    Q7XAcceptAgbDlg(wxTopLevelWindow* parent, bool updateMode);

    void createComponents();
    void layoutComponents();
    void connectComponents();
    void disconnectComponents();

    SlotResult onCloseButton(Q7ButtonActionSlotData data);
    SlotResult onAcceptCheckBox(Q7ButtonActionSlotData data);
    SlotResult onAcceptButton(Q7ButtonActionSlotData data);
    SlotResult onChanges(Q7CanvasActionSlotData data);
    SlotResult onPrivacyPolicy(Q7CanvasActionSlotData data);

    bool m_updateMode;
    Q7ExtendedLabel* m_messageLabel = nullptr;
    Q7Button* m_closeButton = nullptr;
    Q7XServiceHtmlView* m_termsView = nullptr;
    Q7Button* m_acceptCheckBox = nullptr;
    Q7Button* m_acceptButton = nullptr;
    wxPGFComponent* m_changesLink = nullptr;
    wxPGFComponent* m_privacyLink = nullptr;
};
