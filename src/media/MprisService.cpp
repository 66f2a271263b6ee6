/*
 * Publishes the Now Playing state over D-Bus and passes the desktop's media commands to a handler.
 * start finds the bus address (prefetched or looked up on the spot), opens a connection, registers
 * both interfaces, takes a name and hooks into NowPlaying; stop undoes this while the connection
 * is still open. Incoming calls run from onMethod through codeForMethod to the handler, property
 * reads are answered from NowPlaying or with constants, and changes go out through
 * onNowPlayingChanged. A non-null connection is what marks the service as running.
 */
#include "media/MprisService.h"

#include "media/HeldSeek.h"
#include "media/NowPlaying.h"

#include <gio/gio.h>
#include <wx/log.h>

#include <cstdlib>
#include <future>
#include <system_error>
#include <unistd.h>

namespace {

// The order of the interfaces matters: start registers the first as the root and the second as the
// player. GDBus checks incoming calls against this description, so onMethod can unpack the
// argument of Seek without testing its type.
const char* const INTROSPECTION = R"(<node>
  <interface name="org.mpris.MediaPlayer2">
    <method name="Raise"/>
    <method name="Quit"/>
    <property name="CanQuit" type="b" access="read"/>
    <property name="CanRaise" type="b" access="read"/>
    <property name="HasTrackList" type="b" access="read"/>
    <property name="Identity" type="s" access="read"/>
    <property name="SupportedUriSchemes" type="as" access="read"/>
    <property name="SupportedMimeTypes" type="as" access="read"/>
  </interface>
  <interface name="org.mpris.MediaPlayer2.Player">
    <method name="Next"/>
    <method name="Previous"/>
    <method name="Pause"/>
    <method name="PlayPause"/>
    <method name="Stop"/>
    <method name="Play"/>
    <method name="Seek"><arg direction="in" name="Offset" type="x"/></method>
    <method name="SetPosition">
      <arg direction="in" name="TrackId" type="o"/>
      <arg direction="in" name="Position" type="x"/>
    </method>
    <method name="OpenUri"><arg direction="in" name="Uri" type="s"/></method>
    <signal name="Seeked"><arg name="Position" type="x"/></signal>
    <property name="PlaybackStatus" type="s" access="read"/>
    <property name="Rate" type="d" access="read"/>
    <property name="Metadata" type="a{sv}" access="read"/>
    <property name="Volume" type="d" access="read"/>
    <property name="Position" type="x" access="read"/>
    <property name="MinimumRate" type="d" access="read"/>
    <property name="MaximumRate" type="d" access="read"/>
    <property name="CanGoNext" type="b" access="read"/>
    <property name="CanGoPrevious" type="b" access="read"/>
    <property name="CanPlay" type="b" access="read"/>
    <property name="CanPause" type="b" access="read"/>
    <property name="CanSeek" type="b" access="read"/>
    <property name="CanControl" type="b" access="read"/>
  </interface>
</node>)";

constexpr const char* ROOT_INTERFACE = "org.mpris.MediaPlayer2";
constexpr const char* PLAYER_INTERFACE = "org.mpris.MediaPlayer2.Player";
// One constant id serves for whatever is playing, so a change of title does not show as a change
// of track id.
constexpr const char* TRACK_ID = "/org/mpris/MediaPlayer2/q7/track";

const char* statusText()
{
    switch (NowPlaying::getState()) {
    case NowPlaying::State::PLAYING:
        return "Playing";
    case NowPlaying::State::PAUSED:
        return "Paused";
    default:
        return "Stopped";
    }
}

GVariant* metadata()
{
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&builder, "{sv}", "mpris:trackid", g_variant_new_object_path(TRACK_ID));
    g_variant_builder_add(&builder, "{sv}", "xesam:title",
                          g_variant_new_string(NowPlaying::getTitle().c_str()));
    // The result is a floating reference, which the GVariant container or GDBus call that receives
    // it takes over; callers here don't unref it.
    return g_variant_builder_end(&builder);
}

// Shared by the whole process, so repeated failed starts don't repeat the message.
bool g_noBusLogged = false;

}  // namespace

struct MprisService::Impl {
    GDBusConnection* connection = nullptr;
    GDBusNodeInfo* node = nullptr;
    guint rootId = 0;
    guint playerId = 0;
    std::string busName;
    CommandHandler handler;
    NowPlaying::Listener previousListener = nullptr;

    // The service that NowPlaying changes are reported for. NowPlaying::Listener is a plain
    // function pointer without user data, so the listener has to find its object here.
    static Impl*& current()
    {
        static Impl* impl = nullptr;
        return impl;
    }

    static void onMethod(GDBusConnection*, const gchar*, const gchar*, const gchar* interface,
                         const gchar* method, GVariant* parameters,
                         GDBusMethodInvocation* invocation, gpointer data)
    {
        auto* self = static_cast<Impl*>(data);
        if (g_strcmp0(interface, PLAYER_INTERFACE) == 0) {
            gint64 offset = 0;
            if (g_strcmp0(method, "Seek") == 0) {
                g_variant_get(parameters, "(x)", &offset);
            }
            // Only the sign of the offset counts: Seek with 5000000 and Seek with 1 both give one
            // forward step, and Seek with 0 gives code 0, which never reaches the handler.
            const unsigned code = codeForMethod(method, offset);
            if (code != 0 && self->handler) {
                self->handler(code);
            }
        }
        // Every call is answered, including Raise, Quit and those without a code, as a caller may
        // be waiting for the reply. None of the methods has an output argument, hence the null
        // result. The call also uses up the invocation, which must not be touched afterwards.
        g_dbus_method_invocation_return_value(invocation, nullptr);
    }

    static GVariant* onGetProperty(GDBusConnection*, const gchar*, const gchar*,
                                   const gchar* interface, const gchar* name, GError**, gpointer)
    {
        const std::string property(name);
        if (g_strcmp0(interface, ROOT_INTERFACE) == 0) {
            if (property == "Identity") {
                return g_variant_new_string("q7");
            }
            if (property == "SupportedUriSchemes" || property == "SupportedMimeTypes") {
                return g_variant_new_strv(nullptr, 0);
            }
            // What remains of the root interface is CanQuit, CanRaise and HasTrackList, all
            // boolean.
            return g_variant_new_boolean(FALSE);
        }
        if (property == "PlaybackStatus") {
            return g_variant_new_string(statusText());
        }
        if (property == "Metadata") {
            return metadata();
        }
        // Minimum and maximum rate are equal, which tells clients that the speed cannot be changed
        // from their side.
        if (property == "Rate" || property == "Volume" || property == "MinimumRate" ||
            property == "MaximumRate") {
            return g_variant_new_double(1.0);
        }
        if (property == "Position") {
            return g_variant_new_int64(0);
        }
        // Only the boolean Can... properties get here. A property of another type added to the XML
        // needs its own branch above, because GDBus expects the declared type.
        return g_variant_new_boolean(TRUE);
    }

    /// Tells the desktop that title or state changed.
    static void onNowPlayingChanged()
    {
        Impl* self = current();
        if (self == nullptr || self->connection == nullptr) {
            return;
        }
        GVariantBuilder changed;
        g_variant_builder_init(&changed, G_VARIANT_TYPE("a{sv}"));
        g_variant_builder_add(&changed, "{sv}", "PlaybackStatus",
                              g_variant_new_string(statusText()));
        g_variant_builder_add(&changed, "{sv}", "Metadata", metadata());
        // The null destination broadcasts the signal. g_variant_new consumes the builder, so it
        // needs no clearing, and the null for "as" stands for an empty list of invalidated
        // properties.
        g_dbus_connection_emit_signal(
            self->connection, nullptr, OBJECT_PATH, "org.freedesktop.DBus.Properties",
            "PropertiesChanged", g_variant_new("(sa{sv}as)", PLAYER_INTERFACE, &changed, nullptr),
            nullptr);
        // The listener that start displaced still hears of the change, after the signal has been
        // emitted.
        if (self->previousListener != nullptr) {
            self->previousListener();
        }
    }

    /// Asks the bus for `name`; true when this connection owns it now.
    bool requestName(const std::string& name)
    {
        GError* error = nullptr;
        GVariant* reply = g_dbus_connection_call_sync(
            connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "RequestName", g_variant_new("(su)", name.c_str(), 4u /* do not queue */),
            G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, &error);
        if (reply == nullptr) {
            g_clear_error(&error);
            return false;
        }
        guint32 result = 0;
        g_variant_get(reply, "(u)", &result);
        g_variant_unref(reply);
        // 1 means the connection became the owner, 4 that it already was. With queuing refused, a
        // name held elsewhere is reported as 3 and counts as failure, which lets start try the
        // next name.
        return result == 1 || result == 4;
    }

    void releaseName()
    {
        // The name is empty when start obtained none, and then there is nothing to give back.
        if (busName.empty() || connection == nullptr) {
            return;
        }
        GVariant* reply = g_dbus_connection_call_sync(
            connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "ReleaseName", g_variant_new("(s)", busName.c_str()), nullptr, G_DBUS_CALL_FLAGS_NONE,
            2000, nullptr, nullptr);
        if (reply != nullptr) {
            g_variant_unref(reply);
        }
        busName.clear();
    }
};

MprisService::MprisService() : m_impl(std::make_unique<Impl>())
{
}

MprisService::~MprisService()
{
    stop();
}

unsigned MprisService::codeForMethod(const std::string& method, long long seekOffset)
{
    // The handler cannot tell these two apart, as both arrive as the same code.
    if (method == "Play" || method == "PlayPause") {
        return 2;
    }
    if (method == "Pause") {
        return 1;
    }
    if (method == "Stop") {
        return 5;
    }
    if (method == "Next") {
        return 6;
    }
    if (method == "Previous") {
        return 7;
    }
    if (method == "Seek" && seekOffset != 0) {
        return seekOffset > 0 ? HeldSeek::FORWARD_CODE : HeldSeek::BACKWARD_CODE;
    }
    // OpenUri, SetPosition and a Seek by zero end here, and onMethod then leaves the handler
    // alone.
    return 0;
}

namespace {

/// The session bus's address, or why there is none.
struct BusAddress {
    std::string address;
    std::string error;
};

BusAddress lookUpSessionBus()
{
    BusAddress found;
    GError* error = nullptr;
    if (gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error)) {
        found.address = address;
        g_free(address);
    }
    // Filled in even when an address was found; start reads it only if it has no connection error
    // of its own to log.
    found.error = error != nullptr ? error->message : "unknown";
    g_clear_error(&error);
    return found;
}

/// The environment's session bus address ("" without one), on which a lookup depends.
std::string busEnvironment()
{
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    return address != nullptr ? address : "";
}

/// The lookup `findSessionBusInBackground` started and the environment it started in; main
/// thread only.
struct Prefetch {
    // Valid from the start of a lookup until its result is taken, which makes the prefetch usable
    // once. As it comes from std::async, its destructor waits for a worker that is still running.
    std::future<BusAddress> lookup;
    std::string environment;
};
Prefetch& prefetchedBus()
{
    static Prefetch prefetch;
    return prefetch;
}

/// The prefetched address once, when the environment still names the same bus; else one
/// looked up now.
BusAddress takeSessionBus()
{
    Prefetch& prefetch = prefetchedBus();
    if (!prefetch.lookup.valid()) {
        return lookUpSessionBus();
    }
    // Blocks until the worker is done and leaves the future invalid, so the following start looks
    // up afresh.
    BusAddress found = prefetch.lookup.get();
    // If DBUS_SESSION_BUS_ADDRESS changed after the prefetch began, the result may belong to
    // another bus and is dropped.
    return prefetch.environment == busEnvironment() ? found : lookUpSessionBus();
}

}  // namespace

void MprisService::findSessionBusInBackground()
{
    Prefetch& prefetch = prefetchedBus();
    if (prefetch.lookup.valid()) {
        return;
    }
    try {
        // Recorded before the worker starts, so it describes the environment that lookup began
        // with. If no thread can be made, the future stays invalid and this value is not
        // consulted.
        prefetch.environment = busEnvironment();
        prefetch.lookup = std::async(std::launch::async, &lookUpSessionBus);
    } catch (const std::system_error&) {
        // No thread: the start looks the address up itself.
    }
}

bool MprisService::start(CommandHandler handler)
{
    // Drops an earlier connection and its registrations, which the assignments below would
    // otherwise overwrite without releasing.
    stop();
    Impl& impl = *m_impl;
    const BusAddress bus = takeSessionBus();
    GError* error = nullptr;
    if (!bus.address.empty()) {
        // A private connection rather than the shared one of g_bus_get, so stop may close it
        // without cutting off other users in the process. The message bus flag makes GDBus perform
        // the initial Hello, without which the bus would not accept further calls.
        impl.connection = g_dbus_connection_new_for_address_sync(
            bus.address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
    }
    if (impl.connection == nullptr) {
        if (!g_noBusLogged) {
            g_noBusLogged = true;
            wxLogMessage("No D-Bus session bus: media keys and Now Playing are off (%s)",
                         error != nullptr ? error->message : bus.error.c_str());
        }
        g_clear_error(&error);
        return false;
    }
    impl.handler = std::move(handler);
    impl.node = g_dbus_node_info_new_for_xml(INTROSPECTION, nullptr);
    static const GDBusInterfaceVTable vtable = {
        &Impl::onMethod, &Impl::onGetProperty, nullptr, {nullptr}};
    // The object is registered before a name is requested, so a client that notices the name
    // already finds the interfaces behind it.
    impl.rootId = g_dbus_connection_register_object(
        impl.connection, OBJECT_PATH, impl.node->interfaces[0], &vtable, &impl, nullptr, nullptr);
    impl.playerId = g_dbus_connection_register_object(
        impl.connection, OBJECT_PATH, impl.node->interfaces[1], &vtable, &impl, nullptr, nullptr);
    const std::string name = BUS_NAME;
    if (impl.requestName(name)) {
        impl.busName = name;
    } else {
        // With process id 4711 this gives "org.mpris.MediaPlayer2.q7.instance4711", which keeps
        // the prefix that clients search for.
        const std::string instance = name + ".instance" + std::to_string(getpid());
        if (impl.requestName(instance)) {
            impl.busName = instance;
        }
    }
    // Set before the listener is installed, since onNowPlayingChanged ignores changes while this
    // is null.
    Impl::current() = &impl;
    impl.previousListener = NowPlaying::setListener(&Impl::onNowPlayingChanged);
    return true;
}

void MprisService::stop()
{
    Impl& impl = *m_impl;
    // Makes a repeated stop harmless, as well as the one from the destructor or at the head of a
    // first start.
    if (impl.connection == nullptr) {
        return;
    }
    // Unhooked first, so that no change is announced over a connection being torn down.
    if (Impl::current() == &impl) {
        NowPlaying::setListener(impl.previousListener);
        Impl::current() = nullptr;
    }
    impl.releaseName();
    // Registration returns 0 on failure, and such an id must not be unregistered.
    if (impl.rootId != 0) {
        g_dbus_connection_unregister_object(impl.connection, impl.rootId);
    }
    if (impl.playerId != 0) {
        g_dbus_connection_unregister_object(impl.connection, impl.playerId);
    }
    impl.rootId = impl.playerId = 0;
    g_dbus_node_info_unref(impl.node);
    impl.node = nullptr;
    // Sends what is still queued, such as a last PropertiesChanged, before the connection closes.
    g_dbus_connection_flush_sync(impl.connection, nullptr, nullptr);
    g_dbus_connection_close_sync(impl.connection, nullptr, nullptr);
    g_object_unref(impl.connection);
    impl.connection = nullptr;
    // Also frees whatever the handler has captured.
    impl.handler = nullptr;
}

bool MprisService::isRunning() const
{
    return m_impl->connection != nullptr;
}

std::string MprisService::getBusName() const
{
    return m_impl->busName;
}
