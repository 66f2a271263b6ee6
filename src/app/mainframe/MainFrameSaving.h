#pragma once

// What the main window's saving section declares with: kept apart so that the window's header
// names it in one line.

#include "app/mainframe/MainFrameActionObserveable.h"
#include "app/mainframe/ProjectSnapshot.h"
#include "commands/CommandEvent.h"
#include "utils/EnumNames.h"
#include "utils/SafeCallAfter.h"

#include <wx/datetime.h>
#include <wx/string.h>

#include <functional>
#include <memory>
#include <optional>

class LockfileData;
class MessageDlg;
class Project;
class wxTimerEvent;
namespace boost::filesystem {
class path;
}
