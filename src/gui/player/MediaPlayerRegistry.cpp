/*
 * Keeps one process-wide registry pointer and hands out a do-nothing object while it is null, so
 * callers need no null check.
 */
#include "gui/player/MediaPlayerRegistry.h"

namespace {
MediaPlayerRegistry g_none;
MediaPlayerRegistry* g_registry = nullptr;
}  // namespace

MediaPlayerRegistry& MediaPlayerRegistry::get()
{
    return g_registry != nullptr ? *g_registry : g_none;
}

MediaPlayerRegistry* MediaPlayerRegistry::set(MediaPlayerRegistry* registry)
{
    MediaPlayerRegistry* previous = g_registry;
    g_registry = registry;
    return previous;
}
