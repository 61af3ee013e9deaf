#pragma once

#include "TestSupport/LocalHttpServer.h"

#include <nlohmann/json.hpp>

// The signals posted so far, all requests' arrays joined in order.
inline nlohmann::json postedSignals(const TestSupport::LocalHttpServer &server)
{
    nlohmann::json all = nlohmann::json::array();
    for (const TestSupport::ReceivedRequest &request : server.requests())
        for (const auto &entry : nlohmann::json::parse(request.body.toStdString()))
            all.push_back(entry);
    return all;
}
