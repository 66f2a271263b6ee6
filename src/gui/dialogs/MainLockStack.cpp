/*
 * Decides from a stack of locks whether input to a window is blocked, with just the newest lock
 * counting. ScopedMainLock finds the stack through the main window, pushes its own locker and
 * takes it out again on destruction.
 */
#include "gui/dialogs/MainLockStack.h"

#include "gui/utils/GuiUtils.h"
#include "utils/MainWindowId.h"

#include <algorithm>

MainLockStack::~MainLockStack() = default;

void MainLockStack::addLock(MainLocker* locker)
{
    if (locker != nullptr) {
        m_locks.push_back(locker);
    }
}

void MainLockStack::removeLock(MainLocker* locker)
{
    // Searches by pointer, so locks may be released in a different order than they were added.
    std::erase(m_locks, locker);
}

wxWindow* MainLockStack::getLockException() const
{
    return m_locks.empty() ? nullptr : m_locks.back()->exceptionWindow;
}

bool MainLockStack::blockEventsFor(wxWindow* window) const
{
    if (window == nullptr || !isLocked()) {
        return false;
    }
    const wxWindow* exception = getLockException();
    if (exception == nullptr || GuiUtils::isChildOf(exception, window)) {
        return false;
    }
    // The stack itself is no window; the cross-cast reaches the window it is combined with, and
    // without one nothing is blocked.
    const auto* self = dynamic_cast<const wxWindow*>(this);
    return self != nullptr && GuiUtils::isChildOf(self, window);
}

MainLockStack* MainLockStack::find()
{
    return dynamic_cast<MainLockStack*>(wxWindow::FindWindowById(MAIN_WINDOW_ID));
}

ScopedMainLock::ScopedMainLock(wxWindow* exceptionWindow)
{
    m_locker.exceptionWindow = exceptionWindow;
    if (MainLockStack* stack = MainLockStack::find(); stack != nullptr) {
        stack->addLock(&m_locker);
        // The weak reference turns null when the window is destroyed, and the destructor then
        // leaves the stack alone.
        m_holder = dynamic_cast<wxWindow*>(stack);
    }
}

ScopedMainLock::~ScopedMainLock()
{
    if (wxWindow* holder = m_holder.get(); holder != nullptr) {
        if (auto* stack = dynamic_cast<MainLockStack*>(holder); stack != nullptr) {
            stack->removeLock(&m_locker);
        }
    }
}
