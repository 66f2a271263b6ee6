#include "import/TextImportHooks.h"

#include "utils/Range.h"

#include <wx/log.h>

namespace {

std::unique_ptr<TextImportHooks>& registered()
{
    static std::unique_ptr<TextImportHooks> hooks = std::make_unique<TextImportHooks>();
    return hooks;
}

}  // namespace

TextImportHooks::~TextImportHooks() = default;

void TextImportHooks::notifyFileError(const wxString& message)
{
    wxLogWarning("%s", message);
}

void TextImportHooks::detectAndInsertPersonsForImport(const std::shared_ptr<Document>&,
                                                      unsigned int, Command*)
{
}

void TextImportHooks::replaceTimestamps(const std::shared_ptr<Text>&,
                                        const std::shared_ptr<std::map<std::wstring, bool>>&,
                                        Command*)
{
}

std::shared_ptr<Person> TextImportHooks::createPerson(const std::shared_ptr<Text>&,
                                                      const std::wstring&)
{
    return nullptr;
}

void TextImportHooks::assignToPerson(const std::shared_ptr<Person>&, const std::shared_ptr<Text>&,
                                     const Range&)
{
}

TextImportHooks& TextImportHooks::get()
{
    return *registered();
}

void TextImportHooks::set(std::unique_ptr<TextImportHooks> hooks)
{
    registered() = hooks ? std::move(hooks) : std::make_unique<TextImportHooks>();
}
