#pragma once

// Test helpers of the transcription client's account suites: a credentials provider in memory,
// a recorder of the client's events with the errors stored under them, and the main thread's
// queue run until a condition holds.
#include "services/transcription/Q7XClient.h"
#include "support/service/TestService.h"
#include "utils/Converter.h"

#include <wx/app.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

namespace q7x_test {

class TestCredentialsProvider : public CredentialsProvider {
public:
    void setClientCredentials(const Credentials& credentials) override
    {
        std::lock_guard lock(m_mutex);
        m_client = credentials;
    }
    void setUserCredentials(const Credentials& credentials) override
    {
        std::lock_guard lock(m_mutex);
        m_user = credentials;
    }
    void clearUserCredentials() override
    {
        std::lock_guard lock(m_mutex);
        m_user.reset();
    }
    Credentials getClientCredentials() const override
    {
        std::lock_guard lock(m_mutex);
        return m_client;
    }
    std::optional<Credentials> getUserCredentials() const override
    {
        std::lock_guard lock(m_mutex);
        return m_user;
    }

private:
    mutable std::mutex m_mutex;
    Credentials m_client;
    std::optional<Credentials> m_user;
};

/// Every event of a client, in the order the main thread received them, with the errors
/// stored under it at that moment.
struct EventRecorder {
    explicit EventRecorder(Q7XClient& observed) : client(observed)
    {
        for (int i = 0; i <= static_cast<int>(Q7XEvent::USER_CHANGED); ++i) {
            client.connectQ7XEvent(static_cast<Q7XEvent>(i), &EventRecorder::onEvent, this);
        }
    }
    ~EventRecorder()
    {
        for (int i = 0; i <= static_cast<int>(Q7XEvent::USER_CHANGED); ++i) {
            client.disconnectQ7XEvent(static_cast<Q7XEvent>(i), &EventRecorder::onEvent, this);
        }
    }
    SlotResult onEvent(Q7XEventSlotData data)
    {
        events.push_back(data.event);
        for (const Q7RestError& error : client.getErrors(data.event)) {
            errors.emplace_back(data.event, error);
        }
        return SlotResult::NEXT_SLOT;
    }
    int count(Q7XEvent event) const
    {
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }
    bool has(Q7XEvent event) const { return count(event) > 0; }
    /// Whether `first` was received before `second`.
    bool before(Q7XEvent first, Q7XEvent second) const
    {
        const auto a = std::find(events.begin(), events.end(), first);
        const auto b = std::find(events.begin(), events.end(), second);
        return a != events.end() && b != events.end() && a < b;
    }
    std::optional<Q7RestError> errorOf(Q7XEvent event) const
    {
        for (const auto& [stored, error] : errors) {
            if (stored == event) {
                return error;
            }
        }
        return std::nullopt;
    }

    Q7XClient& client;
    std::vector<Q7XEvent> events;
    std::vector<std::pair<Q7XEvent, Q7RestError>> errors;
};

/// The user the test service accepts.
inline Credentials serviceCredentials(const TestService& service)
{
    return Credentials(service.user(), SecretValue::fromUtf8(service.password()));
}

/// Writes a media file of `content` into `folder`; returns its path.
inline std::wstring writeMedia(const std::filesystem::path& folder, const std::string& name,
                               const std::string& content)
{
    std::ofstream(folder / name, std::ios::binary) << content;
    // The name is UTF-8; the path's own wide form would convert with the "C" locale.
    return Converter::str2wstr((folder / name).string());
}

/// Runs the main thread's queue until `done` holds or five seconds passed.
inline bool pumpUntil(const std::function<bool()>& done)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (true) {
        wxAppConsole::GetInstance()->ProcessPendingEvents();
        if (done()) {
            return true;
        }
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}
}  // namespace q7x_test
