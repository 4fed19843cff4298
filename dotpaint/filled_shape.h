#pragma once

#include "platform/colors.h"

#include <QWidget>

namespace dotpaint {

// A filled square: an opaque fill in one colour with an optional thin solid outline.
// It takes no mouse input, so the frame beneath answers with its tool tip.
class FilledShape : public QWidget {
    Q_OBJECT

public:
    FilledShape(platform::Color fill, bool outline, QWidget* parent = nullptr);

    platform::Color FillColor() const { return fill_; }
    void SetFillColor(platform::Color color);
    bool Outline() const { return outline_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    platform::Color fill_;
    bool outline_;
};

} // namespace dotpaint
