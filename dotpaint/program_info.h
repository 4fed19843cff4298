#pragma once

#include "about/about_info.h"

namespace dotpaint {

// The title that captions the About dialog, message boxes and the input box.
QString programTitle();

// The About values; the icon is drawn at a few sizes.
about::AboutInfo aboutInfo();

} // namespace dotpaint
