#include "QuitSignalWatch.h"

#include <glib-unix.h>
#include <glib.h>

#include <csignal>
#include <iterator>
#include <utility>

namespace {

gboolean onQuitSignal(gpointer watch)
{
    (*static_cast<std::function<void()>*>(watch))();
    return G_SOURCE_CONTINUE;
}

}  // namespace

QuitSignalWatch::QuitSignalWatch(std::function<void()> onSignal) : m_onSignal(std::move(onSignal))
{
    const int signals[] = {SIGTERM, SIGINT};
    for (std::size_t i = 0; i < std::size(signals); ++i) {
        GSource* source = g_unix_signal_source_new(signals[i]);
        g_source_set_callback(source, &onQuitSignal, &m_onSignal, nullptr);
        // The first request's questions run inside its dispatch. A second signal must reach
        // the call while they are open, to be ignored there, rather than wait for them and
        // then act on a window that is already going.
        g_source_set_can_recurse(source, TRUE);
        m_sources[i] = g_source_attach(source, nullptr);
        g_source_unref(source);
    }
}

QuitSignalWatch::~QuitSignalWatch()
{
    for (unsigned& source : m_sources) {
        if (source != 0) {
            g_source_remove(source);
            source = 0;
        }
    }
}
