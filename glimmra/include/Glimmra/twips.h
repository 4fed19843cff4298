#pragma once

#include <Glimmra/glimmra_export.h>

/// @file twips.h
/// Twips, the unit of the widget's Left(), Top(), Width() and Height().

namespace glimmra {

/// Twips in one logical pixel: 1440 twips an inch at 96 logical dots an inch. Qt scales
/// logical pixels on dense screens.
inline constexpr int twipsPerPixel = 15;

/// The whole logical pixels nearest to a length in twips; 0 for a value that is not a
/// finite number, and never beyond a million pixels either way.
GLIMMRA_EXPORT int toPixels(double twips);
/// A length in logical pixels in twips.
GLIMMRA_EXPORT double toTwips(int pixels);

} // namespace glimmra
