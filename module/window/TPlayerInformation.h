#pragma once
// What the right column tells of the player selected in the player list: the face
// picture's number and the five information lines, GBK text, with another player's
// details hidden while the list hides them.

#include <string>

class TCustomPluginShare;
struct STRU_PLUGIN_USERINFO;

struct TPlayerInformation {
    // The longest line a label shows, in bytes, before it is cut.
    static constexpr size_t MaxLabelBytes = 17;

    int Face = 0;
    std::string NickName;
    std::string Success;
    std::string Level;
    std::string Money;
    std::string GamePoint;

    static TPlayerInformation Of(const TCustomPluginShare &hub, const STRU_PLUGIN_USERINFO &user);
    // A text longer than MaxLabelBytes keeps 16 bytes and "..", or 17 and "." when the
    // 16th byte starts a two-byte character, so no character is ever cut in half.
    static std::string CutToLabel(const std::string &text);
};
