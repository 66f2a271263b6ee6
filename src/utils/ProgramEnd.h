#pragma once

/// The end of the program: once the main window's close has gone through, the process ends with
/// it, and what is then left only to free may be left to the operating system, which takes a
/// process's memory back at once: freeing the blocks of a long transcript's editors one by one
/// kept the process alive for seconds after its window went. Only the program itself allows it
/// (its application object, at start), so that a test that builds and closes windows frees all
/// it made. What is left stays reachable, so no leak check reports it. Main thread only, but
/// `quitLeavesMemory`.
namespace ProgramEnd {

/// The program allows memory to be left to the system at its end (or, with false, no longer:
/// a test that allowed it); returns whether it was allowed before.
bool allowLeavingMemory(bool allow = true);
/// The main window's close went through: the program ends.
void begin();
/// Whether the program ends and allows memory to be left to the system.
bool leavesMemory();
/// Whether the program allows memory to be left to the system and a quit is under way
/// (`QuitState`): what the quit stopped, the state of a stopped file read among it, may be kept
/// for the end rather than freed while the program waits for it. A quit may still be withdrawn:
/// who keeps something frees it later once no quit is under way. Any thread.
bool quitLeavesMemory();

}  // namespace ProgramEnd
