#pragma once

#include "gui/dialogs/Q7DialogBase.h"

#include <wx/dialog.h>

#include <list>
#include <string>

class Q7Button;
class Q7XMessage;
class Q7XServiceHtmlView;
class wxTopLevelWindow;
struct Q7ButtonActionSlotData;

/// Shows the service's pending news at once as one scrolling page (that fetches nothing), each
/// message with its date, title and text, and a check box by which the user marks them as read.
/// It makes no service call and keeps no copy of the messages: `open` returns 5100 for OK and
/// 5101 for the close button or Escape; the caller marks the messages as read only after 5100
/// with the box ticked. Main thread only.
class Q7XMessageDlg : public wxDialog, public Q7DialogBase {
public:
    static constexpr int CONFIRMED = 5100;
    static constexpr int CANCELLED = 5101;

    /// A hidden dialog over `parent` showing `messages` in their order; the caller opens it at
    /// the default position and destroys it (`Destroy`) once `open` returned.
    static Q7XMessageDlg* create(wxTopLevelWindow* parent, const std::list<Q7XMessage>& messages);
    ~Q7XMessageDlg() override;

    /// Whether the mark-as-read box is ticked.
    bool isMarkAsRead() const;

    Q7Button* getCloseButton() const { return m_closeButton; }
    Q7XServiceHtmlView* getHtmlView() const { return m_htmlView; }
    Q7Button* getMarkAsReadCheckBox() const { return m_markAsReadCheckBox; }
    Q7Button* getOkButton() const { return m_okButton; }

    /// The page of `messages` (UTF-8 HTML): per message its date in bold, the title as a
    /// heading and the text as a paragraph, inserted as the service sent them.
    static std::string pageOf(const std::list<Q7XMessage>& messages);

private:
    explicit Q7XMessageDlg(wxTopLevelWindow* parent);

    void createComponents();
    void layoutComponents();
    void connectComponents();
    void disconnectComponents();
    void setMessages(const std::list<Q7XMessage>& messages);

    SlotResult onCloseButton(Q7ButtonActionSlotData data);
    SlotResult onOkButton(Q7ButtonActionSlotData data);

    Q7Button* m_closeButton = nullptr;
    Q7XServiceHtmlView* m_htmlView = nullptr;
    Q7Button* m_markAsReadCheckBox = nullptr;
    Q7Button* m_okButton = nullptr;
};
