// grazmoor-server: the game's HTTP service. See server/README.md for flags.
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "ApiService.h"
#include "HttpServer.h"
#include "Log.h"
#include "ReadinessProbe.h"
#include "StoreFactory.h"

using namespace graz::server;

namespace {

// /readyz fails once the store has not answered for this long.
constexpr auto kReadyPingPeriod = std::chrono::milliseconds(500);
constexpr auto kReadyDeadline = std::chrono::seconds(2);

// Written under a temporary name and renamed, so a reader never sees half.
bool writePortFile(const std::string& path, int port) {
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp);
        if (!(out << port << "\n")) return false;
    }
    return std::rename(tmp.c_str(), path.c_str()) == 0;
}

// Each connection takes a descriptor; the store and the log take a few more.
bool raiseDescriptorLimit(std::int64_t connections) {
    constexpr rlim_t kSpare = 64;
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return true;
    rlim_t wanted = static_cast<rlim_t>(connections) + kSpare;
    if (limit.rlim_cur >= wanted) return true;
    limit.rlim_cur = std::min(wanted, limit.rlim_max);
    setrlimit(RLIMIT_NOFILE, &limit);
    if (limit.rlim_cur >= wanted) return true;
    logLine("grazmoor-server: max_connections %lld needs %llu descriptors; the limit is %llu",
            static_cast<long long>(connections), static_cast<unsigned long long>(wanted),
            static_cast<unsigned long long>(limit.rlim_max));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    // The older name of GRAZMOOR_API_KEY, under every other source.
    if (const char* key = std::getenv("GRAZ_SERVER_API_KEY")) settings.apiKey = key;
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::printf(
            "usage: grazmoor-server [--config FILE] [--SETTING VALUE]...\n"
            "every setting can also be given as GRAZMOOR_SETTING (GRAZMOOR_MAX_BODY_BYTES=...),\n"
            "over the file and under the flags; settings and their defaults (server/README.md):\n"
            "%s",
            describeSettings(settings).c_str());
        return 0;
    }
    std::string err = loadSettings(settings, std::vector<std::string>(argv + 1, argv + argc));
    if (err.empty()) err = validateSettings(settings);
    if (!err.empty()) {
        logLine("grazmoor-server: %s", err.c_str());
        return 2;
    }
    if (!initSecrets()) {
        logLine("grazmoor-server: libsodium could not start");
        return 1;
    }
    // A work area this machine cannot give would fail every store later.
    if (PasswordHasher(settings.argon2Ops, settings.argon2MemKib, 1)
            .hash("trial", std::chrono::seconds(1))
            .empty()) {
        logLine("grazmoor-server: argon2_mem_kib %lld cannot be hashed with here",
                static_cast<long long>(settings.argon2MemKib));
        return 2;
    }
    if (!raiseDescriptorLimit(settings.maxConnections)) return 2;

    // Signals go to one waiting thread only; workers never see them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    std::unique_ptr<Store> store = openStore(settings);
    if (!store) return 1;
    ApiService api(settings, *store);
    ReadinessProbe probe([&store] { return store->ping() == Result::Ok; }, kReadyPingPeriod,
                         kReadyDeadline);
    HttpServer http(settings, api, [&probe] { return probe.storeAnswers(); });
    int port = http.bind();
    if (port < 0) return 1;
    if (!settings.portFile.empty() && !writePortFile(settings.portFile, port)) {
        logLine("cannot write port file %s", settings.portFile.c_str());
        return 1;
    }
    logLine("grazmoor-server listening on %s:%d (%s store)", settings.listenAddress.c_str(), port,
            settings.store.c_str());

    std::atomic<bool> signalled{false};
    std::thread waiter([&] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        if (!signalled.exchange(true)) logLine("stopping on signal %d", sig);
        http.stop();
    });
    bool served = http.run();
    served = served || signalled.exchange(true);
    // run() also ends when listening failed; wake the waiter so it can go.
    // The signal only ends the waiter's sigwait(); SIGTERM is blocked in every thread.
    pthread_kill(waiter.native_handle(), SIGTERM);  // NOLINT(bugprone-bad-signal-to-kill-thread)
    waiter.join();
    logLine("grazmoor-server stopped");
    return served ? 0 : 1;
}
