#pragma once

#include "glimmra_stream_export.h"

#include <QByteArray>

class usrGlimmra;

/// @file LedFrame.h
/// The LEDs of a widget as a frame of RGB values, and its order on a real matrix.

namespace glimmra {

/// How the LEDs of a real matrix are chained, row after row.
enum class LedLayout {
    /// Every row runs the same way.
    Rows,
    /// Every other row runs back (a snake), as strips folded at each end are wired.
    Serpentine,
};

/// The corner where a real matrix's chain starts; its first row runs from there.
enum class LedOrigin {
    TopLeft,    ///< The first LED at the top left.
    TopRight,   ///< The first LED at the top right.
    BottomLeft, ///< The first LED at the bottom left.
    BottomRight ///< The first LED at the bottom right.
};

/// How a frame is laid out and dimmed for a real matrix.
struct LedMapping {
    /// Rows in the same direction, or serpentine. Default LedLayout::Rows.
    LedLayout layout = LedLayout::Rows;
    /// The corner of the first LED. Default LedOrigin::TopLeft.
    LedOrigin origin = LedOrigin::TopLeft;
    /// The brightness in percent, 0 to 100, applied to each channel. Default 100.
    int brightness = 100;
    /// The gamma applied to each channel before the brightness; 1 leaves the values
    /// as they are. Values below 0.1 count as 0.1, above 5 as 5. Default 1.
    double gamma = 1.0;
};

/// The LEDs of @p widget as RGB bytes, three a LED, row by row from the top-left LED:
/// a lit LED gives its lit inside colour (usrGlimmra::LedHighBackColor()), an unlit one
/// its own inside colour or else the unlit one (usrGlimmra::GetLedBackColor()), a
/// hidden one black. System colours are taken from the application's palette.
GLIMMRA_STREAM_EXPORT QByteArray captureFrame(const usrGlimmra& widget);

/// The frame @p rgb of @p columns by @p rows LEDs (row by row from the top-left, as
/// captureFrame() gives it) in the order of a real matrix's chain, with gamma and
/// brightness applied. A frame whose size is not columns × rows × 3 bytes gives an
/// empty one.
GLIMMRA_STREAM_EXPORT QByteArray mapFrame(const QByteArray& rgb, int columns, int rows,
                                          const LedMapping& mapping);

} // namespace glimmra
