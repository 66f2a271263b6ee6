/*
 * Checks the LLM data class: how a model is read from JSON, how its enumerations turn into text
 * and back, and how it is printed and compared. Reading is lenient, so a member of the wrong type
 * falls back to a default and only text that cannot be parsed gives no model. Type, category and
 * suspension status are kept as text next to the enumeration values, so unknown words from the
 * service are not lost. The change check of a model list relies on the equality tested at the end.
 */
#include "data/LLM.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// createFromJson returns a raw pointer that the caller owns, and the unique_ptr takes it over.
// Output is captured and dropped; as GoogleTest allows one capture at a time, this cannot be
// called while another one runs.
std::unique_ptr<LLM> read(const std::string& json)
{
    testing::internal::CaptureStdout();
    std::unique_ptr<LLM> llm(LLM::createFromJson(json));
    testing::internal::GetCapturedStdout();
    return llm;
}

}  // namespace

TEST(LLMTest, ReadsEveryMemberOfAModel)
{
    // The additional member "other" has no field and is ignored.
    const auto llm = read(R"({"id": 12, "name": "Model A", "model": "m-a", "apiVersion": "v2",
        "type": "DIALOG", "category": "ONE_LLM_SERENDIPITY", "connectTimeoutSeconds": 30,
        "temperature": 0.7, "slot": 3, "status": "ACTIVE", "systemPrompt": "Be brief.",
        "suspensionStatus": "TOO_SLOW", "other": 1})");
    ASSERT_TRUE(llm);
    EXPECT_EQ(llm->id, 12);
    EXPECT_EQ(llm->name, "Model A");
    EXPECT_EQ(llm->model, "m-a");
    EXPECT_EQ(llm->apiVersion, "v2");
    EXPECT_EQ(llm->getType(), LLMType::DIALOG);
    EXPECT_EQ(llm->getCategory(), LLMCategory::ONE_LLM_SERENDIPITY);
    EXPECT_EQ(llm->connectTimeoutSeconds, 30);
    // The number is stored as text with two decimals, so 0.7 becomes "0.70".
    EXPECT_EQ(llm->temperature, "0.70");
    EXPECT_EQ(llm->slot, 3);
    EXPECT_EQ(llm->status, "ACTIVE");
    EXPECT_EQ(llm->systemPrompt, "Be brief.");
    EXPECT_EQ(llm->suspensionStatus, LlmSuspensionStatus::TOO_SLOW);
    EXPECT_EQ(llm->suspensionStatusRaw, "TOO_SLOW");
}

TEST(LLMTest, MembersOfUnusableTypesReadAsTheirDefaults)
{
    struct Case {
        const char* json;
        int id;
        std::string name;
        std::string temperature;
        std::optional<std::string> category;
        LlmSuspensionStatus suspension;
        std::string raw;
    };
    // An id given as text reads as 0. A whole number as temperature is present but no real number
    // and gives "0.00", while a missing one gives an empty text. An unknown suspension word
    // becomes UNKNOWN and keeps its raw text. The id 4294967303 is 2^32 + 7 and is cut to 32 bits,
    // which leaves 7.
    const Case cases[] = {
        {R"({"id": "7", "name": 5, "temperature": 1})", 0, "", "0.00", std::nullopt,
         LlmSuspensionStatus::NONE, ""},
        {R"({"id": 7, "category": null, "suspensionStatus": null})", 7, "", "", std::nullopt,
         LlmSuspensionStatus::NONE, ""},
        {R"({"category": 3, "suspensionStatus": "ASLEEP"})", 0, "", "", std::nullopt,
         LlmSuspensionStatus::UNKNOWN, "ASLEEP"},
        {R"({"category": "OTHER", "suspensionStatus": ""})", 0, "", "", std::string("OTHER"),
         LlmSuspensionStatus::NONE, ""},
        {R"({"id": 4294967303, "suspensionStatus": 2})", 7, "", "", std::nullopt,
         LlmSuspensionStatus::NONE, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const auto llm = read(c.json);
        ASSERT_TRUE(llm);
        EXPECT_EQ(llm->id, c.id);
        EXPECT_EQ(llm->name, c.name);
        EXPECT_EQ(llm->temperature, c.temperature);
        EXPECT_EQ(llm->category, c.category);
        // Holds in all rows: an absent category and an unknown word such as OTHER both read as
        // UNKNOWN, although the field itself tells them apart.
        EXPECT_EQ(llm->getCategory(), LLMCategory::UNKNOWN);
        EXPECT_EQ(llm->suspensionStatus, c.suspension);
        EXPECT_EQ(llm->suspensionStatusRaw, c.raw);
    }
}

TEST(LLMTest, TextThatIsNoJsonGivesNoModel)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(LLM::createFromJson("{id"), nullptr);
    // The message is compared exactly, so it comes without a line break.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "No valid JSON");
}

TEST(LLMTest, EnumerationNamesMatchExactly)
{
    EXPECT_EQ(LLM::parseType("IMPULSE_SHORT"), LLMType::IMPULSE_SHORT);
    EXPECT_EQ(LLM::parseType("UNKNOWN"), LLMType::UNKNOWN);
    // Names are compared with their case. An unknown type or category gives no value, whereas an
    // unknown suspension status below gives UNKNOWN.
    EXPECT_FALSE(LLM::parseType("dialog"));
    EXPECT_EQ(LLM::serializeType(LLMType::IMPULSE), "IMPULSE");
    // Values outside the enumeration become an empty text.
    EXPECT_EQ(LLM::serializeType(static_cast<LLMType>(4)), "");
    EXPECT_FALSE(LLM::parseCategory(std::nullopt));
    EXPECT_FALSE(LLM::parseCategory(std::string("one_llm_serendipity")));
    // UNKNOWN is not written as a category; it turns into no value.
    EXPECT_FALSE(LLM::serializeCategory(LLMCategory::UNKNOWN));
    EXPECT_EQ(LLM::serializeCategory(LLMCategory::ONE_LLM_SERENDIPITY), "ONE_LLM_SERENDIPITY");
    EXPECT_EQ(LLM::parseSuspensionStatus(""), LlmSuspensionStatus::NONE);
    EXPECT_EQ(LLM::parseSuspensionStatus("UNREACHABLE"), LlmSuspensionStatus::UNREACHABLE);
    EXPECT_EQ(LLM::parseSuspensionStatus("unreachable"), LlmSuspensionStatus::UNKNOWN);
    EXPECT_EQ(LLM::serializeSuspensionStatus(static_cast<LlmSuspensionStatus>(9)), "");

    LLM llm;
    // With an empty raw text the setter fills in the name of the status. NONE is the exception and
    // leaves the raw text empty, as in a model that was read without a suspension.
    llm.setSuspensionStatus(LlmSuspensionStatus::UNREACHABLE, "");
    EXPECT_EQ(llm.suspensionStatusRaw, "UNREACHABLE");
    llm.setSuspensionStatus(LlmSuspensionStatus::NONE, "");
    EXPECT_EQ(llm.suspensionStatusRaw, "");
}

TEST(LLMTest, ToStringNamesEveryField)
{
    LLM llm;
    llm.id = 3;
    llm.name = "A";
    llm.model = "m";
    llm.apiVersion = "v1";
    llm.type = "DIALOG";
    llm.slot = 2;
    llm.status = "ACTIVE";
    // An absent category prints as empty quotes and an empty temperature as nothing at all. The
    // status shows as NONE although its raw text is empty. The system prompt and the connect
    // timeout do not appear.
    EXPECT_EQ(llm.toString(),
              "LLM[id=3, name='A', model='m', apiVersion='v1', type='DIALOG', category='', "
              "slot=2, temperature=, status='ACTIVE', suspensionStatus='NONE', "
              "suspensionStatusRaw='', suspended=false]");
    llm.category = "ONE_LLM_SERENDIPITY";
    llm.temperature = "0.70";
    // The suspended flag in the text is not set anywhere; it follows from the status.
    llm.setSuspensionStatus(LlmSuspensionStatus::TOO_SLOW, "");
    EXPECT_EQ(llm.toString(),
              "LLM[id=3, name='A', model='m', apiVersion='v1', type='DIALOG', "
              "category='ONE_LLM_SERENDIPITY', slot=2, temperature=0.70, status='ACTIVE', "
              "suspensionStatus='TOO_SLOW', suspensionStatusRaw='TOO_SLOW', suspended=true]");
}

TEST(LLMTest, EqualityComparesAllThirteenFields)
{
    const LLM base;
    EXPECT_TRUE(base == LLM());
    // Each entry changes one field of a default model, so a field left out of the comparison makes
    // exactly its entry fail. A new field of LLM needs an entry here.
    const std::function<void(LLM&)> changes[] = {
        [](LLM& l) { l.id = 1; },
        [](LLM& l) { l.name = "n"; },
        [](LLM& l) { l.model = "m"; },
        [](LLM& l) { l.type = "DIALOG"; },
        [](LLM& l) { l.category = ""; },
        [](LLM& l) { l.apiVersion = "v"; },
        [](LLM& l) { l.status = "ACTIVE"; },
        [](LLM& l) { l.systemPrompt = "p"; },
        [](LLM& l) { l.connectTimeoutSeconds = 1; },
        [](LLM& l) { l.temperature = "0.10"; },
        [](LLM& l) { l.slot = 1; },
        [](LLM& l) { l.suspensionStatus = LlmSuspensionStatus::UNKNOWN; },
        [](LLM& l) { l.suspensionStatusRaw = "x"; },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        LLM changed;
        changes[i](changed);
        EXPECT_FALSE(base == changed) << "field " << i;
    }
}
