#pragma once
// What the hall remembers between runs: the server, the port, the nickname and whether the
// connection is encrypted, in $XDG_CONFIG_HOME/vestrano/hall.ini. Never the password.

#include "hall/THallOptions.h"

#include <QString>

class THallSettings final {
public:
    static QString FileName();
    // Fills what the command line left at its defaults from the file.
    static void Load(THallOptions &options);
    static void Save(const THallOptions &options);
};
