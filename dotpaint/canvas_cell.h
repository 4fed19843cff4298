#pragma once

#include <Glimmra/usrGlimmra_accessible.h>

#include <QPoint>
#include <functional>

class usrGlimmra;

namespace dotpaint {

// The canvas as a screen reader offers it: of its 120 x 120 LEDs the one under the
// keyboard's frame, with its place and the colour it shows ("x 62, y 61, Rot 255 Grün 0
// Blau 0"). A table of every LED would be thousands of objects nobody reads.
class CanvasCell final : public glimmra::AccessibleCells {
public:
    CanvasCell(const usrGlimmra& canvas, std::function<QPoint()> cursor)
        : canvas_(canvas), cursor_(std::move(cursor)) {}
    int rowCount() const override;
    int columnCount() const override;
    bool hasCell(int row, int column) const override;
    QString cellName(int row, int column) const override;

private:
    const usrGlimmra& canvas_;
    std::function<QPoint()> cursor_;
};

// A colour as the canvas cell tells it: "Rot 255 Grün 0 Blau 0".
QString CanvasColorName(const usrGlimmra& canvas, int x, int y);

} // namespace dotpaint
