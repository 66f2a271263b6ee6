#pragma once

#include "utils/Range.h"

#include <list>
#include <memory>

class Document;
class MetaInfoRange;
class Project;
class Text;

/// A read-only, stand-alone copy of a stretch of a document with its speakers, for showing a
/// quoted passage outside the project (the prompt dialog of an AI comment). The copy lives in a
/// temporary project (`ProjectType::TEMP`) that it creates and, when destroyed, removes with
/// everything in it. Every change made to build it is applied without undo history in that
/// project. Not copyable. Main thread.
class TextPassageCopy {
public:
    /// Copies `range` of `document`, widened to whole speaker marks. A null document or a range
    /// of no positive length gives an empty copy: no project, no text, `Range::NULL_RANGE`.
    TextPassageCopy(const std::shared_ptr<Document>& document, const Range& range);
    ~TextPassageCopy();
    TextPassageCopy(const TextPassageCopy&) = delete;
    TextPassageCopy& operator=(const TextPassageCopy&) = delete;

    const std::shared_ptr<Text>& getText() const { return m_text; }
    const std::shared_ptr<Project>& getProject() const { return m_project; }
    const std::shared_ptr<Document>& getSourceDocument() const { return m_sourceDocument; }
    const Range& getSourceRange() const { return m_sourceRange; }

    /// Lays the speaker ranges of `range` in `source` over `target`, whose content is a copy of
    /// exactly that range: persons missing in the target are created (a name matches its first
    /// occurrence), a turn that began before the range gets a speaker mark and "..." in front,
    /// a turn that begins at the range gets a mark unless the copy starts with one, and a copy
    /// whose beginning no turn covers starts with "...". Applied without undo history. Nothing
    /// for a null source or target.
    static void copyPersons(const std::shared_ptr<Document>& source, const Range& range,
                            const std::shared_ptr<Text>& target);
    /// The speaker ranges of the document sharing at least one character with `range`, the last
    /// one first (equal starts keep the registry's order).
    static std::list<std::shared_ptr<MetaInfoRange>>
    getSourcePersonRanges(const std::shared_ptr<Document>& document, const Range& range);

private:
    std::shared_ptr<Project> m_project;
    std::shared_ptr<Text> m_text;
    std::shared_ptr<Document> m_sourceDocument;
    Range m_sourceRange = Range::NULL_RANGE;
};
