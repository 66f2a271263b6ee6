/*
 * Puts a scripted server side under the account tests by laying routes with their own state over
 * the ones that the session and account helpers set up on the same `TestService`. The constructor
 * replaces the root resource and installs handlers that read and change a balance, a list of
 * agreements and two waiting flags, so that a GET shows what an earlier POST did. Handlers that
 * touch this state take `m_mutex` first, as does `balance()`, which the tests call from outside.
 * Both security code routes share one judge, which works on the flag of its own process. The
 * destructor stops the service before it takes away its listed routes, so the service has to
 * outlive this object.
 */
#include "Q7XAccountService.h"

#include <jansson.h>

namespace {

ScriptedFault scripted(int status, std::string body)
{
    // The body is taken by value and moved on, so a temporary built by `halBody` or `errorBody`
    // reaches the answer without a further copy.
    return ScriptedFault::answer(status, std::move(body));
}

// Reads the code out of a request body without ever failing. A body that is no JSON makes
// `json_loads` return null, which jansson's lookup, type check and decref all accept, so the
// fallback text comes back and the caller judges it like any other code.
std::string typedCodeOf(const std::string& body)
{
    json_error_t error;
    json_t* json = json_loads(body.c_str(), 0, &error);
    // `json_object_get` lends its reference: only the root is released below, and the text has to
    // be copied out before that.
    json_t* code = json_object_get(json, "securityCode");
    std::string text = json_is_string(code) ? json_string_value(code) : "";
    json_decref(json);
    return text;
}

/// The answer to a security code of a process that waits (`pending`) or none.
ScriptedFault judgeWaiting(const LoggedRequest& request, bool& pending)
{
    // Asked before the code is looked at, so even the right code gets a 409 when no process waits.
    // `pending` is a member of the service object, and the calling handler holds the mutex while
    // it is read and cleared.
    if (!pending) {
        return scripted(409, TestService::errorBody("Q7E18", "Not started", "Nothing waits."));
    }
    const std::string code = typedCodeOf(request.body);
    if (code == Q7XService::EXPIRED_CODE) {
        return scripted(408, TestService::errorBody("Q7E17", "Expired", "The code has expired."));
    }
    if (code != Q7XService::RIGHT_CODE) {
        return scripted(403, TestService::errorBody("Q7E16", "Wrong", "The code is wrong."));
    }
    // Only the right code ends the process. After a 403 or 408 the flag stays set and the client
    // may try again; a second right code then meets the 409 above.
    pending = false;
    return scripted(200, "{}");
}

// Method and path of the routes that the destructor removes, written relative to the account root.
// The texts must equal those passed to `setRoute` in the constructor, since the removal looks them
// up by both.
const char* const OWN_ROUTES[][2] = {{"GET", "myuser/quota"},
                                     {"POST", "myuser/quota/voucher"},
                                     {"GET", "myuser/advs"},
                                     {"POST", "myuser/credentials"},
                                     {"POST", "myuser/credentials/code"},
                                     {"GET", "myuser/cancellation"},
                                     {"POST", "myuser/cancellation"},
                                     {"POST", "myuser/cancellation/code"}};

}  // namespace

// `m_session` and `m_account` are built first and fill the service with their own resources. The
// body runs after them, so what it sets for the same path takes the place of theirs.
Q7XAccountService::Q7XAccountService(TestService& service)
    : m_service(service), m_session(service), m_account(service)
{
    // The account resources replaced the root; the session's own resources stay reachable.
    const std::string r = TestService::ROOT;
    m_service.setResource(r, TestService::halBody({{"self", r},
                                                   {"config", path("config")},
                                                   {"myuser", path("myuser")},
                                                   {"users", path("users")},
                                                   {"documents", path("documents")},
                                                   {"passwordLoss", path("passwordLoss")},
                                                   {"validatePassword", path("validatePassword")},
                                                   {"i18n", path("i18n")}}));
    m_service.setRoute("GET", path("myuser/quota"), [this](const LoggedRequest&) {
        std::lock_guard lock(m_mutex);
        // One number feeds both fields, so the absolute and the plain balance agree in every
        // answer.
        const std::string balance = std::to_string(m_balance);
        return scripted(
            200, TestService::halBody(
                     {{"self", path("myuser/quota")}, {"voucher", path("myuser/quota/voucher")}},
                     "\"absoluteBalance\": " + balance + ", \"balance\": " + balance));
    });
    m_service.setRoute("POST", path("myuser/quota/voucher"), [this](const LoggedRequest&) {
        std::lock_guard lock(m_mutex);
        // The code in the body is not looked at: each request that gets here adds 60 minutes, so
        // the first one turns 600 into 660. Tests that need a rejected voucher script a refusal
        // for this path.
        m_balance += VOUCHER_MINUTES;
        return scripted(200, "{}");
    });

    // Starts with a user who has no address. This has to come after `m_account` is built, because
    // it overwrites the list found there.
    setAddressCount(0);
    // Answers with the address as it was sent plus a self link, which the client needs for a later
    // update. The list resource is then rewritten to hold just this address, so a second POST
    // would replace the first address and not add to it.
    m_service.setRoute("POST", path("myuser/addresses"), [this](const LoggedRequest& request) {
        json_error_t error;
        json_t* sent = json_loads(request.body.c_str(), 0, &error);
        json_t* links = json_pack("{s:{s:s}}", "self", "href", path("myuser/addresses/1").c_str());
        // `json_object_set_new` takes over the reference to `links`. Releasing `sent` below frees
        // both, and a decref of `links` would be one too many.
        json_object_set_new(sent, "_links", links);
        char* text = json_dumps(sent, JSON_COMPACT);
        // `json_dumps` hands over a buffer that the caller must free, so the text is copied before
        // `free`.
        const std::string created = text;
        std::free(text);
        json_decref(sent);
        m_service.setResource(
            path("myuser/addresses"),
            TestService::halBody({{"self", path("myuser/addresses")}},
                                 R"("_embedded": {"addresses": [)" + created + "]}"));
        return scripted(201, created);
    });

    m_service.setRoute("GET", path("myuser/advs"), [this](const LoggedRequest&) {
        std::lock_guard lock(m_mutex);
        return scripted(200, avvsBody());
    });
    m_service.setRoute("POST", path("myuser/advs"), [this](const LoggedRequest&) {
        std::lock_guard lock(m_mutex);
        // The id follows from the length of the list: with "A1" present the next one is "A2". Ids
        // stay unique because entries are appended and a cancel changes only the status.
        const std::string id = "A" + std::to_string(m_avvs.size() + 1);
        m_avvs.emplace_back(id, "valid");
        return scripted(
            201, TestService::halBody({{"self", path("myuser/advs/" + id)}},
                                      R"("technicalId": ")" + id + R"(", "status": "valid")"));
    });
    m_service.setRoute("POST", path("myuser/advs/A1/cancel"), [this](const LoggedRequest&) {
        std::lock_guard lock(m_mutex);
        // "A1" is the initial entry and new ones go to the back, so the front is the agreement
        // this route names.
        m_avvs.front().second = "cancelled";
        return scripted(200, TestService::halBody({{"self", path("myuser/advs/A1")}},
                                                  R"("technicalId": "A1", "status": "cancelled")"));
    });

    m_service.setRoute("POST", path("myuser/credentials"), [this](const LoggedRequest& request) {
        std::lock_guard lock(m_mutex);
        m_credentialsPending = true;
        // The quoted key decides which change is reported as pending. A body with `"password"` in
        // it counts as a password change, whatever else it holds; otherwise it is an e-mail
        // change.
        const bool password = request.body.find("\"password\"") != std::string::npos;
        return scripted(
            202, TestService::halBody({{"self", path("myuser/credentials")}},
                                      std::string(R"("email": "ada@example.org", )") +
                                          (password ? R"("passwordUpdatePending": true)"
                                                    : R"("emailUpdatePending": true)") +
                                          R"(, "_embedded": {"securityCode": {"length": 6}})"));
    });
    m_service.setRoute("POST", path("myuser/credentials/code"),
                       [this](const LoggedRequest& request) {
                           std::lock_guard lock(m_mutex);
                           return judgeWaiting(request, m_credentialsPending);
                       });
    // GET and POST answer with the same body, including the link to the code route. The handlers
    // capture this lambda by copy because they run after the constructor has returned and its
    // locals are gone.
    const auto cancellation = [] {
        return TestService::halBody({{"self", path("myuser/cancellation")},
                                     {"securityCode", path("myuser/cancellation/code")}},
                                    R"("_embedded": {"securityCode": {"length": 6}})");
    };
    m_service.setRoute(
        "GET", path("myuser/cancellation"), [this, cancellation](const LoggedRequest&) {
            std::lock_guard lock(m_mutex);
            // The GET tells whether a cancellation waits: 404 before the POST and again after the
            // right code, 200 in between.
            if (!m_cancellationPending) {
                return scripted(404,
                                TestService::errorBody("Q7E31", "None", "No cancellation waits."));
            }
            return scripted(200, cancellation());
        });
    m_service.setRoute("POST", path("myuser/cancellation"),
                       [this, cancellation](const LoggedRequest&) {
                           std::lock_guard lock(m_mutex);
                           m_cancellationPending = true;
                           return scripted(201, cancellation());
                       });
    m_service.setRoute("POST", path("myuser/cancellation/code"),
                       [this](const LoggedRequest& request) {
                           std::lock_guard lock(m_mutex);
                           return judgeWaiting(request, m_cancellationPending);
                       });
}

Q7XAccountService::~Q7XAccountService()
{
    // Its routes read this object, which goes before the service does: the service stops
    // answering first.
    m_service.stop();
    // The service lives on after this object, and these handlers hold its `this` pointer, so they
    // must not stay registered.
    for (const auto& route : OWN_ROUTES) {
        m_service.removeRoute(route[0], path(route[1]));
    }
}

// Takes no lock itself: the caller must hold `m_mutex`. Locking here as well would block the GET
// handler on itself, since `std::mutex` is not recursive.
std::string Q7XAccountService::avvsBody() const
{
    std::string members;
    for (const auto& [id, status] : m_avvs) {
        // The separator goes in front of each member but the first, which is recognised by
        // `members` still being empty. Two agreements give "{A1}, {A2}" without a trailing comma,
        // which JSON would not allow.
        members += (members.empty() ? "" : ", ") +
                   TestService::halBody({{"self", path("myuser/advs/" + id)}},
                                        R"("technicalId": ")" + id + R"(", "status": ")" + status +
                                            R"(")");
    }
    return TestService::halBody({{"self", path("myuser/advs")}},
                                R"("advStatus": "valid", "_embedded": {"advs": [)" + members +
                                    "]}");
}

// A positive count is left to the account helper. Zero, and a negative count too, replaces the
// list by one without members. Either way, an address that a POST stored before is gone from the
// list.
void Q7XAccountService::setAddressCount(int count)
{
    if (count > 0) {
        m_account.setAddressCount(count);
        return;
    }
    m_service.setResource(path("myuser/addresses"),
                          TestService::halBody({{"self", path("myuser/addresses")}},
                                               R"("_embedded": {"addresses": []})"));
}

int Q7XAccountService::balance() const
{
    std::lock_guard lock(m_mutex);
    return m_balance;
}

// Gives the bodies in the order in which `requestsFor` lists the requests. A request without a
// body still adds an entry, so the size of the result is the number of requests sent.
std::vector<std::string> Q7XAccountService::bodiesOf(const std::string& method,
                                                     const std::string& below) const
{
    std::vector<std::string> bodies;
    for (const LoggedRequest& request : m_service.requestsFor(path(below))) {
        if (request.method == method) {
            bodies.push_back(request.body);
        }
    }
    return bodies;
}
