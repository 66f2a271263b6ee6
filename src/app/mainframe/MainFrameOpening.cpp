#include "app/mainframe/MainFrame.h"

void MainFrame::setUpMenusAndDispatch()
{
}

void MainFrame::createMenuBar()
{
}

void MainFrame::onKeyDown(wxKeyEvent&)
{
}

void MainFrame::open()
{
}

void MainFrame::open(const wxArrayString&)
{
}

void MainFrame::loadProject(const boost::filesystem::path&)
{
}

void MainFrame::showInvalidFileSelectionMessage()
{
}

void MainFrame::showFileErrorDlg(const wxString&)
{
}

void MainFrame::showImportWithWarningsDlg(const std::list<std::string>&)
{
}

void MainFrame::onMainMenu(wxCommandEvent&)
{
}

void MainFrame::onLoadMenu(wxCommandEvent&)
{
}

void MainFrame::onTextMenu(wxCommandEvent&)
{
}

void MainFrame::onQuit(wxCloseEvent&)
{
}

void MainFrame::persistWindowSize()
{
}

void MainFrame::undo() const
{
}

void MainFrame::redo() const
{
}
