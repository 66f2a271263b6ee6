/*
 * Serves the results of transcription jobs to a client under test, encrypted with the public key
 * that the job's own request carried. Providing or withholding a result changes the stored entry
 * under the mutex and then sets two routes on the test service, one for the job and one for its
 * result. The handlers read the entry when a request comes in, under the same mutex, so the link
 * and the bytes follow the latest change. The job must already be known to the job service, or the
 * lookup throws.
 */
#include "Q7XResultService.h"

#include "Q7XJobService.h"
#include "Q7XService.h"

#include <cryptopp/base64.h>
#include <cryptopp/eccrypto.h>
#include <cryptopp/filters.h>
#include <cryptopp/osrng.h>
#include <jansson.h>

#include <stdexcept>

namespace {

/// The job's index in the service's list and its public key; throws for an unknown job.
std::pair<std::size_t, std::string> findJob(const Q7XJobService& jobs,
                                            const std::string& technicalId)
{
    const auto all = jobs.jobs();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i].technicalId != technicalId) {
            continue;
        }
        json_error_t error;
        // Jansson accepts null in the calls that follow, so a request that is not valid JSON ends
        // as an empty key.
        json_t* request = json_loads(all[i].request.c_str(), 0, &error);
        const json_t* key = json_object_get(request, "encryptionKey");
        // The key is borrowed from the request, so its text is copied before the request is
        // released.
        std::string publicKey = json_is_string(key) ? json_string_value(key) : "";
        json_decref(request);
        return {i, publicKey};
    }
    throw std::invalid_argument("no job " + technicalId);
}

}  // namespace

Q7XResultService::Q7XResultService(TestService& service, Q7XJobService& jobs)
    : m_service(service), m_jobs(jobs)
{
}

Q7XResultService::~Q7XResultService()
{
    // The route handlers capture this object, so the service is stopped before the results and the
    // mutex are destroyed.
    m_service.stop();
}

// Decodes the Base64 key to DER, loads it and encrypts with ECIES. Fresh randomness makes the
// bytes differ on every call, even for the same text.
std::string Q7XResultService::encryptFor(const std::string& plain, const std::string& publicKey)
{
    using namespace CryptoPP;
    std::string der;
    StringSource(publicKey, true, new Base64Decoder(new StringSink(der)));
    ECIES<ECP>::Encryptor encryptor;
    StringSource source(der, true);
    encryptor.AccessPublicKey().Load(source);
    AutoSeededRandomPool random;
    std::string cipher;
    StringSource(plain, true, new PK_EncryptorFilter(random, encryptor, new StringSink(cipher)));
    return cipher;
}

std::string Q7XResultService::jobPath(const std::string& technicalId) const
{
    // Job numbers in the path start at 1: the job at index 0 is myuser/jobs/1.
    return Q7XService::path("myuser/jobs/" +
                            std::to_string(findJob(m_jobs, technicalId).first + 1));
}

std::string Q7XResultService::resultPath(const std::string& technicalId) const
{
    return jobPath(technicalId) + "/result";
}

void Q7XResultService::provide(const std::string& technicalId, const std::string& result)
{
    // Encrypting comes before the lock, so an unknown job throws with the stored results
    // unchanged.
    const std::string cipher = encryptFor(result, findJob(m_jobs, technicalId).second);
    {
        std::lock_guard lock(m_mutex);
        Result& stored = m_results[technicalId];
        // The download count is carried over: after two downloads, a new result still starts at 2.
        stored = Result{true, cipher, stored.downloads};
    }
    install(technicalId);
}

void Q7XResultService::provideRaw(const std::string& technicalId, const std::string& bytes)
{
    {
        std::lock_guard lock(m_mutex);
        Result& stored = m_results[technicalId];
        stored = Result{true, bytes, stored.downloads};
    }
    install(technicalId);
}

void Q7XResultService::withhold(const std::string& technicalId)
{
    {
        std::lock_guard lock(m_mutex);
        // Only the link disappears; the bytes and the count stay, and the result's path still
        // answers.
        m_results[technicalId].linked = false;
    }
    install(technicalId);
}

int Q7XResultService::downloads(const std::string& technicalId) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_results.find(technicalId);
    return found == m_results.end() ? 0 : found->second.downloads;
}

void Q7XResultService::install(const std::string& technicalId)
{
    const std::string self = jobPath(technicalId);
    const std::string result = resultPath(technicalId);
    m_service.setRoute("GET", self, [this, technicalId, self, result](const LoggedRequest&) {
        std::lock_guard lock(m_mutex);
        std::map<std::string, std::string> links = {{"self", self}, {"upload", self + "/upload"}};
        if (m_results[technicalId].linked) {
            links["json"] = result;
        }
        return ScriptedFault::answer(
            200, TestService::halBody(links, "\"technicalId\": \"" + technicalId + "\""));
    });
    m_service.setRoute("GET", result, [this, technicalId](const LoggedRequest&) {
        std::lock_guard lock(m_mutex);
        Result& stored = m_results[technicalId];
        ++stored.downloads;
        ScriptedFault answer = ScriptedFault::answer(200, stored.bytes);
        answer.contentType = "application/octet-stream";
        return answer;
    });
}
