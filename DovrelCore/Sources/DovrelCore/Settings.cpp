/*
 * Converts the user's settings and the stored active pick to and from JSON. Reading settings
 * starts from the defaults and overwrites only fields whose value is usable, so an incomplete
 * object still gives a full set. An activation is stricter: a bad id or instant rejects it as a
 * whole. The transfer penalty is clamped both in the full constructor and when read from JSON.
 */
#include "DovrelCore/Settings.h"

#include "DovrelCore/JsonSupport.h"
#include "DovrelCore/Strings.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace DovrelCore {

using namespace JsonSupport;

namespace {

constexpr qint64 referenceDateMSecs = 978'307'200'000; // 2001-01-01 00:00:00 UTC
// Far beyond any real pick, yet well inside what QDateTime and the millisecond arithmetic hold.
constexpr double largestReferenceSeconds = 1e13;

// Clamps in 64 bits, before the cast, so that a huge number from JSON becomes 100; cast first,
// 4294967301 would turn into 5.
int clampedPercent(qint64 percent)
{
    return int(std::clamp<qint64>(percent, 0, 100));
}

std::optional<bool> booleanField(const Json &object, const char *key)
{
    const auto found = object.find(key);
    // The numbers 0 and 1 and the quoted text "true" are not booleans and count as missing.
    if (found == object.end() || !found->is_boolean())
        return std::nullopt;
    return found->get<bool>();
}

// Integers, including integral floating-point forms such as 10.0.
std::optional<qint64> integerField(const Json &object, const char *key)
{
    const auto found = object.find(key);
    if (found == object.end())
        return std::nullopt;
    // Has to come before the next test, because is_number_integer is also true for unsigned
    // numbers, and a value above the signed maximum would wrap to a negative one.
    if (found->is_number_unsigned()) {
        const auto value = found->get<quint64>();
        if (value > quint64(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(value);
    }
    if (found->is_number_integer())
        return found->get<qint64>();
    if (found->is_number_float()) {
        const double value = found->get<double>();
        // 10.0 passes and 10.5 does not. The limit stays below 2^63, about 9.22e18, since casting
        // a double beyond the range of qint64 is undefined; infinity and NaN are refused too.
        if (std::trunc(value) != value || std::abs(value) >= 9e18)
            return std::nullopt;
        return qint64(value);
    }
    return std::nullopt;
}

template<typename T>
void takeIfPresent(T &field, const std::optional<T> &value)
{
    if (value)
        field = *value;
}

Json referenceSeconds(const QDateTime &instant)
{
    const qint64 msecs = instant.toMSecsSinceEpoch() - referenceDateMSecs;
    // Whole seconds are written as an integer, others with a fraction: 2000 ms after the reference
    // date gives 2, and 1500 ms gives 1.5. Instants before 2001 become negative.
    if (msecs % 1000 == 0)
        return msecs / 1000;
    return double(msecs) / 1000.0;
}

std::optional<QDateTime> instantFromReferenceSeconds(double seconds)
{
    // The negated comparison also refuses NaN, for which a plain "greater than" would be false. At
    // the limit, 1e13 seconds are 1e16 ms, which qint64 holds with room for the reference offset.
    if (!(std::abs(seconds) <= largestReferenceSeconds))
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(referenceDateMSecs + std::llround(seconds * 1000.0), Qt::UTC);
}

} // namespace

Settings::Settings(bool locationOptIn, int manualOverrideMinutes, bool telemetryEnabled, bool automaticUpdates,
    bool launchAtLogin, bool showTrackInMenuBar, bool hasSeenFirstRunNotice, QString language,
    int transferPenaltyPercent)
    : locationOptIn(locationOptIn)
    , manualOverrideMinutes(manualOverrideMinutes)
    , telemetryEnabled(telemetryEnabled)
    , automaticUpdates(automaticUpdates)
    , launchAtLogin(launchAtLogin)
    , showTrackInMenuBar(showTrackInMenuBar)
    , hasSeenFirstRunNotice(hasSeenFirstRunNotice)
    , language(std::move(language))
    , transferPenaltyPercent(clampedPercent(transferPenaltyPercent))
{
}

Settings Settings::firstRun(const QString &systemLanguage)
{
    Settings settings;
    if (Strings::supported().contains(systemLanguage))
        settings.language = systemLanguage;
    return settings;
}

Json Settings::toJson() const
{
    Json json = Json::object();
    json["locationOptIn"] = locationOptIn;
    json["manualOverrideMinutes"] = manualOverrideMinutes;
    json["telemetryEnabled"] = telemetryEnabled;
    json["automaticUpdates"] = automaticUpdates;
    json["launchAtLogin"] = launchAtLogin;
    json["showTrackInMenuBar"] = showTrackInMenuBar;
    json["hasSeenFirstRunNotice"] = hasSeenFirstRunNotice;
    json["language"] = text(language);
    json["transferPenaltyPercent"] = transferPenaltyPercent;
    return json;
}

std::optional<Settings> Settings::fromJson(const Json &json)
{
    if (!json.is_object())
        return std::nullopt;
    Settings settings;
    takeIfPresent(settings.locationOptIn, booleanField(json, "locationOptIn"));
    const auto minutes = integerField(json, "manualOverrideMinutes");
    // A number outside the int range is ignored and the default of 10 minutes stays, whereas the
    // penalty below is clamped.
    if (minutes && *minutes >= std::numeric_limits<int>::min() && *minutes <= std::numeric_limits<int>::max())
        settings.manualOverrideMinutes = int(*minutes);
    takeIfPresent(settings.telemetryEnabled, booleanField(json, "telemetryEnabled"));
    takeIfPresent(settings.automaticUpdates, booleanField(json, "automaticUpdates"));
    takeIfPresent(settings.launchAtLogin, booleanField(json, "launchAtLogin"));
    takeIfPresent(settings.showTrackInMenuBar, booleanField(json, "showTrackInMenuBar"));
    takeIfPresent(settings.hasSeenFirstRunNotice, booleanField(json, "hasSeenFirstRunNotice"));
    takeIfPresent(settings.language, textField(json, "language"));
    if (const auto percent = integerField(json, "transferPenaltyPercent"))
        settings.transferPenaltyPercent = clampedPercent(*percent);
    return settings;
}

bool Settings::Activation::isPinned(const QDateTime &at) const
{
    // With manualUntil at 12:50:00, a time of 12:49:59 is pinned and 12:50:00 is not; without
    // manualUntil nothing is pinned.
    return manualUntil && at < *manualUntil;
}

Json Settings::Activation::toJson() const
{
    Json json = Json::object();
    json["connectionID"] = text(uuidText(connectionID));
    // A pick without an end leaves the key out instead of writing null.
    if (manualUntil)
        json["manualUntil"] = referenceSeconds(*manualUntil);
    return json;
}

std::optional<Settings::Activation> Settings::Activation::fromJson(const Json &json)
{
    if (!json.is_object())
        return std::nullopt;
    const auto idText = textField(json, "connectionID");
    const auto id = idText ? uuidFromText(*idText) : std::nullopt;
    const auto until = optionalNumberField(json, "manualUntil");
    // valid and value are separate: a field can be acceptable and still hold no number, which
    // means a pick without an end.
    if (!id || !until.valid)
        return std::nullopt;
    Activation activation { *id, std::nullopt };
    if (until.value) {
        activation.manualUntil = instantFromReferenceSeconds(*until.value);
        // Rejects the whole pick, because dropping only the instant would turn a manual pick into
        // one by nearness.
        if (!activation.manualUntil)
            return std::nullopt;
    }
    return activation;
}

} // namespace DovrelCore
