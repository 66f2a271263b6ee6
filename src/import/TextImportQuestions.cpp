/*
 * Keeps one process-wide receiver for the import's messages in a function-local slot. Both get and
 * set go through that slot, and it never holds null.
 */
#include "import/TextImportQuestions.h"

#include <wx/log.h>

#include <utility>

namespace {

std::unique_ptr<TextImportQuestions>& current()
{
    static std::unique_ptr<TextImportQuestions> questions = std::make_unique<TextImportQuestions>();
    return questions;
}

}  // namespace

TextImportQuestions::~TextImportQuestions() = default;

void TextImportQuestions::notifyFileError(const wxString& message)
{
    wxLogWarning("%s", message);
}

void TextImportQuestions::notifyImportChanges(const wxString& message)
{
    wxLogWarning("%s", message);
}

TextImportQuestions& TextImportQuestions::get()
{
    return *current();
}

std::unique_ptr<TextImportQuestions>
TextImportQuestions::set(std::unique_ptr<TextImportQuestions> questions)
{
    // A null argument becomes a fresh default here, which is why get can dereference the slot
    // without a check.
    return std::exchange(current(), questions ? std::move(questions)
                                              : std::make_unique<TextImportQuestions>());
}
