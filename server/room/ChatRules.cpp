/*
 * Filters chat text under GBK rules. A lead byte in 0x81..0xFE and the byte after it are always
 * kept, cut and counted together. CheckBroadcast checks and strips the sender's prefix, cleans the
 * rest with CleanLine and measures it with CharacterCount.
 */
#include "ChatRules.h"

namespace ChatRules {

namespace {

constexpr char Bell = '\a';
constexpr unsigned char FirstPrintable = 0x20;
constexpr unsigned char Delete = 0x7F;
constexpr unsigned char FirstLeadByte = 0x81;
constexpr unsigned char LastLeadByte = 0xFE;

bool IsLeadByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= FirstLeadByte && byte <= LastLeadByte;
}

} // namespace

std::string CleanLine(std::string_view text) {
    std::string clean;
    for (size_t i = 0; i < text.size(); ++i) {
        // A lead byte that is the very last byte has no partner, so it is taken as one byte.
        // Example: with 199 bytes kept and a pair next, 199 + 2 > 200 stops the loop, so the pair
        // is never split.
        const size_t width = IsLeadByte(text[i]) && i + 1 < text.size() ? 2 : 1;
        if (clean.size() + width > MaxChatBytes)
            break;
        const auto byte = static_cast<unsigned char>(text[i]);
        if (width == 2)
            clean.append(text.substr(i++, 2));
        else if ((byte >= FirstPrintable && byte != Delete) || text[i] == Bell)
            clean.push_back(text[i]);
    }
    return clean;
}

size_t CharacterCount(std::string_view text) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++i, ++count)
        if (IsLeadByte(text[i]) && i + 1 < text.size())
            ++i;
    return count;
}

std::optional<std::string> CheckBroadcast(std::string_view broadcast, std::string_view nickName) {
    const std::string prefix = "[" + std::string(nickName) + "]:";
    if (!broadcast.starts_with(prefix))
        return std::nullopt;
    // Cleaning comes first, so the 200-byte cut applies before the character limit is checked.
    const std::string text = CleanLine(broadcast.substr(prefix.size()));
    if (text.empty() || text.find("http:") != std::string::npos ||
        text.find("www.") != std::string::npos || CharacterCount(text) > MaxBroadcastCharacters)
        return std::nullopt;
    return prefix + text;
}

} // namespace ChatRules
