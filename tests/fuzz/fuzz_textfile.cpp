// Any bytes as a text file for the ticker: at most the line limit of texts, none
// empty, none holding a line end, none longer than the length limit, and no more
// characters in all than the total.
#include "tickertape/text_file.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte picks the limits: the real ones, or small ones that the fuzzer
    // can reach with short inputs.
    const bool small = data[0] & 1;
    const int maxLines = small ? 1 + (data[0] >> 1) % 4 : tickertape::maxTextLines;
    const int maxLength = small ? 1 + (data[0] >> 3) % 8 : tickertape::maxTextLength;
    const qsizetype maxTotal = small ? 1 + (data[0] >> 6) * 5 : tickertape::maxTotalTextLength;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1),
                           static_cast<qsizetype>(size - 1));
    const tickertape::TextFileResult result =
        tickertape::readTextLines(bytes, maxLines, maxLength, maxTotal);
    if (!result.ok || result.lines.size() > maxLines) {
        std::abort();
    }
    qsizetype total = 0;
    for (const QString& line : result.lines) {
        if (line.isEmpty() || line.size() > maxLength || line.contains(u'\n') ||
            line.contains(u'\r')) {
            std::abort();
        }
        total += line.size();
    }
    if (total > maxTotal) {
        std::abort();
    }
    return 0;
}
