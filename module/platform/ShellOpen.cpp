/*
 * Routes addresses to a test hook or to the desktop; the hook is one function-local static that
 * SetShellOpenHook replaces and ShellOpen reads on every call.
 */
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

bool OpenWebAddress(const QString &address) {
    const QUrl url = QUrl::fromUserInput(address.trimmed());
    if (!url.isValid() ||
        (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return false;
    // The desktop's answer is dropped, so true means only that the address passed the scheme
    // check.
    ShellOpen(url);
    return true;
}

void SetShellOpenHook(TShellOpenHook hook) {
    Hook() = std::move(hook);
}

} // namespace Platform
