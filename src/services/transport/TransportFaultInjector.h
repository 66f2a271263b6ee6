#pragma once

#include <atomic>

/// The test hook of the service transport: three switches that make it answer requests with an
/// injected maintenance error, for all services, for the AI query service or for the AI dialog
/// service. The flags are atomic: the test hotkeys flip them on the main thread while the
/// transport's threads read them.
class TransportFaultInjector {
public:
    /// The process-wide instance, created on first use with every flag off, never destroyed.
    static TransportFaultInjector* getInstance();

    TransportFaultInjector() = default;
    TransportFaultInjector(const TransportFaultInjector&) = delete;
    TransportFaultInjector& operator=(const TransportFaultInjector&) = delete;

    /// Each flips its flag and returns the new state.
    bool toggleGlobalMaintenance() { return flip(m_globalMaintenance); }
    bool toggleAIQueryMaintenance() { return flip(m_aiQueryMaintenance); }
    bool toggleAIDialogMaintenance() { return flip(m_aiDialogMaintenance); }

    bool isGlobalMaintenance() const { return m_globalMaintenance.load(); }
    bool isAIQueryMaintenance() const { return m_aiQueryMaintenance.load(); }
    bool isAIDialogMaintenance() const { return m_aiDialogMaintenance.load(); }

private:
    static bool flip(std::atomic<bool>& flag)
    {
        bool current = flag.load();
        while (!flag.compare_exchange_weak(current, !current)) {
        }
        return !current;
    }

    std::atomic<bool> m_globalMaintenance{false};
    std::atomic<bool> m_aiQueryMaintenance{false};
    std::atomic<bool> m_aiDialogMaintenance{false};
};
