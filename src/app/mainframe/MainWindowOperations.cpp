/*
 * Gives each operation a default that only logs a message naming it, through one shared helper.
 * Arguments are ignored and nothing is returned, so a caller cannot tell from the call that no
 * work was done; a derived class overrides the operations it carries out.
 */
#include "app/mainframe/MainWindowOperations.h"

#include <wx/log.h>

namespace {
// `operation` ends the sentence and is passed without an article: "table export" logs "No
// operation is installed for the table export".
void notAvailable(const char* operation)
{
    wxLogMessage("No operation is installed for the %s", operation);
}
}  // namespace

void MainWindowOperations::showPreferences(int)
{
    notAvailable("preferences");
}

void MainWindowOperations::mergeProject()
{
    notAvailable("merge project");
}

void MainWindowOperations::newGroup()
{
    notAvailable("new group");
}

void MainWindowOperations::loadRefiFile(const wxString&, const wxString&)
{
    notAvailable("REFI-QDA import");
}

void MainWindowOperations::exportQdpx()
{
    notAvailable("REFI-QDA export");
}

void MainWindowOperations::exportAllTexts(bool)
{
    notAvailable("export of all texts");
}

void MainWindowOperations::exportSummary(Summary)
{
    notAvailable("summary export");
}

void MainWindowOperations::exportTable()
{
    notAvailable("table export");
}

void MainWindowOperations::exportView()
{
    notAvailable("view export");
}

void MainWindowOperations::printView()
{
    notAvailable("print view");
}

void MainWindowOperations::exportLastClickedText(bool)
{
    notAvailable("text export");
}

void MainWindowOperations::exportLastClickedAIDialog()
{
    notAvailable("AI dialogue export");
}
