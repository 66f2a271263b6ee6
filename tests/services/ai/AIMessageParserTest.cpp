/*
 * Checks how AIMessageParser sorts a received WebSocket frame into plain text, a control message
 * or a styled chunk, and what it refuses. A frame that is no JSON object or array is text; an
 * object with a responseCode is a control message, and one with a text is a styled chunk. Other
 * JSON ends in a Poco MessageException. Warnings are caught by a temporary log target.
 */
#include "services/ai/AIMessageParser.h"

#include <Poco/Net/NetException.h>
#include <gtest/gtest.h>
#include <wx/log.h>

#include <string>

namespace {

using Kind = AIMessageParser::MessageKind;

/// Counts the warnings logged while it lives.
class WarningCount : public wxLog {
public:
    WarningCount() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~WarningCount() override { wxLog::SetActiveTarget(m_previous); }
    WarningCount(const WarningCount&) = delete;
    WarningCount& operator=(const WarningCount&) = delete;

    std::vector<std::string> warnings;

protected:
    // Messages of other levels are dropped. They reach no other target either, because this one
    // has replaced the active one.
    void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo&) override
    {
        if (level == wxLOG_Warning) {
            warnings.push_back(text.utf8_string());
        }
    }

private:
    wxLog* m_previous;
};

}  // namespace

// Covers blank frames, JSON scalars, broken JSON, JSON with something after it, and invalid UTF-8
// even inside an otherwise well-formed object. The parser throws for none of them and hands the
// bytes back unchanged.
TEST(AIMessageParserTest, FramesThatAreNoObjectOrArrayAreTextTokensAsReceived)
{
    const std::string frames[] = {
        "",      "   ",          "42",          "\"quoted\"", "true",  "null",
        "Hello", "{\"text\": 1", "{} trailing", "[1] x",      "\xC3(", "{\"text\": \"\xC3(\"}"};
    const AIMessageParser parser;
    for (const std::string& frame : frames) {
        SCOPED_TRACE(frame);
        const auto result = parser.parse(frame);
        EXPECT_EQ(result.kind, Kind::TEXT);
        ASSERT_TRUE(result.text);
        EXPECT_EQ(*result.text, frame);
        EXPECT_FALSE(result.controlMessage);
        EXPECT_FALSE(result.styledChunk);
    }
}

// The frame also has a "text" member, yet the responseCode decides: the result is a control
// message and no styled chunk is filled.
TEST(AIMessageParserTest, ControlMessagesReadTheirMembers)
{
    const AIMessageParser parser;
    const auto result = parser.parse(
        R"({"responseCode": "API_ERROR", "llmId": 4, "llmTs": "t", "errorCode": "SERVER_ERROR",
            "errorMessage": "Down", "retryAfterSeconds": 30, "text": "ignored"})");
    ASSERT_EQ(result.kind, Kind::CONTROL);
    ASSERT_TRUE(result.controlMessage);
    EXPECT_FALSE(result.text);
    EXPECT_FALSE(result.styledChunk);
    const auto& message = *result.controlMessage;
    EXPECT_EQ(message.code, StreamControlCode::API_ERROR);
    EXPECT_EQ(message.responseCode, "API_ERROR");
    EXPECT_EQ(message.llmId, 4);
    EXPECT_EQ(message.llmTs, "t");
    EXPECT_EQ(message.errorCode, "SERVER_ERROR");
    EXPECT_EQ(message.errorMessage, "Down");
    EXPECT_EQ(message.retryAfterSeconds, 30);

    // Members of another type count as absent.
    const auto loose = parser.parse(
        R"({"responseCode": "API_ERROR", "llmId": 4.5, "retryAfterSeconds": "30", "errorCode": 3})");
    // 4.5 is no integer, "30" is a string and 3 is a number, so these three optional members are
    // left unset while the message itself stays valid.
    EXPECT_EQ(loose.controlMessage->code, StreamControlCode::API_ERROR);
    EXPECT_FALSE(loose.controlMessage->llmId);
    EXPECT_FALSE(loose.controlMessage->retryAfterSeconds);
    EXPECT_FALSE(loose.controlMessage->errorCode);
}

TEST(AIMessageParserTest, ControlCodesMatchTheirNamesExactly)
{
    const std::pair<const char*, StreamControlCode> cases[] = {
        {"BEGIN_OF_STREAM", StreamControlCode::BEGIN_OF_STREAM},
        {"END_OF_STREAM", StreamControlCode::END_OF_STREAM},
        {"STREAM_CANCELLED", StreamControlCode::STREAM_CANCELLED},
        {"THINKING", StreamControlCode::THINKING},
        {"API_ERROR", StreamControlCode::API_ERROR},
        {"BROKER_ERROR", StreamControlCode::BROKER_ERROR},
        {"UNKNOWN", StreamControlCode::UNKNOWN},
    };
    // Watches both halves of the test. The name "UNKNOWN" is itself a known code and must not
    // warn; only an unmatched name does.
    WarningCount log;
    for (const auto& [name, code] : cases) {
        EXPECT_EQ(AIMessageParser::parseControlCode(name), code) << name;
    }
    wxLog::FlushActive();
    EXPECT_TRUE(log.warnings.empty());
    // Case counts: the lower-case name still yields a control message, but with the code UNKNOWN
    // and one warning.
    EXPECT_EQ(
        AIMessageParser().parse(R"({"responseCode": "begin_of_stream"})").controlMessage->code,
        StreamControlCode::UNKNOWN);
    wxLog::FlushActive();
    ASSERT_EQ(log.warnings.size(), 1U);
    EXPECT_EQ(log.warnings[0], "Unknown responseCode: begin_of_stream");
}

TEST(AIMessageParserTest, StyledChunksKeepTheirStringStyles)
{
    const AIMessageParser parser;
    const auto result = parser.parse(R"({"text": "Title", "styles": ["BOLD", 3, "ITALIC"]})");
    ASSERT_EQ(result.kind, Kind::STYLED_CHUNK);
    ASSERT_TRUE(result.styledChunk);
    EXPECT_EQ(result.styledChunk->text, "Title");
    // The 3 is no string and is skipped, while the order of the others is kept.
    EXPECT_EQ(result.styledChunk->styles, (std::vector<std::string>{"BOLD", "ITALIC"}));
    // A "styles" member that is no array gives an empty list instead of a refusal.
    EXPECT_TRUE(parser.parse(R"({"text": "a", "styles": "BOLD"})").styledChunk->styles.empty());
    // An empty text is a valid chunk; only a missing or non-string text is refused.
    EXPECT_EQ(parser.parse(R"({"text": ""})").styledChunk->text, "");
}

// The mere presence of responseCode selects the control branch, so a 5 there is refused even
// though a valid text stands beside it. Unlike the optional members, the deciding member must have
// the right type.
TEST(AIMessageParserTest, OtherJsonIsRefused)
{
    const std::pair<const char*, const char*> cases[] = {
        {R"([{"text": "a"}])", "Unknown JSON message format"},
        {R"({"other": 1})", "Unknown JSON message format"},
        {R"({"responseCode": 5, "text": "a"})",
         "Missing or invalid 'responseCode' field in control message"},
        {R"({"text": 5})", "Missing or invalid 'text' field in styled chunk"},
    };
    const AIMessageParser parser;
    for (const auto& [frame, message] : cases) {
        SCOPED_TRACE(frame);
        try {
            parser.parse(frame);
            // ADD_FAILURE() records the failure without throwing, so the loop goes on to the
            // remaining frames.
            ADD_FAILURE() << "not refused";
        } catch (const Poco::Net::MessageException& refusal) {
            EXPECT_EQ(refusal.message(), message);
        }
    }
}
