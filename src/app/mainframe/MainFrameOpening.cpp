#include "app/mainframe/MainFrame.h"

void MainFrame::setUpMenusAndDispatch() {}
