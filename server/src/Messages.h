// The "detail" texts of refused requests, in the account's language.
#pragma once

#include <string>

namespace graz::server {

enum class Message {
    BadApiKey,
    NotSignedIn,
    BadRequest,
    NotFound,
    PresentNotFound,
    OfferNotFound,
    InvitationOwnId,
    InvitationUnknown,
    InvitationAlreadyEntered,
    InvitationRewardNotFound,
    SaveTooLarge,
    BodyTooLarge,
    SaveInvalid,
    WrongPassword,
    PasswordExpired,
    TooManyAttempts,
    Busy,
    ServerError,
};

// Japanese for a language code starting with "ja", English otherwise.
const char* messageText(Message m, const std::string& lang);

}  // namespace graz::server
