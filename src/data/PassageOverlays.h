#pragma once

#include "data/DocumentOverlays.h"

/// The answers of the passage registry to what documents ask about the passages and speakers
/// over them; the installed `DocumentOverlays` by default.
class PassageOverlays : public DocumentOverlays {
public:
    std::optional<std::wstring> getSpeakerName(const std::shared_ptr<Document>& document,
                                               int position) const override;
    /// Copies without notification: codings keep their code, comments get copies of their
    /// memos, owned by the copied comment.
    void copyPassages(const std::shared_ptr<Document>& source,
                      const std::shared_ptr<Document>& target, int offset) const override;
    bool hasCodings(const std::shared_ptr<Document>& document) const override;
    std::wstring getPassageReference(const Memoable& owner) const override;
};
