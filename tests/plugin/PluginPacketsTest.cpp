/*
 * Checks the packet decoder and the outgoing packet builders against hand-built bytes. Layouts
 * supplies one well-formed packet per kind together with the length of its fixed part. The first
 * test decodes each packet whole and then every shorter prefix, which must fail as Truncated.
 * Later tests pin where fields land, how counts, lengths and texts are bounded, which packets come
 * back as Ignored rather than refused, and the exact bytes of built packets. The last test checks
 * how fixed text fields are cut at a two-byte character boundary.
 */
#include "plugin/PluginPackets.h"
#include "common/Gbk.h"
#include "platform/ByteWriter.h"
#include "plugin/OutgoingPackets.h"

#include <gtest/gtest.h>

namespace PP = PluginPackets;
using Platform::ByteWriter;
using Failure = Platform::TDecodeFailure;
using Reason = Platform::TDecodeReason;

namespace {

// Views the string's bytes as the span PP::Decode takes, so any byte string, including one with
// embedded zeros, can be fed in.
Platform::TDecoded<PP::Packet> Decode(const std::string &bytes) {
    return PP::Decode(std::span(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size()));
}

std::string Table(int64_t sender, uint8_t sub, const std::string &payload = {}) {
    return PP::TableHeader(sender, sub) + payload;
}

// Fills Score, Beans and one reserved byte with non-default values, so a round trip through Bytes
// and Decode compares every field.
STRU_PLUGIN_USERINFO User(int64_t id, uint8_t seat, bool player) {
    STRU_PLUGIN_USERINFO user;
    user.UserId = id;
    user.SetNickname("user" + std::to_string(id));
    user.Seat = seat;
    user.Player = player ? 1 : 0;
    user.Score = -7;
    user.Beans = 1234567890123;
    user.Reserved[3] = 0xAB;
    return user;
}

// The announced count and the number of records written are separate so tests can make them
// disagree; seats cycle through 0 to 3.
std::string UserList(uint32_t count, int records) {
    ByteWriter out;
    out.U8(PP::Kind::UserList).U32LE(count);
    for (int i = 0; i < records; ++i)
        out.Bytes(User(100 + i, uint8_t(i % 4), true).Bytes());
    return out.Take();
}

struct Layout {
    const char *Name;
    std::string Packet;
    // Bytes the decoder needs before it can succeed; any prefix shorter than this must be refused
    // as Truncated.
    size_t Fixed;
};

// One well-formed packet of every kind with its fixed layout's length.
std::vector<Layout> Layouts() {
    // Fixed lengths follow from the writers. The table header is 10 bytes, so mood is 10 + 8 + 8 +
    // 8 + 21 = 55. User enter is one kind byte plus a 100-byte record, which makes the user list 1
    // + 4 + 2 × 100 = 205.
    ByteWriter reason;
    reason.ShortString("why", 40);
    ByteWriter admin;
    admin.I64LE(5).U8(9).ShortString("notice", 255);
    ByteWriter mood;
    mood.I64LE(0).I64LE(5).U64LE(2).ShortString("happy", 20);
    ByteWriter expel;
    expel.I64LE(1).I64LE(2).U8(1).Bytes(reason.Data());
    ByteWriter channel2;
    channel2.U8(4).U8(2).I64LE(9).I32LE(-3).I32LE(3).Bytes("abc");
    ByteWriter kick;
    // The kick layout's fixed length of 22 stops before the reason text, while channel 2's 21
    // includes its three announced data bytes.
    kick.U8(19).U8(1).I64LE(3).I64LE(4).I32LE(3).Bytes("bad");
    ByteWriter settlement;
    settlement.U8(16).U8(1).U32LE(1).Bytes(TSettlementEntry{1, 2, 3, 4, 5}.Bytes());
    return {
        {"seat ready", Table(1, 19, std::string("\5\0\0\0\0\0\0\0\1", 9)), 19},
        {"expel notice", Table(1, 20, expel.Data()), 68},
        {"safe box", Table(1, 21, std::string(11, '\1')), 21},
        {"watch permission", Table(1, 33, std::string(9, '\1')), 19},
        {"admin notice", Table(1, 82, admin.Data()), 275},
        {"mood", Table(1, 112, mood.Data()), 55},
        {"channel 0", std::string("\4\0", 2) + std::string(12, '\1'), 14},
        {"channel 2", channel2.Data(), 21},
        {"rights", std::string(10, '\10'), 10},
        {"user list", UserList(2, 2), 205},
        {"user enter", "\12" + User(7, 1, true).Bytes(), 101},
        {"user leave", std::string(9, '\14'), 9},
        {"seat change", std::string(9, '\16') + std::string("\2\1\1", 3), 12},
        {"settlement", settlement.Data(), 46},
        {"kick notice", kick.Data(), 22},
        {"net delay", std::string(13, '\36'), 13},
        {"relay text", std::string(9, '\37'), 9},
        {"challenge", std::string(17, '\64'), 17},
        {"game record", Table(1, 17, "x"), 10},
        {"server text", Table(1, 65, "hello"), 10},
    };
}

} // namespace

TEST(PluginPacketDecoding, EveryKindDecodesWholeAndIsDroppedWhenCutShort) {
    for (const auto &layout : Layouts()) {
        SCOPED_TRACE(layout.Name);
        const auto whole = Decode(layout.Packet);
        ASSERT_TRUE(whole);
        EXPECT_FALSE(std::holds_alternative<PP::Ignored>(*whole));
        // Every prefix, from empty up to one byte short of the fixed part, must fail, and the
        // reported offset must lie within the bytes supplied.
        for (size_t length = 0; length < layout.Fixed; ++length) {
            const auto cut = Decode(layout.Packet.substr(0, length));
            ASSERT_FALSE(cut) << "length " << length;
            EXPECT_EQ(cut.Failure().Reason, Reason::Truncated) << "length " << length;
            EXPECT_LE(cut.Failure().Offset, length) << "the field that did not fit";
        }
    }
}

TEST(PluginPacketDecoding, TheFieldsComeOutWhereTheLayoutPutsThem) {
    // A decoded record compares equal to the original field by field, and its nickname reads back
    // as text.
    const auto enter = std::get<PP::UserEnter>(*Decode("\12" + User(77, 3, true).Bytes()));
    EXPECT_EQ(enter.Record, User(77, 3, true));
    EXPECT_EQ(enter.Record.NicknameText(), "user77");

    ByteWriter expel;
    expel.Bytes(Table(1, 20)).I64LE(11).I64LE(22).U8(2).ShortString("cheat", 40);
    const auto notice = std::get<PP::ExpelNotice>(*Decode(expel.Data()));
    EXPECT_EQ(notice.Initiator, 11);
    EXPECT_EQ(notice.Target, 22);
    EXPECT_EQ(notice.Phase, 2);
    EXPECT_EQ(notice.Reason, "cheat");

    ByteWriter channel;
    channel.U8(4).U8(2).I64LE(-9).I32LE(77).I32LE(2).Bytes("xyz");
    // The announced length of 2 limits Data to "xy" even though three bytes follow.
    const auto two = std::get<PP::GameChannel>(*Decode(channel.Data()));
    EXPECT_EQ(two.UserId, -9);
    EXPECT_EQ(two.Value, 77);
    EXPECT_EQ(std::string(two.Data.begin(), two.Data.end()), "xy");

    const auto chat = std::get<PP::TableText>(*Decode(Table(-5, 67, "hi")));
    EXPECT_EQ(chat.Sender, -5);
    EXPECT_EQ(chat.Sub, 67);
    EXPECT_EQ(chat.Text, "hi");
}

TEST(PluginPacketDecoding, CountsLengthsAndTextsAreBounded) {
    // Three hundred users announced: two hundred are read and the overflow is flagged.
    const auto big = std::get<PP::UserList>(*Decode(UserList(300, 300)));
    // The list is capped at 200 records, and Overflow records that more were announced.
    EXPECT_EQ(big.Records.size(), 200u);
    EXPECT_TRUE(big.Overflow);
    EXPECT_FALSE(Decode(UserList(3, 2))) << "a count larger than the records";
    EXPECT_EQ(std::get<PP::UserList>(*Decode(UserList(0, 0))).Records.size(), 0u);

    ByteWriter settlement;
    settlement.U8(16).U8(1).U32LE(0xFFFFFFFF);
    // Announcing far more settlement entries than are present fails rather than decoding.
    EXPECT_FALSE(Decode(settlement.Data())) << "four billion entries announced, none there";

    ByteWriter negative;
    negative.U8(4).U8(2).I64LE(1).I32LE(1).I32LE(-1);
    // A negative channel data length and one running past the end of the packet are both refused,
    // but an unknown channel number decodes as Ignored.
    EXPECT_FALSE(Decode(negative.Data()));
    ByteWriter past;
    past.U8(4).U8(2).I64LE(1).I32LE(1).I32LE(100).Bytes("short");
    EXPECT_FALSE(Decode(past.Data()));
    ByteWriter unknownChannel;
    unknownChannel.U8(4).U8(7).I64LE(1).I32LE(1);
    EXPECT_TRUE(std::holds_alternative<PP::Ignored>(*Decode(unknownChannel.Data())));

    ByteWriter mood;
    mood.Bytes(Table(1, 112)).I64LE(0).I64LE(5).U64LE(256).ShortString("x", 20);
    // Offset 26 is the seat field: 10 header bytes plus the two 8-byte ids before it. The seat is
    // written as 8 bytes but must fit in one.
    EXPECT_EQ(Decode(mood.Data()).Failure(), (Failure{Reason::OutOfRange, 26}))
        << "a seat above 255";

    // The table has seats 0..3: a single record or seat change naming another is refused
    // whole; in a list only that record is left out.
    EXPECT_EQ(Decode("\12" + User(7, 4, true).Bytes()).Failure(), (Failure{Reason::BadSeat, 43}));
    // A lone record with seat 4 fails at offset 43, which is the kind byte plus 42. In this list
    // the record with seat 200 is skipped, and ids 7 and 9 remain.
    ByteWriter list;
    list.U8(PP::Kind::UserList).U32LE(3).Bytes(User(7, 3, true).Bytes());
    list.Bytes(User(8, 200, false).Bytes()).Bytes(User(9, 0, false).Bytes());
    const auto kept = std::get<PP::UserList>(*Decode(list.Data())).Records;
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].UserId, 7);
    EXPECT_EQ(kept[1].UserId, 9);
    list.U8(0);
    EXPECT_TRUE(Decode(list.Data())) << "bytes after the announced records are not read";
    // Cutting two bytes from the last record refuses the whole list, even though a bad seat only
    // drops its own record.
    EXPECT_FALSE(Decode(list.Data().substr(0, list.Data().size() - 2)))
        << "a last record cut short still refuses the list";
    // In a seat change the seat byte follows the 9-byte kind and id, so seat 4 fails at offset 9
    // while seat 3 decodes.
    EXPECT_EQ(Decode(std::string(9, '\16') + std::string("\4\1\1", 3)).Failure(),
              (Failure{Reason::BadSeat, 9}));
    EXPECT_TRUE(Decode(std::string(9, '\16') + std::string("\3\1\1", 3)));

    // Builds a kick notice with a chosen length field and reason bytes, and returns the decoded
    // reason.
    auto kick = [](int32_t length, const std::string &reason) {
        ByteWriter out;
        out.U8(19).U8(0).I64LE(1).I64LE(2).I32LE(length).Bytes(reason);
        return std::get<PP::KickNotice>(*Decode(out.Data())).Reason;
    };
    // The reason stops at the first zero byte, at the length field, or at 200 bytes, whichever
    // comes first; a negative length gives an empty reason.
    EXPECT_EQ(kick(10, std::string("abc\0def", 7)), "abc");
    EXPECT_EQ(kick(2, "abcdef"), "ab");
    EXPECT_EQ(kick(-4, "abcdef"), "");
    EXPECT_EQ(kick(1000, std::string(300, 'r')).size(), 200u);

    // Relay text has no length field: all 250 bytes after the 9-byte head are available but only
    // 200 are kept, and the head's 8-byte value comes back as SenderOrKind.
    const auto relay = std::get<PP::RelayText>(
        *Decode(std::string("\37\1\0\0\0\0\0\0\0", 9) + std::string(250, 't')));
    EXPECT_EQ(relay.Text.size(), 200u);
    EXPECT_EQ(relay.SenderOrKind, 1);
}

TEST(PluginPacketDecoding, UnknownKindsAndEmptyTextsAskForNothing) {
    // Unlisted kinds, unknown table subs and empty chat or server texts decode to Ignored, which
    // counts as success. An empty packet or a table header cut short is a failure.
    for (const std::string &packet :
         {std::string("\5"), std::string("\310"), Table(1, 200), Table(1, 67), Table(1, 65),
          Table(1, 145), std::string(17, '\63')})
        EXPECT_TRUE(std::holds_alternative<PP::Ignored>(*Decode(packet)));
    EXPECT_FALSE(Decode(""));
    EXPECT_FALSE(Decode(std::string("\3\1\2", 3)));
}

TEST(OutgoingPackets, AreBuiltByteForByte) {
    // Ids are 8 bytes little-endian, so 12345 = 0x3039 is written as 39 30 followed by six zero
    // bytes.
    const std::string me("\x39\x30\0\0\0\0\0\0", 8); // 12345
    EXPECT_EQ(PP::TableHeader(12345, 2), "\3" + me + "\2");
    EXPECT_EQ(PP::GameRecordPacket(12345, "rec"), "\3" + me + "\1rec");

    // The expel packet is the 10-byte header, the sender's id, the 8-byte target, the phase byte
    // and a 41-byte reason field, for 10 + 8 + 8 + 1 + 41 = 68 bytes.
    const std::string expel = PP::ExpelPacket(12345, 7, 1, "why");
    ASSERT_EQ(expel.size(), 68u);
    EXPECT_EQ(expel.substr(0, 10), "\3" + me + "\4");
    EXPECT_EQ(expel.substr(10, 8), me);
    EXPECT_EQ(expel.substr(18, 9), std::string("\7\0\0\0\0\0\0\0\1", 9));
    EXPECT_EQ(expel.substr(27, 4), "\3why");
    EXPECT_EQ(expel.substr(31), std::string(37, '\0'));

    EXPECT_EQ(PP::WatchPermissionPacket(12345, 7, true),
              "\3" + me + "\41" + std::string("\7\0\0\0\0\0\0\0\1", 9));
    EXPECT_EQ(PP::TextPacket(12345, 67, "hi"), "\3" + me + "Chi");

    // The notice is 10 + 8 + 256 = 274 bytes, with no byte between the id and the length-prefixed
    // text, whereas the incoming admin notice layout is 275.
    const std::string notice = PP::AdminNoticePacket(12345, "stop");
    ASSERT_EQ(notice.size(), 274u);
    EXPECT_EQ(notice.substr(10, 8), me);
    EXPECT_EQ(notice.substr(18, 5), "\4stop");

    // Mood's sub byte 112 compares equal to 'p'. The first id is 0, the sender follows at 18, the
    // seat takes 8 bytes at 26 and the 21-byte text field starts at 34.
    const std::string mood = PP::MoodPacket(12345, 0, 3, "glad");
    ASSERT_EQ(mood.size(), 55u);
    EXPECT_EQ(mood[9], 'p');
    EXPECT_EQ(mood.substr(10, 8), std::string(8, '\0'));
    EXPECT_EQ(mood.substr(18, 8), me);
    EXPECT_EQ(mood.substr(26, 8), std::string("\3\0\0\0\0\0\0\0", 8));
    EXPECT_EQ(mood.substr(34, 5), "\4glad");

    EXPECT_EQ(PP::UserPacket(7, 12345), "\7" + me);
    EXPECT_EQ(PP::UserPacket(11, 12345), "\13" + me);
    EXPECT_EQ(PP::SeatRequestPacket(2, true), std::string("\15\2\1", 3));
    // A kick is kind, type, 8-byte target, 32-bit text length and the text: 1 + 1 + 8 + 4 + 2 = 16
    // bytes.
    EXPECT_EQ(PP::KickPacket(1, 9, "ab"), std::string("\22\1\11\0\0\0\0\0\0\0\2\0\0\0ab", 16));
    std::array<uint8_t, 16> answer{};
    answer[0] = 0xEE;
    // The 16 answer bytes follow a single kind byte, so answer[0] lands at auth[1].
    const std::string auth = PP::AuthAnswerPacket(answer);
    ASSERT_EQ(auth.size(), 17u);
    EXPECT_EQ(uint8_t(auth[1]), 0xEE);
}

TEST(OutgoingPackets, FixedTextFieldsEndOnACharacterBoundary) {
    auto repeat = [](const std::string &text, int times) {
        std::string out;
        for (int i = 0; i < times; ++i)
            out += text;
        return out;
    };
    // Each text is one byte too long for its field with a two-byte character across the end:
    // the field keeps the whole characters before it, and its length byte says so.
    const std::string mood = PP::MoodPacket(1, 0, 0, "a" + repeat("好"_gbk, 10));
    ASSERT_EQ(mood.size(), 55u);
    EXPECT_EQ(mood.substr(34, 21),
              std::string(1, char(19)) + "a" + repeat("好"_gbk, 9) + std::string(1, '\0'));

    // Expel's 40-byte field gets "x" plus 20 characters, which is 41 bytes, and keeps 39.
    const std::string expel = PP::ExpelPacket(1, 7, 1, "x" + repeat("慢"_gbk, 20));
    ASSERT_EQ(expel.size(), 68u);
    EXPECT_EQ(expel.substr(27, 41),
              std::string(1, char(39)) + "x" + repeat("慢"_gbk, 19) + std::string(1, '\0'));

    // The notice's 255-byte field gets 256 bytes and keeps "xy" plus 126 characters, a length of
    // 254, so its last byte stays zero.
    const std::string notice = PP::AdminNoticePacket(1, "xy" + repeat("停"_gbk, 127));
    ASSERT_EQ(notice.size(), 274u);
    EXPECT_EQ(uint8_t(notice[18]), 254);
    EXPECT_EQ(notice.substr(19, 254), "xy" + repeat("停"_gbk, 126));
    EXPECT_EQ(notice.back(), '\0');
}
