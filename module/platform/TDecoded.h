#pragma once
// What every decoder returns: the decoded value, or a failure naming why decoding stopped
// and where.
//
// - Decoders read each field with Platform::ByteReader and stop at the first field that is
//   missing or out of range; nothing is decoded half.
// - The offset is counted in bytes from the start of the input the caller passed (for the
//   snapshot text, in characters): for a truncated input it is where the field that did not
//   fit begins, for a bad field where that field begins. It never exceeds the input size.
// - A decoder never throws. The hub turns a failure into its outcome (dropped, or the
//   exception its callers expect) in one place, PluginDecodeFailure::Raise in module/plugin;
//   the server and the hall drop what does not decode.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <variant>

namespace Platform {

// One list for every decoder, so one policy can map a reason to an outcome.
enum class TDecodeReason : uint8_t {
    Truncated,     // the input ended inside a field
    UnknownKind,   // the kind or id byte names nothing this decoder knows
    BadSeat,       // a seat (or turn place) outside 0..3
    OutOfRange,    // a number outside the range its field allows
    BadCount,      // a count or length that is negative or more than the input may hold
    Malformed,     // a field whose form is wrong (an empty name, unknown flag bits)
    TrailingBytes, // bytes after a record whose layout has a fixed end
};

struct TDecodeFailure {
    TDecodeReason Reason = TDecodeReason::Truncated;
    size_t Offset = 0;

    friend bool operator==(const TDecodeFailure &, const TDecodeFailure &) = default;
};

template <typename T> class TDecoded;

// What a decoder may return as its value: anything T is made from, so a record or one
// alternative of a variant, but not a failure or another result.
template <typename T, typename U>
inline constexpr bool MakesDecoded =
    std::is_constructible_v<T, U &&> && !std::is_same_v<std::remove_cvref_t<U>, TDecodeFailure> &&
    !std::is_same_v<std::remove_cvref_t<U>, TDecoded<T>>;

template <typename T> class TDecoded {
public:
    template <typename U = T>
    requires MakesDecoded<T, U> TDecoded(U &&value)
        : m_result(std::in_place_index<0>, std::forward<U>(value)) {}
    TDecoded(TDecodeFailure failure)
        : m_result(std::in_place_index<1>, failure) {}

    bool Ok() const { return m_result.index() == 0; }
    explicit operator bool() const { return Ok(); }

    const T &operator*() const & { return std::get<0>(m_result); }
    T &operator*() & { return std::get<0>(m_result); }
    T &&operator*() && { return std::get<0>(std::move(m_result)); }
    const T *operator->() const { return &std::get<0>(m_result); }
    T *operator->() { return &std::get<0>(m_result); }

    const TDecodeFailure &Failure() const { return std::get<1>(m_result); }

private:
    std::variant<T, TDecodeFailure> m_result;
};

} // namespace Platform
