#pragma once
// A local advert host for designers and tests. It serves, from one folder on 127.0.0.1:
//   GET <any path>/true   the house-advert list "adverts.xml", with the reply header
//                         "IP_COUNTRY" set to the configured country code
//   GET /ad/71.json       the more-games list "moreGames.json"
//   GET /media/<file>     a picture or video from the folder's "media/" subfolder
// In the two lists every "{{HOST}}" is replaced by the host's own address, so a list
// can point its pictures and videos at the same host whatever port it got.
// Only plain file names ([A-Za-z0-9._-], no leading dot) are served from "media/".
#include <memory>
#include <string>

namespace adhost {

struct Options {
    std::string folder;          // holds adverts.xml, moreGames.json and media/
    std::string country = "GB";  // the "IP_COUNTRY" header; empty: the header is left out
    int port = 0;                // 0: any free port
};

class AdHost {
public:
    explicit AdHost(Options options);
    ~AdHost();
    AdHost(const AdHost&) = delete;
    AdHost& operator=(const AdHost&) = delete;

    int port() const;
    std::string Url(const std::string& path = "") const;  // "http://127.0.0.1:<port>" + path
    int RequestCount() const;                             // every request answered, any path
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// True for a name the host serves from "media/".
bool IsServableName(const std::string& name);

}  // namespace adhost
