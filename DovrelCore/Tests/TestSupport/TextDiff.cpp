/*
 * Compares two texts by the longest common subsequence of their lines and prints every line as
 * kept, added or removed, with no hunk headers and no unchanged lines left out.
 */
#include "TestSupport/TextDiff.h"

#include <QStringList>

#include <vector>

namespace TestSupport {

namespace {

struct Edit {
    QChar marker;
    QString line;
};

std::vector<Edit> lineEdits(const QStringList &a, const QStringList &b)
{
    const auto n = a.size();
    const auto m = b.size();
    // common[i][j] is the number of lines that a from i on and b from j on share in order. The
    // extra row and column stay 0 for an exhausted side, and filling runs backwards because each
    // cell needs its later neighbours.
    std::vector<std::vector<int>> common(n + 1, std::vector<int>(m + 1, 0));
    for (auto i = n - 1; i >= 0; --i) {
        for (auto j = m - 1; j >= 0; --j) {
            common[i][j] = a[i] == b[j] ? common[i + 1][j + 1] + 1
                                        : std::max(common[i + 1][j], common[i][j + 1]);
        }
    }
    std::vector<Edit> edits;
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < n || j < m) {
        // On a tie the added line comes first: "x, y" against "x, z" gives " x", "+z", "-y".
        // Testing i == n first keeps the lookup of row i + 1 inside the table.
        if (i < n && j < m && a[i] == b[j]) {
            edits.push_back({QLatin1Char(' '), a[i++]});
            ++j;
        } else if (j < m && (i == n || common[i][j + 1] >= common[i + 1][j])) {
            edits.push_back({QLatin1Char('+'), b[j++]});
        } else {
            edits.push_back({QLatin1Char('-'), a[i++]});
        }
    }
    return edits;
}

} // namespace

QString unifiedDiff(const QString &expected, const QString &actual,
                    const QString &expectedName, const QString &actualName)
{
    if (expected == actual)
        return {};
    QString diff = QStringLiteral("--- %1\n+++ %2\n").arg(expectedName, actualName);
    for (const auto &edit : lineEdits(expected.split(QLatin1Char('\n')), actual.split(QLatin1Char('\n'))))
        diff += edit.marker + edit.line + QLatin1Char('\n');
    return diff;
}

} // namespace TestSupport
