#include "clockfx/effects.h"

#include "clock/keyscheme.h"
#include "platform/clock.h"
#include "platform/codepage.h"

#include <QTimer>

namespace clockfx {

namespace {

constexpr int cellWidth = 6;
constexpr int timeLength = 8;
constexpr std::int16_t rollRows = 7;

// Character k (1-based) as the widget prints it, or the empty text past the end,
// which prints nothing.
QString characterAt(const QString& text, int k) {
    const QByteArray codes = platform::toCp1252(text);
    return k <= codes.size() ? platform::fromCp1252(codes.mid(k - 1, 1)) : QString();
}

} // namespace

Effects::Effects(Display& display, const platform::Clock& clock, QTimer& timer1, QTimer& timer2,
                 QTimer& timer3)
    : display_(display), clock_(clock), timer1_(timer1), timer2_(timer2), timer3_(timer3),
      bannerWidth_(cellWidth * static_cast<int>(platform::toCp1252(bannerText).size())) {}

void Effects::ClockTick() {
    const QString now = platform::timeText(clock_.now());
    if (now != latestTime_) {
        latestTime_ = now;
        display_.PrintText(12, 0, QStringLiteral(" "));
        display_.PrintText(30, 0, QStringLiteral(" "));
        clockkeys::switchOn(timer2_);
    } else {
        display_.PrintText(12, 0, QStringLiteral(":"));
        display_.PrintText(30, 0, QStringLiteral(":"));
    }
}

void Effects::printChanged(int row, const QString& source) {
    // Compared afresh each time, so that a second changing mid-roll joins the roll.
    for (int k = timeLength; k >= 1; --k) {
        if (characterAt(shownTime_, k) != characterAt(latestTime_, k)) {
            display_.PrintText((k - 1) * cellWidth, row, characterAt(source, k));
        }
    }
}

void Effects::RollTick() {
    if (shownTime_ == latestTime_) {
        return;
    }
    if (rollStep_ > 0) {
        --rollStep_;
        printChanged(rollStep_, latestTime_);
        if (rollStep_ == 0) {
            shownTime_ = latestTime_;
            timer2_.stop();
        }
    } else if (rollStep_ >= -(rollRows - 1)) {
        --rollStep_;
        printChanged(rollStep_, shownTime_);
        if (rollStep_ == -rollRows) {
            rollStep_ = rollRows;
        }
    }
}

void Effects::BannerTick() {
    if (timer1_.isActive()) {
        // The first tick of a banner, or a key restarted it: from the right edge.
        timer1_.stop();
        timer2_.stop();
        bannerX_ = static_cast<std::int16_t>(display_.Columns());
    }
    display_.PrintText(bannerX_, 0, bannerText);
    --bannerX_;
    if (bannerX_ < -bannerWidth_) {
        clockkeys::switchOn(timer1_);
        timer3_.stop();
        // Every character differs from the empty text, so the whole clock rolls back in.
        shownTime_.clear();
        latestTime_ = platform::timeText(clock_.now());
    }
}

void Effects::StartBanner() {
    clockkeys::switchOn(timer3_);
}

} // namespace clockfx
