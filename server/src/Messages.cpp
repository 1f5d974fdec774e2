/*
 * Looks up the English or Japanese text for a Message by using the enum value as an index into a
 * constant table. The returned pointers refer to string literals, so callers never free them.
 */
#include "Messages.h"

namespace graz::server {
namespace {

struct Texts {
    const char* en;
    const char* ja;
};

// In the order of the enum.
const Texts kTexts[] = {
    {"This app may not use the server.", "このアプリからはサーバーを利用できません。"},
    {"Your account could not be confirmed. Please restart the game.",
     "アカウントを確認できませんでした。ゲームを再起動してください。"},
    {"The request was not understood.", "リクエストが正しくありません。"},
    {"Not found.", "見つかりません。"},
    {"This present does not exist.", "このプレゼントはありません。"},
    {"This offer is no longer available.", "このキャンペーンは終了しました。"},
    {"You cannot enter your own invitation ID.", "自分の招待IDは入力できません。"},
    {"No player has this invitation ID.", "この招待IDのプレイヤーはいません。"},
    {"You have already entered an invitation ID.", "招待IDはすでに入力済みです。"},
    {"This invitation reward does not exist.", "この招待報酬はありません。"},
    {"The save data is too large.", "セーブデータが大きすぎます。"},
    {"The request is too large.", "リクエストが大きすぎます。"},
    {"The save data is not valid.", "セーブデータが正しくありません。"},
    {"The ID or password is wrong.", "IDまたはパスワードが違います。"},
    {"This password has expired. Please save the data again on your old device.",
     "パスワードの有効期限が切れています。元の端末でもう一度データを保存してください。"},
    {"Too many attempts. Please try again later.",
     "試行回数が多すぎます。しばらくしてからもう一度お試しください。"},
    {"The server is busy. Please try again in a moment.",
     "サーバーが混み合っています。しばらくしてからもう一度お試しください。"},
    {"A server error occurred. Please try again later.",
     "サーバーでエラーが発生しました。しばらくしてからもう一度お試しください。"},
};

// Catches an entry added to only one of the enum and the table, as long as ServerError stays the
// last enumerator. It cannot notice two texts in swapped order.
static_assert(sizeof kTexts / sizeof kTexts[0] == static_cast<size_t>(Message::ServerError) + 1);

}  // namespace

const char* messageText(Message m, const std::string& lang) {
    const Texts& t = kTexts[static_cast<size_t>(m)];
    // rfind with position 0 tests only the start: "ja" and "ja-JP" match, while "JA", "en" and an
    // empty code get English.
    return lang.rfind("ja", 0) == 0 ? t.ja : t.en;
}

}  // namespace graz::server
