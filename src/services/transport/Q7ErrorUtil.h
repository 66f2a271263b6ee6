#pragma once

#include "services/transport/Q7Error.h"
#include "services/transport/RestResponse.h"

#include <wx/string.h>

#include <memory>
#include <string>

struct LLM;

/// Helpers around the service errors.
namespace Q7ErrorUtil {
/// Replaces title and message by the texts of prefix + reason text + "_TITLE"/"_MESSAGE" in
/// the language table, where those texts are not empty (prefix + the member "cause" of a REST
/// error's body where the table has texts for it: "CERTIFICATE_REFUSED" for a refused
/// certificate, "CERTIFICATE_HOST_MISMATCH" for one made out for another host,
/// "NO_ANSWER_IN_TIME").
void i18n(Q7Error& error, const wxString& prefix);
/// The answer that stands for an unreachable server: 503 with the "Q7CE01" error body in the
/// language active now.
RestResponse createConnectionErrorResponse();
/// The answer that stands for a server whose TLS certificate was refused: 503 with the "Q7CE01"
/// error body, as for an unreachable server, plus the member "cause" "CERTIFICATE_REFUSED",
/// which gives it the texts "..._CERTIFICATE_REFUSED_TITLE" and "..._MESSAGE" in `i18n`.
RestResponse createCertificateRefusedResponse();
/// The same for a certificate that is valid but made out for another host name: the cause
/// "CERTIFICATE_HOST_MISMATCH" and its texts.
RestResponse createCertificateHostMismatchResponse();
/// Whether the error comes from either answer.
bool isCertificateRefusal(const Q7RestError& error);
/// The answer that stands for a server that answered, but not in HTTP or with a body longer
/// than the client reads: 502 with the reason "RESPONSE_MALFORMED" and its texts. It is not a
/// lost connection: a session does not end on it.
RestResponse createUnreadableAnswerResponse();
/// A request of a session that got no answer in time while the service still answers: the
/// reason "Q7CE05" with the cause "NO_ANSWER_IN_TIME", which does not end the session.
Q7RestError createNoAnswerInTimeError();
/// 503 with the reason "Q7S01".
bool isMaintenanceError(const Q7RestError& error);
/// Logs the error with its source label, its description and, when given, the model.
void logError(const std::wstring& source, const std::shared_ptr<Q7Error>& error,
              const std::shared_ptr<LLM>& llm);
}  // namespace Q7ErrorUtil
