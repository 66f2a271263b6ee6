#include "data/Q7XMessage.h"
#include "gui/account/Q7XAccountCoordinator.h"
#include "gui/account/Q7XMessageDlg.h"

#include <wx/toplevel.h>

void Q7XAccountCoordinator::showPendingMessages(wxTopLevelWindow* parent)
{
    const std::list<Q7XMessage> messages = client()->getPendingMessages();
    if (messages.empty()) {
        return;
    }
    Q7XMessageDlg* dialog = Q7XMessageDlg::create(parent, messages);
    const int code = dialog->open(wxDefaultPosition);
    const bool markAsRead = code == Q7XMessageDlg::CONFIRMED && dialog->isMarkAsRead();
    dialog->Destroy();
    if (markAsRead) {
        client()->markAsReadAsync(messages);
    }
    client()->clearPendingMessages();
}
