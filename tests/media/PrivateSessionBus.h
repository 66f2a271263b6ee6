#pragma once

#include "media/MprisService.h"

#include <gio/gio.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace bustest {

/// A private D-Bus session bus for one test (it becomes the session bus of the process) and a
/// connection of its own, standing for the desktop that calls q7's MPRIS object. GLib's test
/// bus also unsets DISPLAY, and its end leaves no session bus address: both are put back, or
/// the later tests of the program could no longer drive the pointer and keys of the display.
class PrivateSessionBus {
public:
    PrivateSessionBus()
        : m_display(saved("DISPLAY")), m_sessionBus(saved("DBUS_SESSION_BUS_ADDRESS"))
    {
        m_bus = g_test_dbus_new(G_TEST_DBUS_NONE);
        g_test_dbus_up(m_bus);
        restore("DISPLAY", m_display);
        desktop = g_dbus_connection_new_for_address_sync(
            g_test_dbus_get_bus_address(m_bus),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
    }
    ~PrivateSessionBus()
    {
        g_dbus_connection_close_sync(desktop, nullptr, nullptr);
        g_object_unref(desktop);
        g_test_dbus_down(m_bus);
        g_object_unref(m_bus);
        restore("DISPLAY", m_display);
        restore("DBUS_SESSION_BUS_ADDRESS", m_sessionBus);
    }
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    /// Calls a method of the MPRIS object of `busName`, running `pump` (the main loop's turn)
    /// until the answer is there; null when none came within ten seconds.
    GVariant* call(const std::string& busName, const char* interface, const char* method,
                   GVariant* parameters, const std::function<void()>& pump)
    {
        struct Pending {
            bool done = false;
            GVariant* reply = nullptr;
        } pending;
        g_dbus_connection_call(
            desktop, busName.c_str(), MprisService::OBJECT_PATH, interface, method, parameters,
            nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr,
            [](GObject* source, GAsyncResult* result, gpointer data) {
                auto* p = static_cast<Pending*>(data);
                p->reply =
                    g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
                p->done = true;
            },
            &pending);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!pending.done && std::chrono::steady_clock::now() < end) {
            pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return pending.reply;
    }

    /// A Player property of the MPRIS object as text: a string as it is, the metadata as its
    /// title; "<no reply>" when none came.
    std::string playerProperty(const std::string& busName, const char* interface, const char* name,
                               const std::function<void()>& pump)
    {
        GVariant* reply = call(busName, "org.freedesktop.DBus.Properties", "Get",
                               g_variant_new("(ss)", interface, name), pump);
        if (reply == nullptr) {
            return "<no reply>";
        }
        GVariant* value = nullptr;
        g_variant_get(reply, "(v)", &value);
        std::string text;
        const gchar* title = nullptr;
        if (g_variant_is_of_type(value, G_VARIANT_TYPE_STRING)) {
            text = g_variant_get_string(value, nullptr);
        } else if (g_variant_is_of_type(value, G_VARIANT_TYPE("a{sv}")) &&
                   g_variant_lookup(value, "xesam:title", "&s", &title)) {
            text = title;
        }
        g_variant_unref(value);
        g_variant_unref(reply);
        return text;
    }

    GDBusConnection* desktop = nullptr;

private:
    static std::optional<std::string> saved(const char* name)
    {
        const char* value = g_getenv(name);
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    }
    static void restore(const char* name, const std::optional<std::string>& value)
    {
        if (value) {
            g_setenv(name, value->c_str(), TRUE);
        } else {
            g_unsetenv(name);
        }
    }

    std::optional<std::string> m_display;
    std::optional<std::string> m_sessionBus;
    GTestDBus* m_bus = nullptr;
};

}  // namespace bustest
