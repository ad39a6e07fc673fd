/*
 * Sends level records to the level server and passes its answers to callbacks. Each request takes
 * the same path: BackendURL checks the settings and builds the base address, RequestsInProgress
 * goes up, and a coroutine on the AsyncRunner object posts the request and lowers the count once
 * the answer is in. An answer counts as a success only if Succeeded accepts it. A download goes on
 * through TakeLoadAnswer and HandleLoadAnswer, which report record by record to OnTileLoad and
 * OnSegmentLoad. Subscribers have to be registered before the answer arrives, since nothing is
 * replayed.
 */
#include "editor/REDataStore.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "editor/REUtility.h"
#include "engine/core/Application.h"
#include "engine/core/JsonLimits.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/net/Url.h"
#include "foundation/log/QVDebug.h"
#include "foundation/network/QVPHPRequest.h"

using Quorvel::Network::QVPHPRequest;

namespace {

const char* Kind(bool isTile) {
    return isTile ? "1" : "0";
}

// Empty functions are skipped. An exception from one subscriber leaves this function at once, so
// those after it are not called for this event and the caller has to catch.
template <class F, class... Args>
void InvokeAll(const std::vector<F>& list, const Args&... args) {
    auto copy = list;  // a subscriber may change the list
    for (auto& f : copy)
        if (f) f(args...);
}

// For the answers whose callbacks have no record to skip: a failing subscriber is logged.
template <class F, class... Args>
void InvokeAllGuarded(const char* what, const std::vector<F>& list, const Args&... args) {
    try {
        InvokeAll(list, args...);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("REDataStore: a ") + what + " subscriber failed: " + e.what());
    }
}

// Why a download was not a success, for the designer's screen: the transport's error, else the
// server's result word. The token never shows, whatever a library put into its error text.
std::string LoadFailureText(const QVPHPRequest& request) {
    std::string text;
    if (!request.Error().empty()) {
        text = request.Error();
    } else {
        const auto& data = request.JSONData;
        // Each step is tested before the next is read, because operator[] on a const JSON object
        // with a missing key is undefined.
        const bool worded = data.is_object() && data.contains("fR") && data["fR"].is_object() &&
                            data["fR"].contains("m") && data["fR"]["m"].is_string();
        // A word from outside goes on the screen: only as much of it as a result word needs.
        text = worded
                   ? "the level server answered \"" + data["fR"]["m"].get<std::string>().substr(0, 40) + "\""
                   : "the level server's answer could not be read";
    }
    // The token is masked last, so the masking covers both the transport's error and the server's
    // word.
    const std::string token = engine::Settings::Get("level_server.token");
    // An empty token would be found at every position and the loop would never end. A token that
    // passed CheckSettings has 32 characters, so the replacement text cannot contain it again.
    if (!token.empty())
        for (size_t at; (at = text.find(token)) != std::string::npos;)
            text.replace(at, token.size(), "[token]");
    return text;
}

}  // namespace

REDataStore::AsyncRunner* REDataStore::AsyncRunner::GetRunner() {
    AsyncRunner* r = Runner.get();
    // A runner that is still referenced but due for destruction is replaced rather than given new
    // routines.
    if (r && !r->sceneObject()->pendingDestroy()) return r;
    auto* obj = engine::SceneObject::Create("AsyncRunner");
    r = obj->AddComponent<AsyncRunner>();
    // Keeps the runner through scene changes, so a request under way is not lost with the scene
    // that started it.
    engine::World::DontDestroyOnLoad(obj);
    Runner = engine::Ref<AsyncRunner>(r);
    return r;
}

REDataStore& REDataStore::Instance() {
    static REDataStore instance;
    return instance;
}

// Returns an empty text when the settings can be used, else the first problem found. It works on
// its arguments alone and reads no settings itself. The checks build on each other: the address is
// cut into authority, path and host only once its scheme is known.
std::string REDataStore::CheckSettings(const std::string& url, const std::string& token, bool allowHttp) {
    if (url.empty()) return "no level server address is set (level_server.url)";
    if (token.size() != 32) return "the level server token (level_server.token) is not 32 characters long";
    // These characters need no escaping in a URL, and BackendURL relies on that when it puts the
    // token into the query as it stands.
    for (char c : token)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
              c == '_'))
            return "the level server token (level_server.token) holds a character other than A-Z, a-z, 0-9, "
                   "- and _";
    // rfind with position 0 is a prefix test. It is case-sensitive, so a scheme in capitals is
    // refused.
    bool https = url.rfind("https://", 0) == 0;
    bool http = url.rfind("http://", 0) == 0;
    if (!http && !https) return "the level server address must start with http:// or https://";
    // 8 and 7 are the lengths of the two scheme prefixes. For a remainder of "host:8080/" the
    // authority is "host:8080", the path "/" and the host "host".
    std::string rest = url.substr(https ? 8 : 7);
    size_t slash = rest.find('/');
    std::string authority = rest.substr(0, slash);
    std::string path = slash == std::string::npos ? "" : rest.substr(slash);
    // BackendURL appends its own path, so only a bare closing slash is accepted.
    if (path != "" && path != "/") return "the level server address must not carry a path";
    // The user part has to be refused before the host is cut out: from "a:b@host" the colon cut
    // below would keep "a", and the loopback test would judge the wrong name.
    if (authority.find_first_of("@?#") != std::string::npos || rest.find_first_of("?#") != std::string::npos)
        return "the level server address must not carry a user, a query or a fragment";
    std::string host = authority;
    // An IPv6 host is written in brackets and has colons of its own, so it is cut after the
    // closing bracket; only other hosts are cut at the first colon.
    if (!host.empty() && host.front() == '[') {
        size_t close = host.find(']');
        if (close == std::string::npos) return "the level server address has a broken host";
        host = host.substr(0, close + 1);
    } else if (size_t colon = host.find(':'); colon != std::string::npos) {
        host = host.substr(0, colon);
    }
    if (host.empty()) return "the level server address has no host";
    // https is accepted for any host; plain http needs a loopback host or the allow_http setting.
    if (http && !allowHttp && !engine::IsLoopbackHost(host))
        return "plain http to " + host +
               " is refused: use https, or set level_server.allow_http for a server on a trusted network";
    return {};
}

std::string REDataStore::SettingsProblem() {
    // The settings are read on each call, so a changed value counts from the next request on.
    return CheckSettings(engine::Settings::Get("level_server.url"),
                         engine::Settings::Get("level_server.token"),
                         engine::Settings::GetFlag("level_server.allow_http", false));
}

// An empty result means that nothing may be sent. Callers test for it before they raise
// RequestsInProgress, since no routine would lower the count again.
std::string REDataStore::BackendURL() {
    std::string problem = SettingsProblem();
    if (!problem.empty()) {
        engine::Log::Warning("REDataStore: " + problem + "; nothing is sent");
        return {};
    }
    // Closing slashes are dropped so that the joined address does not get a double slash before
    // its path.
    std::string url = engine::Settings::Get("level_server.url");
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url + "/zt/api?token=" + engine::Settings::Get("level_server.token");
}

void REDataStore::ClearCallbacks() {
    OnTileLoad.clear();
    OnSegmentLoad.clear();
    OnDeleteResponse.clear();
    OnRenameSuccess.clear();
}

// Drops the subscribers, the counters and the reference to the runner; the next request then makes
// a new runner.
void REDataStore::Reset() {
    Instance().ClearCallbacks();
    IsDownloadingNewData = false;
    RequestsInProgress = 0;
    LastLoadFailure.clear();
    AsyncRunner::Runner.reset();
}

// Expects the shape {"fR":{"m":"success"}}, and the request's own verdict has to agree with it.
bool REDataStore::Succeeded(const QVPHPRequest& request) {
    if (request.ResponseType != QVPHPRequest::PHPResponseType::success) return false;
    // The request also takes a result's number for its word; only the word itself counts here.
    const auto& data = request.JSONData;
    if (!data.is_object() || !data.contains("fR") || !data["fR"].is_object()) return false;
    const auto& fr = data["fR"];
    return fr.contains("m") && fr["m"].is_string() && fr["m"].get<std::string>() == "success";
}

void REDataStore::Add(const std::string& name, const std::string& data, bool isTile,
                      AnswerCallback onAnswer) {
    std::string base = BackendURL();
    if (base.empty()) {
        // With unusable settings the callback runs inside this call; otherwise it runs later from
        // the routine. Callers have to cope with both.
        if (onAnswer) onAnswer(false);
        return;
    }
    ++RequestsInProgress;  // counted at once: the routine's body first runs in the next frame
    AsyncRunner::GetRunner()->StartRoutine(
        AddRoutine(std::move(base), name, data, isTile, std::move(onAnswer)));
}

void REDataStore::Load() {
    QVDebug::Log("Load");
    // One download at a time: a second call is ignored until TakeLoadAnswer clears the flag. The
    // flag is set before the routine starts, so a repeated call in the same frame is caught as
    // well.
    if (IsDownloadingNewData) return;
    std::string base = BackendURL();
    if (base.empty()) {
        // BackendURL only logs the problem, so its text is fetched again here for whoever shows
        // LastLoadFailure.
        LastLoadFailure = SettingsProblem();
        return;
    }
    LastLoadFailure.clear();
    ++RequestsInProgress;
    QVDebug::Log("_Async_Load");
    IsDownloadingNewData = true;
    AsyncRunner::GetRunner()->StartRoutine(LoadRoutine(std::move(base)));
}

void REDataStore::Load(const std::string&, const std::string&, bool) {
    // The arguments are ignored; this overload starts the same full download.
    Load();
}

void REDataStore::Rename(const std::string& src, const std::string& dest, bool isTile) {
    std::string base = BackendURL();
    // Nothing is reported to subscribers when the settings are refused; the warning logged by
    // BackendURL is the only sign. Delete does the same.
    if (base.empty()) return;
    ++RequestsInProgress;
    AsyncRunner::GetRunner()->StartRoutine(RenameRoutine(std::move(base), src, dest, isTile));
}

void REDataStore::Delete(const std::string& name, bool isTile) {
    std::string base = BackendURL();
    if (base.empty()) return;
    ++RequestsInProgress;
    AsyncRunner::GetRunner()->StartRoutine(DeleteRoutine(std::move(base), name, isTile));
}

// The texts are taken by value because the coroutine runs on after Add has returned; references to
// the caller's strings would dangle by then.
engine::Routine REDataStore::AddRoutine(std::string base, std::string name, std::string data, bool isTile,
                                        AnswerCallback onAnswer) {
    QVPHPRequest request(std::move(base), "level/add");
    request.AddKeyValue("n", name);
    request.AddKeyValue("d", data);
    request.AddKeyValue("t", Kind(isTile));
    co_await request.PerformRequest(UsingPOST);
    // Lowered before the callback runs, so the callback sees a count that no longer includes this
    // upload. The other routines keep this order too.
    --RequestsInProgress;
    const bool stored = Succeeded(request);
    if (stored) QVDebug::Log("Successfully updated " + std::string(isTile ? "tile: " : "segment: ") + name);
    if (onAnswer) {
        // A failing callback is caught and logged here, so its exception does not leave the
        // coroutine.
        try {
            onAnswer(stored);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("REDataStore: an upload's answer could not be handled: ") +
                               e.what());
        }
    }
}

engine::Routine REDataStore::LoadRoutine(std::string base) {
    QVPHPRequest request(std::move(base), "level/loadAll");
    co_await request.PerformRequest(UsingPOST);
    --RequestsInProgress;
    // When there is no download object, an empty text is passed on.
    TakeLoadAnswer(request, request.DownloadData ? request.DownloadData->text() : std::string());
}

void REDataStore::TakeLoadAnswer(const QVPHPRequest& request, const std::string& text) {
    if (Succeeded(request)) {
        try {
            HandleLoadAnswer(text);
        } catch (const std::exception& e) {
            // A download the server answered well can still fail here, and the reason is kept in
            // the same place as a transport failure.
            LastLoadFailure = std::string("the download's answer could not be handled: ") + e.what();
            engine::Log::Error("REDataStore: " + LastLoadFailure);
        }
    } else {
        LastLoadFailure = LoadFailureText(request);
    }
    // Cleared on both paths and after the catch, so a failed answer does not block later
    // downloads. As this comes after the subscribers have run, a Load called from one of them is
    // ignored.
    IsDownloadingNewData = false;
}

void REDataStore::HandleLoadAnswer(const std::string& text) {
    // Read again keeping the members in the order of the answer: tiles are reported in it.
    auto answer = engine::ParseJsonWithin<nlohmann::ordered_json>(text, QVPHPRequest::kMaxReplyDepth);
    // A text that cannot be parsed gives a discarded value, and nothing is reported.
    if (answer.is_discarded() || !answer.is_object()) return;
    // Succeeded has already found "fR" to be an object in the request's own reading of the answer.
    const auto& fr = answer["fR"];
    auto report = [&](const char* key, const char* kind, const std::vector<RecordCallback>& callbacks) {
        auto it = fr.find(key);
        // A missing or null group simply means no records of that kind; a group of another type is
        // logged and skipped.
        if (it == fr.end() || it->is_null()) return;
        if (!it->is_object()) {
            engine::Log::Warning(std::string("REDataStore: the download's \"") + key +
                                 "\" is not an object; no " + kind + " read");
            return;
        }
        for (const auto& [name, value] : it->items()) {
            if (!value.is_string()) {
                engine::Log::Warning(std::string("REDataStore: ") + kind + " " +
                                     REUtility::JSONParsing::Quoted(name) +
                                     " skipped: its record is not a text");
                continue;
            }
            // The try block is inside the loop, so a record that a subscriber rejects is logged
            // and the next one is still reported.
            try {
                // InvokeAll copies the list for each record, so a subscriber added or removed
                // during one record counts from the next.
                InvokeAll(callbacks, name, value.get<std::string>());
            } catch (const std::exception& e) {
                engine::Log::Warning(std::string("REDataStore: ") + kind + " " +
                                     REUtility::JSONParsing::Quoted(name) + " skipped: " + e.what());
            }
        }
    };
    // All tiles are reported before the first segment.
    report("t", "tile", OnTileLoad);
    report("s", "segment", OnSegmentLoad);
    engine::Log::Info("SAVING");
}

engine::Routine REDataStore::RenameRoutine(std::string base, std::string src, std::string dest, bool isTile) {
    QVPHPRequest request(std::move(base), "level/rename");
    // In this request "n" carries the new name and "o" the present one, while the other requests
    // send the record's own name as "n".
    request.AddKeyValue("o", src);
    request.AddKeyValue("n", dest);
    request.AddKeyValue("t", Kind(isTile));
    co_await request.PerformRequest(UsingPOST);
    --RequestsInProgress;
    if (Succeeded(request)) InvokeAllGuarded("rename", OnRenameSuccess, src, dest, isTile);
}

engine::Routine REDataStore::DeleteRoutine(std::string base, std::string name, bool isTile) {
    QVPHPRequest request(std::move(base), "level/delete");
    request.AddKeyValue("n", name);
    request.AddKeyValue("t", Kind(isTile));
    co_await request.PerformRequest(UsingPOST);
    --RequestsInProgress;
    // Subscribers hear of a deletion only after the server has confirmed it, so a refused one
    // leaves their state as it was.
    if (Succeeded(request)) InvokeAllGuarded("delete", OnDeleteResponse, name, isTile);
}
