#pragma once
// HTTP requests over libcurl. Transfers advance once per frame on the main thread
// (a World frame hook polls them), so a routine waits on one with
//   co_await WaitRequest(request);
// Every request has a connect timeout, a total timeout and a body size cap, speaks
// only http and https (redirects included) and always verifies TLS peers.
//
// Settings (seconds and bytes; a bad value falls back to the default with a warning):
//   "net.connect_timeout" (10), "net.timeout" (60), "net.max_body_bytes" (16 MiB),
//   "net.offline" ("true" or "1": every request fails at once with a network error),
//   "net.ca_file" (a PEM bundle of trusted authorities in place of the system's, for
//   loopback servers with a test authority; verification itself stays on).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

// Ordered form fields, sent as application/x-www-form-urlencoded with every key and
// value escaped on its own.
class WebForm {
public:
    void AddField(std::string key, std::string value) {
        fields_.emplace_back(std::move(key), std::move(value));
    }
    const std::vector<std::pair<std::string, std::string>>& fields() const { return fields_; }
    std::string Encode() const;

private:
    std::vector<std::pair<std::string, std::string>> fields_;
};

// A decoded image: 8-bit RGBA rows, top row first.
struct WebImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    enum class Method { Get, Head, Post, Put };
    enum class Result { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

    // Building a request does not send it; Send() does.
    static std::shared_ptr<WebRequest> Get(std::string url);
    // A GET whose reply is decoded into an image when it arrives, by the program's one picture
    // decoder (PNG or JPEG, within its limits: engine/render/ImageCodec.h).
    static std::shared_ptr<WebRequest> GetImage(std::string url);
    static std::shared_ptr<WebRequest> Head(std::string url);
    static std::shared_ptr<WebRequest> Post(std::string url, const WebForm& form);
    // A POST of one text with its content type.
    static std::shared_ptr<WebRequest> Post(std::string url, std::string text,
                                            std::string contentType = "application/x-www-form-urlencoded");
    static std::shared_ptr<WebRequest> Put(std::string url, std::vector<uint8_t> body);

    // Before Send. An empty value suppresses a header the client would otherwise send; a
    // "Cookie" header (empty or not) replaces the collected cookies for this request.
    void SetRequestHeader(const std::string& name, const std::string& value);
    // Limits of this request alone, set before Send; each replaces its "net.*" setting.
    // Values of 0 or below are ignored.
    void SetMaxBodyBytes(uint64_t bytes);
    void SetTimeout(double seconds);
    void SetConnectTimeout(double seconds);
    // GetImage only: a picture wider or taller than this (or than the decoder's own limit) is
    // refused before it is decoded.
    void SetMaxImageSide(int pixels);

    // Starts the transfer; a second call does nothing.
    void Send();
    // Stops a running transfer: the request ends at once as a network error "Request aborted".
    void Abort();

    const std::string& url() const { return url_; }
    Method method() const { return method_; }
    bool isSent() const { return sent_; }
    bool isDone() const { return result_ != Result::InProgress; }
    Result result() const { return result_; }
    // Could not connect, timed out, was refused a scheme, went over the size cap,
    // was aborted, or the reply could not be decoded.
    bool isNetworkError() const {
        return result_ == Result::ConnectionError || result_ == Result::DataProcessingError;
    }
    // The server answered with a status of 400 or above.
    bool isHttpError() const { return result_ == Result::ProtocolError; }
    // Empty on success.
    const std::string& error() const { return error_; }
    long responseCode() const { return responseCode_; }
    // Body bytes received so far.
    uint64_t downloadedBytes() const { return downloaded_; }

    // The reply body; empty for a failed request.
    const std::vector<uint8_t>& data() const { return body_; }
    std::string text() const { return std::string(body_.begin(), body_.end()); }
    // The decoded image of a successful GetImage request, or none.
    const WebImage* image() const { return image_ ? &*image_ : nullptr; }

    // Reply headers of the final reply, in arrival order, names as sent.
    const std::vector<std::pair<std::string, std::string>>& responseHeaders() const { return headers_; }
    // First header of that name, letters in any case; empty when missing.
    std::string GetResponseHeader(const std::string& name) const;

    // Forgets every cookie the client has collected.
    static void ClearCookieCache();
    // Advances every running transfer; the frame hook calls it, drivers and tests may too.
    static void Poll();
    // Aborts everything in flight and forgets cookies (tests).
    static void Reset();
    static size_t ActiveCount();

    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;
    ~WebRequest();

private:
    WebRequest(Method method, std::string url);
    friend class WebClient;

    Method method_;
    std::string url_;
    bool decodeImage_ = false;
    bool sent_ = false;
    std::vector<std::pair<std::string, std::string>> requestHeaders_;
    std::vector<uint8_t> requestBody_;
    std::string contentType_;

    Result result_ = Result::InProgress;
    std::string error_;
    long responseCode_ = 0;
    uint64_t downloaded_ = 0;
    uint64_t cap_ = 0;
    uint64_t ownCap_ = 0;
    double ownTimeout_ = 0.0;
    double ownConnectTimeout_ = 0.0;
    int maxImageSide_ = 0;
    bool overCap_ = false;
    std::vector<uint8_t> body_;
    std::vector<std::pair<std::string, std::string>> headers_;
    std::optional<WebImage> image_;
    std::string statusLine_;
    std::string errorDetail_;
    void* easy_ = nullptr;
    void* headerList_ = nullptr;
};

// Waits until the request has ended (sends it first when it was not sent yet).
inline Until WaitRequest(std::shared_ptr<WebRequest> request) {
    if (!request->isSent()) request->Send();
    return Until([request = std::move(request)] { return request->isDone(); });
}

}  // namespace engine
