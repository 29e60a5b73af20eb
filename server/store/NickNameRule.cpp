#include "NickNameRule.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

bool IsControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

// The server's robots are "Robot 1" to "Robot 4"; a user named like one ("robot_2",
// "ROBOT 12", "Robot") could pass for a robot at the table.
bool LooksLikeRobot(std::string_view name) {
    std::string folded;
    for (const char c : name)
        if (std::isalnum(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80)
            folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    constexpr std::string_view Robot = "robot";
    if (!folded.starts_with(Robot))
        return false;
    return std::all_of(folded.begin() + Robot.size(), folded.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

} // namespace

bool IsAcceptableNickName(std::string_view name) {
    return !name.empty() && std::none_of(name.begin(), name.end(), IsControl) &&
           name.front() != ' ' && name.back() != ' ' && !LooksLikeRobot(name);
}
