#include "data/CodingRecords.h"

#include <iterator>
#include <utility>

void CodingRecords::add(const Document* document, std::vector<CodingRecord> records)
{
    std::vector<CodingRecord>& kept = m_records[document];
    if (kept.empty()) {
        kept = std::move(records);
        return;
    }
    kept.insert(kept.end(), std::make_move_iterator(records.begin()),
                std::make_move_iterator(records.end()));
}

const std::vector<CodingRecord>* CodingRecords::find(const Document* document) const
{
    const auto found = m_records.find(document);
    return found == m_records.end() ? nullptr : &found->second;
}
