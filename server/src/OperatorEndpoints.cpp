#include "OperatorEndpoints.h"

#include "Secrets.h"

namespace graz::server {
namespace {

std::string pathOnly(const std::string& target) {
    return target.substr(0, target.find('?'));
}

ApiResponse status(int code, const char* text) {
    ApiResponse r(code, std::string("{\"status\":\"") + text + "\"}");
    if (code == 503) r.retryAfter = 1;
    return r;
}

bool bearerIs(const ApiRequest& r, const std::string& key) {
    static const std::string kPrefix = "Bearer ";
    auto it = r.headers.find("authorization");
    return it != r.headers.end() && it->second.rfind(kPrefix, 0) == 0 &&
           constantTimeEquals(std::string_view(it->second).substr(kPrefix.size()), key);
}

}  // namespace

std::optional<ApiResponse> operatorAnswer(const ApiRequest& request, const OperatorState& state) {
    if (request.method != "GET" && request.method != "HEAD") return std::nullopt;
    std::string path = pathOnly(request.path);
    const std::string& lang = state.settings.defaultLang;
    if (path == "/healthz") return status(200, "ok");
    if (path == "/readyz") {
        if (state.stopping) return status(503, "stopping");
        return state.storeAnswers() ? status(200, "ready") : status(503, "store not answering");
    }
    if (path != "/metrics") return std::nullopt;
    if (state.settings.metricsKey.empty()) return ApiService::refusal(404, Message::NotFound, lang);
    if (!bearerIs(request, state.settings.metricsKey))
        return ApiService::refusal(403, Message::BadApiKey, lang);
    return ApiResponse(200, state.metrics.render());
}

const char* answerContentType(const std::string& path, int status) {
    return status == 200 && path == "/metrics" ? "text/plain; version=0.0.4; charset=utf-8"
                                               : "application/json; charset=utf-8";
}

}  // namespace graz::server
