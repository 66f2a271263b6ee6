/*
 * Collects codings and comments per document as plain records and resolves the codes when they are
 * read. `add` stores records with code addresses as bare keys; `setCodes` and `addCode` fill the
 * table that maps those keys to the codes to write. The table must therefore be complete before
 * `codingsOf` is called.
 */
#include "data/CodingRecords.h"

#include "data/Code.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>

// Appends without sorting, so successive batches must themselves come in position order. Even an
// empty batch makes an entry, and `holdsCodingsOf` is then true for a document without codings.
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

bool CodingRecords::holdsCodingsOf(const Document* document) const
{
    return m_records.contains(document);
}

// The results point into the code table and the stored records, so they must be used before the
// records are changed again.
std::vector<WrittenCoding> CodingRecords::codingsOf(const Document* document) const
{
    std::vector<WrittenCoding> written;
    const auto found = m_records.find(document);
    if (found == m_records.end()) {
        return written;
    }
    written.reserve(found->second.size());
    for (const CodingRecord& record : found->second) {
        const auto code = m_codes.find(record.code);
        if (code != m_codes.end() && code->second) {
            written.push_back({record.range, &code->second, &record.times});
        }
    }
    // Codings over the same characters come in the order of their code paths, as
    // `Coding::isLessThen` orders stored ones.
    for (std::size_t k = 0; k < written.size();) {
        std::size_t end = k + 1;
        while (end < written.size() && written[end].range == written[k].range) {
            ++end;
        }
        if (end - k > 1) {
            std::stable_sort(written.begin() + static_cast<std::ptrdiff_t>(k),
                             written.begin() + static_cast<std::ptrdiff_t>(end),
                             [](const WrittenCoding& a, const WrittenCoding& b) {
                                 return (*a.code)->getPath() < (*b.code)->getPath();
                             });
        }
        k = end;
    }
    return written;
}

void CodingRecords::setCodes(const std::unordered_map<const Code*, std::shared_ptr<Code>>& codes)
{
    for (const auto& [key, code] : codes) {
        m_codes[key] = code;
    }
}

void CodingRecords::addCode(const Code* key, const std::shared_ptr<Code>& code)
{
    m_codes.emplace(key, code);
}

void CodingRecords::setComments(const Document* document, std::vector<CommentRecord> comments)
{
    m_comments[document] = std::move(comments);
}

// The pointer leads into the table: a later `setComments` for the same document changes what it
// shows.
const std::vector<CommentRecord>* CodingRecords::findComments(const Document* document) const
{
    const auto found = m_comments.find(document);
    return found == m_comments.end() ? nullptr : &found->second;
}
