#pragma once

#include "Glimmra/LedFrame.h"

#include <array>

namespace glimmra {

// mapFrame() with its table of levels worked out once, for a stream that maps every
// frame the same way; a mapping that changes nothing hands the frame on as it is.
class FrameMapper {
public:
    explicit FrameMapper(const LedMapping& mapping = {});
    QByteArray map(const QByteArray& rgb, int columns, int rows) const;

private:
    LedMapping mapping_;
    std::array<char, 256> level_{};
    bool identity_ = true;
};

} // namespace glimmra
