// The built module, driven only through dlopen and its exports, as a hall drives it.

#include "../support/FakeHall.h"
#include "common/ComRegistry.h"
#include "common/VersionInfo.h"
#include "game/GameEngine.h"
#include "platform/Guid.h"
#include "plugin/INimOpenInterface.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QWidget>

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

using GetClassObjectFn = HRESULT (*)(REFCLSID, REFIID, void **);
using NoArgumentFn = HRESULT (*)();
using GetErrorInfoFn = HRESULT (*)(uint32_t, char *, uint32_t);

// The module is opened with RTLD_NOW, so unresolved symbols fail at dlopen rather than later. The
// environment is set first, so registry, window files and sound all stay inside the temporary
// folder. The class id is read from the Comments field of the module's version information;
// unreadable text leaves an all-zero GUID.
class ModuleLoadTest : public testing::Test {
protected:
    ModuleLoadTest() {
        qputenv("VESTRANO_REGISTRY", (dir.path() + "/registry.ini").toLocal8Bit());
        qputenv("VESTRANO_WINDOW_DIR", (dir.path() + "/windows").toLocal8Bit());
        // Sounds go to SDL's silent driver: tests never touch the sound card.
        qputenv("SDL_AUDIODRIVER", "dummy");
        handle = dlopen(MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
        EXPECT_NE(handle, nullptr) << dlerror();
        getClassObject = Symbol<GetClassObjectFn>("DllGetClassObject");
        canUnloadNow = Symbol<NoArgumentFn>("DllCanUnloadNow");
        registerServer = Symbol<NoArgumentFn>("DllRegisterServer");
        unregisterServer = Symbol<NoArgumentFn>("DllUnregisterServer");
        getErrorInfo = Symbol<GetErrorInfoFn>("GetErrorInfo");
        TFileVersionInfomation info;
        EXPECT_TRUE(ReadVersionInfo(MODULE_PATH, info));
        classId = Platform::GuidFromText(info.Comments).value_or(GUID{});
    }
    ~ModuleLoadTest() override {
        if (handle)
            dlclose(handle);
    }
    // With no handle every symbol comes back null, so later assertions fail instead of dlsym being
    // called on null.
    template <typename T> T Symbol(const char *name) {
        return handle ? reinterpret_cast<T>(dlsym(handle, name)) : nullptr;
    }
    // Goes through the class factory as a hall would: the factory is released once the instance
    // exists, and the caller owns the object's only reference.
    INimOpenInterface *Create() {
        IClassFactory *factory = nullptr;
        EXPECT_EQ(getClassObject(classId, IID_IClassFactory, reinterpret_cast<void **>(&factory)),
                  S_OK);
        INimOpenInterface *object = nullptr;
        EXPECT_EQ(factory->CreateInstance(nullptr, IID_INimOpenInterface,
                                          reinterpret_cast<void **>(&object)),
                  S_OK);
        factory->Release();
        return object;
    }
    // The game window is found among the top-level widgets by its object name, or null if the
    // object has gone.
    static QWidget *GameWindow() {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (widget->objectName() == "TFormPluginClient")
                return widget;
        return nullptr;
    }

    QTemporaryDir dir;
    void *handle = nullptr;
    GetClassObjectFn getClassObject = nullptr;
    NoArgumentFn canUnloadNow = nullptr;
    NoArgumentFn registerServer = nullptr;
    NoArgumentFn unregisterServer = nullptr;
    GetErrorInfoFn getErrorInfo = nullptr;
    GUID classId;
};

} // namespace

TEST_F(ModuleLoadTest, OnlyTheComEntryPointsAreExported) {
    ASSERT_NE(getClassObject, nullptr);
    ASSERT_NE(canUnloadNow, nullptr);
    ASSERT_NE(registerServer, nullptr);
    ASSERT_NE(unregisterServer, nullptr);
    ASSERT_NE(getErrorInfo, nullptr);
    // Internal C++ classes must stay hidden, so looking up this symbol must fail.
    EXPECT_EQ(Symbol<void *>("_ZN18TPluginInterface50C1Ev"), nullptr);
    EXPECT_EQ(Platform::GuidToText(classId), "{0031F69A-3715-4F10-8A9D-E0EA7B3AD7D7}");
}

TEST_F(ModuleLoadTest, AnObjectLivesAndDiesWithItsWindowAndTheModuleCanThenUnload) {
    void *factory = nullptr;
    // A class id that is not the module's gets CLASS_E_CLASSNOTAVAILABLE and leaves the out
    // pointer null.
    EXPECT_EQ(getClassObject(IID_IUnknown, IID_IClassFactory, &factory), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(factory, nullptr);
    INimOpenInterface *object = Create();
    ASSERT_NE(object, nullptr);
    int32_t version = 0;
    EXPECT_EQ(object->GetInterfaceVersion(&version), S_OK);
    EXPECT_EQ(version, 1);
    ASSERT_NE(GameWindow(), nullptr);
    EXPECT_FALSE(GameWindow()->isVisible());
    // The window exists but is hidden as soon as the object does, and unloading is refused while
    // it lives. The last Release returns 0, destroys the window, and lets DllCanUnloadNow answer
    // S_OK.
    EXPECT_EQ(canUnloadNow(), S_FALSE);
    EXPECT_EQ(object->Release(), 0u);
    EXPECT_EQ(GameWindow(), nullptr);
    EXPECT_EQ(canUnloadNow(), S_OK);
}

TEST_F(ModuleLoadTest, StartingShowsTheTableAndErrorsComeBackAsResults) {
    FakeHall hall;
    hall.HallPath = dir.path().toStdString();
    INimOpenInterface *object = Create();
    ASSERT_EQ(object->SetRequestInterface(&hall), S_OK);
    const int64_t user = 4242;
    // With 70000 as the fifth argument the start fails with E_UNEXPECTED, and GetErrorInfo returns
    // text that names "Extra".
    EXPECT_EQ(object->StartPlugin(9, "T", &user, "N", 70000, 0, 0, 0), E_UNEXPECTED);
    char text[256];
    EXPECT_EQ(getErrorInfo(0, text, sizeof text), S_OK);
    EXPECT_NE(std::string(text).find("Extra"), std::string::npos);
    EXPECT_EQ(object->StartPlugin(9, "T", &user, "N", 1, 0, 0, 0), S_OK);
    ASSERT_NE(GameWindow(), nullptr);
    // The title is built from the second and fourth arguments as "T[N]".
    EXPECT_EQ(GameWindow()->windowTitle(), "T[N]");
    EXPECT_TRUE(GameWindow()->isVisible());
    ASSERT_FALSE(hall.Sent().empty());
    EXPECT_EQ(hall.Sent().back(), std::string("\3\x92\x10\0\0\0\0\0\0\2", 10));
    // Every call but those of method 1 must carry the table key 9 given to StartPlugin.
    for (const auto &call : hall.Calls) {
        if (call.Method != 1) {
            EXPECT_EQ(call.TableKey, 9);
        }
    }

    const std::string gameStart("\3\0\0\0\0\0\0\0\0\x31", 10);
    EXPECT_EQ(object->DeliverPacket(10, reinterpret_cast<const uint8_t *>(gameStart.data())), S_OK);
    EXPECT_EQ(object->StopPlugin(0), S_OK);
    // A second StopPlugin still succeeds but sends nothing more: the count of kind 12 stays at
    // one.
    EXPECT_EQ(object->StopPlugin(0), S_OK);
    EXPECT_EQ(hall.CountOf(12), 1);
    // The module holds one reference to the request interface until the object is released.
    EXPECT_EQ(hall.References, 2u) << "the module still holds the request interface";
    object->Release();
    EXPECT_EQ(hall.References, 1u) << "and lets it go with the object";
}

TEST_F(ModuleLoadTest, TheHallsCallsThroughTheExportsAndTheHallsFailures) {
    FakeHall hall;
    hall.HallPath = dir.path().toStdString();
    INimOpenInterface *object = Create();
    ASSERT_EQ(object->SetRequestInterface(&hall), S_OK);
    // The hall refusing the table-state request fails the start with the hall's result.
    hall.FailMethod = 19;
    // The hall's failure code is handed back unchanged as StartPlugin's result, yet the window
    // already exists.
    hall.FailResult = static_cast<HRESULT>(0x80070005);
    const int64_t user = 4242;
    EXPECT_EQ(object->StartPlugin(9, "T", &user, "N", 0, 0, 0, 0),
              static_cast<HRESULT>(0x80070005));
    hall.FailMethod = 0;
    QWidget *window = GameWindow();
    ASSERT_NE(window, nullptr);

    // Mode 1 brings the window forward as it is; mode 2 also restores a minimised one.
    window->showMinimized();
    // Mode 1 leaves a minimised window minimised; mode 2 restores it.
    EXPECT_EQ(object->ActivateWindow(1), S_OK);
    EXPECT_TRUE(window->isMinimized());
    EXPECT_EQ(object->ActivateWindow(2), S_OK);
    EXPECT_FALSE(window->isMinimized());

    // A user the table does not know changes nothing; a 25-byte name is taken in part;
    // three characters of a six-character message are shown. None of it fails.
    const int64_t unknown = 777;
    // An unknown user, an over-long name, and message lengths of 3 and 0 all return S_OK.
    EXPECT_EQ(object->UpdateUserInfo(&unknown, "nobody", 3, 0, 0), S_OK);
    EXPECT_EQ(object->UpdateUserInfo(&user, "abcdefghijklmnopqrstuvwxy", 3, 0, 0), S_OK);
    const char six[] = "\xD2\xBB\xB6\xFE\xC8\xFD\xCB\xC4\xCE\xE5\xC1\xF9";
    EXPECT_EQ(object->ShowHallMessage(3, six), S_OK);
    EXPECT_EQ(object->ShowHallMessage(0, six), S_OK);

    // A packet the hall delivers while its own requests fail ends with the hall's result.
    hall.FailMethod = 19;
    // A 101-byte packet of kind 0x0A. Delivered while method 19 fails, DeliverPacket returns the
    // hall's failure code.
    const std::string enter = "\x0A" + std::string(100, '\0');
    EXPECT_EQ(object->DeliverPacket(static_cast<int32_t>(enter.size()),
                                    reinterpret_cast<const uint8_t *>(enter.data())),
              static_cast<HRESULT>(0x80070005));
    hall.FailMethod = 0;
    EXPECT_EQ(object->StopPlugin(0), S_OK);
    object->Release();
    // Once stopped and released, the module can unload again.
    EXPECT_EQ(canUnloadNow(), S_OK);
}

TEST_F(ModuleLoadTest, RegistrationWritesTheClassAndUnregistrationRemovesIt) {
    // Registration writes the path, description, threading model and ProgId. The ProgId maps back
    // to the class id, and unregistering removes the class.
    EXPECT_EQ(registerServer(), S_OK);
    const auto entry = ComRegistry::FindServer("{0031F69A-3715-4F10-8A9D-E0EA7B3AD7D7}");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->Path, MODULE_PATH);
    EXPECT_EQ(entry->Description, "Vestrano");
    EXPECT_EQ(entry->ThreadingModel, "Apartment");
    EXPECT_EQ(entry->ProgId, "VestranoC_Kep.VestranoC_Kep");
    EXPECT_EQ(ComRegistry::ClassIdOfProgId("VestranoC_Kep.VestranoC_Kep"),
              "{0031F69A-3715-4F10-8A9D-E0EA7B3AD7D7}");
    EXPECT_EQ(unregisterServer(), S_OK);
    EXPECT_FALSE(ComRegistry::FindServer("{0031F69A-3715-4F10-8A9D-E0EA7B3AD7D7}"));
}

// The server's own deal reaches the table through the module's exports and is painted.
TEST_F(ModuleLoadTest, ADealtHandIsShownOnTheTable) {
    FakeHall hall;
    INimOpenInterface *object = Create();
    object->SetRequestInterface(&hall);
    const int64_t me = 100;
    ASSERT_EQ(object->StartPlugin(3, "Vestrano", &me, "me", 0, 0, 0, 0), S_OK);
    // A fixed key of 7 makes the deal the same on every run.
    GameEngine game(GameOptions{}, ChaChaRandom::Key{7});
    for (int seat = 0; seat < GameEngine::SeatCount; ++seat)
        game.SetSeatUser(seat, me + seat);
    game.StartHand(0);
    int delivered = 0;
    for (const auto &output : game.TakeOutput()) {
        // Each engine output is wrapped as the hall delivers it: nine zero header bytes, the
        // sub-kind byte, then the payload.
        std::string packet("\3\0\0\0\0\0\0\0\0", 9);
        packet += static_cast<char>(output.SubKind);
        packet += output.Payload;
        EXPECT_EQ(object->DeliverPacket(static_cast<int32_t>(packet.size()),
                                        reinterpret_cast<const uint8_t *>(packet.data())),
                  S_OK);
        ++delivered;
    }
    EXPECT_GT(delivered, 0);
    QWidget *window = GameWindow();
    ASSERT_NE(window, nullptr);
    // Events are processed first so the window is painted before grab().
    QApplication::processEvents();
    const QImage shot = window->grab().toImage();
    // 300 pixels are sampled, every second one from x = 100 to 698, 50 px above the bottom edge.
    // More than 50 must differ from the colour near the bottom-left corner.
    const QColor corner = shot.pixelColor(5, shot.height() - 5);
    int differing = 0;
    for (int x = 100; x < 700; x += 2)
        differing += shot.pixelColor(x, shot.height() - 50) != corner;
    EXPECT_GT(differing, 50) << "the own hand lies along the bottom";
    // Setting VESTRANO_SHOTS keeps the picture for a look by eye; otherwise nothing is written.
    if (const QByteArray dir = qgetenv("VESTRANO_SHOTS"); !dir.isEmpty())
        shot.save(QString::fromLocal8Bit(dir) + "/table.png");
    object->Release();
}

// The window attaches its player list, so the names of the other players are not hidden.
TEST_F(ModuleLoadTest, TheWindowsPlayerListShowsEveryName) {
    FakeHall hall;
    INimOpenInterface *object = Create();
    object->SetRequestInterface(&hall);
    const int64_t me = 100;
    ASSERT_EQ(object->StartPlugin(3, "Vestrano", &me, "me", 0, 0, 0, 0), S_OK);
    // Kind 9 with two user records of 100 bytes: id, nickname, seat (42), player (43).
    std::string packet("\x09\x02\0\0\0", 5);
    for (const auto &[id, name] : {std::pair<int64_t, std::string>{me, "me"}, {101, "Other"}}) {
        std::string record(100, '\0');
        // The id is written in bytes 0 to 7, lowest byte first. Byte 42 gives seat 0 for "me" and
        // 1 for "Other".
        for (int byte = 0; byte < 8; ++byte)
            record[size_t(byte)] = static_cast<char>(id >> (8 * byte));
        record.replace(8, name.size(), name);
        record[42] = static_cast<char>(id - me);
        record[43] = 1;
        packet += record;
    }
    EXPECT_EQ(object->DeliverPacket(static_cast<int32_t>(packet.size()),
                                    reinterpret_cast<const uint8_t *>(packet.data())),
              S_OK);
    QWidget *window = GameWindow();
    ASSERT_NE(window, nullptr);
    auto *list = window->findChild<QTreeWidget *>("UserListView");
    ASSERT_NE(list, nullptr);
    // Two records give two rows in arrival order, with the name in column 1; columns 0 and 5 stay
    // hidden.
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(1), "me");
    EXPECT_EQ(list->topLevelItem(1)->text(1), "Other");
    EXPECT_EQ(list->topLevelItem(1)->text(4), "0");
    EXPECT_TRUE(list->isColumnHidden(0));
    EXPECT_TRUE(list->isColumnHidden(5));
    object->Release();
}
