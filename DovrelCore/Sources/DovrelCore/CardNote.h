#pragma once

#include <QHashFunctions>
#include <QString>

namespace DovrelCore {

// A note under the trip card; its identity is its text.
struct CardNote {
    enum class Emphasis { severe, warning, info };

    QString text;
    Emphasis emphasis = Emphasis::info;

    QString id() const { return text; }
    bool isSevere() const { return emphasis == Emphasis::severe; }

    bool operator==(const CardNote &) const = default;
};

inline size_t qHash(CardNote::Emphasis emphasis, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(emphasis), seed);
}

} // namespace DovrelCore
