#pragma once
// A local advert host for designers and tests. It serves, from one folder on 127.0.0.1:
//   GET <any path>/true   the house-advert list "adverts.xml", with the reply header
//                         "IP_COUNTRY" set to the configured country code
//   GET /ad/71.json       the more-games list "moreGames.json"
//   GET /media/<file>     a picture or video from the folder's "media/" subfolder
//   GET /getconfig/pubvendors
//                         the consent region lookup: {"is_request_in_eea_or_unknown": B},
//                         B true for a country of the European economic area or no country
// In the two lists every "{{HOST}}" is replaced by the host's own address, so a list
// can point its pictures and videos at the same host whatever port it got.
// Only plain file names ([A-Za-z0-9._-], no leading dot) are served from "media/", and never
// through a symbolic link that leads out of the folder.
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
    // Throws std::runtime_error when the port cannot be bound (another host holds it).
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
// True for a country code of the European economic area ("DE", "NO"; upper case).
bool IsEeaCountry(const std::string& code);

}  // namespace adhost
