#pragma once

#include "DovrelCore/Connection.h"
#include "DovrelCore/ConnectionCard.h"
#include "DovrelCore/ConnectionRow.h"
#include "DovrelCore/MenuBarTitle.h"
#include "DovrelCore/Trip.h"
#include "DovrelCore/TripChoice.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace DovrelCore {

// Everything the menu-bar item and its panel show, as plain values.
struct MenuState {
    MenuBarTitle title;
    std::optional<ConnectionCard> card;
    QList<ConnectionRow> rows;
    std::optional<QString> notice;
    bool isStale = false;

    bool isEmpty() const { return rows.isEmpty(); }

    // Builds the menu in one pass; equal arguments always give an equal state. Every time
    // shown is written "HH:mm" in timeZone.
    static MenuState make(const QList<Connection> &connections, const std::optional<Connection> &active,
                          const QList<Trip> &trips, const QDateTime &now, const QTimeZone &timeZone,
                          const QString &language, const std::optional<QString> &notice, bool isStale,
                          bool showTrackInMenuBar, const TripPreferences &preferences);

    bool operator==(const MenuState &) const = default;
};

} // namespace DovrelCore
