#pragma once
// A few card bytes in one integer (library-internal).

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace VestranoFunc::Detail {

// Up to eight bytes of a card string (card codes or rank letters) in one 64-bit word and
// their count: byte i in bits 8i .. 8i + 7, the first byte lowest, so that on the
// little-endian machines we build for, storing the word writes the bytes in their order.
// Bytes past the count belong to no string; Store writes them all the same, for the next
// piece of a string to overwrite.
class CardWord final {
public:
    static constexpr int Capacity = 8;

    constexpr CardWord() = default;
    // count copies of c (at most Capacity); every byte of the word holds c.
    static constexpr CardWord Repeated(char c, int count) {
        return CardWord(EveryByte * static_cast<unsigned char>(c), count);
    }
    // The first count bytes of bytes.
    static CardWord Load(const std::array<char, Capacity> &bytes, int count) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data(), sizeof word);
        return CardWord(word, count);
    }

    constexpr int Count() const { return m_count; }
    constexpr bool Empty() const { return m_count == 0; }
    constexpr char operator[](int i) const { return static_cast<char>(m_word >> (8 * i)); }
    // The first count bytes (at most Count).
    constexpr CardWord First(int count) const { return CardWord(m_word, count); }
    // While Count is below Capacity.
    constexpr void Append(char c) {
        const std::uint64_t lowBytes = (std::uint64_t{1} << (8 * m_count)) - 1;
        m_word = (m_word & lowBytes) | static_cast<std::uint64_t>(static_cast<unsigned char>(c))
                                           << (8 * m_count);
        ++m_count;
    }
    constexpr bool operator==(std::string_view text) const {
        if (text.size() != static_cast<std::size_t>(m_count))
            return false;
        for (int i = 0; i < m_count; ++i) {
            if (text[static_cast<std::size_t>(i)] != (*this)[i])
                return false;
        }
        return true;
    }
    // Writes all eight bytes to destination.
    void Store(char *destination) const { std::memcpy(destination, &m_word, sizeof m_word); }
    template <class Out> void AppendTo(Out &out) const {
        for (int i = 0; i < m_count; ++i)
            out.push_back((*this)[i]);
    }

private:
    static constexpr std::uint64_t EveryByte = 0x0101010101010101ull;

    constexpr CardWord(std::uint64_t word, int count)
        : m_word(word)
        , m_count(count) {}

    std::uint64_t m_word = 0;
    int m_count = 0;
};

} // namespace VestranoFunc::Detail
