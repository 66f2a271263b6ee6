#include "services/transport/Q7ErrorUtil.h"

#include "data/LLM.h"
#include "settings/PreferenceManager.h"
#include "utils/Converter.h"

#include <jansson.h>
#include <wx/log.h>

namespace {

wxString languageText(const wxString& key)
{
    return languagePrefs != nullptr ? languagePrefs->GetPref(key) : wxString();
}

}  // namespace

namespace Q7ErrorUtil {

void i18n(Q7Error& error, const wxString& prefix)
{
    const wxString title = languageText(prefix + error.getReasonStr() + "_TITLE");
    if (!title.empty()) {
        error.setTitle(title);
    }
    const wxString message = languageText(prefix + error.getReasonStr() + "_MESSAGE");
    if (!message.empty()) {
        error.setMessage(message);
    }
}

RestResponse createConnectionErrorResponse()
{
    json_t* json = json_object();
    json_object_set_new(json, "reason", json_string("Q7CE01"));
    const std::string title = Converter::wxstr2str(languageText("Q7X_Q7CE01_TITLE"));
    const std::string detail = Converter::wxstr2str(languageText("Q7X_Q7CE01_MESSAGE"));
    json_object_set_new(json, "title", json_stringn(title.data(), title.size()));
    json_object_set_new(json, "detail", json_stringn(detail.data(), detail.size()));
    std::string body = Converter::json2str(json);
    json_decref(json);
    return RestResponse(503, std::move(body));
}

bool isMaintenanceError(const Q7RestError& error)
{
    return error.getStatusCode() == 503 && error.hasReason(Q7ErrorReason::Q7S01);
}

}  // namespace Q7ErrorUtil

void Q7ErrorUtil::logError(const std::wstring& source, const std::shared_ptr<Q7Error>& error,
                           const std::shared_ptr<LLM>& llm)
{
    wxString line = wxString(source) + ": " + (error ? error->toString() : wxString());
    if (llm) {
        line += " - " + wxString(Converter::str2wstrReplacing(llm->toString()));
    }
    wxLogError("%s", line);
}
