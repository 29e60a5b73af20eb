#pragma once

#include <cstdint>
#include <string>

// One row of the player list: what the row shows of a user, kept in row order.
struct TUserInfo {
    int64_t Id = 0;
    // The record's nickname up to its first zero byte, GBK.
    std::string Name;
    std::string LevelName;
    int64_t Score = 0;
    int64_t Beans = 0;
    int64_t Gold = 0;
};
