#pragma once

#include "DovrelCore/CardNote.h"
#include "DovrelCore/CardRow.h"

#include <QList>
#include <QUrl>

#include <optional>

namespace DovrelCore {

// The card of the recommended trip.
struct ConnectionCard {
    QList<CardRow> rows;
    int transfers = 0;
    std::optional<QUrl> sbbURL;
    QList<CardNote> notes;

    bool operator==(const ConnectionCard &) const = default;
};

} // namespace DovrelCore
