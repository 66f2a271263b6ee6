/*
 * Combines the global mode with the document's own permissions, testing for a null document before
 * asking it anything.
 */
#include "controllers/wiring/UserDocumentActions.h"

#include "controllers/wiring/GlobalMode.h"
#include "data/Document.h"

bool UserDocumentActions::canAssignPerson(const std::shared_ptr<Document>& document)
{
    return document && GlobalModeHolder::get() == GlobalMode::TRANSCRIPTION &&
           document->allowsUserPersonEditing() && document->allowsUserTextEditing();
}
