#pragma once

#include <Glimmra/charset.h>

#include <QImage>

namespace charsettool {

inline constexpr int defaultSheetScale = 4;
inline constexpr int maxSheetScale = 32;

// The 256 glyphs, 16 to a row, drawn as LEDs by the suite's widget with its default
// look, `scale` pixels to an LED. Needs a QApplication (the offscreen platform will do).
QImage renderSheet(const glimmra::Charset& set, int scale);

} // namespace charsettool
