/*
 * Sets up a scripted transcription account on a TestService: the constructor registers fixed
 * resources and the routes that need logic, and the setters change what later requests get.
 * Locale, terms state, balance and read marks live in fields that test code and route handlers
 * both reach, so m_mutex guards them. The user resource is stored as a finished body, so a change
 * of locale or terms state shows once installUser() has stored it anew, whereas the quota route
 * reads the balance per request. refuseUser() instead lays a scripted fault over the stored user.
 */
#include "Q7XService.h"

#include <jansson.h>

namespace {

// Serves refusals as well: judgeCode() passes 403 and 408 through it.
ScriptedFault ok(int status, std::string body)
{
    return ScriptedFault::answer(status, std::move(body));
}

/// The "securityCode" of a JSON body, or the empty text.
std::string codeOf(const std::string& body)
{
    json_error_t error;
    json_t* json = json_loads(body.c_str(), 0, &error);
    // json_object_get() gives null for a null or non-object argument and json_is_string() is false
    // for null, so a body that is no JSON, or has no string under the key, ends as the empty text
    // without a branch of its own.
    json_t* code = json_object_get(json, "securityCode");
    std::string text = json_is_string(code) ? json_string_value(code) : "";
    // The string value points into the document, so the text has to be copied before this release.
    json_decref(json);
    return text;
}

/// The answer to a confirmation code: 200, 408 "Q7E17" when expired, 403 "Q7E16" when wrong.
ScriptedFault judgeCode(const LoggedRequest& request)
{
    // An absent or unreadable code comes out as the empty text, matches neither constant and falls
    // through to the 403 answer.
    const std::string code = codeOf(request.body);
    if (code == Q7XService::RIGHT_CODE) {
        return ok(200, "{}");
    }
    if (code == Q7XService::EXPIRED_CODE) {
        return ok(408, TestService::errorBody("Q7E17", "Expired", "The code has expired."));
    }
    return ok(403, TestService::errorBody("Q7E16", "Wrong", "The code is wrong."));
}

}  // namespace

std::string Q7XService::path(const std::string& below)
{
    // Appended in place: GCC 12 at -O1 takes the operator+ chain for an out-of-bounds copy.
    std::string path = TestService::ROOT;
    path += '/';
    path += below;
    return path;
}

Q7XService::Q7XService(TestService& service) : m_service(service)
{
    const std::string r = TestService::ROOT;
    m_service.setResource(r, TestService::halBody({{"self", r},
                                                   {"config", path("config")},
                                                   {"aiqueryStatus", path("status/aiquery")},
                                                   {"aidialogStatus", path("status/aidialog")},
                                                   {"myuser", path("myuser")},
                                                   {"users", path("users")},
                                                   {"passwordLoss", path("passwordLoss")},
                                                   {"i18n", path("i18n")},
                                                   {"documents", path("documents")}}));
    m_service.setResource(path("myuser/addresses"),
                          TestService::halBody({{"self", path("myuser/addresses")}},
                                               R"("_embedded": {"addresses": []})"));
    m_service.setResource(
        path("myuser/advs"),
        TestService::halBody({{"self", path("myuser/advs")}},
                             R"("advStatus": "valid", "_embedded": {"advs": []})"));
    m_service.setResource(
        path("documents"),
        TestService::halBody({{"self", path("documents")}, {"advs", path("documents/advs")}}));
    m_service.setResource(path("documents/advs"),
                          TestService::halBody({{"self", path("documents/advs")},
                                                {"valid", path("documents/advs/valid")}}));
    m_service.setResource(path("documents/advs/valid"),
                          TestService::halBody({{"self", path("documents/advs/valid")}},
                                               R"("html": "<p>Agreement</p>")"));
    // The members have their initial values by now, so the first stored user has locale "en" and
    // terms state "valid".
    installUser();
    m_service.setRoute("PATCH", path("myuser"), [this](const LoggedRequest& request) {
        json_error_t error;
        json_t* json = json_loads(request.body.c_str(), 0, &error);
        json_t* locale = json_object_get(json, "locale");
        {
            // The scope ends this lock before installUser() takes the same mutex; std::mutex is
            // not recursive, so holding it across that call would be undefined behavior, in
            // practice a hang.
            std::lock_guard lock(m_mutex);
            // A body without a string "locale" leaves the stored one as it was.
            m_locale = json_is_string(locale) ? json_string_value(locale) : m_locale;
        }
        json_decref(json);
        // Later GETs have to show the new locale too, not just the answer to this PATCH.
        installUser();
        std::lock_guard lock(m_mutex);
        return ok(200, userBody());
    });
    // The balance is read per request, so setBalance() need not register anything again.
    m_service.setRoute("GET", path("myuser/quota"), [this](const LoggedRequest&) {
        std::lock_guard lock(m_mutex);
        return ok(200, TestService::halBody({{"self", path("myuser/quota")}},
                                            "\"absoluteBalance\": " + std::to_string(m_balance) +
                                                ", \"balance\": " + std::to_string(m_balance)));
    });
    m_service.setResource(path("i18n"), TestService::halBody({{"self", path("i18n")},
                                                              {"models", path("i18n/models")}}));
    // Two models are enabled and one is disabled, so a client that drops disabled models ends up
    // with de-DE and en-US.
    m_service.setResource(
        path("i18n/models"),
        R"({"_embedded": {"models": [)"
        R"({"locale": "de-DE", "language": "Deutsch", "modelCategory": "PRIMARY", "enabled": true},)"
        R"({"locale": "en-US", "language": "English", "modelCategory": "SECONDARY", "enabled": true},)"
        R"({"locale": "fr-FR", "language": "Français", "modelCategory": "PRIMARY", "enabled": false}]},)"
        R"("_links": {"self": {"href": ")" +
            path("i18n/models") + R"("}}})");
    // Registers an empty list, so the user's "messages" link leads somewhere before a test sets
    // titles.
    setMessages({});
    m_service.setResource(path("myuser/jobs"), R"({"_embedded": {"jobs": []}, "_links": {}})");
    m_service.setRoute("POST", path("users"), [](const LoggedRequest& request) {
        // Looks for the quoted key in the raw text without parsing the body; the value plays no
        // part.
        if (request.body.find("\"email\"") == std::string::npos) {
            return ok(400, TestService::errorBody("Q7E30", "Invalid", "No e-mail address."));
        }
        return ok(201, TestService::halBody({{"self", path("myuser")}},
                                            R"("firstName": "New", "verificationPending": true)"));
    });
    m_service.setRoute("POST", path("userVerification"), [](const LoggedRequest&) {
        return ok(201, TestService::halBody({{"self", path("userVerification")},
                                             {"verificationCode", path("userVerification/code")}},
                                            R"("verificationPending": true, "codeLength": 6)"));
    });
    // Verification and password reset share one judge, so the same codes give the same statuses in
    // both flows.
    m_service.setRoute("POST", path("userVerification/code"), judgeCode);
    m_service.setRoute("POST", path("passwordLoss"), [](const LoggedRequest&) {
        return ok(202, TestService::halBody({{"self", path("passwordLoss")},
                                             {"securityCode", path("passwordLoss/code")}},
                                            R"("passwordUpdatePending": true, )"
                                            R"("passwordCodeLength": 6)"));
    });
    m_service.setRoute("POST", path("passwordLoss/code"), judgeCode);
}

Q7XService::~Q7XService()
{
    m_service.stop();
}

std::string Q7XService::userBody() const
{
    return TestService::halBody({{"self", path("myuser")},
                                 {"quota", path("myuser/quota")},
                                 {"messages", path("myuser/messages")},
                                 {"addresses", path("myuser/addresses")},
                                 {"advs", path("myuser/advs")},
                                 {"jobs", path("myuser/jobs")},
                                 {"defaultOpts", path("myuser/defaultOpts")}},
                                R"("firstName": "Ada", "lastName": "Byron", "locale": ")" +
                                    m_locale + R"(", "agbStatus": ")" + m_agbStatus + "\"");
}

// Takes the mutex itself, so callers must have released it. The body is built under that lock and
// so shows locale and terms state of the same moment.
void Q7XService::installUser()
{
    std::lock_guard lock(m_mutex);
    m_service.setResource(path("myuser"), userBody());
}

void Q7XService::setUser(const std::string& locale, const std::string& agbStatus)
{
    {
        // Both fields change under one lock, so no handler can see the new locale with the old
        // terms state.
        std::lock_guard lock(m_mutex);
        m_locale = locale;
        m_agbStatus = agbStatus;
    }
    installUser();
}

void Q7XService::setBalance(int balance)
{
    std::lock_guard lock(m_mutex);
    m_balance = balance;
}

// The index of a title becomes its id: {"First", "Second"} gives "myuser/messages/0" and
// "myuser/messages/1". Titles go into the JSON text unescaped, so they must not hold quotes or
// backslashes. A shorter list set later does not take back the PUT routes of a longer one.
void Q7XService::setMessages(const std::vector<std::string>& titles)
{
    std::string elements;
    for (std::size_t i = 0; i < titles.size(); ++i) {
        const std::string self = path("myuser/messages/" + std::to_string(i));
        // Appended piece by piece: GCC 12 at -O3 takes an operator+ chain from a literal for an
        // out-of-bounds copy.
        std::string members = "\"title\": \"";
        members += titles[i];
        members += "\", \"message\": \"Text\", \"date\": \"2024-03-05T14:07:09\"";
        // The comma goes before an element and is left out for the first, which keeps the array
        // valid for zero, one or more titles.
        if (i > 0) {
            elements += ',';
        }
        elements += TestService::halBody({{"self", self}}, members);
        // The path is captured by value because the handler outlives this loop pass.
        m_service.setRoute("PUT", self, [this, self](const LoggedRequest& request) {
            std::lock_guard lock(m_mutex);
            m_readMarks.push_back(self + " " + request.body);
            return ok(200, "{}");
        });
    }
    // The closing marks end the array, "_embedded" and the document, in this order.
    m_service.setResource(path("myuser/messages"),
                          R"({"_embedded": {"messages": [)" + elements + "]}}");
}

void Q7XService::refuseUser(int status, const std::string& reason, int times,
                            bool offersVerification)
{
    std::map<std::string, std::string> links = {{"self", path("myuser")}};
    if (offersVerification) {
        links.emplace("userVerification", path("userVerification"));
    }
    ScriptedFault fault = ScriptedFault::answer(
        status,
        TestService::halBody(links, "\"reason\": \"" + reason +
                                        "\", \"title\": \"Refused\", \"detail\": \"Refused.\""));
    // With the default of 1 a single GET is refused, so a test can log in again without cleaning
    // up.
    fault.times = times;
    m_service.addFault("GET", path("myuser"), fault);
}

// Returns a copy taken under the lock, so the caller can compare it while handlers go on
// appending.
std::vector<std::string> Q7XService::readMarks() const
{
    std::lock_guard lock(m_mutex);
    return m_readMarks;
}
