#pragma once
// Fields of the platform's buffers, of the driver's wire and of another
// process's memory are little-endian and need not be aligned, so they are
// read and written a byte at a time.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>

template <std::unsigned_integral T>
constexpr T ReadLittleEndian(const std::uint8_t* at)
{
    T value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        value = static_cast<T>(value | static_cast<T>(static_cast<T>(at[i]) << (8 * i)));
    return value;
}

template <std::unsigned_integral T>
constexpr T ReadLittleEndian(std::span<const std::uint8_t> in, std::size_t offset)
{
    return ReadLittleEndian<T>(in.subspan(offset, sizeof(T)).data());
}

template <std::unsigned_integral T>
constexpr void WriteLittleEndian(std::uint8_t* at, T value)
{
    for (std::size_t i = 0; i < sizeof(T); ++i)
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

template <std::unsigned_integral T>
constexpr void WriteLittleEndian(std::span<std::uint8_t> out, std::size_t offset, T value)
{
    WriteLittleEndian(out.subspan(offset, sizeof(T)).data(), value);
}
