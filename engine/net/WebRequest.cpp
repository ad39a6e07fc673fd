/*
 * Runs HTTP transfers on one curl multi handle, from a built request to its final result. Send
 * passes the request to Start, which configures an easy handle and puts the request in active_; a
 * frame hook then calls Poll, which drives curl and hands ended transfers to Finish. While curl
 * runs, its callbacks write headers and body straight into the request through raw pointers, so
 * active_ holds a shared_ptr that keeps the request alive even when the caller drops theirs.
 * Release must take the easy handle down before the buffers it points to go away. Nothing here
 * locks, including the cookie share, so calls belong on one thread.
 */
#include "engine/net/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/core/World.h"
#include "engine/net/Url.h"
#include "engine/render/ImageCodec.h"

namespace engine {

namespace {

constexpr double kDefaultConnectTimeout = 10.0;
constexpr double kDefaultTimeout = 60.0;
constexpr uint64_t kDefaultMaxBody = 16ull * 1024 * 1024;
// A long on purpose: curl_easy_setopt is variadic and reads this option as a long.
constexpr long kMaxRedirects = 5;

// An unset key gives the fallback silently, while "abc", "0", "-5" or an infinite value gives it
// with a warning. Infinity must not pass, because Start multiplies the result by 1000 and casts it
// to long.
double SecondsSetting(const char* key, double fallback) {
    std::string text = Settings::Get(key);
    if (text.empty()) return fallback;
    double v = 0.0;
    if (!ParseWhole(text, v) || !std::isfinite(v) || v <= 0.0) {
        Log::Warning(std::string("WebRequest: setting ") + key +
                     " is not a positive number; using the default");
        return fallback;
    }
    return v;
}

// Zero is refused like unreadable text: as a cap it would reject the first body byte of every
// reply.
uint64_t BytesSetting(const char* key, uint64_t fallback) {
    std::string text = Settings::Get(key);
    if (text.empty()) return fallback;
    uint64_t v = 0;
    if (!ParseWhole(text, v) || v == 0) {
        Log::Warning(std::string("WebRequest: setting ") + key +
                     " is not a positive byte count; using the default");
        return fallback;
    }
    return v;
}

// Read again at each Start, so switching it on fails later requests but leaves running transfers
// alone.
bool Offline() {
    return Settings::GetFlag("net.offline", false);
}

}  // namespace

// The process-wide transfer engine: one multi handle and one shared cookie jar.
class WebClient {
public:
    static WebClient& Get() {
        static WebClient c;
        return c;
    }

    void Start(const std::shared_ptr<WebRequest>& r);
    void Finish(WebRequest& r, CURLcode code);
    void Release(WebRequest& r);
    void Poll();
    void ClearCookies();
    void Reset();
    size_t active() const { return active_.size(); }

    // Plain static functions, as curl calls them through C pointers; user is the WebRequest that
    // Start registered with the handle.
    static size_t OnBody(char* data, size_t size, size_t count, void* user);
    static size_t OnHeader(char* data, size_t size, size_t count, void* user);

private:
    WebClient() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_multi_init();
        share_ = curl_share_init();
        // Only cookies are shared between handles, so each request that joins the share sees what
        // earlier replies set.
        curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    }
    void EnsureHook();

    CURLM* multi_ = nullptr;
    CURLSH* share_ = nullptr;
    // Holds exactly the requests whose handle was added to multi_ and not yet finished or aborted.
    std::vector<std::shared_ptr<WebRequest>> active_;
    // Alive while our frame hook is registered; a world reset drops the hook and this expires.
    std::weak_ptr<int> hookToken_;
    // Abort needs this to take its own entry out of active_.
    friend class WebRequest;
};

// ---------------------------------------------------------------- WebForm

std::string WebForm::Encode() const {
    std::string out;
    for (const auto& [k, v] : fields_) {
        // Each field adds at least "=", so a non-empty out means a field came before, even one
        // with an empty key. The fields ("a b", "1&2") and ("c", "") give "a+b=1%262&c=".
        if (!out.empty()) out.push_back('&');
        out += UrlEscape(k);
        out.push_back('=');
        out += UrlEscape(v);
    }
    return out;
}

// ---------------------------------------------------------------- WebRequest

WebRequest::WebRequest(Method method, std::string url) : method_(method), url_(std::move(url)) {}

WebRequest::~WebRequest() {
    // A running request is owned by active_, so its handle is normally gone by now and Release
    // finds nothing to do.
    WebClient::Get().Release(*this);
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    // The constructor is private, which rules out make_shared; the shared_ptr must exist before
    // Send or Abort calls shared_from_this.
    return std::shared_ptr<WebRequest>(new WebRequest(Method::Get, std::move(url)));
}

std::shared_ptr<WebRequest> WebRequest::GetImage(std::string url) {
    auto r = Get(std::move(url));
    // The transfer is an ordinary GET; the flag only matters in Finish, once the whole body is
    // there.
    r->decodeImage_ = true;
    return r;
}

std::shared_ptr<WebRequest> WebRequest::Head(std::string url) {
    return std::shared_ptr<WebRequest>(new WebRequest(Method::Head, std::move(url)));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, const WebForm& form) {
    // The form is encoded here, so fields added to it afterwards do not reach this request.
    return Post(std::move(url), form.Encode(), "application/x-www-form-urlencoded");
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string text, std::string contentType) {
    std::shared_ptr<WebRequest> r(new WebRequest(Method::Post, std::move(url)));
    r->requestBody_.assign(text.begin(), text.end());
    r->contentType_ = std::move(contentType);
    return r;
}

std::shared_ptr<WebRequest> WebRequest::Put(std::string url, std::vector<uint8_t> body) {
    std::shared_ptr<WebRequest> r(new WebRequest(Method::Put, std::move(url)));
    r->requestBody_ = std::move(body);
    r->contentType_ = "application/octet-stream";
    return r;
}

void WebRequest::SetRequestHeader(const std::string& name, const std::string& value) {
    if (sent_) {
        Log::Warning("WebRequest: request headers cannot change after the request was sent");
        return;
    }
    // A line break would let a caller's value smuggle in a header of its own.
    if (name.empty() || name.find_first_of(":\r\n") != std::string::npos ||
        value.find_first_of("\r\n") != std::string::npos) {
        Log::Warning("WebRequest: ignoring a request header with a line break or a bad name");
        return;
    }
    // A repeated name in any letter case replaces the value in place and keeps the first spelling,
    // so "Accept" followed by "accept" still yields one header.
    for (auto& [n, v] : requestHeaders_)
        if (EqualsNoCase(n, name)) {
            v = value;
            return;
        }
    requestHeaders_.emplace_back(name, value);
}

void WebRequest::SetMaxBodyBytes(uint64_t bytes) {
    // Zero in ownCap_ means that no own limit was set, which is how Start decides to read the
    // setting.
    if (bytes > 0) ownCap_ = bytes;
}
void WebRequest::SetTimeout(double seconds) {
    if (seconds > 0.0 && std::isfinite(seconds)) ownTimeout_ = seconds;
}
void WebRequest::SetConnectTimeout(double seconds) {
    if (seconds > 0.0 && std::isfinite(seconds)) ownConnectTimeout_ = seconds;
}
void WebRequest::SetMaxImageSide(int pixels) {
    if (pixels > 0) maxImageSide_ = pixels;
}

void WebRequest::Send() {
    if (sent_) return;
    // Set before Start, which can fail at once (offline, for example). The request may thus be
    // done when Send returns, and it cannot be sent again.
    sent_ = true;
    // Requests are only made by the factories, so one is always owned by a shared_ptr.
    WebClient::Get().Start(shared_from_this());
}

void WebRequest::Abort() {
    if (isDone()) return;
    auto self = shared_from_this();  // the client's list may hold the last owner
    // Also covers a request that was never sent: a later Send then does nothing, and the aborted
    // result stands.
    sent_ = true;
    // The handle goes first, so that curl holds no pointer into the request while its fields are
    // rewritten.
    WebClient::Get().Release(*this);
    body_.clear();
    image_.reset();
    result_ = Result::ConnectionError;
    error_ = "Request aborted";
    auto& active = WebClient::Get().active_;
    std::erase_if(active, [this](const std::shared_ptr<WebRequest>& p) { return p.get() == this; });
}

std::string WebRequest::GetResponseHeader(const std::string& name) const {
    for (const auto& [n, v] : headers_)
        if (EqualsNoCase(n, name)) return v;
    // A missing header and one with an empty value look the same to the caller.
    return {};
}

void WebRequest::ClearCookieCache() {
    WebClient::Get().ClearCookies();
}
void WebRequest::Poll() {
    WebClient::Get().Poll();
}
void WebRequest::Reset() {
    WebClient::Get().Reset();
}
size_t WebRequest::ActiveCount() {
    return WebClient::Get().active();
}

// ---------------------------------------------------------------- WebClient

size_t WebClient::OnBody(char* data, size_t size, size_t count, void* user) {
    auto* r = static_cast<WebRequest*>(user);
    size_t n = size * count;
    // Tested before the append, so body_ never grows past cap_. With a cap of 100 and 90 bytes
    // stored, a block of 16 makes 106 and is refused whole. The flag lets Finish report the size
    // rather than curl's generic write error.
    if (r->downloaded_ + n > r->cap_) {
        r->overCap_ = true;
        return 0;  // makes curl stop the transfer with a write error
    }
    r->body_.insert(r->body_.end(), data, data + n);
    r->downloaded_ += n;
    return n;
}

size_t WebClient::OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* r = static_cast<WebRequest*>(user);
    size_t n = size * count;
    // The data has no terminating zero, so the length must be given.
    std::string line(data, n);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (line.rfind("HTTP/", 0) == 0) {
        // A new reply begins (after a redirect or an interim reply): keep only the last one's headers.
        r->headers_.clear();
        r->statusLine_ = line;  // reported if this reply turns out to be an error
        return n;
    }
    // Splits at the first colon only: "X-Range: 1:2" becomes "X-Range" and "1:2". The blank line
    // that ends the headers has no colon and is skipped, but n is still returned, since a smaller
    // count would make curl abort the transfer.
    auto colon = line.find(':');
    if (colon != std::string::npos && colon > 0)
        r->headers_.emplace_back(line.substr(0, colon),
                                 std::string(Trim(std::string_view(line).substr(colon + 1))));
    return n;
}

void WebClient::EnsureHook() {
    if (!hookToken_.expired()) return;
    // The hook's closure becomes the only owner of the token when this function returns. When the
    // world drops the hook the token dies with it, and the next Start sees the expired pointer and
    // registers again; a plain bool would stay true.
    auto token = std::make_shared<int>(0);
    hookToken_ = token;
    World::AddFrameHook(World::Phase::PreUpdate, [token] { WebClient::Get().Poll(); });
}

void WebClient::Start(const std::shared_ptr<WebRequest>& r) {
    // The early failures here set the result directly and never enter active_, so no Poll is
    // needed to end them.
    if (Offline()) {
        r->result_ = WebRequest::Result::ConnectionError;
        r->error_ = "Network is offline";
        return;
    }
    CURL* e = curl_easy_init();
    if (!e) {
        r->result_ = WebRequest::Result::ConnectionError;
        r->error_ = "Cannot create a transfer";
        Log::Error("WebRequest: curl_easy_init failed");
        return;
    }
    r->cap_ = r->ownCap_ ? r->ownCap_ : BytesSetting("net.max_body_bytes", kDefaultMaxBody);
    double connect = r->ownConnectTimeout_ > 0.0
                         ? r->ownConnectTimeout_
                         : SecondsSetting("net.connect_timeout", kDefaultConnectTimeout);
    double total = r->ownTimeout_ > 0.0 ? r->ownTimeout_ : SecondsSetting("net.timeout", kDefaultTimeout);

    curl_easy_setopt(e, CURLOPT_URL, r->url_.c_str());
    // Lets Poll get from a finished easy handle back to its request.
    curl_easy_setopt(e, CURLOPT_PRIVATE, r.get());
    // Keeps curl from using signals for its timeouts, which would affect the whole process.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // curl writes its message into this buffer and requires CURL_ERROR_SIZE bytes, so the string
    // must not be reallocated while the handle lives.
    r->errorDetail_.assign(CURL_ERROR_SIZE, '\0');
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, r->errorDetail_.data());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 makes curl check that the certificate names the host, in addition to the chain
    // check above.
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (std::string ca = Settings::Get("net.ca_file"); !ca.empty())
        curl_easy_setopt(e, CURLOPT_CAINFO, ca.c_str());
    // Milliseconds keep fractions of a second: 0.25 becomes 250.
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connect * 1000.0));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(total * 1000.0));
    // A size query must work for big files too; the cap is for bodies.
    if (r->method_ != WebRequest::Method::Head)
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r->cap_));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WebClient::OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, r.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &WebClient::OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, r.get());
    // A caller's own Cookie header (even an empty one) replaces the jar for this request.
    bool ownCookies = std::any_of(r->requestHeaders_.begin(), r->requestHeaders_.end(),
                                  [](const auto& h) { return EqualsNoCase(h.first, "Cookie"); });
    // Without the share and the cookie engine, the handle neither sends stored cookies nor adds
    // the reply's cookies to the jar.
    if (!ownCookies) {
        curl_easy_setopt(e, CURLOPT_SHARE, share_);
        curl_easy_setopt(e, CURLOPT_COOKIEFILE, "");  // cookie engine on, nothing read from disk
    }
    // curl copies string options, so this temporary may die after the call.
    curl_easy_setopt(e, CURLOPT_USERAGENT,
                     (Application::productName() + "/" + Application::version()).c_str());

    curl_slist* list = nullptr;
    switch (r->method_) {
        case WebRequest::Method::Get:
            curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
            break;
        case WebRequest::Method::Head:
            curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
            break;
        case WebRequest::Method::Post:
        case WebRequest::Method::Put:
            // The body goes out through the POST options below; only the verb on the request line
            // changes.
            if (r->method_ == WebRequest::Method::Put) curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "PUT");
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r->requestBody_.size()));
            // Unlike string options, this pointer is not copied: requestBody_ must stay unchanged
            // until Release.
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, r->requestBody_.data());
            list = curl_slist_append(list, ("Content-Type: " + r->contentType_).c_str());
            list = curl_slist_append(list, "Expect:");  // no 100-continue round trip
            break;
    }
    // In curl's list "Name:" removes a header it would send by itself, while "Name: v" sets one;
    // that is how an empty value suppresses a header.
    for (const auto& [name, value] : r->requestHeaders_)
        list = curl_slist_append(list, (name + (value.empty() ? ":" : ": " + value)).c_str());
    if (list) curl_easy_setopt(e, CURLOPT_HTTPHEADER, list);

    // Stored before the add, so that Release can free both when it fails. The list must outlive
    // the transfer because curl only keeps its address.
    r->easy_ = e;
    r->headerList_ = list;
    if (curl_multi_add_handle(multi_, e) != CURLM_OK) {
        Release(*r);
        r->result_ = WebRequest::Result::ConnectionError;
        r->error_ = "Cannot start the transfer";
        return;
    }
    active_.push_back(r);
    EnsureHook();
}

void WebClient::Release(WebRequest& r) {
    if (r.easy_) {
        // The order matters: the handle leaves the multi, then is destroyed, and only then is the
        // header list it refers to freed. Clearing the pointers makes a second Release harmless.
        curl_multi_remove_handle(multi_, static_cast<CURL*>(r.easy_));
        curl_easy_cleanup(static_cast<CURL*>(r.easy_));
        r.easy_ = nullptr;
    }
    if (r.headerList_) {
        curl_slist_free_all(static_cast<curl_slist*>(r.headerList_));
        r.headerList_ = nullptr;
    }
}

void WebClient::Finish(WebRequest& r, CURLcode code) {
    CURL* e = static_cast<CURL*>(r.easy_);
    long status = 0;
    // The status and the error text must be read before Release destroys the handle.
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
    r.responseCode_ = status;
    // Going through c_str cuts the text at its first zero and drops the buffer's padding.
    std::string detail(r.errorDetail_.c_str());
    r.errorDetail_.clear();
    Release(r);

    // Comes first because a body stopped by OnBody also arrives with an error code, and its text
    // would hide the real reason.
    if (r.overCap_ || code == CURLE_FILESIZE_EXCEEDED) {
        r.result_ = WebRequest::Result::ConnectionError;
        r.error_ = "Reply body is larger than " + std::to_string(r.cap_) + " bytes";
    } else if (code != CURLE_OK) {
        r.result_ = WebRequest::Result::ConnectionError;
        r.error_ = detail.empty() ? curl_easy_strerror(code) : detail;
    } else if (status >= 400) {
        r.result_ = WebRequest::Result::ProtocolError;
        // A 404 reports its status line, such as "HTTP/1.1 404 Not Found"; the number alone is
        // used when no line was seen.
        r.error_ = r.statusLine_.empty() ? "HTTP error " + std::to_string(status) : r.statusLine_;
    } else if (r.decodeImage_) {
        std::string why;
        auto decoded =
            image::Decode(std::string_view(reinterpret_cast<const char*>(r.body_.data()), r.body_.size()),
                          &why, r.maxImageSide_);
        if (decoded) {
            WebImage img;
            img.width = decoded->width;
            img.height = decoded->height;
            img.pixels = std::move(decoded->rgba);
            r.image_ = std::move(img);
            r.result_ = WebRequest::Result::Success;
        } else {
            r.result_ = WebRequest::Result::DataProcessingError;
            r.error_ = "Reply is not a decodable image: " + why;
        }
    } else {
        r.result_ = WebRequest::Result::Success;
    }
    // A failed request gives up its body, including a server's error page, but keeps its response
    // code and headers.
    if (r.result_ != WebRequest::Result::Success) {
        r.body_.clear();
        r.body_.shrink_to_fit();
        r.image_.reset();
    }
}

void WebClient::Poll() {
    if (active_.empty()) return;
    int running = 0;
    // Does the work that is ready and returns without waiting, so a frame is not held up by a slow
    // server.
    curl_multi_perform(multi_, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        WebRequest* r = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &r);
        // Read before Finish, since the message does not survive the removal of its handle.
        CURLcode code = msg->data.result;
        auto it = std::find_if(active_.begin(), active_.end(),
                               [r](const std::shared_ptr<WebRequest>& p) { return p.get() == r; });
        if (it == active_.end()) continue;
        // The list may hold the last owner, so this copy keeps the request alive through the erase
        // and Finish.
        std::shared_ptr<WebRequest> keep = *it;
        active_.erase(it);
        Finish(*keep, code);
    }
}

void WebClient::ClearCookies() {
    // The jar lives in the share, which has no clear call of its own; a short-lived handle
    // attached to it carries the command.
    CURL* e = curl_easy_init();
    if (!e) return;
    curl_easy_setopt(e, CURLOPT_SHARE, share_);
    curl_easy_setopt(e, CURLOPT_COOKIELIST, "ALL");
    curl_easy_cleanup(e);
}

void WebClient::Reset() {
    // A copy, because each Abort erases its entry from active_ and would upset a loop over the
    // list itself.
    auto active = active_;
    for (auto& r : active) r->Abort();
    active_.clear();
    ClearCookies();
}

}  // namespace engine
