#pragma once
// The track editor's client for the level server: add or replace one record, load every
// record, rename one, delete one. Each call is one form post to the server's "/zt/api"
// with the access token in the query; answers reach the editor through four callback lists.
//
// Settings (never in the repository or the program):
//   "level_server.url"        e.g. http://127.0.0.1:8089 (no path, query or user part)
//   "level_server.token"      32 characters of A-Z, a-z, 0-9, "-" and "_"
//   "level_server.allow_http" true or false (default): plain http to a host other than this machine
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Quorvel::Network {
class QVPHPRequest;
}

class REDataStore {
public:
    using RecordCallback = std::function<void(const std::string& name, const std::string& data)>;
    using DeleteCallback = std::function<void(const std::string& name, bool isTile)>;
    using RenameCallback = std::function<void(const std::string& src, const std::string& dest, bool isTile)>;

    // Runs the client's requests; lives on its own object that survives scene loads, so
    // requests keep running while a test run is on.
    class AsyncRunner : public engine::Behaviour {
    public:
        static AsyncRunner* GetRunner();
        static inline engine::Ref<AsyncRunner> Runner;
    };

    static REDataStore& Instance();

    // A "level/loadAll" request is in flight.
    static inline bool IsDownloadingNewData = false;
    // Requests sent and not yet answered.
    static inline int RequestsInProgress = 0;
    // Why the last download brought nothing (the settings, the connection, the server's answer);
    // empty while one is in flight and after one that was answered with success. Never holds the token.
    static inline std::string LastLoadFailure;
    static constexpr bool UsingPOST = true;

    // The base address from the settings; empty (with a log line naming what is wrong, never
    // the token) when the settings are missing or refused.
    static std::string BackendURL();
    static std::string PublicBackendURL() { return BackendURL(); }
    static std::string APIURL() { return BackendURL(); }
    // Why the settings are refused; empty when they are sound.
    static std::string CheckSettings(const std::string& url, const std::string& token, bool allowHttp);
    // CheckSettings of the settings in use.
    static std::string SettingsProblem();

    // Subscribers, invoked in list order.
    std::vector<RecordCallback> OnTileLoad;
    std::vector<RecordCallback> OnSegmentLoad;
    std::vector<DeleteCallback> OnDeleteResponse;
    std::vector<RenameCallback> OnRenameSuccess;
    void ClearCallbacks();

    // onAnswer, when given, hears whether the server stored the record (false also when
    // nothing could be sent).
    using AnswerCallback = std::function<void(bool stored)>;
    void Add(const std::string& name, const std::string& data, bool isTile, AnswerCallback onAnswer = {});
    // Does nothing while a download is in flight.
    void Load();
    void Load(const std::string& name, const std::string& data, bool isTile);
    void Rename(const std::string& src, const std::string& dest, bool isTile);
    void Delete(const std::string& name, bool isTile);

    // Whether an answer is a success: the result word must be the text "success".
    static bool Succeeded(const Quorvel::Network::QVPHPRequest& request);
    // Hands an answered "level/loadAll" to the subscribers, as the download does once its
    // reply is in (text: the reply's body): every record of a successful answer in the
    // answer's order, tiles first; a record that cannot be read is skipped and named. Clears
    // IsDownloadingNewData.
    void TakeLoadAnswer(const Quorvel::Network::QVPHPRequest& request, const std::string& text);
    // Records nested deeper than this are refused where they are first read.
    static constexpr int kMaxRecordDepth = 32;

    // No subscribers, counters at zero (tests and a fresh process).
    static void Reset();

private:
    engine::Routine AddRoutine(std::string base, std::string name, std::string data, bool isTile,
                               AnswerCallback onAnswer);
    engine::Routine LoadRoutine(std::string base);
    engine::Routine RenameRoutine(std::string base, std::string src, std::string dest, bool isTile);
    engine::Routine DeleteRoutine(std::string base, std::string name, bool isTile);
    void HandleLoadAnswer(const std::string& text);
};
