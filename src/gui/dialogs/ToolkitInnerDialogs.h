#pragma once

class wxWindow;

/// The toolkit's own questions inside one of its dialogs: a file chooser asks whether to replace
/// an existing file, or tells that a folder could not be shown, in a dialog of the toolkit that
/// runs a loop of its own. They are no windows of this program, so only this knows them. Main
/// thread only.
namespace ToolkitInnerDialogs {

/// Answers every question of the toolkit that is open over `dialog` (a toolkit dialog, such as a
/// file chooser) with its Cancel, newest first: the overwrite question then replaces nothing,
/// and each question's loop ends. Nothing when none is open.
void cancelOver(wxWindow* dialog);

/// From now on the main window's quit key pressed in a waiting dialog of the toolkit or in one
/// of its questions (where this program's windows never see a key) runs the main window's quit
/// command (`Q7DialogBase::quitKeyTarget`), which ends the dialogs first. Once is enough.
void forwardQuitKey();

}  // namespace ToolkitInnerDialogs
