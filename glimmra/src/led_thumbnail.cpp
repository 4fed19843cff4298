#include "led_thumbnail.h"

#include <algorithm>

namespace glimmra {

namespace {

// The colour a thumbnail pixel shows for the LEDs it covers; false: background.
bool thumbnailColour(const LedMatrix& leds, const LedLook& look, std::pair<int, int> xs,
                     std::pair<int, int> ys, Color& fill) {
    // Lit when any LED it covers is lit, so a thin line of text still shows.
    bool any = false;
    for (int y = ys.first; y <= ys.second; ++y) {
        for (int x = xs.first; x <= xs.second; ++x) {
            const Led& led = leds.at(x, y);
            if (!led.visible) {
                continue;
            }
            if (led.lit) {
                fill = look.highBack;
                return true;
            }
            if (!any) {
                any = true;
                fill = led.ownBack ? led.back : look.loBack;
            }
        }
    }
    return any;
}

} // namespace

void drawThumbnailPixels(const LedMatrix& leds, const LedLook& look, const LedLayout& layout,
                         QImage& target, const QRect& pixels, const QPoint& targetOrigin) {
    const QRect area = pixels & QRect(layout.columns.origin, layout.rows.origin,
                                      layout.columns.length, layout.rows.length);
    const QRgb background = glimmra::toQColor(look.backColor).rgb();
    // Pixels over the same LEDs share a colour: along one axis the LEDs may be thinned
    // into pixels while along the other one LED spans thousands of them, and each pixel
    // asking its LEDs again would cost their product.
    const QRgb* previous = nullptr;
    std::pair<int, int> previousYs{0, -1};
    const int from = area.left() - targetOrigin.x();
    const int to = area.right() + 1 - targetOrigin.x();
    for (int py = area.top(); py <= area.bottom(); ++py) {
        // The target is held detached: writing through constScanLine() does not copy it.
        auto* line = reinterpret_cast<QRgb*>(
            const_cast<uchar*>(target.constScanLine(py - targetOrigin.y())));
        const auto ys = layout.rows.ledsAt(py);
        if (previous != nullptr && ys == previousYs) {
            std::copy(previous + from, previous + to, line + from);
            continue;
        }
        std::pair<int, int> xs{0, -1};
        QRgb colour = background;
        for (int px = area.left(); px <= area.right(); ++px) {
            if (const auto here = layout.columns.ledsAt(px); here != xs) {
                xs = here;
                Color fill = 0;
                colour = thumbnailColour(leds, look, xs, ys, fill) ? glimmra::toQColor(fill).rgb()
                                                                   : background;
            }
            line[px - targetOrigin.x()] = colour;
        }
        previous = line;
        previousYs = ys;
    }
}

} // namespace glimmra
