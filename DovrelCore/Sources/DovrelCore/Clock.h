#pragma once

#include <QDateTime>

namespace DovrelCore {

// The source of the current instant; instants are QDateTime values in UTC.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override;
};

class FixedClock final : public Clock {
public:
    explicit FixedClock(QDateTime now);
    QDateTime now() const override;

private:
    QDateTime fixedNow;
};

} // namespace DovrelCore
