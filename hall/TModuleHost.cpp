/*
 * Load picks the module file, opens it with dlopen and resolves its COM-style exports, registering
 * the module when the registry named no existing file. CreateObject then obtains the object
 * through the module's class factory, which requires a successful Load. ReleaseObject returns the
 * object and unloads the library only when DllCanUnloadNow answers S_OK, and the destructor relies
 * on that too. Failure builds error text and adds the module's own message, converted from GBK,
 * when the optional GetErrorInfo export supplies one.
 */
#include "hall/TModuleHost.h"

#include "common/ComRegistry.h"
#include "common/Gbk.h"
#include "platform/Guid.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <dlfcn.h>

namespace {

bool IsFile(const QString &path) {
    // An empty path counts as no file.
    return !path.isEmpty() && QFileInfo(path).isFile();
}

QString ResultText(HRESULT result) {
    // Prints the unsigned value as eight zero-padded hex digits, e.g. E_FAIL as 0x80004005.
    return QStringLiteral("0x%1").arg(static_cast<uint32_t>(result), 8, 16, QLatin1Char('0'));
}

} // namespace

// A module that still has objects or locks stays loaded.
TModuleHost::~TModuleHost() {
    ReleaseObject();
}

// The hall's own folder holds an installed module; a build tree keeps it in module/.
QString TModuleHost::FoundBesideHall() {
    const QString hall = QCoreApplication::applicationDirPath();
    // The installed layout is tried first, then the build tree. The canonical path resolves the
    // "..".
    for (const QString &candidate :
         {hall + QLatin1Char('/') + QLatin1String(ModuleFileName),
          hall + QStringLiteral("/../module/") + QLatin1String(ModuleFileName)})
        if (IsFile(candidate))
            return QFileInfo(candidate).canonicalFilePath();
    return {};
}

bool TModuleHost::Load(const std::string &classId, const QString &explicitPath, QString &error) {
    const auto guid = Platform::GuidFromText(classId);
    if (!guid) {
        error = QStringLiteral("\"%1\" is not a class identifier").arg(classId.c_str());
        return false;
    }
    m_classId = *guid;
    // The canonical text of the parsed identifier is used for every registry lookup and message,
    // however the caller wrote it.
    m_classIdText = Platform::GuidToText(*guid);
    const auto entry = ComRegistry::FindServer(m_classIdText);
    const QString registered = entry ? QString::fromStdString(entry->Path) : QString();
    QString path = explicitPath;
    // An explicit path that names no file is an error rather than a reason to fall back to other
    // locations.
    if (!path.isEmpty() && !IsFile(path)) {
        error = QStringLiteral("no module file at %1").arg(path);
        return false;
    }
    if (path.isEmpty())
        path = IsFile(registered) ? registered : FoundBesideHall();
    if (path.isEmpty()) {
        error =
            QStringLiteral("the game module %1 is not registered (%2) and no %3 lies "
                           "beside the hall; give its path with --module")
                .arg(m_classIdText.c_str(), ComRegistry::RegistryFile().c_str(), ModuleFileName);
        return false;
    }
    if (!Open(QFileInfo(path).absoluteFilePath(), error))
        return false;
    // Registration happens only when the registry did not already point to an existing file.
    if (!IsFile(registered) && !Register(error))
        return false;
    return true;
}

bool TModuleHost::Open(const QString &path, QString &error) {
    // RTLD_NOW resolves every symbol at load, so a missing dependency fails here rather than
    // during play. RTLD_LOCAL keeps the module's symbols out of the global namespace.
    m_library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_library) {
        error = QStringLiteral("cannot load the game module %1: %2").arg(path, dlerror());
        return false;
    }
    m_path = path;
    const auto symbol = [this](const char *name) {
        return dlsym(m_library, name);
    };
    m_getClassObject = reinterpret_cast<GetClassObjectFn>(symbol("DllGetClassObject"));
    m_canUnloadNow = reinterpret_cast<NoArgumentFn>(symbol("DllCanUnloadNow"));
    m_registerServer = reinterpret_cast<NoArgumentFn>(symbol("DllRegisterServer"));
    m_getErrorInfo = reinterpret_cast<GetErrorInfoFn>(symbol("GetErrorInfo"));
    // GetErrorInfo is optional; only the three entry points checked here are required.
    if (!m_getClassObject || !m_canUnloadNow || !m_registerServer) {
        error = QStringLiteral("%1 is not a game module: it lacks the COM entry points").arg(path);
        Unload();
        return false;
    }
    return true;
}

bool TModuleHost::Register(QString &error) {
    const HRESULT result = m_registerServer();
    // The call must succeed and the registry must now list the class. A module that reports
    // success without writing the entry still fails, with its result shown.
    if (FAILED(result) || !ComRegistry::FindServer(m_classIdText)) {
        error = QStringLiteral("registering %1 in %2 failed (%3)")
                    .arg(m_path, ComRegistry::RegistryFile().c_str(), ResultText(result));
        return false;
    }
    m_registered = true;
    return true;
}

bool TModuleHost::CreateObject(QString &error) {
    if (!m_library) {
        error = QStringLiteral("no game module is loaded");
        return false;
    }
    IClassFactory *factory = nullptr;
    HRESULT result =
        m_getClassObject(m_classId, IID_IClassFactory, reinterpret_cast<void **>(&factory));
    if (FAILED(result) || !factory) {
        error = QStringLiteral("%1 does not serve the class %2: %3")
                    .arg(m_path, m_classIdText.c_str(), Failure("DllGetClassObject", result));
        return false;
    }
    void *object = nullptr;
    result = factory->CreateInstance(nullptr, IID_INimOpenInterface, &object);
    // The factory is released whatever CreateInstance returned. A created object holds its own
    // reference, which m_object keeps until ReleaseObject.
    factory->Release();
    if (FAILED(result) || !object) {
        error = Failure("CreateInstance", result);
        return false;
    }
    m_object = static_cast<INimOpenInterface *>(object);
    return true;
}

void TModuleHost::ReleaseObject(bool unload) {
    // The member is cleared before Release, so nothing can reach the object while it is being
    // released.
    if (INimOpenInterface *object = std::exchange(m_object, nullptr))
        object->Release();
    // Any answer other than S_OK, such as S_FALSE, keeps the library loaded.
    if (unload && m_library && m_canUnloadNow() == S_OK)
        Unload();
}

void TModuleHost::Unload() {
    if (void *library = std::exchange(m_library, nullptr))
        dlclose(library);
    // Clearing the entry points means no later call can jump into unmapped code.
    m_getClassObject = nullptr;
    m_canUnloadNow = nullptr;
    m_registerServer = nullptr;
    m_getErrorInfo = nullptr;
}

QString TModuleHost::Failure(const char *method, HRESULT result) const {
    QString text = QStringLiteral("%1 failed (%2)").arg(QLatin1String(method), ResultText(result));
    char info[512];
    // The buffer size is passed to the module, and its text is used only when the call returns
    // S_OK with a non-empty first byte.
    if (m_getErrorInfo && m_getErrorInfo(0, info, sizeof info) == S_OK && info[0])
        text += QStringLiteral(": ") + QString::fromStdString(Gbk::ToUtf8(info));
    return text;
}
