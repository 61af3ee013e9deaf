#pragma once

#include <QString>

namespace TestSupport {

// A unified diff of two texts, line by line; empty when they are equal.
QString unifiedDiff(const QString &expected, const QString &actual,
                    const QString &expectedName = QStringLiteral("expected"),
                    const QString &actualName = QStringLiteral("actual"));

} // namespace TestSupport
