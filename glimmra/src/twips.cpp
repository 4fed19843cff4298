#include <Glimmra/twips.h>

#include <algorithm>
#include <cmath>

namespace glimmra {

int toPixels(double twips) {
    if (!std::isfinite(twips)) {
        return 0;
    }
    const double px = std::round(twips / twipsPerPixel);
    return static_cast<int>(std::clamp(px, -1.0e6, 1.0e6));
}

double toTwips(int pixels) {
    return static_cast<double>(pixels) * twipsPerPixel;
}

} // namespace glimmra
