#pragma once
// The shell's default handler for web addresses: the desktop's browser, or a hook that
// tests set to record what would have been opened.

#include <QUrl>

#include <functional>

namespace Platform {

using ShellOpenHook = std::function<void(const QUrl &url)>;

// Opens `url` with the desktop's default handler, or hands it to the hook when one is set.
void ShellOpen(const QUrl &url);

// An empty hook gives the desktop's handler back.
void SetShellOpenHook(ShellOpenHook hook);

} // namespace Platform
