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

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class LockfileData;
class MessageDlg;
class Project;
class wxTimerEvent;
namespace boost::filesystem {
class path;
}

/// Set by an autosave thread once its copy is written and its completion posted, so that a
/// forced autosave can wait for it on the main thread.
class AutosaveWriteDone {
public:
    void markDone();
    void wait();

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_done = false;
};
