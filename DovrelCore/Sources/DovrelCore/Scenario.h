#pragma once

#include "DovrelCore/Connection.h"
#include "DovrelCore/Coordinate.h"
#include "DovrelCore/MenuState.h"
#include "DovrelCore/Station.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The example stops, positions and connections, and the golden scenarios: named runs of
// fixture trips through the menu model whose renderings are compared with expected texts.
namespace DovrelCore::Scenario {

struct StationPair {
    Station origin;
    Station destination;

    bool operator==(const StationPair &) const = default;
};

struct Golden {
    QString name;
    // The scenario folder or file prefix of the fixtures.
    QString fixture;
    // ISO 8601 with "Z".
    QString now;
    QString language;
    std::optional<Coordinate> position;
    std::optional<int> pinnedIndex;
    int transferPenaltyPercent = 8;

    QDateTime nowInstant() const;

    bool operator==(const Golden &) const = default;
};

const Station &defaultOrigin();
const Station &defaultDestination();
const StationPair &secondConnection();
const Coordinate &atWollishofen();
const Coordinate &atBern();

// Wollishofen → St. Gallen and Bern → Zürich HB, with fixed ids ...0001 and ...0002.
const QList<Connection> &defaultConnections();

const QList<Golden> &golden();
// The golden scenario of that name, if any.
std::optional<Golden> goldenNamed(const QString &name);

// The menu for the fixture trips of `scenario`; never fails: a failing fixture gives no
// trips and a notice. Without connections the default ones are used. With a position or a
// pinned index a fresh in-memory store decides the active connection; a pinned index must
// lie within the connection list.
QCoro::Task<MenuState> menuState(QString fixtures, QString scenario, QDateTime now,
                                 std::optional<QList<Connection>> connections, int activeIndex, QString language,
                                 bool showTrackInMenuBar, std::optional<Coordinate> position,
                                 std::optional<int> pinnedIndex, int transferPenaltyPercent);

// menuState for one golden scenario, over the default connections with the first active and
// the track not shown.
QCoro::Task<MenuState> menuState(QString fixtures, Golden golden);

} // namespace DovrelCore::Scenario
