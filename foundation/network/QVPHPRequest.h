#pragma once
// One request of key/value pairs to a server script, whose JSON reply names
// its outcome in "fR"."m" with one result word. Run PerformRequest as a
// routine on a scene component and read ResponseType and JSONData after it.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/net/WebRequest.h"

namespace Quorvel::Network {

class QVPHPRequest {
public:
    // The result words as the scripts send them.
    enum class PHPResponseType {
        BadParse = 0,
        dns = 1,
        bad_input = 2,
        name_in_use = 3,
        not_found = 4,
        failed = 5,
        success = 6
    };

    explicit QVPHPRequest(std::string baseURL);
    QVPHPRequest(std::string baseURL, const std::string& functionName);

    // A key that is already present throws std::invalid_argument and changes nothing.
    void AddKeyValue(const std::string& key, const std::string& value);
    // Sends the pairs (a form post, or a query for a GET) and reads the reply.
    // A second call while one is under way does nothing.
    engine::Routine PerformRequest(bool post);

    bool DidErrorOccur();
    const std::string& Error() const { return m_Error; }
    bool downloading() const { return m_Downloading; }

    // The result word's value: its exact name or its number; none for anything else.
    static bool TryParseResponseType(const std::string& word, PHPResponseType& out);
    // Reads a reply's text into JSONData and ResponseType, as a finished request does. A reply
    // nested deeper than kMaxReplyDepth is refused unread (BadParse).
    void ReadReply(const std::string& text);
    static constexpr int kMaxReplyDepth = 32;

    nlohmann::json JSONData;
    PHPResponseType ResponseType = PHPResponseType::BadParse;
    std::shared_ptr<engine::WebRequest> DownloadData;

private:
    engine::WebForm ConstructPostData() const;
    // Every key and every value escaped on its own, joined by "&".
    std::string ConstructGetData() const;

    std::string m_BaseURL;
    std::string m_Error;
    bool m_Downloading = false;
    std::vector<std::pair<std::string, std::string>> m_KeyValues;
};

}  // namespace Quorvel::Network
