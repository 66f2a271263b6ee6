#pragma once

/// Connects the application library to the libraries below it: the global event catchers learn
/// which event objects are windows outside a limit, and new transcription jobs get their key
/// pairs from the cryptography library.
///
/// Called once at start-up together with the install functions of the other libraries (see
/// `Q7App`); calling it again changes nothing. Main thread only.
void installApp();
