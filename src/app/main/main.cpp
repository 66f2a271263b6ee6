// The q7 program: hands its arguments to the GUI library, which creates the application object,
// starts it and runs the event loop.
#include "app/Q7App.h"

#include <wx/init.h>

wxIMPLEMENT_APP_NO_MAIN(Q7App);

int main(int argc, char** argv)
{
    return wxEntry(argc, argv);
}
