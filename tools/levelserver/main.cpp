// levelserver --db FILE [--import DIR] [--export DIR] [--port P --token-file FILE]
// Seeds the store from the shipped level documents, writes the two documents from the
// store, and (with --port) serves the track editor until interrupted. A fresh token is
// written to the token file (owner only) at every start, once the port is bound; it is
// never printed.
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>

#include "tools/levelserver/LevelServer.h"

namespace {

int Usage(const std::string& problem) {
    std::cerr
        << "levelserver: " << problem << "\n"
        << "usage: levelserver --db FILE [--import DIR] [--export DIR] [--port P --token-file FILE]\n"
        << "  --import DIR   add the records of DIR/ServerData_tiles.json and DIR/ServerData_segments.json\n"
        << "  --export DIR   write the two documents into DIR from the store\n"
        << "  --port P       serve on 127.0.0.1:P (0: any free port) until interrupted\n"
        << "  --token-file F write a new access token to F (mode 0600); needed with --port\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string db, importDir, exportDir, tokenFile;
    int port = -1;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (i + 1 >= argc) return Usage(a + " needs a value");
        std::string v = argv[++i];
        if (a == "--db")
            db = v;
        else if (a == "--import")
            importDir = v;
        else if (a == "--export")
            exportDir = v;
        else if (a == "--token-file")
            tokenFile = v;
        else if (a == "--port") {
            try {
                size_t used = 0;
                port = std::stoi(v, &used);
                if (used != v.size() || port < 0 || port > 65535) throw std::out_of_range(v);
            } catch (const std::exception&) {
                return Usage("--port needs a number from 0 to 65535");
            }
        } else {
            return Usage("unknown option " + a);
        }
    }
    if (db.empty()) return Usage("--db is needed");
    if (port >= 0 && tokenFile.empty()) return Usage("--port needs --token-file");
    if (port < 0 && importDir.empty() && exportDir.empty()) return Usage("nothing to do");

    try {
        if (!importDir.empty() || !exportDir.empty()) {
            levelserver::LevelStore store(db);
            if (!importDir.empty()) {
                auto counts = store.Import(importDir);
                std::cout << "levelserver: imported " << counts.tiles << " tiles and " << counts.segments
                          << " segments from " << importDir;
                if (counts.repeatedTiles || counts.repeatedSegments)
                    std::cout << " (" << counts.repeatedTiles << " tile and " << counts.repeatedSegments
                              << " segment records repeat an earlier name; the last of each is kept)";
                std::cout << std::endl;
            }
            if (!exportDir.empty()) {
                store.Export(exportDir);
                std::cout << "levelserver: exported " << store.Records(true).size() << " tiles and "
                          << store.Records(false).size() << " segments to " << exportDir << std::endl;
            }
        }
        if (port < 0) return 0;

        // The signals are taken by sigwait below, never by a handler in another thread.
        sigset_t signals;
        sigemptyset(&signals);
        sigaddset(&signals, SIGINT);
        sigaddset(&signals, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &signals, nullptr);

        // The token file names a server that is there: it is written once the port is bound.
        const std::string token = levelserver::NewToken();
        levelserver::LevelServer server(db, token, port);
        levelserver::WriteTokenFile(tokenFile, token);
        std::cout << "levelserver: listening on " << server.Url() << " (token in " << tokenFile << ")"
                  << std::endl;
        int received = 0;
        sigwait(&signals, &received);
        server.Stop();
        std::cout << "levelserver: stopped" << std::endl;
        return 0;
    } catch (const std::exception& e) {
        std::cerr << e.what() << std::endl;
        return 1;
    }
}
