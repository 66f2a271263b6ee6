#pragma once

#include <wx/string.h>

#include <memory>

class MediaProvider;
class wxTopLevelWindow;

/// What the file dialogs need of the layers above them: showing a notification, asking a yes/no
/// question, a status-line text, and reading and changing the media file of a text (the latter
/// as one undoable step). The dialog framework, the status line and the data and command layers
/// register an implementation at start-up; until then the defaults answer: nothing is shown,
/// every question is answered no, a provider has no media path and no media is assigned. Main
/// thread only.
class FileQuestions {
public:
    virtual ~FileQuestions();

    /// Shows a modal notification and returns when it is closed.
    virtual void notify(wxTopLevelWindow* parent, const wxString& message);
    /// Asks a modal yes/no question; true for yes.
    virtual bool askIfYes(wxTopLevelWindow* parent, const wxString& question);
    /// Shows a short text in the status line.
    virtual void setStatusText(const wxString& text);
    /// The media path recorded in the provider; empty when it has none.
    virtual wxString getMediaPath(const std::shared_ptr<MediaProvider>& provider);
    /// Gives the text whose media part `provider` is the media file `path` as one undoable step;
    /// false (nothing changed) when the provider is not the media part of a text.
    virtual bool assignMedia(const std::shared_ptr<MediaProvider>& provider, const wxString& path);

    /// The registered implementation, or the defaults.
    static FileQuestions& get();
    /// Replaces the implementation (null restores the defaults) and hands back the one it
    /// replaced.
    static std::unique_ptr<FileQuestions> set(std::unique_ptr<FileQuestions> questions);
};
