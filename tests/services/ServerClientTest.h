// The game's API client against a real server process on loopback: each test
// gets its own server (SQLite in a temporary folder) and starts as a fresh
// install; newInstall() switches to a second install with its own files.
// Other fixtures add the server to theirs with ServerClientTestOn<Fixture>.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ClientTestSupport.h"
#include "DataKeeper.h"
#include "GameController.h"
#include "GameSession.h"
#include "ServerProcess.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "framework/HxAPIManager.h"
#include "framework/HxServerAccount.h"

// `Session` is GameSession or a fixture derived from it (the settings
// menu's, for one).
template <class Session>
class ServerClientTestOn : public Session {
  protected:
    ServerClientTestOn() {
        this->host.recordCrypto = false;
        if (!server.start()) return;
        this->useServer(server.baseUrl(), server.apiKey());
        started = true;
    }

    void SetUp() override {
        ASSERT_TRUE(started) << server.logText();
        Session::SetUp();
        newInstall("a");
    }

    // Switches to a fresh install in its own folder (the other keeps its
    // files), or back to one made before.
    void newInstall(const std::string& name) {
        auto dir = this->driver->writableDir() / name;
        std::filesystem::create_directories(dir);
        useInstall(dir.string());
        ASSERT_TRUE(GameController::sharedInstance()->initData());
        DataKeeper::getInstance()->fetch();
    }
    void useInstall(const std::string& dir) {
        engine::FileUtils::getInstance().setWritablePath(dir);
        engine::UserDefault::getInstance().reload();
        DataKeeper::getInstance()->fetch();
    }

    static engine::HttpCallback into(Answer& answer) { return answerInto(answer); }
    void wait(const Answer& answer) {
        ASSERT_TRUE(this->driver->waitFor([&] { return answer.done; }))
            << "no answer from the server";
    }
    // Creates this install's account and stores it.
    std::string signUp() {
        Answer answer;
        api().createUser(nullptr, into(answer));
        wait(answer);
        api().responseCreateUser(nullptr, answer.response.get());
        return HxServerAccount::getUserId();
    }
    void refreshPresents() {
        Answer answer;
        api().getPresent(nullptr, into(answer));
        wait(answer);
        api().responsePresent(nullptr, answer.response.get());
    }
    // Waits until every request sent so far has been answered: the client
    // performs them one at a time in order.
    void drainRequests() {
        Answer last;
        api().getPresent(nullptr, into(last));
        wait(last);
    }
    static HxAPIManager& api() { return *HxAPIManager::sharedInstance(); }

    graz::testing::ServerProcess server;
    bool started = false;
};

using ServerClientTest = ServerClientTestOn<GameSession>;
