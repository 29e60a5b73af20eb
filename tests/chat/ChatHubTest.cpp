// The hub's side of the chat: what SendSay and SendShout send, refuse and show, and
// what RelayChatLine does with a line before the panel sees it.

#include "ChatTestSupport.h"
#include "plugin/HubTestSupport.h"

#include "platform/MciCommands.h"
#include "platform/RecordingMciBackend.h"

#include <filesystem>
#include <fstream>

using namespace HubTest;
namespace PP = PluginPackets;

namespace {

// The hall method whose calls the tests count to learn whether the word filter was asked.
constexpr int CheckWordsMethod = 6;
// Above 10000, so that a line's kind is this sender.
constexpr int64_t You = 20031;

// The fixture enters Me and You with info shown, then clears the log and the hall's calls, so each
// test sees only its own traffic.
class ChatHubTest : public HubFixture {
protected:
    ChatHubTest() {
        user->SetHideInfo(false);
        Start();
        Enter(User(Me, 0, true, "Me"));
        Enter(User(You, 1, true, "You"));
        log.clear();
        hall.Calls.clear();
    }

    // Delivers a fixed ten-byte packet; after it, Say sends the permit request (header 148) before
    // the text.
    void GiveRights() { Deliver(std::string("\x08\x88\x13\0\0\0\0\0\0\x01", 10)); }
    // A byte 19, the kick kind, two little-endian 64-bit values (1 and the target), then a 3-byte
    // reason after its length.
    std::string Kick(uint8_t type, int64_t target) {
        Platform::ByteWriter out;
        out.U8(19).U8(type).I64LE(1).I64LE(target).U32LE(3).Bytes("why");
        return out.Take();
    }
    // A refusal is shown only locally, as a GBK chat line of kind 7.
    std::string Refusal(const char *utf8) { return "Chat.AddLine(" + Gbk::FromUtf8(utf8) + ",7)"; }

    // The clock the tests advance to pass the broadcast waits.
    ChatTest::TestClock clock;
};

} // namespace

TEST_F(ChatHubTest, SayingAsksForTheChatPermitAndCutsWholeCharacters) {
    chat->Say("plain");
    EXPECT_EQ(hall.Sent(), std::vector<std::string>{PP::TextPacket(Me, 67, "plain")})
        << "no rights: no permit request";
    // A 147 table packet listing 5000. Without rights, Say still sends no permit request, and a
    // leading arrow stays plain text.
    Deliver(PP::TableHeader(Me, 147) + "5000,");
    hall.Calls.clear();
    chat->Say("->not a notice");
    EXPECT_EQ(hall.Sent(), std::vector<std::string>{PP::TextPacket(Me, 67, "->not a notice")})
        << "without rights an arrow is just text";

    GiveRights();
    hall.Calls.clear();
    chat->Say("hello");
    EXPECT_EQ(hall.Sent(), (std::vector<std::string>{PP::TableHeader(Me, 148),
                                                     PP::TextPacket(Me, 67, "hello")}));
    // With the list changed to 15000, Say stops asking for a permit even though rights were given.
    Deliver(PP::TableHeader(Me, 147) + "15000,");
    hall.Calls.clear();
    chat->Say("hello");
    EXPECT_EQ(hall.Sent(), std::vector<std::string>{PP::TextPacket(Me, 67, "hello")})
        << "off the list, no permit";

    // 201 bytes whose 200th byte is the first half of a character.
    std::string wide = "a";
    for (int i = 0; i < 100; ++i)
        wide += "中"_gbk;
    hall.Calls.clear();
    chat->Say(wide);
    EXPECT_EQ(hall.Sent().back(), PP::TextPacket(Me, 67, wide.substr(0, 199)));
    EXPECT_EQ(ChatLines().back(), "Chat.AddLine(" + wide.substr(0, 199) + ",5000)");
    // With the hall's filter refusing, nothing is sent and the refusal is shown.
    hall.AllowWords = false;
    hall.Calls.clear();
    chat->Say("rude &3 31");
    EXPECT_TRUE(hall.Sent().empty());
    EXPECT_EQ(ChatLines().back(), Refusal("非法词汇,请重新输入!"));
}

TEST_F(ChatHubTest, ASpecialActionNamesItsTargetOrEveryone) {
    // %1 takes the sender and %2 the id in angle brackets. The sent packet carries the bell, the
    // filled text, "(Me)" and the original command.
    Settings().WriteString("Action", "&3", "%1 waves at %2");
    chat->Say("&3 <20031>");
    EXPECT_EQ(hall.Sent().back(), PP::TextPacket(Me, 67, "\aMe waves at You(Me)&3 <20031>"));
    EXPECT_EQ(ChatLines().back(), "Chat.AddLine(\aMe waves at You(Me),5000)")
        << "the local echo loses the command";
    chat->Say("&3 <20031");
    EXPECT_EQ(hall.Sent().back(), PP::TextPacket(Me, 67, "\aMe waves at (Me)&3 <20031"))
        << "a target word without its closing bracket names user 0, not everyone";
    chat->Say("&3 twelve");
    EXPECT_EQ(hall.Sent().back(), PP::TextPacket(Me, 67, "\aMe waves at (Me)&3 twelve"));
    hub.SetPluginClient(nullptr);
    chat->Say("&3 77");
    EXPECT_EQ(hall.Sent().back(), PP::TextPacket(Me, 67, "\a%1 waves at %2(Me)&3 77"))
        << "a player the hub has no record of leaves the template unfilled";
}

TEST_F(ChatHubTest, ABroadcastIsRefusedInOrderAndSentOnlyAfterFourSeconds) {
    // 80 two-byte characters, the longest broadcast accepted; one more character is refused.
    const std::string eighty = [] {
        std::string text;
        for (int i = 0; i < 80; ++i)
            text += "广"_gbk;
        return text;
    }();
    // Straight after start a broadcast is too soon; the wait must exceed 4000 ms on the test
    // clock.
    EXPECT_EQ(hub.SendShout("early"), 1);
    EXPECT_EQ(ChatLines().back(), Refusal("不能频繁发送广播信息!"));
    clock.Advance(4000);
    EXPECT_EQ(hub.SendShout("early"), 1) << "exactly four seconds is still too soon";
    clock.Advance(1);
    hall.AllowWords = false;
    // With the filter refusing, text that looks like a link still gets the invalid-broadcast line,
    // while other text gets the forbidden-words line.
    EXPECT_EQ(hub.SendShout("see www.example.com"), 1);
    EXPECT_EQ(ChatLines().back(), Refusal("无效广播信息,请重新输入!"));
    EXPECT_EQ(hub.SendShout("http://x"), 1);
    EXPECT_EQ(ChatLines().back(), Refusal("无效广播信息,请重新输入!"));
    EXPECT_EQ(hub.SendShout("rude"), 1);
    EXPECT_EQ(ChatLines().back(), Refusal("非法词汇,请重新输入!"));
    hall.AllowWords = true;
    // With the filter allowing again, 81 characters hit the length limit; none of the refusals
    // reached the hall.
    EXPECT_EQ(hub.SendShout(eighty + "广"_gbk), 1);
    EXPECT_EQ(ChatLines().back(), Refusal("广播信息不能超过80个字符！"));
    EXPECT_TRUE(hall.Sent().empty());

    log.clear();
    // Returns 0 and sends kind 66 with "[Me]:" in front.
    EXPECT_EQ(hub.SendShout(eighty), 0);
    EXPECT_EQ(hall.Sent(), std::vector<std::string>{PP::TextPacket(Me, 66, "[Me]:" + eighty)});
    EXPECT_TRUE(ChatLines().empty()) << "a broadcast is not shown when it is sent";

    clock.Advance(10000);
    hall.Calls.clear();
    // Ten seconds later the same text is refused as a repeat, and the filter is not asked.
    EXPECT_EQ(hub.SendShout(eighty), 1);
    EXPECT_EQ(ChatLines().back(), Refusal("不可重复相同广播信息,请重新输入!"));
    EXPECT_EQ(hall.CountOf(CheckWordsMethod), 0) << "a repeat is refused before the filter";

    Settings().WriteString("Action", "&3", "%1 waves at %2");
    EXPECT_EQ(hub.SendShout("&3 20031"), 0);
    EXPECT_EQ(hall.Sent().back(), PP::TextPacket(Me, 66, "[Me]:Me waves at You(Me)"))
        << "an action is broadcast without its bell and its command";
    clock.Advance(5000);
    EXPECT_EQ(hub.SendShout("\a"), 1) << "nothing left once the bell is gone";
}

TEST_F(ChatHubTest, ARefusedTableNeitherSaysNorBroadcasts) {
    // A kick of kind 0 aimed at Me makes the hub refuse the table. Saying and broadcasting then
    // send and show nothing, even long after the broadcast wait.
    Deliver(Kick(0, Me));
    ASSERT_TRUE(hub.Refused());
    clock.Advance(10000);
    log.clear();
    hall.Calls.clear();
    chat->Say("anyone?");
    EXPECT_EQ(hub.SendShout("anyone?"), 1);
    EXPECT_TRUE(hall.Sent().empty());
    EXPECT_TRUE(ChatLines().empty());
}

TEST_F(ChatHubTest, RelayedLinesPlayTheActionSoundAndTheSoundOfOthersLines) {
    // MCI commands go to a recording backend, so the test reads which files would have been
    // opened.
    RecordingMciBackend backend;
    SetMciBackend(&backend);
    std::filesystem::create_directories(hub.Paths().SoundFolder);
    // Both sound files must exist in the sound folder for the hub to play them.
    for (const char *file : {"Public_Information.wav", "wave.wav"})
        std::ofstream(hub.Paths().SoundFolder + file) << "RIFF";
    Settings().WriteString("ActionSound", "&3 20031", "wave.wav");
    // Takes the path between the opening quote of each "open " command and '" alias', keeps its
    // file name, and clears the record for the next check.
    const auto played = [&] {
        std::vector<std::string> files;
        for (const auto &command : backend.Commands)
            if (command.starts_with("open "))
                files.push_back(
                    std::filesystem::path(command.substr(6, command.find("\" alias") - 6))
                        .filename()
                        .string());
        backend.Commands.clear();
        return files;
    };
    // An action from You with an ActionSound entry plays that sound, then the sound for another
    // player's line. The shown line loses the command.
    hub.RelayChatLine("\aYou waves(You)&3 20031", You);
    EXPECT_EQ(played(), (std::vector<std::string>{"wave.wav", "Public_Information.wav"}));
    EXPECT_EQ(ChatLines().back(), "Chat.AddLine(\aYou waves(You),20031)");
    hub.RelayChatLine("mine", Me);
    hub.RelayChatLine("notice", 7);
    hub.RelayChatLine("odd&9", You);
    EXPECT_EQ(played(), std::vector<std::string>{"Public_Information.wav"})
        << "no sound for the own line, a kind, or an action without a sound";
    // Resets the backend, so later tests do not use this local one once it is destroyed.
    SetMciBackend(nullptr);
}
