/*
 * Builds the configuration from Info dictionary texts and reports what is wrong with them as
 * ConfigError. The InfoDictionary overload of make() collects the texts under their rawValue()
 * names and passes them to the hash overload, which trims them, checks the endpoint and then
 * requires the API key. Blank values count as absent throughout.
 */
#include "DovrelCore/AppConfig.h"

#include "DovrelCore/SecureEndpoint.h"

namespace DovrelCore {

using namespace Qt::Literals::StringLiterals;

namespace {

std::optional<QString> trimmedValue(const QHash<QString, QString> &dictionary, AppConfig::Key key)
{
    const auto found = dictionary.find(AppConfig::rawValue(key));
    if (found == dictionary.end())
        return std::nullopt;
    auto trimmed = found->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

// An absent or blank endpoint falls back to production; one that is present but unusable throws
// instead of falling back.
QUrl endpoint(const QHash<QString, QString> &dictionary, const QString &apiKey)
{
    const auto text = trimmedValue(dictionary, AppConfig::Key::ojpEndpoint);
    if (!text)
        return AppConfig::productionOJPEndpoint();
    const QUrl url(*text, QUrl::StrictMode);
    // QUrl accepts relative text such as "ojp20" as valid, hence the separate scheme and host
    // checks.
    if (url.isValid() && !url.scheme().isEmpty() && !url.host().isEmpty() && SecureEndpoint::isAllowed(url))
        return url;
    // A key pasted into the endpoint must not reach an error text that may be shown or logged.
    auto shown = *text;
    // With the key "abc", "abc/x" is shown as "<OJPAPIKey>/x". The guard matters because replacing
    // an empty string would insert the placeholder around each character.
    if (!apiKey.isEmpty())
        shown.replace(apiKey, u"<"_s + AppConfig::rawValue(AppConfig::Key::ojpAPIKey) + u">"_s);
    throw AppConfig::ConfigError::malformedURL(AppConfig::Key::ojpEndpoint, shown);
}

} // namespace

// description() reads caseValue, so caseValue must stay declared before whatText in the class.
// Storing the text lets what() return a pointer that lasts as long as the error.
AppConfig::ConfigError::ConfigError(Case value)
    : caseValue(std::move(value))
    , whatText(description().toUtf8())
{
}

AppConfig::ConfigError AppConfig::ConfigError::missing(Key key)
{
    return ConfigError(Missing{key});
}

AppConfig::ConfigError AppConfig::ConfigError::malformedURL(Key key, QString value)
{
    return ConfigError(MalformedURL{key, std::move(value)});
}

QString AppConfig::ConfigError::description() const
{
    if (const auto *missing = std::get_if<Missing>(&caseValue)) {
        return u"Missing configuration value '"_s + rawValue(missing->key)
            + u"'. Copy config/Info.example.conf to ~/.config/dovrel/Info.conf and fill it in."_s;
    }
    const auto &malformed = std::get<MalformedURL>(caseValue);
    return u"Configuration value '"_s + rawValue(malformed.key) + u"' is not a valid URL: "_s + malformed.value;
}

const char *AppConfig::ConfigError::what() const noexcept
{
    return whatText.constData();
}

QList<AppConfig::Key> AppConfig::allKeys()
{
    // make() and keyFromRawValue() walk this list, so a key left out of it would be neither read
    // nor recognised.
    return {Key::ojpAPIKey, Key::telemetryAppID, Key::ojpEndpoint};
}

QString AppConfig::rawValue(Key key)
{
    switch (key) {
    case Key::ojpAPIKey:
        return u"OJPAPIKey"_s;
    case Key::telemetryAppID:
        // The name in the dictionary differs from the enumerator's.
        return u"AnalyticsAppID"_s;
    case Key::ojpEndpoint:
        return u"OJPEndpoint"_s;
    }
    Q_UNREACHABLE();
}

std::optional<AppConfig::Key> AppConfig::keyFromRawValue(const QString &name)
{
    for (const auto key : allKeys()) {
        if (rawValue(key) == name)
            return key;
    }
    return std::nullopt;
}

const QUrl &AppConfig::productionOJPEndpoint()
{
    static const QUrl url(u"https://api.opentransportdata.swiss/ojp20"_s);
    return url;
}

AppConfig AppConfig::make(const QHash<QString, QString> &dictionary)
{
    const auto telemetryAppID = trimmedValue(dictionary, Key::telemetryAppID);
    const auto apiKey = trimmedValue(dictionary, Key::ojpAPIKey);
    // Checked before the missing key is reported, so when both are wrong the endpoint error is the
    // one thrown.
    const auto ojpEndpoint = endpoint(dictionary, apiKey.value_or(QString()));
    if (!apiKey)
        throw ConfigError::missing(Key::ojpAPIKey);
    return AppConfig{ojpEndpoint, *apiKey, telemetryAppID};
}

bool AppConfig::isPresent(const InfoDictionary &bundle)
{
    // The telemetry ID is left out: alone it does not make a configuration present.
    for (const auto key : {Key::ojpAPIKey, Key::ojpEndpoint}) {
        if (!bundle.value(rawValue(key)).value_or(QString()).trimmed().isEmpty())
            return true;
    }
    return false;
}

AppConfig AppConfig::make(const InfoDictionary &bundle)
{
    QHash<QString, QString> dictionary;
    for (const auto key : allKeys()) {
        if (const auto text = bundle.value(rawValue(key)))
            dictionary.insert(rawValue(key), *text);
    }
    return make(dictionary);
}

} // namespace DovrelCore
