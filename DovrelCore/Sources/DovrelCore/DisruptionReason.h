#pragma once

#include <QString>

#include <variant>

namespace DovrelCore {

// Why a trip is disrupted, as one note for the user.
class DisruptionReason {
public:
    struct Cancelled {
        QString line;
        bool operator==(const Cancelled &) const = default;
    };
    struct Unplanned {
        QString line;
        bool operator==(const Unplanned &) const = default;
    };
    struct PlatformChange {
        QString stop;
        QString from;
        QString to;
        bool operator==(const PlatformChange &) const = default;
    };
    struct Advisory {
        QString text;
        bool operator==(const Advisory &) const = default;
    };
    using Value = std::variant<Cancelled, Unplanned, PlatformChange, Advisory>;

    DisruptionReason(Cancelled reason);
    DisruptionReason(Unplanned reason);
    DisruptionReason(PlatformChange reason);
    DisruptionReason(Advisory reason);

    static DisruptionReason cancelled(const QString &line);
    static DisruptionReason unplanned(const QString &line);
    static DisruptionReason platformChange(const QString &stop, const QString &from, const QString &to);
    static DisruptionReason advisory(const QString &text);

    const Value &value() const;

    // The note in German for "de", French for "fr" and English otherwise.
    QString text(const QString &language) const;
    QString text() const;
    // A track change is worth knowing but does not break the trip.
    bool isSevere() const;

    bool operator==(const DisruptionReason &) const = default;

private:
    Value reasonValue;
};

} // namespace DovrelCore
