#pragma once
// Which nicknames an account may have. Nicknames are the GBK bytes the halls send; every
// byte of a GBK double-byte character is 0x40 or above, so the checks on ASCII bytes
// cannot split one.

#include <string_view>

bool IsAcceptableNickName(std::string_view gbkNickName);
