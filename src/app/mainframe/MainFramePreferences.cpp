/*
 * Creates the preferences dialog on first request, then reuses that one for each showing, placed
 * by the text manager if visible.
 */
#include "app/mainframe/MainFrame.h"
#include "gui/managers/TextManager.h"
#include "gui/preferences/PreferenceDlg.h"

PreferenceDlg* MainFrame::getPreferenceDlg()
{
    if (m_preferenceDlg == nullptr) {
        m_preferenceDlg = new PreferenceDlg(this);
    }
    return m_preferenceDlg;
}

void MainFrame::showPreferences(int page)
{
    // Called for its side effect: m_preferenceDlg is dereferenced below.
    getPreferenceDlg();
    if (TextManager* texts = getTextManager(); texts != nullptr && texts->IsShownOnScreen()) {
        m_preferenceDlg->alignTo(texts->GetScreenRect(), 0, wxDOWN);
    }
    m_preferenceDlg->open();
    // A negative page requests no switch; 0 already selects a page.
    if (page >= 0) {
        m_preferenceDlg->setActivePage(static_cast<PreferencePage>(page));
        m_preferenceDlg->Layout();
        m_preferenceDlg->Refresh();
    }
}
