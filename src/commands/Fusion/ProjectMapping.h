#pragma once

#include <list>
#include <map>
#include <memory>
#include <unordered_map>

class AIDialog;
class Code;
class Document;
class Group;
class Memo;
class MetaInfo;
class Project;
class Text;

/// Which item of the target project stands for each item of the source project, for one project
/// merge or one project snapshot. Five maps (meta information, codes, documents of every kind,
/// groups, AI dialogs) from a source item to its target counterpart; they hold both items alive
/// while the mapping lives and only grow. Keys are ordered by the identity of the shared item, so
/// iteration order is stable but follows neither the project's order nor insertion.
///
/// A plain value, shared by pointer between a merge or snapshot command and its copy and merge
/// commands. No locking: main thread, or the thread that makes a snapshot.
class ProjectMapping {
public:
    template <class T>
    using Map =
        std::map<std::shared_ptr<T>, std::shared_ptr<T>, std::owner_less<std::shared_ptr<T>>>;

    /// Sets the entry of `source`; an entry it had is overwritten. Texts and memos go into the
    /// document map.
    void addMapping(const std::shared_ptr<MetaInfo>& source,
                    const std::shared_ptr<MetaInfo>& target);
    void addMapping(const std::shared_ptr<Code>& source, const std::shared_ptr<Code>& target);
    void addMapping(const std::shared_ptr<Document>& source,
                    const std::shared_ptr<Document>& target);
    void addMapping(const std::shared_ptr<Group>& source, const std::shared_ptr<Group>& target);
    void addMapping(const std::shared_ptr<AIDialog>& source,
                    const std::shared_ptr<AIDialog>& target);
    /// For AI meta information and its counterpart that both have a system prompt text: moves
    /// the counterpart's text into `targetProject` and maps the source's text to it. Nothing for
    /// other meta information.
    void addPromptTextMapping(const std::shared_ptr<MetaInfo>& source,
                              const std::shared_ptr<MetaInfo>& counterpart,
                              const std::shared_ptr<Project>& targetProject);

    /// The counterpart of `source`, or null when it has none (also for null). Never throws.
    std::shared_ptr<MetaInfo> getMapping(const std::shared_ptr<MetaInfo>& source) const;
    std::shared_ptr<Code> getMapping(const std::shared_ptr<Code>& source) const;
    std::shared_ptr<Document> getMapping(const std::shared_ptr<Document>& source) const;
    std::shared_ptr<Group> getMapping(const std::shared_ptr<Group>& source) const;
    std::shared_ptr<AIDialog> getMapping(const std::shared_ptr<AIDialog>& source) const;
    /// Looked up in the document map; null also when the counterpart is no `Text`.
    std::shared_ptr<Text> getMapping(const std::shared_ptr<Text>& source) const;

    /// Element i of the result is the counterpart of element i of the input (null where there is
    /// none); the list is not compacted. Texts and memos are looked up in the document map; a
    /// counterpart of another kind gives null.
    std::list<std::shared_ptr<Code>>
    getMapping(const std::list<std::shared_ptr<Code>>& sources) const;
    std::list<std::shared_ptr<Group>>
    getMapping(const std::list<std::shared_ptr<Group>>& sources) const;
    std::list<std::shared_ptr<Text>>
    getMapping(const std::list<std::shared_ptr<Text>>& sources) const;
    std::list<std::shared_ptr<Memo>>
    getMapping(const std::list<std::shared_ptr<Memo>>& sources) const;

    /// Replaces the code map by a copy of `codes`.
    void setCodeMapping(const Map<Code>& codes);
    /// The maps themselves, modifiable.
    Map<MetaInfo>& getMetaInfoMapping() { return m_metaInfos; }
    const Map<Code>& getCodeMapping() const { return m_codes; }
    /// The code map by the source's address.
    const std::unordered_map<const Code*, std::shared_ptr<Code>>& getCodesByAddress() const
    {
        return m_codesByAddress;
    }
    /// A new map from the document map's entries whose source carries exactly the plain text's
    /// data-item type and whose source and target are both `Text`s (memos and the documents of
    /// AI dialogs are left out).
    Map<Text> getTextMapping() const;

    bool hasCodes() const { return !m_codes.empty(); }
    bool hasMetaInfos() const { return !m_metaInfos.empty(); }
    bool hasDocuments() const { return !m_documents.empty(); }

private:
    Map<MetaInfo> m_metaInfos;
    Map<Code> m_codes;
    /// `m_codes` by the source's address, kept in step with it: a snapshot looks up the code of
    /// each of its 100,000 codings, and a hashed look-up costs the same for any number of codes.
    std::unordered_map<const Code*, std::shared_ptr<Code>> m_codesByAddress;
    Map<Document> m_documents;
    Map<Group> m_groups;
    Map<AIDialog> m_dialogs;
};
