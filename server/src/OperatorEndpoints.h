// What the front end answers itself, never through the store's pools:
// GET /healthz (the process is up), GET /readyz (it takes requests: not
// stopping, and the store answers) and GET /metrics. /metrics needs the
// metrics key as "Authorization: Bearer KEY"; without a metrics key it does
// not exist (404), as the API key ships inside every copy of the game and a
// proxy on the same host makes every client look local.
#pragma once

#include <functional>
#include <optional>

#include "ApiService.h"
#include "Metrics.h"
#include "Settings.h"

namespace graz::server {

struct OperatorState {
    const Settings& settings;
    const Metrics& metrics;
    bool stopping;
    const std::function<bool()>& storeAnswers;  // asked only for /readyz
};

// The answer for an operator's path; null for every other request.
std::optional<ApiResponse> operatorAnswer(const ApiRequest& request, const OperatorState& state);

// The content type of an answer to `path` with `status`.
const char* answerContentType(const std::string& path, int status);

}  // namespace graz::server
