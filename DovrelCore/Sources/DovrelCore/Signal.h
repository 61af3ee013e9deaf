/*
 * Defines the usage counts that can be reported and the coarse values they carry. Plain ints and a
 * language string are reduced to enum cases, and the rawValue() overloads give a string for each
 * enum. A Signal wraps exactly one kind of event in a variant, which name() and payload() present
 * as text.
 */
#pragma once

#include "DovrelCore/RawValue.h"
#include "DovrelCore/SettingName.h"

#include <QMap>
#include <QString>

#include <variant>

namespace DovrelCore {

// Coarse buckets: usage counts carry these, never exact numbers.
enum class ConnectionBucket { none, one, two, few, many };
enum class RequestBucket { none, light, normal, heavy, veryHeavy };
enum class MinutesBucket { five, ten, twenty, thirty, sixty, other };
enum class PenaltyBucket { none, five, eight, fifteen, twentyFive, fifty, hundred, other };
enum class LanguageTag { en, de, fr, other };

ConnectionBucket connectionBucket(int count);
RequestBucket requestBucket(int count);
MinutesBucket minutesBucket(int minutes);
PenaltyBucket penaltyBucket(int percent);
LanguageTag languageTag(const QString &language);

QString rawValue(ConnectionBucket bucket);
QString rawValue(RequestBucket bucket);
QString rawValue(MinutesBucket bucket);
QString rawValue(PenaltyBucket bucket);
QString rawValue(LanguageTag tag);

// A specialisation has to be declared before allCases is first used with its enum, so these stand
// in the header beside the enums.
template<>
QList<ConnectionBucket> allCases<ConnectionBucket>();
template<>
QList<RequestBucket> allCases<RequestBucket>();
template<>
QList<MinutesBucket> allCases<MinutesBucket>();
template<>
QList<PenaltyBucket> allCases<PenaltyBucket>();
template<>
QList<LanguageTag> allCases<LanguageTag>();

// One anonymous usage count: a fixed name and text parameters.
class Signal {
public:
    // Amounts appear here as buckets, the rest as flags or a language tag, so no field can hold an
    // exact count or free text.
    struct DailyHeartbeat {
        ConnectionBucket connections;
        RequestBucket requests;
        LanguageTag language;
        MinutesBucket overrideMinutes;
        bool launchAtLogin;
        bool showsTrack;
        bool automaticUpdates;
        PenaltyBucket transferPenalty;
        bool operator==(const DailyHeartbeat &) const = default;
    };
    // Tells which setting changed; there is no field for its new value.
    struct SettingChanged {
        SettingName setting;
        bool operator==(const SettingChanged &) const = default;
    };
    // Without fields, the variant alternative alone says what happened, and any two values compare
    // equal.
    struct AppLaunched {
        bool operator==(const AppLaunched &) const = default;
    };
    struct MenuOpened {
        bool operator==(const MenuOpened &) const = default;
    };
    struct SettingsOpened {
        bool operator==(const SettingsOpened &) const = default;
    };
    struct OjpRateLimited {
        bool operator==(const OjpRateLimited &) const = default;
    };
    using Case = std::variant<DailyHeartbeat, SettingChanged, AppLaunched, MenuOpened, SettingsOpened, OjpRateLimited>;

    explicit Signal(Case value);

    static Signal dailyHeartbeat(DailyHeartbeat heartbeat);
    static Signal settingChanged(SettingName setting);
    static Signal appLaunched();
    static Signal menuOpened();
    static Signal settingsOpened();
    static Signal ojpRateLimited();

    // "com.ashvarne", the prefix of every name.
    static QString namespaceName();

    // The reference points into this Signal and must not outlive it.
    const Case &value() const { return caseValue; }
    QString name() const;
    QMap<QString, QString> payload() const;

    // Equal means the same alternative with equal fields.
    bool operator==(const Signal &) const = default;

private:
    Case caseValue;
};

} // namespace DovrelCore
