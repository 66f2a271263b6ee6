#pragma once

#include "data/DataItem.h"
#include "data/Passage.h"

#include <memory>
#include <string>

class Code;

/// One code of the code tree applied to a range of a document. A data item of the project of
/// its document. Codes are compared by pointer, never by content.
class Coding : public Passage, public DataItem {
public:
    /// Default policies, a new id, the document's project.
    Coding(const std::shared_ptr<Document>& document, Range range, std::shared_ptr<Code> code);
    /// The same with the given created and modified times (those of the coding it copies).
    Coding(const std::shared_ptr<Document>& document, Range range, std::shared_ptr<Code> code,
           const LifeCycle& times);
    /// A new coding of the same document, range and code: new id, fresh times, default policies.
    Coding(const Coding& other);

    Coding* clone() const override;

    const std::shared_ptr<Code>& getCode() const { return m_code; }
    /// Replaces the code between the passage registry's before-update and update notifications
    /// (`CHANGE`, `CODE`); nothing happens for the current code.
    void setCode(std::shared_ptr<Code> code);

    /// False for anything but a coding of the same code; else the passage test.
    bool mergeable(const std::shared_ptr<Passage>& other) override;
    /// As the shared-pointer overload: codings of different codes are never mergeable.
    bool mergeable(Passage* other) override;
    using Passage::mergeable;

    /// At equal ranges against a coding, the smaller code path first; else the passage order.
    bool isLessThen(Passage* other) override;

    std::wstring toString() const override;
    int hashCode() const override;

    /// The citation of the coding: the text's name and paragraphs, or the memo's owner.
    std::wstring buildReference() const;

private:
    /// The tags and the project of the document.
    void tagAndJoinProjectOf(const std::shared_ptr<Document>& document);

    std::shared_ptr<Code> m_code;
};
