#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Reads numbers and texts off a fuzzer's bytes; past the end everything is zero.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool done() const { return pos_ >= size_; }
    std::uint8_t u8() { return pos_ < size_ ? data_[pos_++] : 0; }
    std::uint32_t u32() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            v = (v << 8) | u8();
        }
        return v;
    }
    std::int32_t i32() {
        // Mostly small numbers near the grid, sometimes the extremes.
        const std::uint8_t kind = u8();
        switch (kind % 4) {
        case 0:
            return static_cast<std::int8_t>(u8());
        case 1:
            return static_cast<std::int16_t>((u8() << 8) | u8());
        default: {
            const std::uint32_t v = u32();
            std::int32_t s;
            std::memcpy(&s, &v, sizeof s);
            return s;
        }
        }
    }
    QString text() {
        const int length = u8();
        QString out;
        for (int i = 0; i < length && !done(); ++i) {
            out.append(QChar(static_cast<char16_t>((u8() << 8) | u8())));
        }
        return out;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};
