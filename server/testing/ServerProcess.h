// Test support: runs a real grazmoor-server process on 127.0.0.1 with its own
// temporary data directory, and a small client that speaks its API.
//
//   graz::testing::ServerProcess server;        // SQLite file in a temp dir
//   ASSERT_TRUE(server.start());                // waits until /healthz answers
//   graz::testing::ApiClient api(server);
//   auto account = api.createUser("ja");        // user id and token
//   auto res = api.get("app/present", &*account);
//
// start() picks a free port (the server binds port 0 and reports it);
// stop() sends SIGTERM and waits, kill() sends SIGKILL; start() again reuses
// the same data directory, so a test can kill and restart the server.
// Link the CMake target `server_test_support`.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <httplib.h>
#include <netinet/in.h>
#include <picojson.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace graz::testing {

struct ServerOptions {
    std::string store = "sqlite";
    std::string postgres;  // connection string when store is "postgres"
    std::string apiKey = "TestApiKey000016";
    // Cheap password hashing so tests stay fast, and rate limits that every
    // client on 127.0.0.1 can share; production uses the defaults.
    std::vector<std::string> extraArgs = {
        "--argon2-ops",           "1",      "--argon2-mem-kib",     "8",
        "--accounts-per-address", "100000", "--stores-per-account", "100000",
        "--stores-per-address",   "100000"};
};

class ServerProcess {
  public:
    explicit ServerProcess(ServerOptions options = {}) : options_(std::move(options)) {
        char pattern[] = "/tmp/graz-server-test-XXXXXX";
        if (char* made = mkdtemp(pattern)) dir_ = made;
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;
    ~ServerProcess() {
        if (pid_ > 0) kill();
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }

    bool start() {
        if (dir_.empty() || pid_ > 0) return false;
        std::filesystem::remove(portFile());
        std::vector<std::string> args = {GRAZ_SERVER_BINARY, "--port",    "0",
                                         "--port-file",      portFile(),  "--api-key",
                                         options_.apiKey,    "--store",   options_.store,
                                         "--sqlite-path",    sqlitePath()};
        if (!options_.postgres.empty()) {
            args.push_back("--postgres");
            args.push_back(options_.postgres);
        }
        args.insert(args.end(), options_.extraArgs.begin(), options_.extraArgs.end());
        std::vector<char*> argv;
        argv.reserve(args.size() + 1);
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, logPath().c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) {
            pid_ = -1;
            return false;
        }
        return waitUntilHealthy();
    }

    // SIGTERM and wait; true when the server exited by itself with status 0.
    bool stop() { return finish(SIGTERM); }
    // SIGKILL and wait, as a crash would.
    void kill() { finish(SIGKILL); }
    // A signal without waiting, then the wait: for what happens in between.
    void signal(int sig) const {
        if (pid_ > 0) ::kill(pid_, sig);
    }
    bool waitForExit() {
        if (pid_ <= 0) return false;
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    // Runs the admin command on this server's store; its exit status.
    int admin(const std::string& args) const {
        std::string command = std::string(GRAZ_ADMIN_BINARY) + " --sqlite-path " + sqlitePath() +
                              " " + args + " >/dev/null 2>&1";
        return std::system(command.c_str());
    }

    int port() const { return port_; }
    pid_t pid() const { return pid_; }
    const std::string& apiKey() const { return options_.apiKey; }
    const std::string& dataDir() const { return dir_; }
    std::string sqlitePath() const { return dir_ + "/server.db"; }
    std::string logPath() const { return dir_ + "/server.log"; }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    std::string logText() const {
        std::ifstream in(logPath());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

  private:
    std::string portFile() const { return dir_ + "/port"; }

    bool waitUntilHealthy() {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return false;
            }
            std::ifstream in(portFile());
            if (in >> port_) {
                httplib::Client c("127.0.0.1", port_);
                if (auto res = c.Get("/healthz"); res && res->status == 200) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        finish(SIGKILL);
        return false;
    }

    bool finish(int sig) {
        signal(sig);
        return waitForExit();
    }

    ServerOptions options_;
    std::string dir_;
    pid_t pid_ = -1;
    int port_ = 0;
};

struct Account {
    std::string userId, token;
};

using FormFields = std::vector<std::pair<std::string, std::string>>;

// Percent-encodes every byte but the unreserved ones, as the game does.
// A loopback port free at this moment (bound, read and closed again); 0 when
// none could be had.
inline int freeLoopbackPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

inline std::string formEncode(const FormFields& fields) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const auto& [key, value] : fields) {
        for (const std::string* part : {&key, &value}) {
            for (unsigned char c : *part) {
                if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
                    out.push_back(static_cast<char>(c));
                } else {
                    out.push_back('%');
                    out.push_back(kHex[c >> 4]);
                    out.push_back(kHex[c & 15]);
                }
            }
            out.push_back(part == &key ? '=' : '&');
        }
    }
    return out;
}

inline picojson::value parseJson(const std::string& text) {
    picojson::value v;
    picojson::parse(v, text);
    return v;
}

// A keep-alive client with the header lines the game sends.
class ApiClient {
  public:
    explicit ApiClient(const ServerProcess& server)
        : client_("127.0.0.1", server.port()), apiKey_(server.apiKey()) {
        client_.set_keep_alive(true);
        client_.set_tcp_nodelay(true);
        client_.set_read_timeout(30, 0);
    }

    httplib::Result get(const std::string& path, const Account* account) {
        return client_.Get(("/" + path).c_str(), headers(account));
    }
    httplib::Result post(const std::string& path, const Account* account,
                         const FormFields& fields) {
        return postRaw(path, account, formEncode(fields));
    }
    httplib::Result postRaw(const std::string& path, const Account* account,
                            const std::string& body) {
        return client_.Post(("/" + path).c_str(), headers(account), body,
                            "application/x-www-form-urlencoded");
    }

    std::optional<Account> createUser(const std::string& lang = "en") {
        auto res = post("account/user", nullptr, {{"lang", lang}});
        if (!res || res->status != 200) return std::nullopt;
        picojson::value user = parseJson(res->body).get("user");
        if (!user.get("user_id").is<std::string>() || !user.get("token").is<std::string>())
            return std::nullopt;
        return Account{user.get("user_id").get<std::string>(),
                       user.get("token").get<std::string>()};
    }

    void setApiKey(std::string key) { apiKey_ = std::move(key); }

  private:
    httplib::Headers headers(const Account* account) const {
        httplib::Headers h = {{"APIKEY", apiKey_}, {"APPID", "Grazmoor"}, {"OSTYPE", "0"}};
        if (account) {
            h.emplace("USERID", account->userId);
            h.emplace("TOKEN", account->token);
        }
        return h;
    }

    httplib::Client client_;
    std::string apiKey_;
};

}  // namespace graz::testing
