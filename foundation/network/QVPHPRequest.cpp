/*
 * Collects key/value pairs, sends them to a script as a form post or a GET query, and turns the
 * JSON reply into a result code. PerformRequest clears the previous outcome, builds the request,
 * suspends until it finishes, and hands the text to ReadReply only when DidErrorOccur finds
 * nothing wrong. Transport failures end up in m_Error, whereas a reply that cannot be understood
 * is only logged and leaves ResponseType at BadParse, so a caller has to check both.
 */
#include "foundation/network/QVPHPRequest.h"

#include <stdexcept>

#include "engine/core/JsonLimits.h"
#include "engine/net/Url.h"
#include "foundation/log/EditorDebug.h"
#include "foundation/log/QVDebug.h"
#include "foundation/network/LogRedaction.h"

namespace Quorvel::Network {

namespace {
// Form escaping, with spaces as %20 so the query reads the same to every server.
std::string QueryEscape(const std::string& text) {
    std::string escaped = engine::UrlEscape(text);
    std::string out;
    out.reserve(escaped.size());
    // Form escaping has already turned a literal plus into %2B, so any '+' still here stands for a
    // space: "a b+c" arrives as "a+b%2Bc" and leaves as "a%20b%2Bc".
    for (char c : escaped) {
        if (c == '+')
            out += "%20";
        else
            out.push_back(c);
    }
    return out;
}
}  // namespace

QVPHPRequest::QVPHPRequest(std::string baseURL) : m_BaseURL(std::move(baseURL)) {}

QVPHPRequest::QVPHPRequest(std::string baseURL, const std::string& functionName)
    : QVPHPRequest(std::move(baseURL)) {
    // The function name occupies the key "_f" like any other pair, so adding "_f" again later
    // throws.
    AddKeyValue("_f", functionName);
}

void QVPHPRequest::AddKeyValue(const std::string& key, const std::string& value) {
    QVDebug::LogNetworkAction("Adding key value to php request: " + key + " / " +
                              (QVUtils::IsSecretField(key) ? std::string("[redacted]") : value));
    for (const auto& pair : m_KeyValues)
        if (pair.first == key)
            throw std::invalid_argument("An item with the same key has already been added. Key: " + key);
    m_KeyValues.emplace_back(key, value);
}

engine::WebForm QVPHPRequest::ConstructPostData() const {
    engine::WebForm form;
    for (const auto& [key, value] : m_KeyValues) form.AddField(key, value);
    return form;
}

std::string QVPHPRequest::ConstructGetData() const {
    std::string data;
    for (const auto& [key, value] : m_KeyValues) {
        if (!data.empty()) data += '&';
        data += QueryEscape(key) + "=" + QueryEscape(value);
    }
    return data;
}

bool QVPHPRequest::DidErrorOccur() {
    // A missing request counts as an error and overwrites m_Error, so the answer is also true
    // before the first PerformRequest.
    if (!DownloadData) {
        m_Error = "Download data was null";
        return true;
    }
    return !m_Error.empty();
}

bool QVPHPRequest::TryParseResponseType(const std::string& word, PHPResponseType& out) {
    // A name's position here is its enum value, so this list and PHPResponseType must keep the
    // same order.
    static const char* const kNames[] = {"BadParse",  "dns",    "bad_input", "name_in_use",
                                         "not_found", "failed", "success"};
    for (int i = 0; i < 7; ++i)
        if (word == kNames[i]) {
            out = static_cast<PHPResponseType>(i);
            return true;
        }
    // At most nine digits keep value within an int. "6" and "006" both give success; "7" is
    // rejected and out stays untouched.
    if (word.empty() || word.size() > 9) return false;
    int value = 0;
    for (char c : word) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value > 6) return false;
    out = static_cast<PHPResponseType>(value);
    return true;
}

engine::Routine QVPHPRequest::PerformRequest(bool post) {
    if (m_Downloading) co_return;
    m_Downloading = true;
    // A reply is read afresh every time: nothing of an earlier one survives.
    ResponseType = PHPResponseType::BadParse;
    JSONData = nullptr;
    m_Error.clear();

    if (post) {
        DownloadData = engine::WebRequest::Post(m_BaseURL, ConstructPostData());
    } else {
        std::string data = ConstructGetData();
        // A base address that already carries a query is extended with '&' instead of starting a
        // second one.
        char joiner = m_BaseURL.find('?') == std::string::npos ? '?' : '&';
        DownloadData = engine::WebRequest::Get(m_BaseURL + joiner + data);
    }
    // DownloadData is public and could be replaced during the wait; this reference keeps the
    // awaited request alive.
    std::shared_ptr<engine::WebRequest> request = DownloadData;
    const std::string loggedUrl = QVUtils::RedactUrl(request->url());
    QVDebug::LogNetworkAction("QVPHPRequest.PerformRequest: " + loggedUrl);

    co_await engine::WaitRequest(request);

    QVDebug::LogNetworkAction("QVPHPRequest.Finished Request: " + request->text());
    m_Downloading = false;
    m_Error = request->error();
    // An HTTP failure may come without error text; a bare 404 then reads "Request failed with
    // status 404", which DidErrorOccur can detect.
    if (m_Error.empty() && (request->isNetworkError() || request->isHttpError()))
        m_Error = "Request failed with status " + std::to_string(request->responseCode());

    if (DidErrorOccur()) {
        QVDebug::LogNetworkAction("QVPHPRequest.PerformRequest Error: " + m_Error, true);
        co_return;
    }
    QVDebug::LogNetworkAction("QVPHPRequest.PerformRequest Response: " + request->text() +
                              " [from url: " + loggedUrl + "]");
    ReadReply(request->text());
}

void QVPHPRequest::ReadReply(const std::string& text) {
    ResponseType = PHPResponseType::BadParse;
    JSONData = nullptr;
    // Copying and writing out a value recurse once per level: a reply is bounded first.
    nlohmann::json parsed = engine::ParseJsonWithin(text, kMaxReplyDepth);
    std::string failure;
    if (parsed.is_discarded()) {
        failure =
            "the reply is not JSON (or nests deeper than " + std::to_string(kMaxReplyDepth) + " levels)";
    } else {
        // Stored before the result word is looked up, so valid JSON without a usable "fR"."m" is
        // still available to the caller beside BadParse.
        JSONData = parsed;
        const nlohmann::json* result = parsed.is_object() && parsed.contains("fR") ? &parsed["fR"] : nullptr;
        const nlohmann::json* word =
            result && result->is_object() && result->contains("m") ? &(*result)["m"] : nullptr;
        // Read only after TryParseResponseType has set it. A word that is not a string is matched
        // by its JSON text, so the number 6 becomes "6" and gives success.
        PHPResponseType type;
        if (!result)
            failure = "the reply has no \"fR\"";
        else if (!word)
            failure = "the reply has no \"fR\".\"m\"";
        else if (!TryParseResponseType(word->is_string() ? word->get<std::string>() : word->dump(), type))
            failure = "the result word " + word->dump() + " names no response type";
        else
            ResponseType = type;
    }
    if (!failure.empty()) {
        ResponseType = PHPResponseType::BadParse;
        QVUtils::EditorDebug::LogError("QVPHPRequest.PerformRequest: " + failure);
    }
}

}  // namespace Quorvel::Network
