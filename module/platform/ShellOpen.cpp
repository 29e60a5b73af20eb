#include "platform/ShellOpen.h"

#include <QDesktopServices>

namespace Platform {

namespace {

TShellOpenHook &Hook() {
    static TShellOpenHook hook;
    return hook;
}

} // namespace

bool ShellOpen(const QUrl &url) {
    if (const TShellOpenHook &hook = Hook()) {
        hook(url);
        return true;
    }
    return QDesktopServices::openUrl(url);
}

void SetShellOpenHook(TShellOpenHook hook) {
    Hook() = std::move(hook);
}

} // namespace Platform
