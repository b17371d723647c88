#pragma once

#include <QDateTime>

// Today's date and the time of day, for what the windows stamp with them.
// Tests fix the time through this seam.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

// The computer's local date and time.
class SystemClock final : public Clock
{
public:
    QDateTime now() const override;
};
