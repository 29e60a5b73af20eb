// The hall's parts on their own: the command line, the word filter, the faces, the
// request interface's answers, what the hall reads of the table, the lobby's tables, and
// finding the module.

#include "HallTestSupport.h"

#include "common/ComRegistry.h"
#include "common/Gbk.h"
#include "hall/TFaceGallery.h"
#include "hall/THallOptions.h"
#include "hall/THallRequest.h"
#include "hall/TLobbyTables.h"
#include "hall/TModuleHost.h"
#include "hall/TTableWatch.h"
#include "hall/TWordFilter.h"
#include "protocol/HallFrame.h"
#include "room/RoomPackets.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Lets each case pass only its options: the program name is put in front, as a real argument list
// starts with it, and Parse is called without the lobby flag that the lobby test passes as true.
std::optional<THallOptions> Parse(QStringList arguments, QString &error) {
    arguments.prepend("vestrano-hall");
    return THallOptions::Parse(arguments, error);
}

} // namespace

// Every option at once, then the defaults that fill in when only the nickname is given, then
// --watch alone.
TEST(HallOptions, TheWholeCommandLine) {
    QString error;
    const auto options =
        Parse({"--server",        "10.0.0.2", "--port",        "9600",  "--nick",       "小明",
               "--password",      "pw",       "--face",        "7",     "--table",      "12",
               "--seat",          "3",        "--module",      "/m.so", "--data-dir",   "/d",
               "--hands",         "5",        "--screenshots", "/s",    "--transcript", "/t",
               "--quit-after-ms", "900"},
              error);
    ASSERT_TRUE(options) << error.toStdString();
    EXPECT_EQ(options->Server, "10.0.0.2");
    EXPECT_EQ(options->Port, 9600);
    EXPECT_EQ(options->NickName, "小明");
    EXPECT_EQ(options->Password, "pw");
    EXPECT_EQ(options->Face, 7);
    EXPECT_EQ(options->Table, 12);
    EXPECT_EQ(options->Seat, 3);
    // A seat given and no --watch means the hall plays rather than watches.
    EXPECT_FALSE(options->Watching());
    EXPECT_EQ(options->ModulePath, "/m.so");
    EXPECT_EQ(options->DataDir, "/d");
    EXPECT_EQ(options->Hands, 5);
    EXPECT_EQ(options->ScreenshotDir, "/s");
    EXPECT_EQ(options->TranscriptFile, "/t");
    EXPECT_EQ(options->QuitAfterMs, 900);

    // The same error string is reused, so a failure here would show text left from the first
    // parse.
    const auto defaults = Parse({"--nick", "bob"}, error);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->Server, "127.0.0.1");
    EXPECT_EQ(defaults->Port, 9527);
    EXPECT_EQ(defaults->Table, 0);
    EXPECT_EQ(defaults->Seat, 0);
    EXPECT_EQ(defaults->Hands, 0);
    // Compared with DefaultDataDir() rather than a fixed path, so the check holds wherever the
    // test runs.
    EXPECT_EQ(defaults->DataDir, THallOptions::DefaultDataDir());
    const auto watcher = Parse({"--nick", "bob", "--watch"}, error);
    ASSERT_TRUE(watcher);
    EXPECT_TRUE(watcher->Watching());
    // --watch alone turns the seat into the WatcherSeat value, which is what Watching() reports
    // on.
    EXPECT_EQ(watcher->Seat, HallProto::WatcherSeat);
}

TEST(HallOptions, TheLobbyNeedsNoNicknameAndSitsOnlyWhereItIsTold) {
    QString error;
    // The third argument true selects the lobby form, where no --nick is required and Lobby is
    // set.
    const auto lobby = THallOptions::Parse({"vestrano-hall"}, error, true);
    ASSERT_TRUE(lobby) << error.toStdString();
    EXPECT_TRUE(lobby->Lobby);
    EXPECT_FALSE(lobby->TableGiven);
    // Each of --table, --seat and --watch sets TableGiven, even "--table 0", whose value equals
    // the default; so the flag records that the option appeared, not what it holds.
    for (const QStringList &place :
         {QStringList{"--table", "0"}, QStringList{"--seat", "2"}, QStringList{"--watch"}}) {
        const auto told = THallOptions::Parse(QStringList{"vestrano-hall"} + place, error, true);
        ASSERT_TRUE(told);
        EXPECT_TRUE(told->TableGiven) << place.join(' ').toStdString();
    }
}

TEST(HallOptions, MistakesAreNamed) {
    // Each case pairs an argument list with the exact error text, so any change of wording fails
    // here. Eleven Chinese characters exceed 20 bytes whether each counts as two or three bytes,
    // and "x" fails the number check before any range check.
    const std::vector<std::pair<QStringList, QString>> cases = {
        {{}, "--nick is required"},
        {{"--nick", "a", "--seat", "4"}, "--seat needs a number from 0 to 3, not \"4\""},
        {{"--nick", "a", "--port", "0"}, "--port needs a number from 1 to 65535, not \"0\""},
        {{"--nick", "a", "--hands", "x"}, "--hands needs a number from 1 to 2147483647, not \"x\""},
        {{"--nick", "a", "--seat", "1", "--watch"}, "--seat and --watch exclude each other"},
        {{"--nick", "一二三四五六七八九十一"}, "--nick is longer than 20 bytes"},
        {{"--nick", "a", "--colour"}, "Unknown option 'colour'."},
        {{"--nick", "a", "extra"}, "unexpected argument \"extra\""},
    };
    for (const auto &[arguments, message] : cases) {
        // A fresh error string per case, so a message left from an earlier case cannot pass for
        // this one.
        QString error;
        EXPECT_FALSE(Parse(arguments, error)) << arguments.join(' ').toStdString();
        EXPECT_EQ(error, message);
    }
}

// Plaintext unless --tls is given; --ca-file is refused on its own and accepted only together with
// --tls.
TEST(HallOptions, TlsIsChosenAndItsCaFileNeedsIt) {
    QString error;
    const auto plain = Parse({"--nick", "a"}, error);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->UseTls) << "plaintext stays the default";
    const auto tls = Parse({"--nick", "a", "--tls", "--ca-file", "/ca.pem"}, error);
    ASSERT_TRUE(tls) << error.toStdString();
    EXPECT_TRUE(tls->UseTls);
    EXPECT_EQ(tls->CaFile, "/ca.pem");
    EXPECT_FALSE(Parse({"--nick", "a", "--ca-file", "/ca.pem"}, error));
    EXPECT_EQ(error, "--ca-file needs --tls");
}

// The built-in list must hold more than ten words. Disguises covered: capitals, separators between
// letters ("s-h i.t"), and a space inside a Chinese word. Empty text is allowed.
TEST(HallWordFilter, TheShippedListCatchesWordsThroughDisguises) {
    TWordFilter filter;
    ASSERT_TRUE(filter.Load(TWordFilter::BuiltInList));
    EXPECT_GT(filter.Count(), 10);
    EXPECT_TRUE(filter.Allows("good game, well played"));
    EXPECT_TRUE(filter.Allows("/012/045"_gbk));
    EXPECT_TRUE(filter.Allows("你好，再来一局"_gbk));
    EXPECT_FALSE(filter.Allows("what the FUCK"));
    EXPECT_FALSE(filter.Allows("s-h i.t"));
    EXPECT_FALSE(filter.Allows("你是傻 逼"_gbk));
    EXPECT_FALSE(filter.Allows("谁用外挂！"_gbk));
    EXPECT_TRUE(filter.Allows(""));
    // A load from a missing path returns false and leaves the words already loaded in place, as
    // the count check after it shows.
    EXPECT_FALSE(filter.Load("/no/such/list"));
    EXPECT_GT(filter.Count(), 10) << "a missing file keeps the words";
}

// Provide fills the folder with FaceCount PNG and FaceCount BMP files of FaceSize square, and file
// 5 must equal a fresh Draw(5).
TEST(HallFaces, AreDrawnOnceAsPngAndBmpAndDependOnlyOnTheirNumber) {
    QTemporaryDir dir;
    const QString folder = dir.path() + "/Face";
    QString error;
    ASSERT_TRUE(TFaceGallery::Provide(folder, error)) << error.toStdString();
    EXPECT_EQ(QDir(folder).entryList({"*.png"}).size(), TFaceGallery::FaceCount);
    EXPECT_EQ(QDir(folder).entryList({"*.bmp"}).size(), TFaceGallery::FaceCount);
    const QImage png(folder + "/5.png");
    const QImage bmp(folder + "/5.bmp");
    ASSERT_EQ(png.size(), QSize(TFaceGallery::FaceSize, TFaceGallery::FaceSize));
    EXPECT_EQ(bmp.size(), png.size());
    // Both sides are converted to RGB32 so the comparison is of pixels, not of the format the file
    // was read back in.
    EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32),
              TFaceGallery::Draw(5).convertToFormat(QImage::Format_RGB32));
    // Every pair a < b is compared, FaceCount·(FaceCount−1)/2 checks in all, so no two numbers may
    // draw the same face.
    for (int a = 0; a < TFaceGallery::FaceCount; ++a)
        for (int b = a + 1; b < TFaceGallery::FaceCount; ++b)
            EXPECT_NE(TFaceGallery::Draw(a), TFaceGallery::Draw(b)) << a << " and " << b;

    // A face the player replaced stays.
    QFile::remove(folder + "/2.png");
    // A second Provide rewrites the deleted 2.png but leaves the player's 8×8 2.bmp as it is, so
    // files are handled one by one rather than as a set.
    QImage own(8, 8, QImage::Format_RGB32);
    own.fill(Qt::red);
    ASSERT_TRUE(own.save(folder + "/2.bmp"));
    ASSERT_TRUE(TFaceGallery::Provide(folder, error));
    EXPECT_TRUE(QFileInfo::exists(folder + "/2.png"));
    EXPECT_EQ(QImage(folder + "/2.bmp").size(), QSize(8, 8));
}

// The handlers only record what reaches them, so each call's effect can be read back; 77 is the
// table key the request object is built for.
TEST(HallRequestInterface, AnswersTheModulesSevenRequests) {
    TWordFilter words;
    words.SetWords({"cheat"});
    std::vector<std::string> sent;
    int finished = 0, invited = 0;
    int64_t shown = 0;
    bool connectionOpen = true;
    THallRequest::THandlers handlers;
    // The handler's return value stands for whether the connection is open; false is turned into
    // S_FALSE below.
    handlers.SendData = [&](int64_t, std::string_view packet) {
        sent.emplace_back(packet);
        return connectionOpen;
    };
    handlers.ShowUserInfo = [&](int64_t user) {
        shown = user;
    };
    handlers.InviteFriends = [&] {
        ++invited;
    };
    handlers.PluginFinished = [&] {
        ++finished;
    };
    THallRequest request(77, "/data/hall/", words, handlers);
    INimOpenInterfaceReq *hall = &request;

    int32_t value = 0;
    // The version is written through the pointer; a null pointer gives E_POINTER rather than a
    // crash.
    EXPECT_EQ(hall->ReadHallValue(&value), S_OK);
    EXPECT_EQ(value, THallRequest::HallVersion);
    EXPECT_EQ(hall->ReadHallValue(nullptr), E_POINTER);

    // 0x7F01 with "cheat" in the text: only the low byte is cleared, giving 0x7F00, and the upper
    // bytes survive. Allowed text leaves a cell of 1 at 1.
    int32_t cell = 0x7F01;
    EXPECT_EQ(hall->CheckWords(77, "no cheating", 1, &cell), S_OK);
    EXPECT_EQ(cell, 0x7F00) << "only the low byte answers";
    cell = 1;
    EXPECT_EQ(hall->CheckWords(77, "fair play", 1, &cell), S_OK);
    EXPECT_EQ(cell, 1);
    // A table key other than 77 is refused with E_INVALIDARG, even for allowed text.
    EXPECT_EQ(hall->CheckWords(78, "fair play", 1, &cell), E_INVALIDARG) << "another table";
    EXPECT_EQ(hall->CheckWords(77, nullptr, 1, &cell), E_POINTER);

    // GetHallPath copies into the caller's buffer of HallPathSize bytes. A path of exactly
    // HallPathSize characters leaves no room for the terminator and gives E_BOUNDS.
    std::vector<char> buffer(INimOpenInterfaceReq::HallPathSize, '\0');
    char *path = buffer.data();
    EXPECT_EQ(hall->GetHallPath(77, &path), S_OK);
    EXPECT_STREQ(buffer.data(), "/data/hall/");
    // Empty handlers are enough here, since only GetHallPath is called on this object.
    THallRequest deep(77, std::string(INimOpenInterfaceReq::HallPathSize, 'x'), words, {});
    EXPECT_EQ(static_cast<INimOpenInterfaceReq &>(deep).GetHallPath(77, &path), E_BOUNDS);

    // The nine bytes reach the handler unchanged. Lengths of 0, −1 and MaxFramePayload are refused
    // with E_INVALIDARG, and a null buffer with E_POINTER.
    const uint8_t packet[] = {11, 1, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(hall->SendData(77, 0, sizeof packet, packet), S_OK);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], std::string(reinterpret_cast<const char *>(packet), sizeof packet));
    EXPECT_EQ(hall->SendData(77, 0, 0, packet), E_INVALIDARG);
    EXPECT_EQ(hall->SendData(77, 0, -1, packet), E_INVALIDARG);
    EXPECT_EQ(hall->SendData(77, 0, int32_t(HallProto::MaxFramePayload), packet), E_INVALIDARG);
    EXPECT_EQ(hall->SendData(77, 0, 4, nullptr), E_POINTER);
    connectionOpen = false;
    // With the connection closed the packet is dropped and the module sees S_FALSE, not an error.
    EXPECT_EQ(hall->SendData(77, 0, sizeof packet, packet), S_FALSE) << "dropped, not refused";

    EXPECT_EQ(hall->ShowUserInfo(77, 1234), S_OK);
    EXPECT_EQ(shown, 1234);
    EXPECT_EQ(hall->InviteFriends(77, 0, 0), S_OK);
    EXPECT_EQ(invited, 1);
    EXPECT_EQ(hall->PluginFinished(77), S_OK);
    EXPECT_EQ(finished, 1);
    // Methods the hall does not serve answer E_NOTIMPL.
    EXPECT_EQ(hall->HallMethod2(77), E_NOTIMPL);
    EXPECT_EQ(hall->HallMethod18(77), E_NOTIMPL);

    void *other = nullptr;
    // Asking for its own interface gives back the same pointer and adds one reference: 2 with the
    // one the object starts with, which Release then takes away again.
    EXPECT_EQ(hall->QueryInterface(IID_INimOpenInterfaceReq, &other), S_OK);
    EXPECT_EQ(other, hall);
    EXPECT_EQ(request.References(), 2u);
    hall->Release();
    // Refusing an interface also sets the out pointer to null.
    EXPECT_EQ(hall->QueryInterface(IID_IClassFactory, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
}

TEST(HallTableWatch, NamesSettlementsAndTheEndOfEachHand) {
    // 5 is the user's own id: a user list that contains it yields OwnUserListed, and a repeated
    // entry of a known member yields None.
    TTableWatch watch(5);
    RoomPackets::Member own{5, "小明"_gbk};
    RoomPackets::Member robot{9, "Robot 2"};
    EXPECT_EQ(watch.Observe(RoomPackets::UserList({robot, own})),
              TTableWatch::TEvent::OwnUserListed);
    EXPECT_EQ(watch.Observe(RoomPackets::UserEntered(robot)), TTableWatch::TEvent::None);
    EXPECT_EQ(watch.NameOf(5), "小明");
    // An id that was never listed falls back to its number as text.
    EXPECT_EQ(watch.NameOf(77), "77");
    EXPECT_EQ(watch.Observe(RoomPackets::TableMessage(0, 18, "1,2,3")),
              TTableWatch::TEvent::Snapshot);
    // Each settlement entry starts with id, change and total, which HandSettlement formats as
    // "name +change (total)". 6 and 16 give "+6 (16)"; −2 and −2 give "−2 (−2)".
    watch.Observe(RoomPackets::Settlement(1, {{5, 6, 16, 600, 0}, {9, -2, -2, -200, 0}}));
    EXPECT_EQ(watch.Observe(RoomPackets::TableMessage(0, 50, {})), TTableWatch::TEvent::HandOver);
    EXPECT_EQ(watch.HandsOver(), 1);
    EXPECT_EQ(watch.HandSettlement(), "小明 +6 (16), Robot 2 -2 (-2)");
    EXPECT_EQ(watch.Observe(RoomPackets::TableMessage(0, 50, {})), TTableWatch::TEvent::HandOver);
    // The settlement is used up by the hand that ended with it; the next hand with none reports
    // "".
    EXPECT_EQ(watch.HandSettlement(), "") << "no settlement came with the second hand";

    // Short and lying packets are passed over.
    EXPECT_EQ(watch.Observe(std::string("\3\0\0", 3)), TTableWatch::TEvent::None);
    EXPECT_EQ(watch.Observe(std::string("\x09\xFF\xFF\xFF\x7F", 5)), TTableWatch::TEvent::None);
    EXPECT_EQ(watch.Observe(std::string("\x10\x01\x05\0\0\0", 6)), TTableWatch::TEvent::None);
    // An empty packet is passed over like the short ones.
    EXPECT_EQ(watch.Observe({}), TTableWatch::TEvent::None);
}

TEST(HallModuleHost, RegistersTheModuleOnFirstUseAndFindsItByItsClassAfterwards) {
    QTemporaryDir dir;
    // The registry is pointed at a file in the temporary folder, so registering the module here
    // does not touch the user's own registry.
    qputenv("VESTRANO_REGISTRY", (dir.path() + "/registry.ini").toLocal8Bit());
    QString error;
    {
        TModuleHost host;
        // Given a module path, Load registers the module, and Registered() reports it.
        ASSERT_TRUE(host.Load(TModuleHost::VestranoClassId, MODULE_PATH, error))
            << error.toStdString();
        EXPECT_TRUE(host.Registered());
        ASSERT_TRUE(host.CreateObject(error)) << error.toStdString();
        int32_t version = 0;
        EXPECT_EQ(host.Object()->GetInterfaceVersion(&version), S_OK);
        EXPECT_EQ(version, 1);
        // A failing method's error text comes back with its result.
        const int64_t user = 1;
        // 70000 makes StartPlugin fail. Failure joins the method name, the result in hex and the
        // module's error text.
        const HRESULT result = host.Object()->StartPlugin(1, "T", &user, "N", 70000, 0, 0, 0);
        EXPECT_TRUE(
            host.Failure("StartPlugin", result).startsWith("StartPlugin failed (0x8000ffff): "))
            << host.Failure("StartPlugin", result).toStdString();
    }
    const auto entry = ComRegistry::FindServer(TModuleHost::VestranoClassId);
    ASSERT_TRUE(entry);
    // Both paths are made canonical, since the stored path may be written differently from
    // MODULE_PATH.
    EXPECT_EQ(QFileInfo(QString::fromStdString(entry->Path)).canonicalFilePath(),
              QFileInfo(MODULE_PATH).canonicalFilePath());
    TModuleHost again;
    // With an empty path, Load finds the module through its class id in the registry and registers
    // nothing new.
    ASSERT_TRUE(again.Load(TModuleHost::VestranoClassId, {}, error)) << error.toStdString();
    EXPECT_FALSE(again.Registered());
    EXPECT_EQ(again.ModulePath(), QString::fromStdString(entry->Path));

    TModuleHost missing;
    EXPECT_FALSE(missing.Load(TModuleHost::VestranoClassId, "/no/such/module.so", error));
    EXPECT_EQ(error, "no module file at /no/such/module.so");
    TModuleHost notModule;
    // A file that exists but is no loadable module gives a different message from a missing file.
    EXPECT_FALSE(notModule.Load(TModuleHost::VestranoClassId, "/bin/sh", error));
    EXPECT_TRUE(error.startsWith("cannot load the game module /bin/sh")) << error.toStdString();
}

// Changes come table by table; a frame of another table count is a restarted server.
TEST(LobbyTables, ChangesApplyByNumberAndQuickPlayTakesTheFirstSeatOpenToAPerson) {
    using namespace HallProto;
    // Builds a table with the given seat states; every other field starts zeroed.
    const auto table = [](uint16_t number, std::array<SeatState, SeatCount> states) {
        LobbyTable entry{number, false, 0, {}};
        for (size_t seat = 0; seat < SeatCount; ++seat)
            entry.Seats[seat].State = states[seat];
        return entry;
    };
    constexpr auto P = SeatState::Player, R = SeatState::Robot, D = SeatState::Dropped;
    TLobbyTables lobby;
    EXPECT_FALSE(lobby.QuickPlaySeat()) << "nothing known yet";
    // The first number in a frame is the table count. QuickPlaySeat skips Player and Dropped seats
    // and takes the first seat found, table by table: table 0 seat 2 is Dropped, so the Robot seat
    // at table 1, seat 1 wins.
    lobby.Apply({3, {table(0, {P, P, D, P}), table(1, {P, R, P, P}), table(2, {P, P, P, P})}});
    ASSERT_EQ(lobby.Tables().size(), 3u);
    EXPECT_EQ(lobby.QuickPlaySeat(), (TLobbyTables::TSeatChoice{1, 1})) << "a dropped seat waits";
    // Only table 1 is in this frame; table 0 keeps its Dropped seat.
    lobby.Apply({3, {table(1, {P, P, P, P})}});
    EXPECT_FALSE(lobby.QuickPlaySeat()) << "every seat taken";
    EXPECT_EQ(lobby.Tables()[0].Seats[2].State, D) << "tables not in the frame stay";

    lobby.Apply({5, {}});
    ASSERT_EQ(lobby.Tables().size(), 5u);
    EXPECT_EQ(lobby.Tables()[4].Number, 4);
    // {3, 0}: tables 0 to 2 kept their full seats across the count change, or table 0 seat 0 would
    // have come first.
    EXPECT_EQ(lobby.QuickPlaySeat(), (TLobbyTables::TSeatChoice{3, 0})) << "new tables are free";
    // Shrinking to two tables drops tables 2 to 4, and what remains is full.
    lobby.Apply({2, {}});
    EXPECT_EQ(lobby.Tables().size(), 2u);
    EXPECT_FALSE(lobby.QuickPlaySeat());
}
