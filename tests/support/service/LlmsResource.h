/*
 * Builds the JSON answer to a read of the model list from models a test sets, and registers it as
 * a GET route for as long as the object lives. A read arrives through the route's handler, which
 * copies the current list under the mutex, makes a pending switch, then filters, sorts and
 * serialises the copy. Tests may therefore replace the list while the service is answering. The
 * service is held by reference and must outlive this object.
 */
#pragma once

#include "support/service/TestService.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

/// The "llms" resource of the test service: the model list of the AI service, linked from the
/// root. It honours the query parameters "status" (only the models of that status) and
/// "sortField=slot" (ordered by slot, else as stored), and can switch to a second list after
/// the next read, as the service does when models change between two reads.
class LlmsResource {
public:
    struct Model {
        int id = 0;
        std::string name;
        std::string type = "DIALOG";
        int slot = 0;
        std::string status = "ACTIVE";
        /// Empty: null.
        std::string suspensionStatus;
        std::string category;
    };

    static Model model(int id, std::string name, std::string type = "DIALOG", int slot = 0,
                       std::string status = "ACTIVE", std::string suspensionStatus = {},
                       std::string category = {})
    {
        return Model{id,
                     std::move(name),
                     std::move(type),
                     slot,
                     std::move(status),
                     std::move(suspensionStatus),
                     std::move(category)};
    }

    static std::string path() { return std::string(TestService::ROOT) + "/llms"; }

    /// Links the resource from the root and answers its reads.
    explicit LlmsResource(TestService& service) : m_service(service)
    {
        const std::string root = TestService::ROOT;
        service.setResource(root,
                            TestService::halBody({{"self", root},
                                                  {"config", root + "/config"},
                                                  {"aiqueryStatus", root + "/status/aiquery"},
                                                  {"aidialogStatus", root + "/status/aidialog"},
                                                  {"myuser", root + "/myuser"},
                                                  {"llms", path()}}));
        // The handler keeps a pointer to this object, which is why the class can't be copied and
        // the destructor removes the route. The list is built anew for each request, so a changed
        // list shows at the next read.
        service.setRoute("GET", path(), [this](const LoggedRequest& request) {
            return ScriptedFault::answer(200, answer(request.query));
        });
    }
    ~LlmsResource() { m_service.removeRoute("GET", path()); }
    LlmsResource(const LlmsResource&) = delete;
    LlmsResource& operator=(const LlmsResource&) = delete;

    void setModels(std::vector<Model> models)
    {
        const std::lock_guard lock(m_mutex);
        m_models = std::move(models);
    }
    /// After the next read the resource serves `models`.
    void switchAfterNextRead(std::vector<Model> models)
    {
        // The current list stays in place until a read has been answered. A call to setModels
        // before that read changes what the read returns, but the switch still follows it.
        const std::lock_guard lock(m_mutex);
        m_next = std::move(models);
        m_switchPending = true;
    }

    static std::string toJson(const Model& m)
    {
        // Strings go in as they are, without JSON escaping, so test values must not contain quotes
        // or backslashes. Empty category and suspensionStatus become null rather than "".
        return "{\"id\": " + std::to_string(m.id) + ", \"name\": \"" + m.name +
               "\", \"model\": \"" + m.name + "-model\", \"apiVersion\": \"v1\", \"type\": \"" +
               m.type + "\", \"category\": " +
               (m.category.empty() ? std::string("null") : "\"" + m.category + "\"") +
               ", \"connectTimeoutSeconds\": 10, \"temperature\": 0.5, \"slot\": " +
               std::to_string(m.slot) + ", \"status\": \"" + m.status +
               "\", \"systemPrompt\": \"Answer.\", \"suspensionStatus\": " +
               (m.suspensionStatus.empty() ? std::string("null")
                                           : "\"" + m.suspensionStatus + "\"") +
               "}";
    }

private:
    // Returns the raw value, without percent-decoding, and an empty string when the parameter is
    // absent or has no value.
    static std::string parameter(const std::string& query, const std::string& name)
    {
        std::size_t start = 0;
        while (start < query.size()) {
            std::size_t end = query.find('&', start);
            end = end == std::string::npos ? query.size() : end;
            const std::string pair = query.substr(start, end - start);
            // Comparing with the "=" included keeps a longer name that starts the same from
            // matching. For "status=ACTIVE&sortField=slot" and "sortField", the first pair ends at
            // 13, the search resumes at 14 and "slot" is returned.
            if (pair.rfind(name + "=", 0) == 0) {
                return pair.substr(name.size() + 1);
            }
            start = end + 1;
        }
        return {};
    }

    std::string answer(const std::string& query)
    {
        std::vector<Model> models;
        {
            const std::lock_guard lock(m_mutex);
            // Copied before the switch, so the read that triggers it still gets the old list.
            models = m_models;
            if (m_switchPending) {
                m_models = m_next;
                m_switchPending = false;
            }
        }
        const std::string status = parameter(query, "status");
        if (!status.empty()) {
            std::erase_if(models, [&status](const Model& m) { return m.status != status; });
        }
        if (parameter(query, "sortField") == "slot") {
            // Stable, so models sharing a slot keep their stored order: slots 2, 1, 2 give the
            // second model, then the first, then the third.
            std::stable_sort(models.begin(), models.end(),
                             [](const Model& a, const Model& b) { return a.slot < b.slot; });
        }
        std::string list;
        for (const Model& model : models) {
            list += (list.empty() ? "" : ", ") + toJson(model);
        }
        return TestService::halBody({{"self", path()}},
                                    "\"_embedded\": {\"llms\": [" + list + "]}");
    }

    TestService& m_service;
    std::mutex m_mutex;
    std::vector<Model> m_models;
    std::vector<Model> m_next;
    bool m_switchPending = false;
};
