#pragma once

#include "DovrelCore/Connection.h"

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <optional>

// Links into the rail operator's online timetable, with the stops and a Zurich date and time.
namespace DovrelCore::SBBDeepLink {

inline constexpr auto host = "www.sbb.ch";

std::optional<QUrl> url(const Connection &connection, const QDateTime &at, const QString &language);
std::optional<QUrl> url(const QString &from, const QString &to, const QDateTime &at, const QString &language);
// Only the stops; the operator's page fills in its own date and time.
std::optional<QUrl> searchURL(const QString &from, const QString &to, const QString &language);

} // namespace DovrelCore::SBBDeepLink
