#pragma once

// A stand-in for the user in front of the message dialogs that a test's actions show.
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/dialogs/MessageDlg.h"

#include <wx/string.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include <functional>
#include <utility>
#include <vector>

namespace dialogtest {

/// Answers every message dialog shown while it lives and keeps what each one showed: its labels
/// joined by "|" and the number of its list items (the labels after the first). `choose` gives
/// the close action for a dialog and its joined text; without it every dialog is answered OK.
class MessageAnswers {
public:
    /// The close action of the OK button.
    static constexpr int OK = 5100;
    /// The close action of a shown dialog with the given text.
    using Choice = std::function<int(const MessageDlg& dialog, const wxString& text)>;

    explicit MessageAnswers(Choice choose = {}) : m_choose(std::move(choose))
    {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { poll(); });
        m_timer.Start(40);
    }
    ~MessageAnswers() { m_timer.Stop(); }
    MessageAnswers(const MessageAnswers&) = delete;
    MessageAnswers& operator=(const MessageAnswers&) = delete;

    std::vector<wxString> messages;
    std::vector<int> listItems;

private:
    void poll()
    {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<MessageDlg*>(window);
            if (dialog == nullptr || !dialog->IsShown() || !dialog->isOpen()) {
                continue;
            }
            wxString text;
            for (Q7ExtendedLabel* label : dialog->getLabels()) {
                text += (text.empty() ? "" : "|") + label->getLabelText();
            }
            messages.push_back(text);
            listItems.push_back(static_cast<int>(dialog->getLabels().size()) - 1);
            dialog->close(m_choose ? m_choose(*dialog, text) : OK);
            return;
        }
    }

    Choice m_choose;
    wxTimer m_timer;
};

}  // namespace dialogtest
