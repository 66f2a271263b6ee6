#pragma once

// The toolkit's weak reference uses the standard type traits without including them.
#include <type_traits>

#include <wx/weakref.h>
#include <wx/window.h>

#include <vector>

/// The main window's busy locks, newest last. The main window derives from it (after its wx
/// window), and pseudo-modal dialogs find it through the main window's id with
/// `MainLockStack::find`. While a lock is held, the application's event filter swallows input to
/// the main window's windows that lie outside the newest lock's exception window. Main thread
/// only.
class MainLockStack {
public:
    /// One busy lock; the caller owns it and keeps it alive until it is removed.
    struct MainLocker {
        /// The window (with its children) that keeps receiving input while the lock is newest.
        wxWindow* exceptionWindow = nullptr;
    };

    virtual ~MainLockStack();

    /// Pushes `locker`; it becomes the newest lock. A null locker is ignored.
    void addLock(MainLocker* locker);
    /// Removes `locker` wherever it lies in the stack; nothing when it is not there.
    void removeLock(MainLocker* locker);
    /// Whether any lock is held.
    bool isLocked() const { return !m_locks.empty(); }
    /// The exception window of the newest lock; null when no lock is held.
    wxWindow* getLockException() const;
    /// True when a lock is held and `window` is the main window or inside it but neither the
    /// newest lock's exception window nor inside it (a lock without exception window blocks
    /// nothing).
    bool blockEventsFor(wxWindow* window) const;
    /// The number of locks held.
    std::size_t getLockCount() const { return m_locks.size(); }

    /// The stack of the window with the main window's id, or null when that window does not
    /// exist or holds no stack.
    static MainLockStack* find();

private:
    std::vector<MainLocker*> m_locks;
};

/// A busy lock held for the lifetime of this object: added to the main window's stack (when a
/// main window exists) on construction and removed on destruction, also when the main window
/// went away in between. Unwinding by an exception therefore never leaves a lock behind.
class ScopedMainLock {
public:
    explicit ScopedMainLock(wxWindow* exceptionWindow);
    ~ScopedMainLock();
    ScopedMainLock(const ScopedMainLock&) = delete;
    ScopedMainLock& operator=(const ScopedMainLock&) = delete;

    /// Whether a main window took the lock.
    bool isHeld() const { return m_holder.get() != nullptr; }

private:
    MainLockStack::MainLocker m_locker;
    wxWeakRef<wxWindow> m_holder;
};
