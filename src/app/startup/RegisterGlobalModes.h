#pragma once

/// Puts the global mode switch into the application's hooks: start-up enables transcription
/// always and analysis unless it is switched off, then sets the first mode, which ends the
/// mode switch's start-up phase.
void registerGlobalModes();
