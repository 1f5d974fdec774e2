// Parses one request straight into an ApiRequest, bounding the head by lines
// as well as by bytes (Beast bounds only the bytes) and the body by bytes
// before any of it is kept.
#pragma once

#include <boost/beast/http/basic_parser.hpp>
#include <boost/beast/http/error.hpp>
#include <cctype>
#include <string>
#include <vector>

#include "ApiService.h"

namespace graz::server {

// Beast calls the overrides in message order: request line, header fields, then body. The first
// two fill request and forwardedFor, and both kinds of body data go through append. An override
// that sets its error code ends the parse, and the code reaches the handler of the pending read.
// Once parsing is done, the caller may move the results out.
class HttpRequestParser : public boost::beast::http::basic_parser<true> {
  public:
    HttpRequestParser(size_t maxHeadBytes, size_t maxHeadLines, size_t maxBodyBytes)
        : maxHeadLines_(maxHeadLines), maxBodyBytes_(maxBodyBytes) {
        header_limit(static_cast<std::uint32_t>(maxHeadBytes));
        body_limit(maxBodyBytes);
    }

    ApiRequest request;
    std::vector<std::string> forwardedFor;  // every X-Forwarded-For line, in order

  private:
    using error_code = boost::beast::error_code;
    using string_view = boost::beast::string_view;
    using field = boost::beast::http::field;

    void on_request_impl(boost::beast::http::verb, string_view method, string_view target, int,
                         error_code&) override {
        request.method.assign(method.data(), method.size());
        request.path.assign(target.data(), target.size());
    }

    // Never reached in a request parser, but the base class declares it pure virtual.
    void on_response_impl(int, string_view, int, error_code&) override {}

    void on_field_impl(field, string_view name, string_view value, error_code& ec) override {
        // With maxHeadLines 100, the 101st field fails. Repeated names count each time; the
        // request line does not.
        if (++lines_ > maxHeadLines_) {
            ec = boost::beast::http::error::header_limit;
            return;
        }
        std::string key(name.data(), name.size());
        // Header names ignore case, so lookups can rely on lower case. tolower is undefined for
        // negative values, hence the unsigned char.
        for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Every forwarding line is kept, while another repeated header keeps only its last value.
        if (key == "x-forwarded-for")
            forwardedFor.emplace_back(value.data(), value.size());
        else
            request.headers[key].assign(value.data(), value.size());
    }

    void on_header_impl(error_code&) override {}

    void on_body_init_impl(const boost::optional<std::uint64_t>& length, error_code&) override {
        // Absent for a chunked body. A length above body_limit has already failed, which bounds
        // this reservation.
        if (length) request.body.reserve(static_cast<size_t>(*length));
    }

    size_t on_body_impl(string_view body, error_code& ec) override { return append(body, ec); }

    void on_chunk_header_impl(std::uint64_t, string_view, error_code&) override {}

    size_t on_chunk_body_impl(std::uint64_t, string_view body, error_code& ec) override {
        return append(body, ec);
    }

    void on_finish_impl(error_code&) override {}

    size_t append(string_view body, error_code& ec) {
        // With a limit of 1000 and 900 bytes held, a piece of 101 is refused whole.
        if (request.body.size() + body.size() > maxBodyBytes_) {
            ec = boost::beast::http::error::body_limit;
            return 0;
        }
        request.body.append(body.data(), body.size());
        return body.size();
    }

    size_t maxHeadLines_, maxBodyBytes_;
    size_t lines_ = 0;
};

}  // namespace graz::server
