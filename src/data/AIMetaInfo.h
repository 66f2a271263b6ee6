#pragma once

#include "data/Document.h"
#include "data/MetaInfo.h"
#include "utils/Enum.h"

#include <memory>
#include <string>

struct LLM;

// clang-format off
Q7_ENUM(AIStatus, UNKNOWN, AI_ERROR, PROCESSING_RESPONSE, THINKING, WAITING_FOR_RESPONSE)
// clang-format on

/// The system prompt of a language model as a read-only document that can be shown, quoted and
/// coded. It finds its meta information through the meta-information registry.
class AIMetaInfoText : public Document {
public:
    /// An empty document of the project.
    explicit AIMetaInfoText(const std::shared_ptr<Project>& project);

    int getDocType() const override { return 0; }
    /// The source label of its meta information (or the text of "AI_SYSTEM_PROMPT"), then ", "
    /// and the paragraph citation when that is not empty.
    std::wstring getReferenceString(Range range) const override;
    bool allowsUserTextEditing() const override { return false; }
    bool allowsMemoCreation() const override { return false; }
    bool allowsUserAIImpulseCreation() const override { return false; }
    bool allowsUserAIDialogCreation() const override { return false; }

    /// The first AI meta information of the project's registry whose prompt text is this one.
    std::shared_ptr<class AIMetaInfo> getAIMetaInfo() const;
};

/// Names the language model that wrote a part of a text.
class AIMetaInfo : public MetaInfo {
public:
    /// The model's data; a non-empty system prompt becomes a prompt text ("\n\n" separates
    /// paragraphs, a single "\n" stays).
    AIMetaInfo(const std::shared_ptr<LLM>& llm, const std::shared_ptr<Project>& project);
    /// The same model data; a source prompt text gives a new, empty prompt text (project copies
    /// fill it afterwards).
    AIMetaInfo(const AIMetaInfo& other);
    /// For the project reader.
    AIMetaInfo(int modelId, std::string name, std::string model, std::string apiVersion,
               std::string temperature, const std::shared_ptr<Project>& project);

    AIMetaInfo* clone() const override;
    /// False for another kind of meta information; else model data and prompt contents equal (a
    /// missing prompt text counts as empty). The project is not compared.
    bool equals(const MetaInfo& other) const override;

    /// The model designation (or the name when it is empty), a blank and the text of
    /// "AI_SYSTEM_PROMPT"; only that text when both are empty.
    std::wstring getSourceLabel() const;

    int getModelId() const { return m_modelId; }
    const std::string& getName() const { return m_name; }
    const std::string& getModel() const { return m_model; }
    const std::string& getApiVersion() const { return m_apiVersion; }
    const std::string& getTemperature() const { return m_temperature; }
    const std::shared_ptr<AIMetaInfoText>& getSystemPromptText() const { return m_systemPrompt; }
    void setSystemPromptText(const std::shared_ptr<AIMetaInfoText>& text) { m_systemPrompt = text; }

private:
    int m_modelId = 0;
    std::string m_name;
    std::string m_model;
    std::string m_apiVersion;
    std::shared_ptr<AIMetaInfoText> m_systemPrompt;
    std::string m_temperature;
};

/// Marks the temporary status messages that the AI client writes into a document.
class AIStatusMetaInfo : public MetaInfo {
public:
    AIStatusMetaInfo(AIStatus status, const std::shared_ptr<Project>& project);
    AIStatusMetaInfo(const AIStatusMetaInfo& other);

    AIStatusMetaInfo* clone() const override;
    /// False for another kind of meta information; else equal statuses.
    bool equals(const MetaInfo& other) const override;
    AIStatus getStatus() const { return m_status; }

private:
    AIStatus m_status;
};
