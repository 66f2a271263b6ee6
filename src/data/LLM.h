#pragma once

#include <string>

/// A language model of the AI service as the model list describes it. The AI client fills it;
/// the data model reads id, name, model, API version, system prompt and temperature.
struct LLM {
    int id = 0;
    std::string name;
    std::string model;
    std::string apiVersion;
    std::string systemPrompt;
    /// The number with two decimals, as the model list gives it.
    std::string temperature;
    std::string type;
    std::string category;
    std::string slot;
    std::string status;
    std::string suspensionStatus;
    int connectTimeout = 0;
};
