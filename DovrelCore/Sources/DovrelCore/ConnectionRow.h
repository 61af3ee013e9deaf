#pragma once

#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

namespace DovrelCore {

// One saved connection in the menu; its identity is its id.
struct ConnectionRow {
    QUuid id;
    QString label;
    bool isActive = false;
    std::optional<QUrl> sbbURL;

    bool operator==(const ConnectionRow &) const = default;
};

} // namespace DovrelCore
