#include "HttpServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include <cctype>

#include "Log.h"

namespace graz::server {
namespace {

constexpr int kKeepAliveRequests = 10000;
constexpr int kReadTimeoutSeconds = 10;

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

void send(httplib::Response& res, const ApiResponse& answer) {
    res.status = answer.status;
    res.set_content(answer.body, "application/json; charset=utf-8");
    if (answer.retryAfter > 0) res.set_header("Retry-After", std::to_string(answer.retryAfter));
}

}  // namespace

HttpServer::HttpServer(const Settings& settings, ApiService& api)
    : settings_(settings), api_(api), server_(std::make_unique<httplib::Server>()) {
    size_t threads = static_cast<size_t>(settings.threads);
    server_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    server_->set_payload_max_length(static_cast<size_t>(settings.maxBodyBytes));
    server_->set_tcp_nodelay(true);  // else small answers wait for delayed ACKs
    server_->set_keep_alive_max_count(kKeepAliveRequests);
    server_->set_keep_alive_timeout(static_cast<time_t>(settings.keepAliveSeconds));
    server_->set_read_timeout(kReadTimeoutSeconds, 0);

    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
        ApiRequest request{req.method, req.path, {}, req.body, req.remote_addr};
        for (const auto& [name, value] : req.headers) request.headers[lower(name)] = value;
        send(res, api_.handle(request));
    };
    server_->Get(".*", handler);
    server_->Post(".*", handler);

    // Refusals made by the library itself (oversized body, unknown method)
    // get a "detail" too.
    server_->set_error_handler(httplib::Server::HandlerWithResponse(
        [this](const httplib::Request&, httplib::Response& res) {
            if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
            bool tooLarge = res.status == 413;
            int status = tooLarge ? 413 : (res.status == 400 ? 400 : 404);
            send(res, ApiService::refusal(
                          status,
                          tooLarge ? Message::BodyTooLarge
                                   : (status == 400 ? Message::BadRequest : Message::NotFound),
                          settings_.defaultLang));
            return httplib::Server::HandlerResponse::Handled;
        }));
    server_->set_exception_handler(
        [this](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
            send(res, ApiService::refusal(500, Message::ServerError, settings_.defaultLang));
        });

    if (settings.accessLog) {
        server_->set_logger([](const httplib::Request& req, const httplib::Response& res) {
            logLine("access %s %s %d %zu %s", req.method.c_str(), req.path.c_str(), res.status,
                    res.body.size(), req.remote_addr.c_str());
        });
    }
}

HttpServer::~HttpServer() = default;

int HttpServer::bind() {
    int listenSocket = -1;
    server_->set_socket_options([&listenSocket](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        listenSocket = sock;
    });
    int port = settings_.port == 0 ? server_->bind_to_any_port(settings_.listenAddress.c_str())
                                   : (server_->bind_to_port(settings_.listenAddress.c_str(),
                                                            static_cast<int>(settings_.port))
                                          ? static_cast<int>(settings_.port)
                                          : -1);
    if (port < 0) {
        logLine("cannot listen on %s:%lld", settings_.listenAddress.c_str(),
                static_cast<long long>(settings_.port));
        return -1;
    }
    // The library listens with a backlog of 5, which drops connections when
    // many clients connect at once; listening again only raises the backlog.
    if (listenSocket >= 0) ::listen(listenSocket, SOMAXCONN);
    return port;
}

bool HttpServer::run() {
    return server_->listen_after_bind();
}

void HttpServer::stop() {
    server_->stop();
}

}  // namespace graz::server
