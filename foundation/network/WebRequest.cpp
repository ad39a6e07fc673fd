/*
 * Runs HTTP requests one at a time and hands each result to its callback. The static entry points
 * build a request and pass it to the instance, which wraps it with its callback in a record;
 * Enqueue appends the record and starts the downloader if it is idle. Perform then looks up the
 * size, waits for the request, calls Deliver and starts the next record. The mutex guards only the
 * queue, while Downloader marks a routine under way and current_ holds the record that
 * StopDownloader must still answer.
 */
#include "foundation/network/WebRequest.h"

#include <charconv>
#include <chrono>
#include <exception>

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/net/Url.h"
#include "engine/render/Texture2D.h"
#include "foundation/io/IOUtilities.h"
#include "foundation/log/EditorDebug.h"
#include "foundation/log/FileLogger.h"
#include "foundation/network/LogRedaction.h"

namespace QVUtils {

std::deque<WebRequest::Request>& WebRequest::requests() {
    // The queue belongs to the class and not to the instance, so waitingCount and ResetForTests
    // work without calling Instance().
    static std::deque<Request> queue;
    return queue;
}

std::mutex& WebRequest::requestsLock() {
    static std::mutex m;
    return m;
}

size_t WebRequest::waitingCount() {
    std::lock_guard guard(requestsLock());
    return requests().size();
}

void WebRequest::ResetForTests() {
    std::lock_guard guard(requestsLock());
    requests().clear();
}

void WebRequest::Constructor() {
    // Queued requests keep running across scene changes.
    engine::World::DontDestroyOnLoad(sceneObject());
}

bool WebRequest::ValidateURL(const std::string& url) {
    auto uri = engine::Uri::Parse(url);
    return uri && uri->IsHttp();
}

WebRequest::HttpRequest WebRequest::DownloadData_string(const std::string& url, TextCallback callback) {
    auto request = engine::WebRequest::Get(url);
    // The type of the callback selects the text or the bytes overload. The queue and the caller
    // share the same request object.
    Instance()->DownloadData(request, std::move(callback));
    return request;
}

WebRequest::HttpRequest WebRequest::DownloadData_bytes(const std::string& url, BytesCallback callback) {
    auto request = engine::WebRequest::Get(url);
    Instance()->DownloadData(request, std::move(callback));
    return request;
}

WebRequest::HttpRequest WebRequest::DownloadImage(const std::string& url, TextureCallback callback) {
    if (!ValidateURL(url)) {
        EditorDebug::LogError("Url not valid!");
        return nullptr;
    }
    auto request = engine::WebRequest::GetImage(url);
    Instance()->DownloadImage(request, std::move(callback));
    return request;
}

WebRequest::HttpRequest WebRequest::UploadData(const std::string& url, const std::string& data,
                                               TextCallback callback) {
    auto request = engine::WebRequest::Post(url, data);
    Instance()->DownloadData(request, std::move(callback));
    return request;
}

WebRequest::HttpRequest WebRequest::UploadData(const std::string& url, const engine::WebForm& data,
                                               TextCallback callback) {
    auto request = engine::WebRequest::Post(url, data);
    Instance()->DownloadData(request, std::move(callback));
    return request;
}

WebRequest::HttpRequest WebRequest::UploadData(const std::string& url, std::vector<uint8_t> data,
                                               TextCallback callback) {
    auto request = engine::WebRequest::Put(url, std::move(data));
    Instance()->DownloadData(request, std::move(callback));
    return request;
}

WebRequest::HttpRequest WebRequest::GetGeoData(TextCallback callback) {
    // Trailing slashes are stripped so that a setting ending in none, one or several of them gives
    // a single "/?" when joined. The key is escaped so that a character such as '&' in it cannot
    // end the parameter early.
    std::string base = engine::Settings::Get("geo_service.url");
    while (!base.empty() && base.back() == '/') base.pop_back();
    auto request = engine::WebRequest::Get(
        base + "/?api-key=" + engine::UrlEscape(engine::Settings::Get("geo_service.key")));
    request->SetRequestHeader("Cookie", "");
    Instance()->DownloadData(request, std::move(callback));
    return request;
}

void WebRequest::DownloadDataAndSaveToLocation(const std::string& url, const std::string& path) {
    // A URL that fails the check is dropped without a log line, unlike in DownloadImage, and
    // nothing is queued.
    if (ValidateURL(url)) Instance()->DownloadDataAndSave(url, path);
}

void WebRequest::DownloadImageAndSaveToLocation(const std::string& url, const std::string& path) {
    if (ValidateURL(url)) Instance()->DownloadImageAndSave(url, path);
}

std::shared_ptr<engine::Texture2D> WebRequest::PullImageFromRequest(const HttpRequest& request) {
    const engine::WebImage* image = request ? request->image() : nullptr;
    if (!image || image->width <= 0 || image->height <= 0) return nullptr;
    // Decoded rows come top first; textures keep the bottom row first.
    const size_t row = static_cast<size_t>(image->width) * 4;
    // Row y is copied to row height - 1 - y. For a 2x3 image a row is 8 bytes, so the top row goes
    // to offset 16 and the last one to offset 0. The copy relies on pixels holding width * height
    // * 4 bytes.
    std::vector<uint8_t> flipped(image->pixels.size());
    for (int y = 0; y < image->height; ++y)
        std::copy_n(image->pixels.begin() + static_cast<long>(row * static_cast<size_t>(y)), row,
                    flipped.begin() + static_cast<long>(row * static_cast<size_t>(image->height - 1 - y)));
    auto texture = std::make_shared<engine::Texture2D>(1, 1);
    if (!texture->SetPixels32(image->width, image->height, std::move(flipped))) return nullptr;
    texture->Apply();
    return texture;
}

void WebRequest::ClearCookieCache() {
    engine::WebRequest::ClearCookieCache();
}

void WebRequest::DownloadData(HttpRequest request, TextCallback callback) {
    Request record;
    record.request = std::move(request);
    // Perform and Deliver choose the callback by type alone, so type must match the action that is
    // filled in.
    record.type = Request::RequestType::general;
    record.generalAction = std::move(callback);
    Enqueue(std::move(record));
}

void WebRequest::DownloadData(HttpRequest request, BytesCallback callback) {
    Request record;
    record.request = std::move(request);
    record.type = Request::RequestType::bytes;
    record.byteAction = std::move(callback);
    Enqueue(std::move(record));
}

void WebRequest::DownloadImage(HttpRequest request, TextureCallback callback) {
    Request record;
    record.request = std::move(request);
    record.type = Request::RequestType::texture;
    record.textureAction = std::move(callback);
    Enqueue(std::move(record));
}

void WebRequest::DownloadDataAndSave(const std::string& url, const std::string& path) {
    DownloadData_bytes(url, [path](const std::string&, const std::vector<uint8_t>* data, bool failed) {
        // A failed or empty download writes nothing, so whatever is already at path stays as it
        // was.
        if (!failed && data && !data->empty()) IOUtilities::CreateDataAtPath(path, *data, true);
    });
}

void WebRequest::DownloadImageAndSave(const std::string& url, const std::string& path) {
    DownloadImage(
        url, [path](const std::string&, const std::shared_ptr<engine::Texture2D>& texture, bool failed) {
            // An image that could not be decoded arrives as a null texture with failed still
            // false, so both have to be checked.
            if (failed || !texture) return;
            std::string png = texture->EncodeToPNG();
            if (!png.empty())
                IOUtilities::CreateDataAtPath(path, std::vector<uint8_t>(png.begin(), png.end()), true);
        });
}

void WebRequest::Enqueue(Request record) {
    if (!record.request) {
        EditorDebug::LogError("WebRequest: no request to queue");
        return;
    }
    {
        // The lock ends with this block because StartDownloader takes the same mutex, which is not
        // recursive; calling it while still holding the lock would deadlock.
        std::lock_guard guard(requestsLock());
        requests().push_back(std::move(record));
    }
    // With a routine under way the record just waits: Perform calls StartDownloader when it ends
    // and picks up the oldest one.
    if (!Downloader) StartDownloader();
}

void WebRequest::StartDownloader() {
    if (Downloader) {
        StopRoutine(Downloader);
        Downloader = {};
    }
    Request next;
    {
        // Only the pop happens under the lock. Perform is started after its release, so code it
        // runs may queue further requests.
        std::lock_guard guard(requestsLock());
        if (requests().empty()) return;
        next = std::move(requests().front());
        requests().pop_front();
    }
    Downloader = StartRoutine(Perform(std::move(next)));
}

void WebRequest::StopDownloader() {
    if (!Downloader) return;
    StopRoutine(Downloader);
    Downloader = {};
    // Both Downloader and current_ are emptied before the callback runs. A callback that queues a
    // new request therefore finds the downloader idle and restarts it, with the oldest waiting
    // record going first, and a nested stop cannot answer this record twice.
    std::shared_ptr<Request> stopped = std::move(current_);
    if (!stopped) return;
    if (stopped->request && !stopped->request->isDone()) stopped->request->Abort();
    Deliver(*stopped, true);
}

void WebRequest::Deliver(Request& record, bool failed) {
    // Copied before the request is moved out of the record, because the callbacks and the error
    // lines below still need it.
    const std::string url = record.request ? record.request->url() : std::string();
    // The request object goes back to the queue before the callback runs.
    HttpRequest request = std::move(record.request);
    // An exception that escaped from here would end Perform before it clears Downloader and starts
    // the next record, and the queue would stall.
    try {
        switch (record.type) {
            case Request::RequestType::bytes:
                if (record.byteAction) {
                    // The result is copied out because the reset below may destroy the request
                    // that owns it. A failed request is never asked for its data.
                    std::vector<uint8_t> data = failed ? std::vector<uint8_t>() : request->data();
                    request.reset();
                    record.byteAction(url, failed ? nullptr : &data, failed);
                }
                break;
            case Request::RequestType::texture:
                if (record.textureAction) {
                    // A null texture can also come from a successful request whose image is
                    // missing or has no size; failed stays false then.
                    auto texture = failed ? nullptr : PullImageFromRequest(request);
                    request.reset();
                    record.textureAction(url, texture, failed);
                }
                break;
            default:
                if (record.generalAction) {
                    std::string text = failed ? std::string() : request->text();
                    request.reset();
                    record.generalAction(url, text, failed);
                }
                break;
        }
    } catch (const std::exception& e) {
        EditorDebug::LogError("WebRequest: the callback for @\"{0}\" threw: {1}", RedactUrl(url), e.what());
    } catch (...) {
        EditorDebug::LogError("WebRequest: the callback for @\"{0}\" threw", RedactUrl(url));
    }
}

engine::Routine WebRequest::GetFileSize(HttpRequest request) {
    const std::string url = RedactUrl(request->url());
    // A separate HEAD request asks for the size, which is used for logging alone. When it fails,
    // the routine just ends and Perform goes on with the real download.
    auto head = engine::WebRequest::Head(request->url());
    co_await engine::WaitRequest(head);
    if (head->isNetworkError() || head->isHttpError()) {
        EditorDebug::LogError("Error retrieving size of data @\"{0}\"\n{1}", url, head->error());
        co_return;
    }
    std::string header = head->GetResponseHeader("Content-Length");
    long long length = 0;
    // A missing, non-numeric or overflowing header leaves length at 0, so it is logged as size 0,
    // as is a negative number.
    std::from_chars(header.data(), header.data() + header.size(), length);
    if (length <= 0) {
        EditorDebug::Log("data @\"{0}\" size: 0", url);
        co_return;
    }
    static const char* const kUnits[] = {"B", "KB", "MB", "GB", "TB", "PB", "EB"};
    float value = static_cast<float>(length);
    size_t unit = 0;
    // 2621440 bytes become 2560 and then 2.5, logged in MB. Exactly 1024 stays in B because the
    // comparison is strict, and the second condition keeps unit inside the table.
    while (value > 1024.0f && unit + 1 < std::size(kUnits)) {
        value *= 1.0f / 1024.0f;
        ++unit;
    }
    EditorDebug::Log("data @\"{0}\" size: {1:N2}{2}", url, value, kUnits[unit]);
}

engine::Routine WebRequest::Perform(Request record) {
    auto performing = std::make_shared<Request>(std::move(record));
    // Set before the first suspension, so that a stop during the size lookup can also answer the
    // record. Sharing it keeps the record alive after the stopped routine is gone.
    current_ = performing;
    co_await GetFileSize(performing->request);

    HttpRequest request = performing->request;
    const std::string loggedUrl = RedactUrl(request->url());
    // Timing starts after the size lookup, so the logged seconds cover only the wait for the
    // request itself.
    const auto started = std::chrono::steady_clock::now();
    co_await engine::WaitRequest(request);
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    const bool hasCallback = performing->type == Request::RequestType::bytes ? bool(performing->byteAction)
                             : performing->type == Request::RequestType::texture
                                 ? bool(performing->textureAction)
                                 : bool(performing->generalAction);
    auto logSuccess = [&](Request::RequestType type) {
        if (type == Request::RequestType::bytes)
            FileLogger::LogToFile("Downloaded Bytes from @\"{0}\" Time passed: {1:0.00}s", loggedUrl,
                                  elapsed);
        else if (type == Request::RequestType::texture)
            FileLogger::LogToFile("Downloaded Image from @\"{0}\" Time passed: {1:0.00}s", loggedUrl,
                                  elapsed);
        else
            FileLogger::LogToFile("Downloaded string from @\"{0}\" Time passed: {1:0.00}s\n[TEXT]\n{2}",
                                  loggedUrl, elapsed, request->text());
    };
    // From here on the record is answered by this routine; a StopDownloader call made inside the
    // callback finds no current_ and does not deliver it again.
    current_.reset();
    if (hasCallback) {
        const bool failed = request->isNetworkError() || request->isHttpError();
        if (failed)
            FileLogger::LogErrorToFile("Web request failed @\"{0}\"\n{1}", loggedUrl, request->error());
        else
            logSuccess(performing->type);
        // logSuccess captures request by reference and reads its text, so logging has to come
        // before this. Afterwards the record holds this routine's last reference, which Deliver
        // releases before a callback runs.
        request.reset();
        Deliver(*performing, failed);
    } else {
        logSuccess(Request::RequestType::general);
    }
    // Cleared only after Deliver, so a request queued by the callback waits its turn instead of
    // starting a second routine. It must also be empty before StartDownloader, which would
    // otherwise stop the very routine that is calling it.
    Downloader = {};
    StartDownloader();
}

}  // namespace QVUtils
