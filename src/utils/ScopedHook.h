#pragma once

#include <functional>
#include <type_traits>
#include <utility>

/// Puts an implementation into a hook for the lifetime of the object and the previous one back
/// afterwards. Every hook that a higher layer fills has a setter of the shape
/// `Impl set(Impl replacement)` that returns the implementation it replaced (an empty or null
/// replacement restores the hook's default), so one helper serves all of them:
///
///     ScopedHook questions(&FileQuestions::set, std::make_unique<RecordingQuestions>());
///     ScopedHook frame([&](MainFrameLink* link) { return controller.setMainFrame(link); },
///                      &fakeFrame);
///
/// Meant for tests and for scoped overrides on the main thread; hooks are not thread-safe.
template <typename Impl> class ScopedHook {
public:
    using Setter = std::function<Impl(Impl)>;

    ScopedHook(Setter set, Impl replacement)
        : m_set(std::move(set)), m_previous(m_set(std::move(replacement)))
    {
    }
    ~ScopedHook() { m_set(std::move(m_previous)); }

    ScopedHook(const ScopedHook&) = delete;
    ScopedHook& operator=(const ScopedHook&) = delete;

    /// The implementation that was in force before and comes back at the end of the scope.
    const Impl& previous() const { return m_previous; }

private:
    Setter m_set;
    Impl m_previous;
};

/// The hook's type is what its setter returns, so a derived implementation or `nullptr` may be
/// handed in directly.
template <typename Set, typename Replacement>
ScopedHook(Set, Replacement) -> ScopedHook<std::invoke_result_t<Set, Replacement>>;
