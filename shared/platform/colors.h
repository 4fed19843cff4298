#pragma once

#include <Glimmra/color.h>

namespace platform {

// The colour values and their conversions belong to the widget's library; the suite
// reaches them under the platform names as before.
using glimmra::buttonFaceColor;
using glimmra::Color;
using glimmra::fromQColor;
using glimmra::rgb;
using glimmra::systemColorFlag;
using glimmra::toQColor;

// The fixed 16-colour table the clocks step through with F2 to F6.
Color paletteColor(int index);

} // namespace platform
