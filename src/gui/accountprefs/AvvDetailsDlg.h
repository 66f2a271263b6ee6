#pragma once

#include "gui/dialogs/Q7DialogBase.h"
#include "services/account/dto/AvvDto.h"

#include <wx/dialog.h>

class Q7Button;
class Q7XServiceHtmlView;
class wxBoxSizer;
class wxTopLevelWindow;
struct Q7ButtonActionSlotData;

/// One data-processing agreement, read-only: the contract date, its status, the contracting
/// party's address, the categories of persons and types of data it covers and its text. The
/// text is shown in the service's fetch-nothing HTML view. The dialog makes no service call and
/// keeps its own copy of the agreement; OK, the close button and Escape just close it. The
/// caller opens it once and destroys it. Main thread only.
class AvvDetailsDlg : public wxDialog, public Q7DialogBase {
public:
    static constexpr int CLOSE_BUTTON_ID = 5001;

    /// Built and not shown.
    static AvvDetailsDlg* create(wxTopLevelWindow* parent, const AvvDto& avv);
    ~AvvDetailsDlg() override;

    /// "Contract from" and the contract date.
    wxString formatHeading() const;
    /// Status title and detail, stripped of their markup.
    wxString formatStatus() const;
    /// Name, organisation, street and place lines of the contracting party.
    wxString formatAddressBlock() const;

    Q7Button* getCloseButton() const { return m_closeButton; }
    Q7Button* getOkButton() const { return m_okButton; }
    /// Null for an agreement without text.
    Q7XServiceHtmlView* getHtmlView() const { return m_htmlView; }

private:
    AvvDetailsDlg(wxTopLevelWindow* parent, const AvvDto& avv);

    void createComponents();
    void layoutComponents();
    void connectComponents();
    void disconnectComponents();
    void addPlainLabel(wxBoxSizer* sizer, const wxString& text);
    void addSpacing(wxBoxSizer* sizer);

    SlotResult onCloseButton(Q7ButtonActionSlotData data);
    SlotResult onOkButton(Q7ButtonActionSlotData data);

    AvvDto m_avv;
    Q7Button* m_closeButton = nullptr;
    Q7Button* m_okButton = nullptr;
    Q7XServiceHtmlView* m_htmlView = nullptr;
};
