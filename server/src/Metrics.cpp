#include "Metrics.h"

#include <cstdio>

namespace graz::server {
namespace {

// Fixed labels only, so that made-up paths cannot grow the output.
constexpr std::string_view kEndpointNames[] = {
    "account/user",         "app/present", "app/invitation", "app/app2app", "account/data/store",
    "account/data/restore", "healthz",     "readyz",         "metrics",     "other"};
// The order must match the indexes that methodIndex() returns.
constexpr std::string_view kMethodNames[] = {"GET", "POST", "other"};

std::atomic<std::uint64_t> gStoreErrors{0};

// Drops the query and one leading slash, so "/app/present?x=1" gives index 1. The loop leaves out
// the last name, "other", which is the result for whatever did not match.
size_t endpointIndex(std::string_view path) {
    path = path.substr(0, path.find('?'));
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    for (size_t i = 0; i + 1 < std::size(kEndpointNames); ++i)
        if (path == kEndpointNames[i]) return i;
    return std::size(kEndpointNames) - 1;
}

size_t methodIndex(std::string_view method) {
    return method == "GET" ? 0 : method == "POST" ? 1 : 2;
}

// %g keeps six significant digits, so bounds print as short as "0.0005", while large sums are
// rounded.
std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

}  // namespace

void countStoreError() {
    ++gStoreErrors;
}

std::uint64_t storeErrors() {
    return gStoreErrors.load();
}

void Metrics::countRequest(std::string_view path, std::string_view method, int status,
                           double seconds) {
    size_t e = endpointIndex(path);
    // Status 200 lands in slot 100. A status outside 100 to 599 is left out of this counter but
    // still enters the latency figures below.
    if (status >= kFirstStatus && status < kFirstStatus + kStatuses)
        ++requests_[e][methodIndex(method)][static_cast<size_t>(status - kFirstStatus)];
    // Bounds are inclusive: 0.005 s and 0.003 s both go to the 0.005 bucket, and 20 s passes every
    // bound and ends in the extra last one.
    size_t bucket = 0;
    while (bucket < kBuckets.size() && seconds > kBuckets[bucket]) ++bucket;
    ++latency_[e].buckets[bucket];
    latency_[e].microseconds += static_cast<std::uint64_t>(seconds * 1e6);
}

std::string Metrics::render() const {
    std::string out =
        "# HELP grazmoor_http_requests_total Requests answered, by endpoint, method and status.\n"
        "# TYPE grazmoor_http_requests_total counter\n";
    for (size_t e = 0; e < kEndpoints; ++e)
        for (size_t m = 0; m < kMethods; ++m)
            for (int s = 0; s < kStatuses; ++s)
                if (std::uint64_t n = requests_[e][m][static_cast<size_t>(s)].load())
                    out += "grazmoor_http_requests_total{endpoint=\"" +
                           std::string(kEndpointNames[e]) + "\",method=\"" +
                           std::string(kMethodNames[m]) + "\",status=\"" +
                           std::to_string(s + kFirstStatus) + "\"} " + std::to_string(n) + "\n";

    out +=
        "# HELP grazmoor_http_request_duration_seconds Time from a request's first byte to its "
        "answer.\n"
        "# TYPE grazmoor_http_request_duration_seconds histogram\n";
    for (size_t e = 0; e < kEndpoints; ++e) {
        std::string label = "endpoint=\"" + std::string(kEndpointNames[e]) + "\"";
        std::uint64_t cumulative = 0;
        for (size_t b = 0; b <= kBuckets.size(); ++b) {
            cumulative += latency_[e].buckets[b].load();
            std::string le = b < kBuckets.size() ? number(kBuckets[b]) : "+Inf";
            out.append("grazmoor_http_request_duration_seconds_bucket{")
                .append(label)
                .append(",le=\"")
                .append(le)
                .append("\"} ")
                .append(std::to_string(cumulative))
                .append("\n");
        }
        out += "grazmoor_http_request_duration_seconds_sum{" + label + "} " +
               number(static_cast<double>(latency_[e].microseconds.load()) / 1e6) + "\n";
        out += "grazmoor_http_request_duration_seconds_count{" + label + "} " +
               std::to_string(cumulative) + "\n";
    }

    out +=
        "# HELP grazmoor_store_errors_total Store queries or transactions that failed.\n"
        "# TYPE grazmoor_store_errors_total counter\n"
        "grazmoor_store_errors_total " +
        std::to_string(storeErrors()) + "\n";
    out +=
        "# HELP grazmoor_http_open_connections Connections open now.\n"
        "# TYPE grazmoor_http_open_connections gauge\n"
        "grazmoor_http_open_connections " +
        std::to_string(openConnections_.load()) + "\n";
    out +=
        "# HELP grazmoor_http_refused_connections_total Connections refused beyond "
        "max_connections.\n"
        "# TYPE grazmoor_http_refused_connections_total counter\n"
        "grazmoor_http_refused_connections_total " +
        std::to_string(refusedConnections_.load()) + "\n";
    out +=
        "# HELP grazmoor_http_refused_per_address_total Connections refused beyond "
        "max_connections_per_address.\n"
        "# TYPE grazmoor_http_refused_per_address_total counter\n"
        "grazmoor_http_refused_per_address_total " +
        std::to_string(refusedPerAddress_.load()) + "\n";
    return out;
}

}  // namespace graz::server
