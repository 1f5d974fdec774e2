// Waiting for answers of the engine's HTTP client in tests: callbacks arrive
// on the main thread in a later frame, so a test steps frames until they came.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "TestDriver.h"
#include "engine/platform/HttpClient.h"

// What a request's callback received.
struct Answer {
    bool done = false;
    bool succeeded = false;
    long status = 0;
    std::string body;
    engine::RefPtr<engine::HttpResponse> response;
};

inline engine::HttpCallback answerInto(Answer& answer) {
    return [&answer](engine::HttpClient*, engine::HttpResponse* r) {
        answer.done = true;
        answer.response = r;
        if (!r) return;
        answer.succeeded = r->isSucceed();
        answer.status = r->getResponseCode();
        answer.body = r->getResponseData();
    };
}
