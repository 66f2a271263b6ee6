/*
 * Links model data to a text and its system prompt, and marks status messages with a status value.
 * An `AIMetaInfo` copies the model's data and may hold a prompt document. That document stores no
 * link back: to cite itself it searches the project's registry for the object that points to it
 * and takes the label from there. The constructors other than the copy constructors set a type
 * tag, which the registry search and the equality checks test before they cast.
 */
#include "data/AIMetaInfo.h"

#include "data/LLM.h"
#include "data/LanguageText.h"
#include "data/MetaInfoRegistry.h"
#include "utils/Converter.h"

namespace {

constexpr wchar_t PAR_CHARACTER = wchar_t(0x2029);

// Lets `equals` treat an object without a prompt text like one whose prompt text is empty.
std::wstring promptContent(const std::shared_ptr<AIMetaInfoText>& text)
{
    return text ? text->getContent() : std::wstring();
}

}  // namespace

AIMetaInfoText::AIMetaInfoText(const std::shared_ptr<Project>& project)
{
    setTag(DataItemType::AI_META_INFO_TEXT, dataItemTagSet(DataItemType::AI_META_INFO_TEXT));
    setProject(project);
}

std::shared_ptr<AIMetaInfo> AIMetaInfoText::getAIMetaInfo() const
{
    for (const auto& item : MetaInfoRegistry::getAllItems(getProject())) {
        if (item->getTagValue() != MetaInfoType::AI_META_INFO) {
            continue;
        }
        auto info = std::dynamic_pointer_cast<AIMetaInfo>(item);
        // Matches by address, not by wording, so two models with identical prompts keep their own
        // labels. An unregistered text ends in nullptr, and `getReferenceString` then falls back
        // to the general label.
        if (info && info->getSystemPromptText().get() == this) {
            return info;
        }
    }
    return nullptr;
}

std::wstring AIMetaInfoText::getReferenceString(Range range) const
{
    const auto info = getAIMetaInfo();
    std::wstring result = info ? info->getSourceLabel() : languageText("AI_SYSTEM_PROMPT");
    const std::wstring paragraphs = Document::getReferenceString(range);
    if (!paragraphs.empty()) {
        result += L", " + paragraphs;
    }
    return result;
}

// `llm` must not be null, because the initialisers read it at once.
AIMetaInfo::AIMetaInfo(const std::shared_ptr<LLM>& llm, const std::shared_ptr<Project>& project)
    : MetaInfo(project), m_modelId(llm->id), m_name(llm->name), m_model(llm->model),
      m_apiVersion(llm->apiVersion), m_temperature(llm->temperature)
{
    setTag(MetaInfoType::AI_META_INFO, metaInfoTagSet(MetaInfoType::AI_META_INFO));
    std::wstring prompt = Converter::str2q7str(llm->systemPrompt);
    // Without a prompt no document is created and `m_systemPrompt` stays null.
    if (prompt.empty()) {
        return;
    }
    std::wstring content;
    content.reserve(prompt.size());
    for (std::size_t i = 0; i < prompt.size(); ++i) {
        // Pairs are consumed from the left: "a\n\nb" becomes "a", separator, "b", while three line
        // breaks give one separator and one remaining "\n".
        if (prompt[i] == L'\n' && i + 1 < prompt.size() && prompt[i + 1] == L'\n') {
            content += PAR_CHARACTER;
            ++i;
        } else {
            content += prompt[i];
        }
    }
    std::vector<int> starts;
    for (std::size_t i = 0; i < content.size(); ++i) {
        if (content[i] == PAR_CHARACTER) {
            // A paragraph starts one past its separator: in "a", separator, "b" the separator is
            // at 1 and the start is 2. The first paragraph, at 0, is not listed.
            starts.push_back(static_cast<int>(i) + 1);
        }
    }
    m_systemPrompt = std::make_shared<AIMetaInfoText>(project);
    // The starts are offsets into this text, so it is inserted before them.
    m_systemPrompt->insertText(0, content);
    m_systemPrompt->insertParaStarts(0, starts);
}

// The first two initialisers name virtual bases, which the most derived class must copy itself;
// left out, they would be default-constructed.
AIMetaInfo::AIMetaInfo(const AIMetaInfo& other)
    : TypedObjectBase(other), TypedObject<MetaInfoType>(other), MetaInfo(other),
      m_modelId(other.m_modelId), m_name(other.m_name), m_model(other.m_model),
      m_apiVersion(other.m_apiVersion), m_temperature(other.m_temperature)
{
    if (other.m_systemPrompt) {
        // Only the existence of a prompt is carried over. A copy of an object with a non-empty
        // prompt therefore compares unequal to its source until the new text is filled.
        m_systemPrompt = std::make_shared<AIMetaInfoText>(other.getProject());
    }
}

// Leaves the prompt text null; `setSystemPromptText` can attach one later.
AIMetaInfo::AIMetaInfo(int modelId, std::string name, std::string model, std::string apiVersion,
                       std::string temperature, const std::shared_ptr<Project>& project)
    : MetaInfo(project), m_modelId(modelId), m_name(std::move(name)), m_model(std::move(model)),
      m_apiVersion(std::move(apiVersion)), m_temperature(std::move(temperature))
{
    setTag(MetaInfoType::AI_META_INFO, metaInfoTagSet(MetaInfoType::AI_META_INFO));
}

AIMetaInfo* AIMetaInfo::clone() const
{
    // The caller owns the returned object.
    return new AIMetaInfo(*this);
}

bool AIMetaInfo::equals(const MetaInfo& other) const
{
    if (other.getTagValue() != MetaInfoType::AI_META_INFO) {
        return false;
    }
    const auto* ai = dynamic_cast<const AIMetaInfo*>(&other);
    return ai != nullptr && m_modelId == ai->m_modelId && m_name == ai->m_name &&
           m_temperature == ai->m_temperature && m_model == ai->m_model &&
           m_apiVersion == ai->m_apiVersion &&
           promptContent(m_systemPrompt) == promptContent(ai->m_systemPrompt);
}

std::wstring AIMetaInfo::getSourceLabel() const
{
    // Model "m1" gives "m1", a blank and the language text, whatever the name is.
    const std::wstring source = Converter::str2q7str(m_model.empty() ? m_name : m_model);
    const std::wstring label = languageText("AI_SYSTEM_PROMPT");
    return source.empty() ? label : source + L" " + label;
}

AIStatusMetaInfo::AIStatusMetaInfo(AIStatus status, const std::shared_ptr<Project>& project)
    : MetaInfo(project), m_status(status)
{
    setTag(MetaInfoType::AI_STATUS_META_INFO, metaInfoTagSet(MetaInfoType::AI_STATUS_META_INFO));
}

AIStatusMetaInfo::AIStatusMetaInfo(const AIStatusMetaInfo& other)
    : TypedObjectBase(other), TypedObject<MetaInfoType>(other), MetaInfo(other),
      m_status(other.m_status)
{
}

AIStatusMetaInfo* AIStatusMetaInfo::clone() const
{
    return new AIStatusMetaInfo(*this);
}

bool AIStatusMetaInfo::equals(const MetaInfo& other) const
{
    if (other.getTagValue() != MetaInfoType::AI_STATUS_META_INFO) {
        return false;
    }
    const auto* status = dynamic_cast<const AIStatusMetaInfo*>(&other);
    // Only the status counts; two objects from different projects can be equal.
    return status != nullptr && status->m_status == m_status;
}
