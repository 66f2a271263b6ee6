#pragma once

/// libmpv, opened at run time into a lookup scope of its own instead of being linked.
///
/// Linked, libmpv brings some 230 libraries (decoders, renderers and theirs) into the program's
/// global scope, through which every lazily bound call of the toolkit then searches: a fifth of
/// the start-up went to symbol lookups. Opened aside, the same libraries are loaded when a player
/// first starts its engine, and the program calls them through the functions of <mpv/client.h>
/// and <mpv/render.h> as before (MpvLibrary.cpp defines them). Without the library those
/// functions answer as an mpv that could not be created.
///
/// The load is not started with the program: it takes about a tenth of a second and holds the
/// dynamic loader's lock all that time, so the main thread's own first calls into the toolkit
/// (its modules, icon loaders and fonts) waited for it before the window could show.
namespace MpvLibrary {

/// Whether the library could be loaded (loads it on the first call). Any thread.
bool isAvailable();

}  // namespace MpvLibrary
