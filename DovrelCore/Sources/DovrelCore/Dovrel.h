#pragma once

#include <QString>

// Product constants.
namespace DovrelCore::Dovrel {

inline const QString name = QStringLiteral("Dovrel");
// The project's version, as the build sets it.
extern const QString version;

// The data-source credit in English.
const QString &attribution();
// The data-source credit in the given language.
QString attribution(const QString &language);

} // namespace DovrelCore::Dovrel
