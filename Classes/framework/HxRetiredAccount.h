// The old device after a data takeover: the server retired this install's
// token when the account moved on, so every signed-in request is refused.
//
// isRetiredAnswer() recognises that refusal: status 401 with the server's
// {"detail": ...} object, to any request but the restore (whose 401 means a
// wrong ID or password). Once seen, a restore's 401 counts too while the
// same token is stored, since a retired token is refused before the
// password is looked at. offerNewAccount() tells the player that the data
// now lives on another device and offers a new account here: the local
// progress stays, only USERID and TOKEN are replaced.
#pragma once

#include <functional>

#include "engine/platform/HttpClient.h"
#include "engine/scene/Scene.h"

class HxRetiredAccount {
  public:
    static bool isRetiredAnswer(engine::HttpResponse* response);

    // An OK / CANCEL alert over `layer`. OK asks the server for a new
    // account and shows the outcome; `after` runs once the player has
    // answered the last alert (or at once when the layer has left the scene).
    static void offerNewAccount(engine::Layer* layer, const std::function<void()>& after);
};
