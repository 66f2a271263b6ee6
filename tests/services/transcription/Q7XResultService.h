#pragma once

#include "support/service/TestService.h"

#include <map>
#include <mutex>
#include <string>

class Q7XJobService;

/// The results of finished jobs on a `Q7XJobService`: a job's resource offers the link "json",
/// whose GET answers the result as "application/octet-stream", encrypted with Crypto++ itself
/// (ECIES on secp256k1, SHA-1, DHAES mode) to the public key that the job's create request
/// carried in "encryptionKey". Jobs are named by their technical id.
class Q7XResultService {
public:
    Q7XResultService(TestService& service, Q7XJobService& jobs);
    /// Stops the service: its routes read this object, which goes before the service does.
    ~Q7XResultService();
    Q7XResultService(const Q7XResultService&) = delete;
    Q7XResultService& operator=(const Q7XResultService&) = delete;

    /// The job's resource links "json", which serves `result` encrypted for the job.
    void provide(const std::string& technicalId, const std::string& result);
    /// The "json" link serves these bytes as they are.
    void provideRaw(const std::string& technicalId, const std::string& bytes);
    /// The job's resource offers no "json" link.
    void withhold(const std::string& technicalId);

    /// The service path of the job's result.
    std::string resultPath(const std::string& technicalId) const;
    /// The service path of the job's resource.
    std::string jobPath(const std::string& technicalId) const;
    /// The GETs of the job's result so far.
    int downloads(const std::string& technicalId) const;

    /// `plain` encrypted for the Base64 DER public key, as the service encrypts results.
    static std::string encryptFor(const std::string& plain, const std::string& publicKey);

private:
    /// Serves the job's resource and its result from the state stored for it.
    void install(const std::string& technicalId);

    struct Result {
        bool linked = true;
        std::string bytes;
        int downloads = 0;
    };

    TestService& m_service;
    Q7XJobService& m_jobs;
    mutable std::mutex m_mutex;
    std::map<std::string, Result> m_results;
};
