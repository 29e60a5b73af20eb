#pragma once
// The shell's default handler for web addresses: the desktop opens the address in the
// user's browser. Tests put a recording hook in its place, so nothing is launched.

#include <QUrl>

#include <functional>

namespace Platform {

using TShellOpenHook = std::function<void(const QUrl &url)>;

// Hands `url` to the hook when one is set, else to the desktop; false when the desktop
// has no handler for it.
bool ShellOpen(const QUrl &url);

// Opens an http or https address with ShellOpen. An address of another kind could start
// a program or open a local file, so it is refused (false).
bool OpenWebAddress(const QString &address);

// While set, every address goes to `hook` instead of the desktop; an empty hook
// restores the desktop.
void SetShellOpenHook(TShellOpenHook hook);

} // namespace Platform
