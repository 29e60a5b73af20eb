#include "platform/ShellOpen.h"

#include <QDesktopServices>

namespace {

Platform::ShellOpenHook &Hook() {
    static Platform::ShellOpenHook hook;
    return hook;
}

} // namespace

namespace Platform {

void ShellOpen(const QUrl &url) {
    if (Hook())
        Hook()(url);
    else
        QDesktopServices::openUrl(url);
}

void SetShellOpenHook(ShellOpenHook hook) {
    Hook() = std::move(hook);
}

} // namespace Platform
