/*
 * Pins down the error classes of the transport layer and the helpers that turn them into texts for
 * the user. The first tests take a reason code through its name and back, then build errors from a
 * reason, an HTTP answer body or explicit texts and compare what the getters and toString give.
 * The later ones pass such errors to Q7ErrorUtil, whose texts come through the global
 * languagePrefs, so an EnglishTexts object is set up first. Standard output is captured wherever a
 * body is parsed, because the complaint about invalid JSON is printed there.
 */
#include "services/transport/Q7Error.h"
#include "services/transport/Q7ErrorUtil.h"

#include "lang/TextTables.h"
#include "settings/PreferenceManager.h"

#include <gtest/gtest.h>

namespace {

/// The English text table as the program's texts while it lives.
class EnglishTexts {
public:
    // Remembers the pointer in force before replacing it, so the destructor can put it back and
    // objects may nest.
    EnglishTexts() : m_texts("lang"), m_previous(languagePrefs)
    {
        m_texts.SetPreferences(buildTextTable("en"));
        languagePrefs = &m_texts;
    }
    // The destructor body runs before the members are destroyed, so languagePrefs stops pointing
    // at m_texts while that table still exists.
    ~EnglishTexts() { languagePrefs = m_previous; }
    EnglishTexts(const EnglishTexts&) = delete;
    EnglishTexts& operator=(const EnglishTexts&) = delete;

private:
    PreferenceManager m_texts;
    PreferenceManager* m_previous;
};

TEST(Q7ErrorTest, ReasonNamesRoundTripAndNumbering)
{
    for (int value = 0; value < Q7_ERROR_REASON_COUNT; ++value) {
        const auto reason = static_cast<Q7ErrorReason>(value);
        EXPECT_EQ(Q7Error::stringToReason(Q7Error::reasonToString(reason)), reason) << value;
    }
    // The numbers are fixed as well as the names, so a reason inserted in the middle shows up.
    // Q7E01 is 19 and Q7E13 is 30, 11 steps where the names count 12, because the codes have a
    // gap; from Q7E13 to Q7E38 both count 25.
    const struct {
        Q7ErrorReason reason;
        int value;
        const char* name;
    } fixed[] = {{Q7ErrorReason::NONE, 0, "NONE"},
                 {Q7ErrorReason::RESPONSE_MALFORMED, 8, "RESPONSE_MALFORMED"},
                 {Q7ErrorReason::Q7CE00, 9, "Q7CE00"},
                 {Q7ErrorReason::Q7CE09, 18, "Q7CE09"},
                 {Q7ErrorReason::Q7E01, 19, "Q7E01"},
                 {Q7ErrorReason::Q7E13, 30, "Q7E13"},
                 {Q7ErrorReason::Q7E38, 55, "Q7E38"},
                 {Q7ErrorReason::Q7S01, 56, "Q7S01"},
                 {Q7ErrorReason::NO_LLMS_OF_TYPE, 58, "NO_LLMS_OF_TYPE"},
                 {Q7ErrorReason::SERVICE_UNAVAILABLE, 72, "SERVICE_UNAVAILABLE"}};
    for (const auto& row : fixed) {
        EXPECT_EQ(static_cast<int>(row.reason), row.value) << row.name;
        EXPECT_EQ(Q7Error::reasonToString(row.reason), row.name);
    }
    // 73 lies one past SERVICE_UNAVAILABLE, the highest value in the table, and gives an empty
    // name instead of a failure.
    EXPECT_EQ(Q7Error::reasonToString(static_cast<Q7ErrorReason>(73)), "");
}

TEST(Q7ErrorTest, StringToReasonIsExact)
{
    // Other case, a trailing space or a number that is not in use each turn a match into UNKNOWN,
    // so nothing is trimmed or folded.
    const struct {
        const char* text;
        Q7ErrorReason reason;
    } cases[] = {{"Q7E13", Q7ErrorReason::Q7E13},
                 {"q7e13", Q7ErrorReason::UNKNOWN},
                 {"Q7E03", Q7ErrorReason::UNKNOWN},
                 {"Q7E13 ", Q7ErrorReason::UNKNOWN},
                 {"", Q7ErrorReason::UNKNOWN}};
    for (const auto& row : cases) {
        EXPECT_EQ(Q7Error::stringToReason(row.text), row.reason) << row.text;
    }
}

TEST(Q7ErrorTest, ErrorFromReason)
{
    const Q7Error error(Q7ErrorReason::Q7CE01);
    EXPECT_EQ(error.getReasonStr(), "Q7CE01");
    EXPECT_TRUE(error.getTitle().empty());
    EXPECT_TRUE(error.getMessage().empty());
    EXPECT_TRUE(error.hasReason(Q7ErrorReason::Q7CE01));
    EXPECT_FALSE(error.hasReason(Q7ErrorReason::Q7CE00));
    EXPECT_EQ(error.toString(), "[Error:  (Q7CE01)]");
    EXPECT_EQ(Q7Error(Q7ErrorReason::Q7CE00).toString(), "[Error:  (Q7CE00)]");
    EXPECT_EQ(error.getFormattedMessage(), "[]");
}

TEST(Q7ErrorTest, TypeTagsOfTheFamily)
{
    const Q7Error plain;
    const Q7RestError rest;
    const WebSocketError socket;
    EXPECT_EQ(plain.getTagValue(), Q7ErrorType::Error);
    // The sets nest by their bits: 19 is 3 + 16 and 35 is 3 + 32. A REST error therefore contains
    // all of the plain error's 3 and matches Error, while the plain error lacks the 16 and does
    // not match RestError.
    EXPECT_EQ(plain.getTagSet(), 3U);
    EXPECT_EQ(rest.getTagValue(), Q7ErrorType::RestError);
    EXPECT_EQ(rest.getTagSet(), 19U);
    EXPECT_EQ(socket.getTagValue(), Q7ErrorType::WebSocketError);
    EXPECT_EQ(socket.getTagSet(), 35U);
    EXPECT_TRUE(rest.matchesType(Q7ErrorType::Error));
    EXPECT_FALSE(plain.matchesType(Q7ErrorType::RestError));
    const Q7RestError copy(rest);
    EXPECT_TRUE(copy.matchesExactType(Q7ErrorType::RestError));
    EXPECT_EQ(enumTypeName(Q7ErrorType::END), "END");
    EXPECT_EQ(enumTypeName(static_cast<Q7ErrorType>(64)), "");
    // Equality needs the same type and reason.
    EXPECT_TRUE(Q7Error(Q7ErrorReason::Q7CE01) == Q7Error(Q7ErrorReason::Q7CE01));
    EXPECT_FALSE(Q7Error(Q7ErrorReason::Q7CE01) == Q7RestError(Q7ErrorReason::Q7CE01));
}

TEST(Q7ErrorTest, RestErrorReadsTheErrorBody)
{
    testing::internal::CaptureStdout();
    const Q7RestError error(400, R"({"reason": "Q7E13", "title": "T", "detail": "D"})");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(error.getStatusCode(), 400);
    EXPECT_EQ(error.getReasonStr(), "Q7E13");
    EXPECT_EQ(error.getTitle(), "T");
    EXPECT_EQ(error.getMessage(), "D");
    // A reason read from a body is kept as text, and getReason stays NONE. Code that tests a
    // server's answer for a reason has to use hasReason, which finds it.
    EXPECT_EQ(error.getReason(), Q7ErrorReason::NONE);
    EXPECT_TRUE(error.hasReason(Q7ErrorReason::Q7E13));
    EXPECT_EQ(error.toString(), "[RestError: D (400 - Q7E13)]");
}

TEST(Q7ErrorTest, RestErrorBodiesOfOtherForms)
{
    // noJson marks bodies that cannot be parsed at all. Valid JSON of the wrong shape, such as an
    // array or a number for the reason, prints nothing and just leaves the affected fields empty,
    // while an unlisted code such as Q7E99 is kept as sent.
    const struct {
        const char* body;
        bool noJson;
        const char* reason;
        const char* title;
        const char* message;
    } cases[] = {
        {"<html><body>Bad gateway</body></html>", true, "", "", ""},
        {"", true, "", "", ""},
        {R"({"reason": 5, "title": "T"})", false, "", "T", ""},
        {R"({"reason": "Q7E99", "detail": ["x"]})", false, "Q7E99", "", ""},
        {R"(["Q7E13"])", false, "", "", ""},
        {R"({"title": "\u00dcber", "detail": "caf\u00e9"})", false, "", "\u00dcber", "caf\u00e9"},
    };
    for (const auto& row : cases) {
        testing::internal::CaptureStdout();
        const Q7RestError error(400, row.body);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), row.noJson ? "No valid JSON" : "")
            << row.body;
        EXPECT_EQ(error.getResponseBody(), row.body);
        EXPECT_EQ(error.getStatusCode(), 400);
        EXPECT_EQ(error.getReasonStr(), row.reason) << row.body;
        // wxString would read a plain char pointer in the locale's encoding, so the expected UTF-8
        // bytes are converted explicitly.
        EXPECT_EQ(error.getTitle(), wxString::FromUTF8(row.title)) << row.body;
        EXPECT_EQ(error.getMessage(), wxString::FromUTF8(row.message)) << row.body;
    }
    testing::internal::CaptureStdout();
    EXPECT_EQ(Q7RestError(400, "not json").toString(), "[RestError:  (400 - )]");
    testing::internal::GetCapturedStdout();
}

TEST(Q7ErrorTest, RestErrorConstructorsAndContext)
{
    const Q7RestError explicitTexts(404, "Title", "Message", "Q7CE05");
    EXPECT_EQ(explicitTexts.getStatusCode(), 404);
    // Unlike a reason from a body, one given to this constructor is also turned into the enum
    // value.
    EXPECT_EQ(explicitTexts.getReason(), Q7ErrorReason::Q7CE05);
    EXPECT_EQ(Q7RestError(Q7ErrorReason::Q7CE01).getStatusCode(), -1);
    EXPECT_EQ(Q7RestError().serialize(), "");

    EXPECT_FALSE(explicitTexts.getRequestContext().has_value());
    // The context goes into a returned copy; the last check shows that the original still has
    // none.
    const Q7RestError withContext = explicitTexts.withRequestContext({2, nullptr});
    ASSERT_TRUE(withContext.getRequestContext().has_value());
    EXPECT_EQ(withContext.getRequestContext()->type, 2);
    EXPECT_FALSE(explicitTexts.getRequestContext().has_value());
}

TEST(Q7ErrorTest, WebSocketError)
{
    WebSocketError error(Q7ErrorReason::WS_TIMEOUT, -1);
    error.setMessage("M");
    EXPECT_EQ(error.toString(), "[WebSocketError: M (-1 - WS_TIMEOUT)]");
    // No value means that no waiting time was given, which a plain number could not tell from
    // zero.
    EXPECT_FALSE(error.getRetryAfterSeconds().has_value());
    error.setRetryAfterSeconds(10);
    EXPECT_EQ(error.getRetryAfterSeconds(), 10);
}

TEST(Q7ErrorTest, CurrentExceptionIsKept)
{
    Q7Error error;
    try {
        throw std::runtime_error("lost");
    } catch (...) {
        // Only inside the handler is there a current exception to take; the stored pointer then
        // keeps it alive after the catch block ends.
        error.setCurrentException();
    }
    ASSERT_TRUE(error.getException());
    EXPECT_THROW(std::rethrow_exception(error.getException()), std::runtime_error);
}

TEST(Q7ErrorUtilTest, MaintenanceNeedsStatusAndReason)
{
    // A lost connection with Q7CE01 also has status 503, so the reason has to agree as well.
    EXPECT_TRUE(Q7ErrorUtil::isMaintenanceError(Q7RestError(503, "", "", "Q7S01")));
    EXPECT_FALSE(Q7ErrorUtil::isMaintenanceError(Q7RestError(503, "", "", "Q7CE01")));
    EXPECT_FALSE(Q7ErrorUtil::isMaintenanceError(Q7RestError(500, "", "", "Q7S01")));
}

TEST(Q7ErrorUtilTest, TextsFromTheLanguageTable)
{
    const EnglishTexts texts;
    Q7RestError known(500, "Sent title", "Sent detail", "Q7CE09");
    Q7ErrorUtil::i18n(known, "Q7X_");
    EXPECT_EQ(known.getTitle(), "Connection interrupted");
    EXPECT_EQ(known.getMessage(), "The connection was lost. Please sign in again.");

    // Q7E99 has no entry in the table, so the texts sent by the server stay instead of becoming
    // empty.
    Q7RestError unknown(500, "Sent title", "Sent detail", "Q7E99");
    Q7ErrorUtil::i18n(unknown, "Q7X_");
    EXPECT_EQ(unknown.getTitle(), "Sent title");
    EXPECT_EQ(unknown.getMessage(), "Sent detail");

    // A cause with texts of its own names what happened; any other cause leaves the reason's.
    const struct {
        const char* cause;
        const char* title;
    } causes[] = {{"NO_ANSWER_IN_TIME", "No answer in time"},
                  {"SOMETHING_ELSE", "Connection interrupted"}};
    for (const auto& row : causes) {
        SCOPED_TRACE(row.cause);
        testing::internal::CaptureStdout();
        Q7RestError withCause(500, std::string(R"({"reason": "Q7CE09", "cause": ")") + row.cause +
                                       R"(", "title": "t", "detail": "d"})");
        testing::internal::GetCapturedStdout();
        Q7ErrorUtil::i18n(withCause, "Q7X_");
        EXPECT_EQ(withCause.getTitle(), row.title);
    }
}

TEST(Q7ErrorUtilTest, ConnectionErrorAnswer)
{
    // Has to come before the answer is made, since its title and detail are taken from the
    // language table.
    const EnglishTexts texts;
    const RestResponse answer = Q7ErrorUtil::createConnectionErrorResponse();
    EXPECT_EQ(answer.getStatusCode(), 503);
    EXPECT_EQ(answer.getBody(),
              R"({"reason": "Q7CE01", "title": "Service unavailable", "detail": "Unable to )"
              R"(connect to our service. Please check your internet connection or try again in )"
              R"(a few minutes."})");
    testing::internal::CaptureStdout();
    const Q7RestError error(answer.getStatusCode(), answer.getBody());
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(error.hasReason(Q7ErrorReason::Q7CE01));
    EXPECT_FALSE(Q7ErrorUtil::isMaintenanceError(error));
}

}  // namespace
