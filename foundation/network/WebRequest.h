#pragma once
// The general HTTP queue: text, bytes and images downloaded, data posted and
// put, downloads saved to disk, the geo lookup. Every request goes through one
// first-in, first-out queue and runs alone: the next starts only after the
// previous one's callback has run. Callbacks run on the main thread, once per
// request, with the URL, the result and a failure flag.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/net/WebRequest.h"
#include "foundation/scene/Singleton.h"

namespace engine {
class Texture2D;
}

namespace QVUtils {

class WebRequest : public Singleton<WebRequest> {
public:
    using TextCallback =
        std::function<void(const std::string& passedURL, const std::string& text, bool failed)>;
    // data is none for a failed request; it lives for the callback only.
    using BytesCallback =
        std::function<void(const std::string& passedURL, const std::vector<uint8_t>* data, bool failed)>;
    using TextureCallback = std::function<void(const std::string& passedURL,
                                               std::shared_ptr<engine::Texture2D> texture, bool failed)>;
    using HttpRequest = std::shared_ptr<engine::WebRequest>;

    struct Request {
        enum class RequestType { general = 0, bytes = 1, texture = 2 };
        HttpRequest request;
        RequestType type = RequestType::general;
        TextCallback generalAction;
        BytesCallback byteAction;
        TextureCallback textureAction;
    };

    struct GeoData {
        struct Currency {
            std::string symbol;
        };
        Currency currency;
    };
    struct StringRequests {
        HttpRequest request;
        TextCallback action;
    };
    struct TextureRequests {
        HttpRequest request;
        TextureCallback action;
    };
    struct WebTextureSaveData {
        std::string url;
        std::string path;
    };

    static HttpRequest DownloadData_string(const std::string& url, TextCallback callback);
    static HttpRequest DownloadData(const std::string& url, TextCallback callback) {
        return DownloadData_string(url, std::move(callback));
    }
    static HttpRequest DownloadData_bytes(const std::string& url, BytesCallback callback);
    static HttpRequest DownloadData(const std::string& url, BytesCallback callback) {
        return DownloadData_bytes(url, std::move(callback));
    }
    // None (and no callback) for a URL that is not absolute http or https.
    static HttpRequest DownloadImage(const std::string& url, TextureCallback callback);
    static HttpRequest UploadData(const std::string& url, const std::string& data, TextCallback callback);
    static HttpRequest UploadData(const std::string& url, const engine::WebForm& data, TextCallback callback);
    static HttpRequest UploadData(const std::string& url, std::vector<uint8_t> data, TextCallback callback);
    // The geo service's address and key are the settings "geo_service.url" and "geo_service.key".
    static HttpRequest GetGeoData(TextCallback callback);
    static void DownloadDataAndSaveToLocation(const std::string& url, const std::string& path);
    static void DownloadImageAndSaveToLocation(const std::string& url, const std::string& path);
    static std::shared_ptr<engine::Texture2D> PullImageFromRequest(const HttpRequest& request);
    static void ClearCookieCache();

    void DownloadData(HttpRequest request, TextCallback callback);
    void DownloadData(HttpRequest request, BytesCallback callback);
    void DownloadImage(HttpRequest request, TextureCallback callback);
    void DownloadDataAndSave(const std::string& url, const std::string& path);
    void DownloadImageAndSave(const std::string& url, const std::string& path);

    // Stops the request under way; its callback runs at once with failed set.
    // Waiting requests stay queued until the next request is queued.
    void StopDownloader();
    bool busy() const { return static_cast<bool>(Downloader); }
    static size_t waitingCount();

    // Forgets the waiting requests (tests).
    static void ResetForTests();

protected:
    void Constructor() override;

private:
    static bool ValidateURL(const std::string& url);
    void Enqueue(Request record);
    void StartDownloader();
    engine::Routine GetFileSize(HttpRequest request);
    engine::Routine Perform(Request record);
    // Runs the record's callback with the result; an exception in it is logged.
    static void Deliver(Request& record, bool failed);

    static std::deque<Request>& requests();
    static std::mutex& requestsLock();

    engine::RoutineHandle Downloader;
    // The record being performed, so a stop can still answer it.
    std::shared_ptr<Request> current_;
};

}  // namespace QVUtils
