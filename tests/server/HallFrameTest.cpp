/*
 * Checks the hall wire format. It verifies that every sample frame survives EncodeFrame and
 * DecodeFrame, that some byte layouts are fixed, and that malformed payloads are refused with a
 * reason and an offset. It also checks that HallFrameReader cuts a byte stream into
 * length-prefixed payloads. PayloadOf strips the length prefix, so payloads can be patched byte by
 * byte and decoded on their own.
 */
#include "protocol/HallFrame.h"
#include "protocol/HallFrameReader.h"

#include <gtest/gtest.h>

#include <vector>

using namespace HallProto;

namespace {

std::span<const uint8_t> Bytes(const QByteArray &bytes) {
    return {reinterpret_cast<const uint8_t *>(bytes.constData()),
            static_cast<size_t>(bytes.size())};
}

Platform::TDecoded<HallFrame> DecodePayload(const QByteArray &payload) {
    return DecodeFrame(Bytes(payload));
}

QByteArray PayloadOf(const HallFrame &frame) {
    // Skips the FrameLengthSize-byte length prefix that EncodeFrame writes first.
    return EncodeFrame(frame).mid(FrameLengthSize);
}

QByteArray LengthPrefix(uint32_t length) {
    QByteArray out;
    // A 4-byte little-endian length, used to feed the reader prefixes with no valid frame behind
    // them.
    for (int i = 0; i < 4; ++i)
        out.append(static_cast<char>(length >> (8 * i)));
    return out;
}

LobbyTable SampleTable(uint16_t number) {
    // The seats cover a non-ASCII nickname, an id above 32 bits and a negative id, and seat 2 is
    // left as default.
    LobbyTable table{number, true, 513, {}};
    table.Seats[0] = {SeatState::Player, 42, "小明"};
    table.Seats[1] = {SeatState::Robot, 9'000'000'000'001, "Robot 2"};
    table.Seats[3] = {SeatState::Dropped, -1, "bob"};
    return table;
}

std::vector<HallFrame> SampleFrames() {
    // Edge values: empty and non-ASCII texts, a packet with embedded zero bytes, the watcher seat,
    // a lobby frame with no tables and one with two, and user info with every field zero.
    return {LoginFrame{"小明", "secret"},
            LoginResultFrame{LoginStatus::BadPassword, -42},
            TableChoiceFrame{513, 3},
            TableChoiceFrame{7, WatcherSeat},
            TablePacketFrame{FrameType::PacketToModule, std::string("\x03\0\0\x11", 4)},
            TablePacketFrame{FrameType::PacketFromModule, "\x0d\x02\x01"},
            HallNoticeFrame{""},
            HallNoticeFrame{"欢迎"},
            ErrorFrame{ErrorCode::SeatTaken, "seat 2"},
            LobbyEnterFrame{},
            PingFrame{},
            PongFrame{},
            LobbyTablesFrame{3, {}},
            LobbyTablesFrame{300, {SampleTable(299), SampleTable(0)}},
            UserInfoRequestFrame{-7},
            UserInfoFrame{42, true, "小明", -5, 1LL << 40, 3, 10, 9, 1, 2},
            UserInfoFrame{43, false, "", 0, 0, 0, 0, 0, 0, 0}};
}

} // namespace

TEST(HallFrame, EveryFrameSurvivesARoundTrip) {
    for (const auto &frame : SampleFrames()) {
        const auto decoded = DecodePayload(PayloadOf(frame));
        ASSERT_TRUE(decoded);
        EXPECT_EQ(*decoded, frame);
    }
}

TEST(HallFrame, LayoutsAreFixedOnTheWire) {
    const QByteArray choice = EncodeFrame(TableChoiceFrame{0x0102, 2});
    // Length 4 in four little-endian bytes, type 3, table number 0x0102 low byte first, then seat
    // 2.
    EXPECT_EQ(choice, QByteArray("\x04\0\0\0\x03\x02\x01\x02", 8));
    const QByteArray login = PayloadOf(LoginFrame{"ab", "c"});
    // Type, nickname length at 1, nickname at 2 and password length at 22. This gives a 20-byte
    // nickname field and a 32-byte password field up to 55.
    ASSERT_EQ(login.size(), 55);
    EXPECT_EQ(login[1], 2);
    EXPECT_EQ(login.mid(2, 2), "ab");
    EXPECT_EQ(login[22], 1);
    // Type, status byte and the 8-byte user id.
    EXPECT_EQ(PayloadOf(LoginResultFrame{LoginStatus::Accepted, 1}).size(), 10);
}

TEST(HallFrame, OverlongTextsAreCutToTheirFields) {
    const auto decoded = DecodePayload(PayloadOf(LoginFrame{std::string(30, 'x'), "p"}));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(std::get<LoginFrame>(*decoded).NickName, std::string(NickNameSize, 'x'));
}

TEST(HallFrame, MalformedPayloadsAreRefused) {
    EXPECT_FALSE(DecodePayload({}));
    EXPECT_FALSE(DecodePayload(QByteArray(1, '\x00')));
    EXPECT_FALSE(DecodePayload(QByteArray(1, '\x0E')));
    const QByteArray choice = PayloadOf(TableChoiceFrame{1, 0});
    using Failure = Platform::TDecodeFailure;
    using Reason = Platform::TDecodeReason;
    // The failure names the offset where decoding stopped: 3 for a cut to 3 bytes, 4 for the extra
    // byte after the 4-byte choice, and 3 for a bad seat byte.
    EXPECT_EQ(DecodePayload(choice.left(3)).Failure(), (Failure{Reason::Truncated, 3})) << "short";
    EXPECT_EQ(DecodePayload(choice + 'x').Failure(), (Failure{Reason::TrailingBytes, 4}));
    EXPECT_EQ(DecodePayload(QByteArray("\x03\x01\x00\x04", 4)).Failure(),
              (Failure{Reason::BadSeat, 3}))
        << "seat 4";
    EXPECT_FALSE(DecodePayload(QByteArray(1, '\x04'))) << "table packet without a kind";
    EXPECT_FALSE(DecodePayload(PayloadOf(LoginFrame{"", "p"}))) << "no nickname";
    // A login result with status 9 and an 8-byte id.
    EXPECT_FALSE(DecodePayload(QByteArray("\x02\x09", 2) + QByteArray(8, '\0'))) << "status";
    // The error code takes two bytes after the type, and zero is not a code.
    EXPECT_FALSE(DecodePayload(QByteArray("\x07\x00\x00", 3))) << "error code 0";
    EXPECT_FALSE(DecodePayload(QByteArray("\x07\x01", 2))) << "half an error code";
}

// Offsets inside a lobby frame of one table: the table's number at 4, its flags at 6,
// the first seat's state at 9.
TEST(HallFrame, MalformedLobbyAndUserFramesAreRefused) {
    const QByteArray lobby = PayloadOf(LobbyTablesFrame{2, {SampleTable(1)}});
    // The type, a 2-byte table count and the number of tables sent (at 3) take 4 bytes, then one
    // table of 125 bytes: 5 bytes before its four 30-byte seats.
    ASSERT_EQ(lobby.size(), 4 + 125);
    ASSERT_TRUE(DecodePayload(lobby));
    const auto patched = [&](int offset, char value) {
        QByteArray bytes = lobby;
        bytes[offset] = value;
        return bytes;
    };
    EXPECT_FALSE(DecodePayload(patched(4, 2))) << "table number beyond the table count";
    EXPECT_FALSE(DecodePayload(patched(6, 2))) << "unknown flag";
    EXPECT_FALSE(DecodePayload(patched(9, 4))) << "seat state 4";
    // 9 + 3 * 30 is the fourth seat's state byte.
    EXPECT_FALSE(DecodePayload(patched(9 + 3 * 30, 4))) << "last seat's state";
    EXPECT_FALSE(DecodePayload(patched(3, 2))) << "more tables counted than sent";
    EXPECT_FALSE(DecodePayload(lobby.left(lobby.size() - 1))) << "cut short";
    EXPECT_FALSE(DecodePayload(lobby + 'x')) << "trailing byte";
    EXPECT_FALSE(DecodePayload(QByteArray("\x09\x00\x00", 3))) << "no table count byte";
    EXPECT_FALSE(DecodePayload(QByteArray("\x08\x00", 2))) << "lobby enter with a byte";
    EXPECT_FALSE(DecodePayload(QByteArray("\x0c\x00", 2))) << "ping with a byte";
    EXPECT_FALSE(DecodePayload(QByteArray("\x0d\x01", 2))) << "pong with a byte";

    const QByteArray request = PayloadOf(UserInfoRequestFrame{5});
    // A request is a type byte and an 8-byte id, so 8 bytes are one short.
    EXPECT_FALSE(DecodePayload(request.left(8)));
    EXPECT_FALSE(DecodePayload(request + 'x'));
    const QByteArray info = PayloadOf(UserInfoFrame{5, true, "a", 1, 2, 3, 4, 5, 6, 7});
    ASSERT_EQ(info.size(), 71);
    QByteArray unknownKnown = info;
    // Byte 9 follows the type and the 8-byte user id.
    unknownKnown[9] = 2;
    EXPECT_FALSE(DecodePayload(unknownKnown)) << "known is 0 or 1";
    EXPECT_FALSE(DecodePayload(info.left(70)));
    EXPECT_FALSE(DecodePayload(info + 'x'));
}

TEST(HallFrameReader, FramesSplitAtEveryByteBoundaryArriveWhole) {
    QByteArray stream;
    for (const auto &frame : SampleFrames())
        stream += EncodeFrame(frame);
    // Every cut from 0 to the full length, both ends included, must give the same frames and leave
    // nothing buffered.
    for (qsizetype cut = 0; cut <= stream.size(); ++cut) {
        HallFrameReader reader;
        std::vector<HallFrame> received;
        for (const QByteArray &part : {stream.left(cut), stream.mid(cut)}) {
            reader.Append(part);
            while (auto payload = reader.TakePayload())
                received.push_back(*DecodePayload(*payload));
        }
        ASSERT_EQ(received, SampleFrames()) << "cut at " << cut;
        EXPECT_EQ(reader.Buffered(), 0);
    }
}

TEST(HallFrameReader, ByteByByteDeliveryYieldsEachFrameOnce) {
    const QByteArray frame = EncodeFrame(HallNoticeFrame{"hello"});
    HallFrameReader reader;
    int frames = 0;
    // Two copies of the frame, fed one byte at a time, must yield exactly two payloads.
    for (char byte : frame + frame) {
        reader.Append(QByteArray(1, byte));
        while (reader.TakePayload())
            ++frames;
    }
    EXPECT_EQ(frames, 2);
}

TEST(HallFrameReader, OversizedOrEmptyFramesFailTheStreamForGood) {
    // Zero, one past the limit and the largest 32-bit value each fail the reader, and a valid
    // frame appended afterwards stays unread.
    for (uint32_t length : {0u, MaxFramePayload + 1, 0xFFFFFFFFu}) {
        HallFrameReader reader;
        reader.Append(LengthPrefix(length));
        EXPECT_FALSE(reader.TakePayload());
        EXPECT_TRUE(reader.Failed()) << length;
        reader.Append(EncodeFrame(HallNoticeFrame{"later"}));
        EXPECT_FALSE(reader.TakePayload()) << "nothing after a failure";
    }
}

TEST(HallFrameReader, TheLargestAllowedFramePasses) {
    HallFrameReader reader;
    // Exactly MaxFramePayload bytes is the limit itself and passes.
    reader.Append(LengthPrefix(MaxFramePayload) + QByteArray(MaxFramePayload, '\x06'));
    const auto payload = reader.TakePayload();
    ASSERT_TRUE(payload);
    EXPECT_EQ(payload->size(), MaxFramePayload);
    EXPECT_FALSE(reader.Failed());
}

TEST(HallFrameReader, AnIncompleteLengthWaitsForMore) {
    HallFrameReader reader;
    // Only two of the four length bytes: the reader waits and keeps both.
    reader.Append(QByteArray("\x05\0", 2));
    EXPECT_FALSE(reader.TakePayload());
    EXPECT_FALSE(reader.Failed());
    EXPECT_EQ(reader.Buffered(), 2);
}
