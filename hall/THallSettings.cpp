/*
 * Keeps the lobby's login fields (server, port, nickname, TLS) in an INI file under the user's
 * generic config folder; the password is not among the keys. Load fills only options still at
 * their defaults, so the command line wins. Save writes all four after a lobby login.
 */
#include "hall/THallSettings.h"

#include <QSettings>
#include <QStandardPaths>

namespace {

const QString ServerKey = QStringLiteral("Login/Server");
const QString PortKey = QStringLiteral("Login/Port");
const QString NickKey = QStringLiteral("Login/NickName");
const QString TlsKey = QStringLiteral("Login/UseTls");

} // namespace

QString THallSettings::FileName() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/vestrano/hall.ini");
}

void THallSettings::Load(THallOptions &options) {
    const THallOptions defaults;
    QSettings file(FileName(), QSettings::IniFormat);
    // A server still equal to the default is taken as not given and replaced by the saved one.
    if (options.Server == defaults.Server)
        options.Server = file.value(ServerKey, options.Server).toString();
    if (options.Port == defaults.Port) {
        bool ok = false;
        const uint port = file.value(PortKey).toUInt(&ok);
        // A missing, non-numeric or out-of-range value such as 70000 leaves the port at 9527.
        if (ok && port >= 1 && port <= 65535)
            options.Port = static_cast<uint16_t>(port);
    }
    if (options.NickName.isEmpty())
        options.NickName = file.value(NickKey).toString();
    // The file can only switch TLS on; it never turns off a --tls given on the command line.
    if (!options.UseTls)
        options.UseTls = file.value(TlsKey, false).toBool();
}

void THallSettings::Save(const THallOptions &options) {
    QSettings file(FileName(), QSettings::IniFormat);
    file.setValue(ServerKey, options.Server);
    file.setValue(PortKey, options.Port);
    file.setValue(NickKey, options.NickName);
    file.setValue(TlsKey, options.UseTls);
}
