/*
 * Holds the one process-wide instance that get() lends out and set() swaps; the base class itself,
 * with its inert answers, is the default.
 */
#include "files/FileQuestions.h"

#include <utility>

namespace {

// Built on first use, so static initialisers elsewhere can already call set().
std::unique_ptr<FileQuestions>& current()
{
    static std::unique_ptr<FileQuestions> instance = std::make_unique<FileQuestions>();
    return instance;
}

}  // namespace

FileQuestions::~FileQuestions() = default;

void FileQuestions::notify(wxTopLevelWindow*, const wxString&)
{
}

bool FileQuestions::askIfYes(wxTopLevelWindow*, const wxString&)
{
    return false;
}

void FileQuestions::setStatusText(const wxString&)
{
}

wxString FileQuestions::getMediaPath(const std::shared_ptr<MediaProvider>&)
{
    return {};
}

bool FileQuestions::assignMedia(const std::shared_ptr<MediaProvider>&, const wxString&)
{
    return false;
}

FileQuestions& FileQuestions::get()
{
    return *current();
}

std::unique_ptr<FileQuestions> FileQuestions::set(std::unique_ptr<FileQuestions> questions)
{
    // Null becomes a fresh default, so get() can dereference unchecked. References from an earlier
    // get() dangle once the returned pointer is destroyed.
    return std::exchange(current(),
                         questions ? std::move(questions) : std::make_unique<FileQuestions>());
}
