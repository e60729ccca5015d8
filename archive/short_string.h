#pragma once

// A counted 8-bit string of fixed capacity: one length byte, then Capacity
// character bytes of which only the first `length` are significant.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

template <std::size_t Capacity> struct ShortString
{
    static_assert(Capacity <= 255);
    static constexpr std::size_t kCapacity = Capacity;
    static constexpr std::size_t kSize = Capacity + 1; // bytes on disk

    std::uint8_t length = 0;
    std::array<std::uint8_t, Capacity> chars{};

    // Keeps the first Capacity bytes; the bytes after the new length keep their
    // old values, as on disk.
    void assign(std::string_view text)
    {
        const std::size_t n = std::min(text.size(), Capacity);
        std::copy_n(reinterpret_cast<const std::uint8_t*>(text.data()), n, chars.begin());
        length = static_cast<std::uint8_t>(n);
    }
    std::string str() const { return std::string(reinterpret_cast<const char*>(chars.data()), length); }
    bool empty() const { return length == 0; }
};
