#pragma once

#include <QString>
#include <cstdint>

class QTimer;

namespace platform {
class Clock;
}

namespace clockfx {

inline const QString bannerText = QStringLiteral("Press F1 to F7!");

// What the effects need of the LED widget.
class Display {
public:
    virtual ~Display() = default;
    virtual void PrintText(int x, int y, const QString& text) = 0;
    virtual int Columns() const = 0;
};

// The clock tick with its blinking colons, the digit roll and the banner. The three
// timers are the window's; the effects switch them as the modes require.
class Effects {
public:
    Effects(Display& display, const platform::Clock& clock, QTimer& timer1, QTimer& timer2,
            QTimer& timer3);

    // Every 250 ms: takes over a new second, blinks the colons, starts the roll.
    void ClockTick();
    // Every 50 ms while a change rolls: old characters up and out, new ones in.
    void RollTick();
    // Every 10 ms while the banner runs.
    void BannerTick();
    // A key other than F1..F7 or a mouse press.
    void StartBanner();

    const QString& latestTime() const { return latestTime_; }
    const QString& shownTime() const { return shownTime_; }
    std::int16_t bannerX() const { return bannerX_; }
    std::int16_t rollStep() const { return rollStep_; }

private:
    void printChanged(int row, const QString& source);

    Display& display_;
    const platform::Clock& clock_;
    QTimer& timer1_;
    QTimer& timer2_;
    QTimer& timer3_;

    QString latestTime_;
    QString shownTime_;
    std::int16_t bannerX_ = 0;
    // The banner's width in LEDs, counted once rather than on every 10 ms tick.
    const int bannerWidth_;
    std::int16_t rollStep_ = 0;
};

} // namespace clockfx
