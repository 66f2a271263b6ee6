/*
 * Hooks the data model into the file layer's questions by wrapping the installed FileQuestions
 * object: media queries are answered here, while messages, yes/no questions and status texts go on
 * to the wrapped object.
 */
#include "gui/player/InstallPlayer.h"

#include "commands/DocumentCommand.h"
#include "data/MediaProvider.h"
#include "data/Text.h"
#include "files/FileQuestions.h"

#include <memory>

namespace {

/// The media questions of the file layer with the data model behind them; the rest stays with
/// the implementation this one replaced.
class MediaFileQuestions : public FileQuestions {
public:
    explicit MediaFileQuestions(std::unique_ptr<FileQuestions> previous)
        : m_previous(std::move(previous))
    {
    }
    void notify(wxTopLevelWindow* parent, const wxString& message) override
    {
        m_previous->notify(parent, message);
    }
    bool askIfYes(wxTopLevelWindow* parent, const wxString& question) override
    {
        return m_previous->askIfYes(parent, question);
    }
    void setStatusText(const wxString& text) override { m_previous->setStatusText(text); }
    wxString getMediaPath(const std::shared_ptr<MediaProvider>& provider) override
    {
        return provider ? wxString(provider->getMedia().getMediaPath()) : wxString();
    }
    bool assignMedia(const std::shared_ptr<MediaProvider>& provider, const wxString& path) override
    {
        // Only a Text can take a recording; a null provider or one of another kind fails the cast
        // and gives false, with no command run.
        auto text = std::dynamic_pointer_cast<Text>(provider);
        if (!text) {
            return false;
        }
        DocumentCommand::createSetMediaCommand(text, path.ToStdWstring())->execute();
        return true;
    }

private:
    std::unique_ptr<FileQuestions> m_previous;
};

}  // namespace

void installPlayer()
{
    // The inner set(nullptr) runs first and hands over the installed object, so the wrapper owns
    // it before taking its place.
    FileQuestions::set(std::make_unique<MediaFileQuestions>(FileQuestions::set(nullptr)));
}
