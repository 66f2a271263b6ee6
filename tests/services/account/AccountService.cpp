#include "AccountService.h"

#include "utils/Converter.h"

#include <jansson.h>

namespace {

std::string root()
{
    return TestService::ROOT;
}

json_t* parse(const std::string& text)
{
    json_error_t error;
    return json_loadb(text.data(), text.size(), 0, &error);
}

/// The members of `body` (a JSON object) with `_links` of the given self href, as JSON text.
std::string withSelf(const std::string& body, const std::string& self)
{
    json_t* json = parse(body);
    if (!json_is_object(json)) {
        json_decref(json);
        json = json_object();
    }
    json_t* links = json_object();
    json_object_set_new(links, "self", json_pack("{s:s}", "href", self.c_str()));
    json_object_set_new(json, "_links", links);
    std::string text = Converter::json2str(json);
    json_decref(json);
    return text;
}

const char* const POLICY_RULES[] = {"At least 8 characters", "A digit"};

}  // namespace

AccountService::AccountService(TestService& service) : m_service(service)
{
    const std::string r = root();
    m_service.setResource(r, TestService::halBody({{"self", r},
                                                   {"config", r + "/config"},
                                                   {"aiqueryStatus", r + "/status/aiquery"},
                                                   {"aidialogStatus", r + "/status/aidialog"},
                                                   {"myuser", r + "/myuser"},
                                                   {"users", r + "/users"},
                                                   {"documents", r + "/documents"},
                                                   {"validatePassword", r + "/validatePassword"}}));
    m_user = R"({"firstName": "Ada", "lastName": "Lovelace", "locale": "en",
                 "verificationPending": false})";
    const auto myuserBody = [this, r] {
        json_t* json = parse(m_user);
        json_t* links = json_object();
        for (const char* relation :
             {"credentials", "addresses", "advs", "quota", "bookings", "cancellation", "jobs"}) {
            json_object_set_new(links, relation,
                                json_pack("{s:s}", "href", (r + "/myuser/" + relation).c_str()));
        }
        json_object_set_new(links, "self", json_pack("{s:s}", "href", (r + "/myuser").c_str()));
        json_object_set_new(json, "_links", links);
        std::string text = Converter::json2str(json);
        json_decref(json);
        return text;
    };
    m_service.setRoute("GET", path("myuser"), [this, myuserBody](const LoggedRequest&) {
        const std::lock_guard lock(m_mutex);
        return ScriptedFault::answer(200, myuserBody());
    });
    const auto changeUser = [this, myuserBody](const LoggedRequest& request) {
        const std::lock_guard lock(m_mutex);
        json_t* user = parse(m_user);
        json_t* change = parse(request.body);
        json_object_update(user, change);
        json_decref(change);
        m_user = Converter::json2str(user);
        json_decref(user);
        return ScriptedFault::answer(200, myuserBody());
    };
    m_service.setRoute("PUT", path("myuser"), changeUser);
    m_service.setRoute("PATCH", path("myuser"), changeUser);
    m_service.setRoute("POST", path("users"), [r](const LoggedRequest& request) {
        json_t* sent = parse(request.body);
        json_t* user =
            json_pack("{s:s,s:s,s:b}", "firstName", "", "locale", "en", "verificationPending", 1);
        json_object_set(user, "email", json_object_get(sent, "email"));
        json_decref(sent);
        std::string text = Converter::json2str(user);
        json_decref(user);
        return ScriptedFault::answer(201, withSelf(text, r + "/myuser"));
    });

    m_service.setResource(path("myuser/credentials"),
                          TestService::halBody({{"self", path("myuser/credentials")},
                                                {"securityCode", path("myuser/credentials/code")}},
                                               R"("email": "ada@example.org",
                                                  "emailUpdatePending": false,
                                                  "passwordUpdatePending": false)"));
    m_service.setRoute("POST", path("myuser/credentials"), [this](const LoggedRequest&) {
        const std::lock_guard lock(m_mutex);
        return ScriptedFault::answer(
            m_credentialsStartStatus,
            TestService::halBody({{"self", path("myuser/credentials")}},
                                 R"("email": "ada@example.org", "passwordUpdatePending": true,
                                    "_embedded": {"securityCode": {"length": 6,
                                    "expired": false}})"));
    });
    m_service.setRoute("POST", path("myuser/credentials/code"),
                       [](const LoggedRequest&) { return ScriptedFault::answer(200, "{}"); });

    setAddressCount(2);
    m_service.setRoute("POST", path("myuser/addresses"), [](const LoggedRequest& request) {
        return ScriptedFault::answer(201, withSelf(request.body, path("myuser/addresses/9")));
    });
    for (const char* id : {"1", "2"}) {
        const std::string self = path(std::string("myuser/addresses/") + id);
        m_service.setRoute("PUT", self, [self](const LoggedRequest& request) {
            return ScriptedFault::answer(200, withSelf(request.body, self));
        });
    }

    const std::string avv = R"("technicalId": "A1", "status": "valid", "extendedStatus": "valid",
                               "dateContract": "2025-05-01", "valid": true)";
    m_service.setResource(path("myuser/advs"),
                          TestService::halBody({{"self", path("myuser/advs")}},
                                               R"("advStatus": "valid", "_embedded": {"advs": [{)" +
                                                   avv + R"(, "_links": {"self": {"href": ")" +
                                                   path("myuser/advs/A1") + R"("}}}]})"));
    m_service.setResource(path("myuser/advs/A1"),
                          TestService::halBody({{"self", path("myuser/advs/A1")}}, avv));
    m_service.setRoute("POST", path("myuser/advs"), [avv](const LoggedRequest& request) {
        json_t* sent = parse(request.body);
        json_t* created = parse("{" + avv + "}");
        json_object_update(created, sent);
        json_object_set_new(created, "technicalId", json_string("A2"));
        json_decref(sent);
        std::string text = Converter::json2str(created);
        json_decref(created);
        return ScriptedFault::answer(201, withSelf(text, path("myuser/advs/A2")));
    });
    for (const char* action : {"cancel", "revoke"}) {
        m_service.setRoute(
            "POST", path(std::string("myuser/advs/A1/") + action), [](const LoggedRequest&) {
                return ScriptedFault::answer(
                    200, TestService::halBody({{"self", path("myuser/advs/A1")}},
                                              R"("technicalId": "A1", "status": "cancelled")"));
            });
    }
    for (const char* action : {"resend", "again"}) {
        m_service.setRoute("POST", path(std::string("myuser/advs/A1/") + action),
                           [](const LoggedRequest&) { return ScriptedFault::answer(200, "{}"); });
    }
    m_service.setResource(
        path("documents"),
        TestService::halBody({{"self", path("documents")}, {"advs", path("documents/advs")}}));
    m_service.setResource(path("documents/advs"),
                          TestService::halBody({{"self", path("documents/advs")},
                                                {"valid", path("documents/advs/valid")}}));
    m_service.setResource(path("documents/advs/valid"),
                          TestService::halBody({{"self", path("documents/advs/valid")}},
                                               R"("html": "<h1>Agreement</h1>")"));

    m_service.setResource(
        path("myuser/quota"),
        TestService::halBody(
            {{"self", path("myuser/quota")}, {"voucher", path("myuser/quota/voucher")}},
            R"("absoluteBalance": 600, "balance": "540", "pending": 60,
                                "totalUsage": 1200, "balanceTxt": "9 h")"));
    m_service.setRoute("POST", path("myuser/quota/voucher"),
                       [](const LoggedRequest&) { return ScriptedFault::answer(200, "{}"); });
    // One booking that tells the query it was asked with, and the paging of page 1 of 3.
    m_service.setRoute("GET", path("myuser/bookings"), [](const LoggedRequest& request) {
        json_t* booking = json_pack("{s:s,s:s,s:i}", "type", "VOUCHER", "text",
                                    request.query.c_str(), "amount", 60);
        json_t* page = json_pack("{s:{s:[o]},s:{s:{s:i,s:i,s:I,s:i,s:i,s:i,s:b}}}", "_embedded",
                                 "bookings", booking, "_pageInfo", "bookings", "pageStart", 1,
                                 "pageEnd", 1, "totalSize", static_cast<json_int_t>(3),
                                 "pageNumber", 1, "pageSize", 1, "maxPageNumber", 3, "hasNext", 1);
        std::string text = Converter::json2str(page);
        json_decref(page);
        return ScriptedFault::answer(200, withSelf(text, path("myuser/bookings")));
    });

    const auto cancellationBody = [] {
        return TestService::halBody({{"self", path("myuser/cancellation")},
                                     {"securityCode", path("myuser/cancellation/code")}},
                                    R"("_embedded": {"securityCode": {"length": 6,
                                       "_links": {"self": {"href": "/code"}}}})");
    };
    m_service.setRoute("GET", path("myuser/cancellation"),
                       [this, cancellationBody](const LoggedRequest&) {
                           const std::lock_guard lock(m_mutex);
                           if (!m_cancellationStarted) {
                               return ScriptedFault::answer(
                                   404, TestService::errorBody("Q7E31", "No cancellation",
                                                               "No cancellation is waiting."));
                           }
                           return ScriptedFault::answer(200, cancellationBody());
                       });
    m_service.setRoute("POST", path("myuser/cancellation"),
                       [this, cancellationBody](const LoggedRequest&) {
                           const std::lock_guard lock(m_mutex);
                           m_cancellationStarted = true;
                           return ScriptedFault::answer(201, cancellationBody());
                       });
    m_service.setRoute("POST", path("myuser/cancellation/code"),
                       [](const LoggedRequest&) { return ScriptedFault::answer(200, "{}"); });

    m_service.setRoute("GET", path(TERMS_REFUSING), [](const LoggedRequest&) {
        return ScriptedFault::answer(403, termsRefusalBody());
    });
    m_service.setResource(
        path("documents/agb/valid"),
        TestService::halBody({{"self", path("documents/agb/valid")}}, R"("html": "<p>Terms</p>")"));
    m_service.setRoute("PUT", path("myuser/agb"),
                       [](const LoggedRequest&) { return ScriptedFault::answer(200, "{}"); });

    m_service.setRoute("POST", path("validatePassword"), [this](const LoggedRequest& request) {
        {
            const std::lock_guard lock(m_mutex);
            if (m_validateAnswer) {
                return ScriptedFault::answer(200, *m_validateAnswer);
            }
        }
        json_t* sent = parse(request.body);
        const json_t* member = json_object_get(sent, "password");
        const std::string password = json_is_string(member) ? json_string_value(member) : "";
        json_decref(sent);
        json_t* matched = json_array();
        if (password.size() >= 8) {
            json_array_append_new(matched, json_string(POLICY_RULES[0]));
        }
        if (password.find_first_of("0123456789") != std::string::npos) {
            json_array_append_new(matched, json_string(POLICY_RULES[1]));
        }
        json_t* answer = json_pack("{s:b,s:[s,s],s:o}", "validPW", json_array_size(matched) == 2,
                                   "passwordRules", POLICY_RULES[0], POLICY_RULES[1],
                                   "matchedPasswordRules", matched);
        std::string text = Converter::json2str(answer);
        json_decref(answer);
        return ScriptedFault::answer(200, text);
    });
}

AccountService::~AccountService()
{
    // Its routes read this object, which goes before the service does: the service stops
    // answering first.
    m_service.stop();
    for (const auto& [method, below] : {std::pair{"GET", "myuser"},
                                        {"PUT", "myuser"},
                                        {"PATCH", "myuser"},
                                        {"POST", "users"},
                                        {"POST", "myuser/credentials"},
                                        {"POST", "myuser/credentials/code"},
                                        {"POST", "myuser/addresses"},
                                        {"PUT", "myuser/addresses/1"},
                                        {"PUT", "myuser/addresses/2"},
                                        {"POST", "myuser/advs"},
                                        {"POST", "myuser/advs/A1/cancel"},
                                        {"POST", "myuser/advs/A1/revoke"},
                                        {"POST", "myuser/advs/A1/resend"},
                                        {"POST", "myuser/advs/A1/again"},
                                        {"POST", "myuser/quota/voucher"},
                                        {"GET", "myuser/bookings"},
                                        {"GET", "myuser/cancellation"},
                                        {"POST", "myuser/cancellation"},
                                        {"POST", "myuser/cancellation/code"},
                                        {"GET", TERMS_REFUSING},
                                        {"PUT", "myuser/agb"},
                                        {"POST", "validatePassword"}}) {
        m_service.removeRoute(method, path(below));
    }
}

std::string AccountService::path(const std::string& below)
{
    return root() + "/" + below;
}

void AccountService::refuse(const std::string& method, const std::string& below, int status,
                            const std::string& reason)
{
    m_service.addFault(method, path(below),
                       ScriptedFault::answer(
                           status, TestService::errorBody(reason, "Refused", "Scripted refusal."))
                           .once());
}

void AccountService::setCredentialsStartStatus(int status)
{
    const std::lock_guard lock(m_mutex);
    m_credentialsStartStatus = status;
}

void AccountService::setAddressCount(int count)
{
    std::string members;
    for (int index = 1; index <= count; ++index) {
        const std::string id = std::to_string(index);
        members += (index > 1 ? ", " : "") + std::string(R"({"street1": "Street )") + id +
                   R"(", "city": "City )" + id + R"(", "_links": {"self": {"href": ")" +
                   path("myuser/addresses/" + id) + R"("}}})";
    }
    m_service.setResource(path("myuser/addresses"),
                          TestService::halBody({{"self", path("myuser/addresses")}},
                                               R"("_embedded": {"addresses": [)" + members + "]}"));
}

std::string AccountService::termsRefusalBody()
{
    return R"({"reason": "Q7E15", "title": "Terms", "detail": "Confirm the new terms.",
               "_links": {"validAgb": {"href": ")" +
           path("documents/agb/valid") + R"("}, "agb": {"href": ")" + path("myuser/agb") +
           R"("}}})";
}

void AccountService::setValidateAnswer(std::optional<std::string> answer)
{
    const std::lock_guard lock(m_mutex);
    m_validateAnswer = std::move(answer);
}
