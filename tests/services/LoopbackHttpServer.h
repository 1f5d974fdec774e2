// A small HTTP server on 127.0.0.1 for the client tests: fixed answers by
// path (GET and POST alike), a count of the requests each path received and
// the body of the last one.
//
//     LoopbackHttpServer server;
//     server.serve("/icon.png", pngBytes, "image/png");
//     downloader->downloadImageIfNotExist(server.url("/icon.png"), "icon.png");
//     EXPECT_EQ(server.hits("/icon.png"), 1);
//
// A path without an answer gets 404. Answers may be changed between requests.
#pragma once

#include <httplib.h>

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>

class LoopbackHttpServer {
  public:
    LoopbackHttpServer() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        auto answer = [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mutex_);
            ++hits_[req.path];
            lastBodies_[req.path] = req.body;
            auto it = answers_.find(req.path);
            if (it == answers_.end()) {
                res.status = 404;
                return;
            }
            res.status = it->second.status;
            res.set_content(it->second.body, it->second.contentType);
        };
        server_.Get(".*", answer);
        server_.Post(".*", answer);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackHttpServer() {
        server_.stop();
        thread_.join();
    }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    void serve(const std::string& path, std::string body,
               std::string contentType = "application/json", int status = 200) {
        std::lock_guard<std::mutex> lock(mutex_);
        answers_[path] = {std::move(body), std::move(contentType), status};
    }
    int hits(const std::string& path) const {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = hits_.find(path);
        return it == hits_.end() ? 0 : it->second;
    }
    // The body of the last request to `path`.
    std::string lastBody(const std::string& path) const {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = lastBodies_.find(path);
        return it == lastBodies_.end() ? "" : it->second;
    }
    int port() const { return port_; }
    // "http://127.0.0.1:PORT" followed by `path`.
    std::string url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

  private:
    struct Answer {
        std::string body, contentType;
        int status = 200;
    };

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::map<std::string, Answer> answers_;
    std::map<std::string, int> hits_;
    std::map<std::string, std::string> lastBodies_;
};
