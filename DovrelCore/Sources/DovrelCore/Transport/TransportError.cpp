/*
 * Builds each failure case through a named factory and gives it an English description. The
 * constructor renders that description once into UTF-8 bytes, which what() then hands out, while
 * description() builds a fresh QString from the stored case.
 */
#include "DovrelCore/Transport/TransportError.h"

namespace DovrelCore {

namespace {

// Visitor for std::visit with one overload per case and no catch-all, so a new alternative in Case
// fails to compile until it gets a text here.
struct Describe {
    QString operator()(const TransportError::Http &c) const
    {
        return QStringLiteral("Timetable service returned HTTP %1.").arg(c.statusCode);
    }
    QString operator()(const TransportError::Network &c) const
    {
        return QStringLiteral("Could not reach the timetable service: ") + c.message;
    }
    QString operator()(const TransportError::MalformedResponse &c) const
    {
        return QStringLiteral("Could not read the timetable response: ") + c.message;
    }
    QString operator()(const TransportError::RateLimited &) const
    {
        return QStringLiteral("Timetable service is rate-limiting requests. Showing the last known result.");
    }
    QString operator()(const TransportError::Unauthorized &) const
    {
        return QStringLiteral("Timetable service rejected the API key.");
    }
    QString operator()(const TransportError::NoResults &) const
    {
        return QStringLiteral("No journeys found.");
    }
};

} // namespace

// caseValue must be initialised before whatText, because description() reads it.
TransportError::TransportError(Case value)
    : caseValue(std::move(value))
    , whatText(description().toUtf8())
{
}

TransportError TransportError::http(int statusCode)
{
    return TransportError(Http{statusCode});
}

TransportError TransportError::network(QString message)
{
    return TransportError(Network{std::move(message)});
}

TransportError TransportError::malformedResponse(QString message)
{
    return TransportError(MalformedResponse{std::move(message)});
}

TransportError TransportError::rateLimited()
{
    return TransportError(RateLimited{});
}

TransportError TransportError::unauthorized()
{
    return TransportError(Unauthorized{});
}

TransportError TransportError::noResults()
{
    return TransportError(NoResults{});
}

QString TransportError::description() const
{
    return std::visit(Describe{}, caseValue);
}

bool TransportError::prefersCachedResult() const
{
    // Unauthorized, malformed and no-results failures answer false; http(503) answers true.
    return is<Http>() || is<Network>() || is<RateLimited>();
}

const char *TransportError::what() const noexcept
{
    // The pointer refers to this object's own bytes, so it is valid only while the exception lives
    // unchanged.
    return whatText.constData();
}

} // namespace DovrelCore
