#include "window/TPlayerInformation.h"

#include "common/Gbk.h"
#include "plugin/TCustomPluginShare.h"

namespace {

const std::string Hidden = "****";

std::string Line(const std::string &name, bool hidden, int64_t value) {
    return name + "："_gbk + (hidden ? Hidden : std::to_string(value));
}

} // namespace

TPlayerInformation TPlayerInformation::Of(const TCustomPluginShare &hub,
                                          const STRU_PLUGIN_USERINFO &user) {
    const bool hidden = hub.NameHidden(user.UserId);
    const bool own = user.UserId == hub.OwnUserId();
    TPlayerInformation info;
    info.Face = hidden ? 0 : user.Face;
    info.NickName = CutToLabel("昵称："_gbk + hub.UserDisplayName(user.UserId));
    info.Success = Line(hub.ScoreName(), hidden, user.Score);
    info.Level = "等级："_gbk + (hidden ? Hidden : hub.LevelName(user.Beans, user.Score));
    info.Money = Line(hub.GoldName(), hidden || !own, user.Gold);
    info.GamePoint = Line(hub.BeanName(), hidden, user.Beans);
    return info;
}

std::string TPlayerInformation::CutToLabel(const std::string &text) {
    if (text.size() <= MaxLabelBytes)
        return text;
    constexpr size_t Kept = MaxLabelBytes - 1;
    // A prefix of 16 bytes that ends on a whole character means the 16th byte is a
    // single-byte character or a trail byte; otherwise it is a lead byte.
    if (Gbk::SafePrefixLength(text, Kept) == Kept)
        return text.substr(0, Kept) + "..";
    return text.substr(0, MaxLabelBytes) + ".";
}
