#pragma once

/// Connects the editor window library to the libraries below it: the caret steps of the
/// commands (`CaretCommandFactory`) become `EditorCommand`s that move the active editor's caret,
/// and an AI impulse asks for its prompt in the prompt dialog (`AIImpulsePromptDlg`).
///
/// Called once at start-up (`registerUserInterface`) and by the main of every test program that
/// links this library; calling it again installs a new instance. Main thread only.
void installEditorWindow();
