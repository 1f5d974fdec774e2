#include "HttpRequestParser.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace graz::server {
namespace {

namespace http = boost::beast::http;

// Headers the API reads one value of: two different ones could mean one
// thing to a proxy and another here.
constexpr std::array<std::string_view, 4> kSingleValued = {"apikey", "appid", "userid", "token"};

std::string lowerCase(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The codings of a Transfer-Encoding list in order, empty elements left out.
std::vector<std::string> codings(std::string_view list) {
    std::vector<std::string> out;
    while (true) {
        size_t comma = list.find(',');
        std::string_view item = trimmed(list.substr(0, comma));
        if (!item.empty()) out.push_back(lowerCase(item));
        if (comma == std::string_view::npos) return out;
        list.remove_prefix(comma + 1);
    }
}

bool isRegNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) ||
           std::string_view("-._~!$&'()*+,;=%").find(c) != std::string_view::npos;
}

}  // namespace

bool isValidHost(std::string_view value) {
    std::string_view host = value, port;
    if (!value.empty() && value.front() == '[') {  // an IPv6 literal
        size_t close = value.find(']');
        if (close == std::string_view::npos) return false;
        host = value.substr(1, close - 1);
        std::string_view rest = value.substr(close + 1);
        if (!rest.empty() && rest.front() != ':') return false;
        if (!rest.empty()) port = rest.substr(1);
        if (host.empty() || !std::all_of(host.begin(), host.end(), [](char c) {
                return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
            }))
            return false;
    } else {
        if (size_t colon = value.find(':'); colon != std::string_view::npos) {
            host = value.substr(0, colon);
            port = value.substr(colon + 1);
        }
        if (!std::all_of(host.begin(), host.end(), isRegNameChar)) return false;
    }
    return port.size() <= 5 && std::all_of(port.begin(), port.end(), [](char c) {
               return std::isdigit(static_cast<unsigned char>(c));
           });
}

void HttpRequestParser::refuse(int status, error_code& ec) {
    refusal = status;
    ec = http::error::bad_value;
}

void HttpRequestParser::on_request_impl(http::verb, string_view method, string_view target,
                                        int version, error_code&) {
    request.method.assign(method.data(), method.size());
    request.path.assign(target.data(), target.size());
    version_ = version;
}

void HttpRequestParser::on_field_impl(field, string_view name, string_view value, error_code& ec) {
    if (++lines_ > maxHeadLines_) {
        ec = http::error::header_limit;
        return;
    }
    std::string key = lowerCase(std::string_view(name.data(), name.size()));
    std::string text(value.data(), value.size());
    if (key == "x-forwarded-for") return forwardedFor.push_back(std::move(text));
    if (key == "host") ++hosts_;
    if (key == "transfer-encoding") {
        transferEncoding_.append(transferEncoding_.empty() ? "" : ",").append(text);
        return;
    }
    bool once = std::find(kSingleValued.begin(), kSingleValued.end(), key) != kSingleValued.end();
    // Beast lets a tab through, which no key, id or token holds.
    if (once && std::any_of(text.begin(), text.end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
        }))
        return refuse(400, ec);
    auto [it, added] = request.headers.try_emplace(key, text);
    if (added) return;
    if (once && it->second != text) return refuse(400, ec);
    it->second = std::move(text);
}

void HttpRequestParser::on_header_impl(error_code& ec) {
    if (version_ >= 11 && hosts_ != 1) return refuse(400, ec);
    if (auto host = request.headers.find("host");
        host != request.headers.end() && !isValidHost(host->second))
        return refuse(400, ec);
    if (transferEncoding_.empty()) return;
    // Without a final chunked the body's end cannot be found; a coding before
    // it would have to be undone, which this server does not do.
    std::vector<std::string> list = codings(transferEncoding_);
    if (list.empty() || list.back() != "chunked" || version_ < 11) return refuse(400, ec);
    if (list.size() > 1) return refuse(501, ec);
}

size_t HttpRequestParser::append(string_view body, error_code& ec) {
    if (request.body.size() + body.size() > maxBodyBytes_) {
        ec = http::error::body_limit;
        return 0;
    }
    // The budget pays for the string's capacity, which is what it holds.
    std::string& kept = request.body;
    size_t needed = kept.size() + body.size();
    if (needed > kept.capacity()) {
        size_t grown = std::max(needed, std::min(kept.capacity() * 2, maxBodyBytes_));
        if (!bodyBytes.grow(budget_, grown - kept.capacity())) {
            refuse(503, ec);
            return 0;
        }
        kept.reserve(grown);
    }
    kept.append(body.data(), body.size());
    return body.size();
}

}  // namespace graz::server
