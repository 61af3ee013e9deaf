/*
 * Holds one telemetry event as a variant and derives its name and its text payload by visiting it.
 * The bucket functions reduce counts, minutes, percentages and languages to a few groups, and the
 * heartbeat payload carries the texts of those groups. A text is found by using the enum value as
 * an index, while the way back from text to case walks allCases. Enum, text list and allCases
 * therefore have to be extended together, with the texts in enum order.
 */
#include "DovrelCore/Signal.h"

#include <QStringList>

namespace DovrelCore {

namespace {

// Finds the bucket whose text is exactly the number: 10 minutes become "10" and match
// MinutesBucket::ten, while 12 matches nothing and gives the fallback. Numbers are not rounded to
// a neighbouring bucket.
template<typename E>
E bucketForNumber(int number, E fallback)
{
    return fromRawValue<E>(QString::number(number)).value_or(fallback);
}

QString flag(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// One overload for each event and no catch-all, so an event added to the variant does not compile
// until it is named here.
struct Name {
    QString operator()(const Signal::DailyHeartbeat &) const { return QStringLiteral("daily.heartbeat"); }
    QString operator()(const Signal::SettingChanged &) const { return QStringLiteral("settings.changed"); }
    QString operator()(const Signal::AppLaunched &) const { return QStringLiteral("app.launched"); }
    QString operator()(const Signal::MenuOpened &) const { return QStringLiteral("menu.opened"); }
    QString operator()(const Signal::SettingsOpened &) const { return QStringLiteral("settings.opened"); }
    QString operator()(const Signal::OjpRateLimited &) const { return QStringLiteral("ojp.rate_limited"); }
};

struct Payload {
    QMap<QString, QString> operator()(const Signal::DailyHeartbeat &h) const
    {
        // QMap sorts by key, so the order of these entries has no effect on the result.
        return {
            {QStringLiteral("connectionCount"), rawValue(h.connections)},
            {QStringLiteral("requestCount"), rawValue(h.requests)},
            {QStringLiteral("language"), rawValue(h.language)},
            {QStringLiteral("overrideMinutes"), rawValue(h.overrideMinutes)},
            {QStringLiteral("launchAtLogin"), flag(h.launchAtLogin)},
            {QStringLiteral("showsTrack"), flag(h.showsTrack)},
            {QStringLiteral("automaticUpdates"), flag(h.automaticUpdates)},
            {QStringLiteral("transferPenalty"), rawValue(h.transferPenalty)},
        };
    }
    QMap<QString, QString> operator()(const Signal::SettingChanged &c) const
    {
        return {{QStringLiteral("setting"), rawValue(c.setting)}};
    }
    // Takes the events without data. The overloads above win for their own types, but a new event
    // with data would land here without an error and give an empty payload until it gets an
    // overload.
    template<typename WithoutPayload>
    QMap<QString, QString> operator()(const WithoutPayload &) const
    {
        return {};
    }
};

} // namespace

// Negative counts are treated as zero; 3 to 5 fall into few.
ConnectionBucket connectionBucket(int count)
{
    if (count <= 0)
        return ConnectionBucket::none;
    if (count == 1)
        return ConnectionBucket::one;
    if (count == 2)
        return ConnectionBucket::two;
    if (count <= 5)
        return ConnectionBucket::few;
    return ConnectionBucket::many;
}

// Each upper limit still belongs to its bucket: 10 is light and 11 normal, 30 is normal and 31
// heavy, and veryHeavy begins at 101.
RequestBucket requestBucket(int count)
{
    if (count < 1)
        return RequestBucket::none;
    if (count <= 10)
        return RequestBucket::light;
    if (count <= 30)
        return RequestBucket::normal;
    if (count <= 100)
        return RequestBucket::heavy;
    return RequestBucket::veryHeavy;
}

MinutesBucket minutesBucket(int minutes)
{
    return bucketForNumber(minutes, MinutesBucket::other);
}

// The named buckets match the values in Settings::transferPenaltyChoices, so a choice added there
// counts as other until it gets a bucket here.
PenaltyBucket penaltyBucket(int percent)
{
    return bucketForNumber(percent, PenaltyBucket::other);
}

LanguageTag languageTag(const QString &language)
{
    // Only letter case is evened out: "DE" gives de, but "de-CH" gives other, because the whole
    // text has to match.
    return fromRawValue<LanguageTag>(language.toLower()).value_or(LanguageTag::other);
}

QString rawValue(ConnectionBucket bucket)
{
    static const QStringList raws{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                  QStringLiteral("3-5"), QStringLiteral("6-10")};
    return raws.at(static_cast<qsizetype>(bucket));
}

QString rawValue(RequestBucket bucket)
{
    // These ranges repeat the limits in requestBucket and have to change with them.
    static const QStringList raws{QStringLiteral("0"), QStringLiteral("1-10"), QStringLiteral("11-30"),
                                  QStringLiteral("31-100"), QStringLiteral("100+")};
    return raws.at(static_cast<qsizetype>(bucket));
}

QString rawValue(MinutesBucket bucket)
{
    static const QStringList raws{QStringLiteral("5"),  QStringLiteral("10"), QStringLiteral("20"),
                                  QStringLiteral("30"), QStringLiteral("60"), QStringLiteral("other")};
    return raws.at(static_cast<qsizetype>(bucket));
}

QString rawValue(PenaltyBucket bucket)
{
    // The text "0" belongs to PenaltyBucket::none, a real choice of no penalty and not a missing
    // value.
    static const QStringList raws{QStringLiteral("0"),  QStringLiteral("5"),   QStringLiteral("8"),
                                  QStringLiteral("15"), QStringLiteral("25"),  QStringLiteral("50"),
                                  QStringLiteral("100"), QStringLiteral("other")};
    return raws.at(static_cast<qsizetype>(bucket));
}

QString rawValue(LanguageTag tag)
{
    static const QStringList raws{QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("fr"),
                                  QStringLiteral("other")};
    return raws.at(static_cast<qsizetype>(tag));
}

template<>
QList<ConnectionBucket> allCases<ConnectionBucket>()
{
    return {ConnectionBucket::none, ConnectionBucket::one, ConnectionBucket::two, ConnectionBucket::few,
            ConnectionBucket::many};
}

template<>
QList<RequestBucket> allCases<RequestBucket>()
{
    return {RequestBucket::none, RequestBucket::light, RequestBucket::normal, RequestBucket::heavy,
            RequestBucket::veryHeavy};
}

// minutesBucket searches this list, so a bucket left out here could not be chosen and its number
// would count as other.
template<>
QList<MinutesBucket> allCases<MinutesBucket>()
{
    return {MinutesBucket::five,   MinutesBucket::ten,   MinutesBucket::twenty,
            MinutesBucket::thirty, MinutesBucket::sixty, MinutesBucket::other};
}

template<>
QList<PenaltyBucket> allCases<PenaltyBucket>()
{
    return {PenaltyBucket::none,       PenaltyBucket::five,  PenaltyBucket::eight,   PenaltyBucket::fifteen,
            PenaltyBucket::twentyFive, PenaltyBucket::fifty, PenaltyBucket::hundred, PenaltyBucket::other};
}

template<>
QList<LanguageTag> allCases<LanguageTag>()
{
    return {LanguageTag::en, LanguageTag::de, LanguageTag::fr, LanguageTag::other};
}

// The factories below each pass in one event; the alternative held then decides both name and
// payload.
Signal::Signal(Case value)
    : caseValue(std::move(value))
{
}

Signal Signal::dailyHeartbeat(DailyHeartbeat heartbeat)
{
    return Signal(heartbeat);
}

Signal Signal::settingChanged(SettingName setting)
{
    return Signal(SettingChanged{setting});
}

Signal Signal::appLaunched()
{
    return Signal(AppLaunched{});
}

Signal Signal::menuOpened()
{
    return Signal(MenuOpened{});
}

Signal Signal::settingsOpened()
{
    return Signal(SettingsOpened{});
}

Signal Signal::ojpRateLimited()
{
    return Signal(OjpRateLimited{});
}

QString Signal::namespaceName()
{
    return QStringLiteral("com.ashvarne");
}

QString Signal::name() const
{
    // Joins the shared prefix and the event's own name with a dot, so menuOpened gives a text
    // ending in ".menu.opened".
    return namespaceName() + QLatin1Char('.') + std::visit(Name{}, caseValue);
}

QMap<QString, QString> Signal::payload() const
{
    // settingChanged(SettingName::updates), for example, gives the single entry "setting" =
    // "updates".
    return std::visit(Payload{}, caseValue);
}

} // namespace DovrelCore
