/*
 * Defines the exception type that carries one of six failure cases in a variant, with a payload
 * where the case has one. Callers create it through the factories and tell cases apart with is()
 * or value(), and code that knows only std::exception still gets a text from what().
 */
#pragma once

#include <QByteArray>
#include <QString>

#include <exception>
#include <variant>

namespace DovrelCore {

// A failure reported about the timetable service. The descriptions are fixed
// English texts whatever language the user chose.
class TransportError : public std::exception {
public:
    struct Http {
        int statusCode;
        bool operator==(const Http &) const = default;
    };
    struct Network {
        QString message;
        bool operator==(const Network &) const = default;
    };
    struct MalformedResponse {
        QString message;
        bool operator==(const MalformedResponse &) const = default;
    };
    // Cases without data still need operator==, because comparing the variants requires it of
    // every alternative.
    struct RateLimited {
        bool operator==(const RateLimited &) const = default;
    };
    struct Unauthorized {
        bool operator==(const Unauthorized &) const = default;
    };
    struct NoResults {
        bool operator==(const NoResults &) const = default;
    };
    using Case = std::variant<Http, Network, MalformedResponse, RateLimited, Unauthorized, NoResults>;

    explicit TransportError(Case value);

    static TransportError http(int statusCode);
    static TransportError network(QString message);
    static TransportError malformedResponse(QString message);
    static TransportError rateLimited();
    static TransportError unauthorized();
    static TransportError noResults();

    const Case &value() const { return caseValue; }

    // C must be one of the alternatives of Case; another type does not compile.
    template<typename C>
    bool is() const
    {
        return std::holds_alternative<C>(caseValue);
    }

    QString description() const;
    // The failures after which older trips are a better answer than none.
    bool prefersCachedResult() const;

    const char *what() const noexcept override;

    // The payload counts too: http(500) differs from http(503). whatText is derived from the case
    // and needs no comparison.
    bool operator==(const TransportError &other) const { return caseValue == other.caseValue; }

private:
    // Must stay declared before whatText: members are initialised in declaration order.
    Case caseValue;
    QByteArray whatText;
};

} // namespace DovrelCore
