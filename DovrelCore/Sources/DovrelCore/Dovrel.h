#pragma once

#include <QString>

// Product constants.
namespace DovrelCore::Dovrel {

inline const QString name = QStringLiteral("Dovrel");
inline const QString version = QStringLiteral("0.3.2");

// The data-source credit in English.
const QString &attribution();
// The data-source credit in the given language.
QString attribution(const QString &language);

} // namespace DovrelCore::Dovrel
