#include "data/MetaInfoRegistry.h"

#include "data/AIMetaInfo.h"
#include "data/Document.h"
#include "data/Person.h"

std::shared_ptr<PersonMetaInfo>
MetaInfoRegistry::createAndInsertPersonMetaInfo(const std::shared_ptr<Person>& person,
                                                const std::shared_ptr<Project>& project)
{
    for (const auto& item : getAllItems(project)) {
        if (item->getTagValue() == MetaInfoType::PERSON_META_INFO) {
            auto personItem = std::static_pointer_cast<PersonMetaInfo>(item);
            if (personItem->getPerson() == person) {
                return personItem;
            }
        }
    }
    auto created = std::make_shared<PersonMetaInfo>(person);
    created->setProject(project);
    insert(created, -1, true);
    return created;
}

std::shared_ptr<AnchorMetaInfo>
MetaInfoRegistry::createAnchor(const std::shared_ptr<Document>& document, Range range,
                               const std::shared_ptr<Project>& project)
{
    return std::make_shared<AnchorMetaInfo>(document, range, project);
}

std::shared_ptr<AIMetaInfo>
MetaInfoRegistry::createAndInsertAIMetaInfo(const std::shared_ptr<LLM>& llm,
                                            const std::shared_ptr<Project>& project)
{
    auto created = std::make_shared<AIMetaInfo>(llm, project);
    insert(created, -1, true);
    return created;
}

std::shared_ptr<AIStatusMetaInfo>
MetaInfoRegistry::createAndInsertAIStatusMetaInfo(AIStatus status,
                                                  const std::shared_ptr<Project>& project)
{
    auto created = std::make_shared<AIStatusMetaInfo>(status, project);
    insert(created, -1, true);
    return created;
}
