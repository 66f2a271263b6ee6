#include "utils/FreedMemory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

namespace {

/// Where and when a probe was destroyed; its destructor waits for the test's word.
struct DestroyedProbe {
    std::promise<void> go;
    std::promise<std::thread::id> destroyedOn;
};

class Probe {
public:
    explicit Probe(std::shared_ptr<DestroyedProbe> probe) : m_probe(std::move(probe)) {}
    Probe(Probe&&) = default;
    Probe& operator=(Probe&&) = default;
    ~Probe()
    {
        // The moved-from probe holds nothing.
        if (m_probe) {
            m_probe->go.get_future().wait_for(std::chrono::seconds(10));
            m_probe->destroyedOn.set_value(std::this_thread::get_id());
        }
    }

private:
    std::shared_ptr<DestroyedProbe> m_probe;
};

}  // namespace

TEST(FreedMemoryTest, AValueFreedInTheBackgroundGoesOnAnotherThreadWhileTheCallerGoesOn)
{
    auto probe = std::make_shared<DestroyedProbe>();
    std::future<std::thread::id> destroyed = probe->destroyedOn.get_future();
    FreedMemory::destroyInBackground(Probe(probe));
    // The destructor waits for the word below: the call came back before it ended.
    EXPECT_EQ(destroyed.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
    probe->go.set_value();
    ASSERT_EQ(destroyed.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_NE(destroyed.get(), std::this_thread::get_id());
}
