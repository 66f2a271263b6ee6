/*
 * Builds the placeholder document on first use and never destroys it, so the reference and the
 * non-owning shared pointer to it stay valid even while other statics are torn down at exit.
 */
#include "data/NullDocument.h"

NullDocument::NullDocument()
{
    setContent(L"NullDocument", {0});
    setTag(DataItemType::NULL_DOCUMENT, dataItemTagSet(DataItemType::NULL_DOCUMENT));
}

NullDocument& NullDocument::getInstance()
{
    static NullDocument* instance = new NullDocument;
    return *instance;
}

const std::shared_ptr<Document>& NullDocument::getShPtr()
{
    // std::shared_ptr with a deleter that frees nothing still enables shared_from_this.
    static const std::shared_ptr<Document> pointer(&getInstance(), [](Document*) {});
    return pointer;
}

int NullDocument::hashCode() const
{
    return HashCode().add(Document::hashCode()).getHashCode();
}
