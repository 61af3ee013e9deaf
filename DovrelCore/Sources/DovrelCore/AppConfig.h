#pragma once

#include "DovrelCore/InfoDictionary.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>

#include <exception>
#include <optional>
#include <variant>

namespace DovrelCore {

// The application's fixed configuration, read once at start.
struct AppConfig {
    // The configuration keys; rawValue() is each key's name in the Info dictionary.
    enum class Key { ojpAPIKey, telemetryAppID, ojpEndpoint };

    class ConfigError : public std::exception {
    public:
        struct Missing {
            Key key;
            bool operator==(const Missing &) const = default;
        };
        struct MalformedURL {
            Key key;
            QString value;
            bool operator==(const MalformedURL &) const = default;
        };
        using Case = std::variant<Missing, MalformedURL>;

        explicit ConfigError(Case value);

        static ConfigError missing(Key key);
        static ConfigError malformedURL(Key key, QString value);

        const Case &value() const { return caseValue; }

        template<typename C>
        bool is() const
        {
            return std::holds_alternative<C>(caseValue);
        }

        QString description() const;
        const char *what() const noexcept override;

        bool operator==(const ConfigError &other) const { return caseValue == other.caseValue; }

    private:
        Case caseValue;
        QByteArray whatText;
    };

    QUrl ojpEndpoint;
    QString ojpAPIKey;
    std::optional<QString> telemetryAppID;

    bool operator==(const AppConfig &) const = default;

    // Every key, in declaration order.
    static QList<Key> allKeys();
    static QString rawValue(Key key);
    // Exact, case-sensitive match of an Info-dictionary name.
    static std::optional<Key> keyFromRawValue(const QString &name);

    static const QUrl &productionOJPEndpoint();

    // Throws ConfigError.
    static AppConfig make(const QHash<QString, QString> &dictionary);
    // Reads every key's text from the Info dictionary, then as above. Throws ConfigError.
    static AppConfig make(const InfoDictionary &bundle);
    // Whether the Info dictionary sets up the timetable service at all: an API key or an
    // endpoint that is not blank. Without either there is no configuration to fault.
    static bool isPresent(const InfoDictionary &bundle);
};

using ConfigError = AppConfig::ConfigError;

} // namespace DovrelCore
