// Any bytes as a character-set file: a success saves and loads back to the same
// glyphs; a failure leaves the set as it was.
#include <Glimmra/charset.h>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    glimmra::Charset set = glimmra::Charset::builtin();
    set.setGlyph(65, {1, 2, 3, 4, 5, 6});
    const glimmra::Charset before = set;
    const glimmra::CharsetResult result = glimmra::Charset::parse(text, set);
    if (!result) {
        if (!(set == before) || result.error.isEmpty()) {
            std::abort();
        }
        return 0;
    }
    glimmra::Charset again;
    if (!glimmra::Charset::parse(set.serialize(), again) || !(again == set)) {
        std::abort();
    }
    return 0;
}
