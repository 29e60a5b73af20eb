/*
 * Wraps libsodium's password hashing. Ready initialises the library once per process, and both
 * hashing calls check it first. Make produces a self-describing hash string with the interactive
 * limits, and Verify tests a password against such a string.
 */
#include "PasswordHash.h"

#include <sodium.h>

#include <algorithm>

bool PasswordHash::Ready() {
    // A function-local static, so sodium_init runs once, on first use, and its result is
    // remembered instead of retried.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Characters, not bytes: continuation bytes of UTF-8 do not count.
bool PasswordHash::LongEnough(std::string_view utf8Password) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so counting the others counts
    // characters. For example, "héllo!" is 7 bytes but 6 characters, which meets MinLength.
    const auto characters = std::count_if(utf8Password.begin(), utf8Password.end(),
                                          [](char c) { return (c & 0xC0) != 0x80; });
    return characters >= MinLength;
}

std::optional<std::string> PasswordHash::Make(std::string_view password) {
    // crypto_pwhash_STRBYTES has room for the whole string and its terminating zero, and the
    // std::string built below stops at that zero.
    char hash[crypto_pwhash_STRBYTES];
    if (!Ready() || crypto_pwhash_str(hash, password.data(), password.size(),
                                      crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                      crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return std::nullopt;
    return std::string(hash);
}

bool PasswordHash::Verify(const std::string &hash, std::string_view password) {
    return Ready() && crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}
