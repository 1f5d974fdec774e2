// The single entry point to the game's server.
//
// Knows every endpoint, keeps the account the server assigned (HxServerAccount:
// "USERID" and its token), and fills the local tables from the three lists
// the server keeps for the player (partner-app offers, invitations, presents).
// Requests whose outcome a screen shows answer to the caller's callback.
//
// Without a stored user id every operation but createUser sends nothing and
// never calls back. createUser with a stored id calls back at once with a
// null client and response.
#pragma once

#include <string>

#include "engine/platform/HttpClient.h"
#include "engine/scene/Node.h"

class HxAPIManager : public engine::Node {
  public:
    static HxAPIManager* sharedInstance();

    void createUser(engine::Ref* target, engine::HttpCallback callback);
    void getAppToApp();
    void postAppToApp(const std::string& toAppId, engine::Ref* target,
                      engine::HttpCallback callback);
    void getInvitation();
    void postInvitation(const std::string& targetUserId, bool isInput, engine::Ref* target,
                        engine::HttpCallback callback);
    void getPresent(engine::Ref* target, engine::HttpCallback callback);
    void getPresent();
    void postPresent(const std::string& presentId, engine::Ref* target,
                     engine::HttpCallback callback);
    void postAccountStore(const std::string& data, engine::Ref* target,
                          engine::HttpCallback callback);
    void postAccountRestore(const std::string& userId, const std::string& password,
                            engine::Ref* target, engine::HttpCallback callback);

    // Stores the account of an "account/user" or "account/data/restore" answer.
    void responseCreateUser(engine::HttpClient* client, engine::HttpResponse* response);
    void responseAppToApp(engine::HttpClient* client, engine::HttpResponse* response);
    void responseInvitation(engine::HttpClient* client, engine::HttpResponse* response);
    void responsePresent(engine::HttpClient* client, engine::HttpResponse* response);

  private:
    HxAPIManager() = default;
};
