#pragma once

#include <nlohmann/json.hpp>

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <array>
#include <optional>

namespace DovrelCore {

// Every choice the user makes, kept and applied as one value.
struct Settings {
    static constexpr int defaultOverrideMinutes = 10;
    static constexpr int defaultTransferPenaltyPercent = 8;
    static constexpr std::array<int, 7> transferPenaltyChoices { 0, 5, 8, 15, 25, 50, 100 };

    bool locationOptIn = false;
    int manualOverrideMinutes = defaultOverrideMinutes;
    bool telemetryEnabled = true;
    bool automaticUpdates = true;
    bool launchAtLogin = false;
    bool showTrackInMenuBar = false;
    bool hasSeenFirstRunNotice = false;
    QString language = QStringLiteral("en");
    int transferPenaltyPercent = defaultTransferPenaltyPercent;

    Settings() = default;
    // Clamps transferPenaltyPercent to 0–100; later assignments to the fields are not clamped.
    Settings(bool locationOptIn, int manualOverrideMinutes, bool telemetryEnabled, bool automaticUpdates,
        bool launchAtLogin, bool showTrackInMenuBar, bool hasSeenFirstRunNotice, QString language,
        int transferPenaltyPercent);

    // The defaults, in the system language when it is exactly one of the supported codes, else English.
    static Settings firstRun(const QString &systemLanguage);

    nlohmann::ordered_json toJson() const;
    // Lenient: any missing or mistyped key keeps its default; only a non-object fails.
    static std::optional<Settings> fromJson(const nlohmann::ordered_json &json);

    bool operator==(const Settings &) const = default;

    // The stored pick of the active connection; manualUntil is absent for a pick by nearness.
    struct Activation {
        QUuid connectionID;
        std::optional<QDateTime> manualUntil;

        // A manual pick still running at the instant; it ends at manualUntil itself.
        bool isPinned(const QDateTime &at) const;

        // Instants are written as seconds since 2001-01-01 00:00:00 UTC.
        nlohmann::ordered_json toJson() const;
        static std::optional<Activation> fromJson(const nlohmann::ordered_json &json);

        bool operator==(const Activation &) const = default;
    };
};

} // namespace DovrelCore
