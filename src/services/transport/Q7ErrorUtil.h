#pragma once

#include <cstdint>
#include <optional>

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
/// The answer that stands for an answer refused for its size: 502 with the reason
/// "RESPONSE_MALFORMED" and the cause "RESPONSE_TOO_LARGE" (its size `bytes` declared) or
/// "RESPONSE_TOO_LONG" (longer than the limit as it came), whose texts name the size and the
/// limit in MB. Asking again cannot help, and the session does not end on it.
RestResponse createAnswerTooLargeResponse(std::optional<std::uint64_t> bytes, std::uint64_t limit);
/// Whether `body` is the service's error body: a JSON object that names a "reason", a "title"
/// or a "detail" as text.
bool isServiceErrorBody(const std::string& body);
/// Whether `body` is an error that the service itself sent: its error body with a reason of
/// its own, not one of the client's stand-ins (an answer that could not be read, a server that
/// could not be reached, a stopped request: RESPONSE_MALFORMED and the codes Q7CE..).
bool isErrorOfTheService(const std::string& body);
/// The answer kept for an error answer without the service's error body (a front server's page,
/// plain text, nothing at all): its status and headers with the body of an unreadable answer, so
/// that the user reads that sentence; the body that came is not kept.
RestResponse createRefusalWithoutErrorBody(int status, const RestResponse::HeaderMap& headers);
/// A request of a session that got no answer in time while the service still answers: the
/// reason "Q7CE05" with the cause "NO_ANSWER_IN_TIME", which does not end the session.
Q7RestError createNoAnswerInTimeError();
/// Whether the peer closed a WebSocket with an error code of its own (1011 for a failure of
/// the service, say): a `WebSocketError` of reason WS_CLOSED_BY_ERROR whose code is a close
/// status the peer sent, not 1005 or 1006, which stand for a close without status.
bool isClosedWithErrorCode(const Q7Error& error);
/// The bracketed message of an error for the user: its own message, or where it has none (a
/// service error body that names only a reason) the texts of its reason with `prefix`, or else
/// the text of `fallbackKey`; never an empty bracket.
std::wstring formattedMessageFor(const Q7Error& error, const wxString& prefix,
                                 const wxString& fallbackKey);
/// 503 with the reason "Q7S01".
bool isMaintenanceError(const Q7RestError& error);
/// Logs the error with its source label, its description and, when given, the model.
void logError(const std::wstring& source, const std::shared_ptr<Q7Error>& error,
              const std::shared_ptr<LLM>& llm);
}  // namespace Q7ErrorUtil
