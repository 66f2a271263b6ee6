#pragma once

/// libmpv, opened at run time into a lookup scope of its own instead of being linked.
///
/// Linked, libmpv brings some 230 libraries (decoders, renderers and theirs) into the program's
/// global scope, through which every lazily bound call of the toolkit then searches: a fifth of
/// the start-up went to symbol lookups. Opened aside, the same libraries are loaded once, on a
/// worker started with the program, and the program calls them through the functions of
/// <mpv/client.h> and <mpv/render.h> as before (MpvLibrary.cpp defines them). Without the
/// library those functions answer as an mpv that could not be created.
namespace MpvLibrary {

/// Starts loading the library on a worker, once; later calls do nothing.
void startLoading();

/// Whether the library could be loaded (waits for the loading if it still runs).
bool isAvailable();

}  // namespace MpvLibrary
