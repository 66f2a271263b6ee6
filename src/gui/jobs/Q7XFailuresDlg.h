#pragma once

#include "gui/dialogs/MessageDlg.h"

#include <vector>

class Q7Error;
class Q7ExtendedLabel;
class Q7ScrollPanel;
class wxTopLevelWindow;

/// The notice of an error of the transcription service that names recordings: its title and
/// message, then its details, one point a line (a recording with its reason), in a list that
/// scrolls where the lines would make the dialog taller than its screen or than
/// `MAX_VISIBLE_LINES` lines. OK closes it. Main thread only.
class Q7XFailuresDlg : public MessageDlg {
public:
    /// At most about this many lines of the list show before it scrolls.
    static constexpr int MAX_VISIBLE_LINES = 12;

    Q7XFailuresDlg(wxTopLevelWindow* parent, const Q7Error& error);
    ~Q7XFailuresDlg() override;

    /// The error in this dialog when it names any details, else as `MessageDlg::notifyQ7Error`
    /// shows it; returns when the user closed it.
    static void notify(wxTopLevelWindow* parent, const Q7Error& error);

    /// Null when the error names no details.
    Q7ScrollPanel* getList() const { return m_list; }
    /// The texts of the list's lines, in order.
    const std::vector<Q7ExtendedLabel*>& getItems() const { return m_items; }

    /// The message's layout, then the list's lines wrapped to its width and the list as high as
    /// its lines, the screen and `MAX_VISIBLE_LINES` let it be.
    void relayout() override;

private:
    Q7ScrollPanel* m_list = nullptr;
    std::vector<Q7ExtendedLabel*> m_items;
    std::vector<Q7ExtendedLabel*> m_bullets;
    int* m_lineGap = nullptr;
    int* m_bulletGap = nullptr;
    int* m_barWidth = nullptr;
};
