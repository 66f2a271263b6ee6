/*
 * Stores and answers which target item stands for which source item. Merge and copy steps add
 * pairs as they go, and later steps look them up to redirect references from source items to
 * target items. Texts and memos share the document map, so their look-ups cast up to Document and
 * cast the result back. Codes are held twice, in an ordered map and in a table by address, and
 * both must change together.
 */
#include "commands/Fusion/ProjectMapping.h"

#include "data/AIDialog.h"
#include "data/AIMetaInfo.h"
#include "data/Code.h"
#include "data/Group.h"
#include "data/Memo.h"
#include "data/MetaInfo.h"
#include "data/Text.h"

namespace {

// A null source is answered before the search, so even an entry stored under a null key is never
// returned. A source mapped to null gives the same result as a source without an entry.
template <class T>
std::shared_ptr<T> lookUp(const ProjectMapping::Map<T>& map, const std::shared_ptr<T>& source)
{
    if (!source) {
        return nullptr;
    }
    const auto found = map.find(source);
    return found == map.end() ? nullptr : found->second;
}

// Keeps one result per input so that callers can walk both lists in parallel. With sources A, B, C
// and entries only for A and C, the result is A's counterpart, null, C's counterpart.
template <class T, class Lookup>
std::list<std::shared_ptr<T>> lookUpAll(const std::list<std::shared_ptr<T>>& sources, Lookup lookup)
{
    std::list<std::shared_ptr<T>> targets;
    for (const auto& source : sources) {
        targets.push_back(lookup(source));
    }
    return targets;
}

}  // namespace

void ProjectMapping::addMapping(const std::shared_ptr<MetaInfo>& source,
                                const std::shared_ptr<MetaInfo>& target)
{
    m_metaInfos[source] = target;
}

// Writes both code tables. getMapping reads only the one by address, while getCodeMapping hands
// out the ordered one, so updating just one would make them disagree.
void ProjectMapping::addMapping(const std::shared_ptr<Code>& source,
                                const std::shared_ptr<Code>& target)
{
    m_codes[source] = target;
    m_codesByAddress[source.get()] = target;
}

void ProjectMapping::addMapping(const std::shared_ptr<Document>& source,
                                const std::shared_ptr<Document>& target)
{
    m_documents[source] = target;
}

void ProjectMapping::addMapping(const std::shared_ptr<Group>& source,
                                const std::shared_ptr<Group>& target)
{
    m_groups[source] = target;
}

void ProjectMapping::addMapping(const std::shared_ptr<AIDialog>& source,
                                const std::shared_ptr<AIDialog>& target)
{
    m_dialogs[source] = target;
}

std::shared_ptr<MetaInfo> ProjectMapping::getMapping(const std::shared_ptr<MetaInfo>& source) const
{
    return lookUp(m_metaInfos, source);
}

// Searches by raw address instead of going through lookUp. The address stays valid as a key
// because m_codes holds the source code alive.
std::shared_ptr<Code> ProjectMapping::getMapping(const std::shared_ptr<Code>& source) const
{
    if (!source) {
        return nullptr;
    }
    const auto found = m_codesByAddress.find(source.get());
    return found == m_codesByAddress.end() ? nullptr : found->second;
}

std::shared_ptr<Document> ProjectMapping::getMapping(const std::shared_ptr<Document>& source) const
{
    return lookUp(m_documents, source);
}

std::shared_ptr<Group> ProjectMapping::getMapping(const std::shared_ptr<Group>& source) const
{
    return lookUp(m_groups, source);
}

std::shared_ptr<AIDialog> ProjectMapping::getMapping(const std::shared_ptr<AIDialog>& source) const
{
    return lookUp(m_dialogs, source);
}

// The cast to Document keeps the same ownership, and the map orders its keys by ownership, so a
// Text finds the entry that was added for it as a Document. The cast back yields null if the
// counterpart is another kind of document.
std::shared_ptr<Text> ProjectMapping::getMapping(const std::shared_ptr<Text>& source) const
{
    return std::dynamic_pointer_cast<Text>(
        lookUp(m_documents, std::static_pointer_cast<Document>(source)));
}

std::list<std::shared_ptr<Code>>
ProjectMapping::getMapping(const std::list<std::shared_ptr<Code>>& sources) const
{
    return lookUpAll(sources, [this](const auto& source) { return getMapping(source); });
}

std::list<std::shared_ptr<Group>>
ProjectMapping::getMapping(const std::list<std::shared_ptr<Group>>& sources) const
{
    return lookUpAll(sources, [this](const auto& source) { return getMapping(source); });
}

std::list<std::shared_ptr<Text>>
ProjectMapping::getMapping(const std::list<std::shared_ptr<Text>>& sources) const
{
    return lookUpAll(sources, [this](const auto& source) { return getMapping(source); });
}

// Memos have no single-item overload, so the look-up in the document map and the cast back to Memo
// happen here for each element.
std::list<std::shared_ptr<Memo>>
ProjectMapping::getMapping(const std::list<std::shared_ptr<Memo>>& sources) const
{
    return lookUpAll(sources, [this](const std::shared_ptr<Memo>& source) {
        return std::dynamic_pointer_cast<Memo>(
            lookUp(m_documents, std::static_pointer_cast<Document>(source)));
    });
}

// Rebuilds the address table from the new map, so entries of the former map disappear from both.
// Passing this object's own map, as getCodeMapping returns it, changes nothing.
void ProjectMapping::setCodeMapping(const Map<Code>& codes)
{
    if (&codes != &m_codes) {
        m_codes = codes;
        m_codesByAddress.clear();
        m_codesByAddress.reserve(m_codes.size());
        for (const auto& [from, to] : m_codes) {
            m_codesByAddress.emplace(from.get(), to);
        }
    }
}

// Filters by the source's tag before casting, so a class derived from Text that carries another
// tag is left out. Entries with a null source or a null target are dropped too. The result is a
// separate map: changing it does not affect this mapping.
ProjectMapping::Map<Text> ProjectMapping::getTextMapping() const
{
    Map<Text> texts;
    for (const auto& [source, target] : m_documents) {
        if (!source || source->TypedObject<DataItemType>::getTagValue() != DataItemType::TEXT) {
            continue;
        }
        auto sourceText = std::dynamic_pointer_cast<Text>(source);
        auto targetText = std::dynamic_pointer_cast<Text>(target);
        if (sourceText && targetText) {
            texts.emplace(std::move(sourceText), std::move(targetText));
        }
    }
    return texts;
}

// Does nothing unless both sides are AIMetaInfo with a prompt text. Besides adding the entry it
// changes the counterpart's text, which is assigned to the target project first.
void ProjectMapping::addPromptTextMapping(const std::shared_ptr<MetaInfo>& source,
                                          const std::shared_ptr<MetaInfo>& counterpart,
                                          const std::shared_ptr<Project>& targetProject)
{
    const auto sourceAI = std::dynamic_pointer_cast<AIMetaInfo>(source);
    const auto targetAI = std::dynamic_pointer_cast<AIMetaInfo>(counterpart);
    if (!sourceAI || !targetAI || !sourceAI->getSystemPromptText() ||
        !targetAI->getSystemPromptText()) {
        return;
    }
    targetAI->getSystemPromptText()->setProject(targetProject);
    addMapping(std::static_pointer_cast<Document>(sourceAI->getSystemPromptText()),
               std::static_pointer_cast<Document>(targetAI->getSystemPromptText()));
}
