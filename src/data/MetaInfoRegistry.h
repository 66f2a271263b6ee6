#pragma once

#include "data/MetaInfo.h"
#include "data/RegistryBase.h"
#include "utils/Enum.h"

#include <memory>

class AIMetaInfo;
class AIStatusMetaInfo;
struct LLM;
enum class AIStatus;

// clang-format off
Q7_ENUM(MetaInfoAction, CREATED, MODIFIED, BEFORE_DELETE, DELETED, MOVED)
// clang-format on

/// The record that the meta-information registry's action signal carries.
struct MetaInfoActionData {
    std::shared_ptr<MetaInfo> item;
};

/// The meta-information items of each project, in insertion order, with the action signal
/// (`CREATED`, `BEFORE_DELETE`, `DELETED`, `MOVED`), and the find-or-create operations of the
/// shared items. Main thread for one project's list.
class MetaInfoRegistry : public RegistryBase<MetaInfo, MetaInfoAction, MetaInfoActionData> {
public:
    /// The project's person item of this very person, or a new one appended with `CREATED`.
    static std::shared_ptr<PersonMetaInfo>
    createAndInsertPersonMetaInfo(const std::shared_ptr<Person>& person,
                                  const std::shared_ptr<Project>& project);
    /// A new AI meta information of the model, appended with `CREATED`.
    static std::shared_ptr<AIMetaInfo>
    createAndInsertAIMetaInfo(const std::shared_ptr<LLM>& llm,
                              const std::shared_ptr<Project>& project);
    /// A new status meta information, appended with `CREATED`.
    static std::shared_ptr<AIStatusMetaInfo>
    createAndInsertAIStatusMetaInfo(AIStatus status, const std::shared_ptr<Project>& project);
    /// A new anchor for the document's range; not inserted.
    static std::shared_ptr<AnchorMetaInfo> createAnchor(const std::shared_ptr<Document>& document,
                                                        Range range,
                                                        const std::shared_ptr<Project>& project);
};
