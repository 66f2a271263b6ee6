#pragma once

#include <wx/debug.h>

/// Makes a failed assertion of the GUI library a line of the program's log (error level, with
/// the condition, the function, the place and the message) instead of the library's modal
/// dialog, which would stop the user's work with a question only a developer can answer. An
/// assertion raised while its line is logged is dropped. Any thread.
///
/// The program calls it first thing at start-up; the test programs keep their own handlers,
/// which fail the test. Hands back the handler it replaced.
wxAssertHandler_t logAssertionsInsteadOfAsking();
