#pragma once
// Argon2id password hashes through libsodium, in its self-describing string form (the
// parameters travel inside the hash, so stronger limits later still verify old hashes).

#include <optional>
#include <string>
#include <string_view>

class PasswordHash final {
public:
    // A new account's password needs at least this many characters.
    static constexpr int MinLength = 6;

    static bool LongEnough(std::string_view utf8Password);
    // nullopt when libsodium cannot work (no memory for the hash).
    static std::optional<std::string> Make(std::string_view password);
    static bool Verify(const std::string &hash, std::string_view password);

private:
    static bool Ready();
};
