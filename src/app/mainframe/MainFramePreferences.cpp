#include "app/mainframe/MainFrame.h"
#include "gui/managers/TextManager.h"
#include "gui/preferences/PreferenceDlg.h"

void MainFrame::showPreferences(int page)
{
    if (m_preferenceDlg == nullptr) {
        return;
    }
    if (TextManager* texts = getTextManager(); texts != nullptr && texts->IsShownOnScreen()) {
        m_preferenceDlg->alignTo(texts->GetScreenRect(), 0, wxDOWN);
    }
    m_preferenceDlg->open();
    if (page >= 0) {
        m_preferenceDlg->setActivePage(static_cast<PreferencePage>(page));
        m_preferenceDlg->Layout();
        m_preferenceDlg->Refresh();
    }
}
