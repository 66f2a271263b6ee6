#pragma once

#include "data/LifeCycle.h"
#include "utils/Range.h"

#include <memory>
#include <unordered_map>
#include <vector>

class Code;
class Document;

/// A coding as a snapshot that is only written to a project file keeps it: what the file says
/// of a coding, without a registered passage.
struct CodingRecord {
    Range range;
    std::shared_ptr<Code> code;
    LifeCycle times;
};

/// The codings of a snapshot's documents as records (see `Project::keepCodingsAsRecords`), each
/// document's in the order its stored codings would have. Written on the main thread while the
/// snapshot is made, read by the thread that writes it afterwards.
class CodingRecords {
public:
    /// Appends to the document's records.
    void add(const Document* document, std::vector<CodingRecord> records);
    /// Null for a document without records.
    const std::vector<CodingRecord>* find(const Document* document) const;

private:
    std::unordered_map<const Document*, std::vector<CodingRecord>> m_records;
};
