#pragma once
// What the server lets through of chat lines and broadcasts, whatever the client checked:
// the module's own limits, enforced again for a modified client.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ChatRules {

inline constexpr size_t MaxChatBytes = 200;
inline constexpr size_t MaxBroadcastCharacters = 80;

// The line cut to MaxChatBytes (never inside a double-byte character) with every control
// character other than BEL removed; empty when nothing is left.
std::string CleanLine(std::string_view text);
// Characters of GBK text as the module counts them: a lead byte 0x81..0xFE with the byte
// after it is one character, any other byte one.
size_t CharacterCount(std::string_view text);
// A broadcast is "[nickname]:text" with the sender's own nickname, no web address and at
// most MaxBroadcastCharacters characters of text; the cleaned broadcast, or nothing.
std::optional<std::string> CheckBroadcast(std::string_view broadcast, std::string_view nickName);

} // namespace ChatRules
