// The end of a hand: each player's row of the score board in exact byte widths, the sound
// of the own result, the highlighted row, and when the board shows.
#include "FakeTableHost.h"
#include "TableViewFixture.h"
#include "common/Gbk.h"
#include "game/HandResultText.h"
#include "game/THandResultBoard.h"
#include "game/TTablePicture.h"
#include "game/TVestranoTable.h"

#include <limits>

namespace GR = GameRecords;
namespace HR = HandResultText;
using GameTest::TableViewFixture;

TEST(HandResultText, RowsHaveFixedByteWidths) {
    // After the mark come six spaces, then the first value times its scale, left-aligned in 8
    // bytes, then the second value times its scale. Here 3×10 gives "+30" plus five spaces, then
    // -20×1.
    EXPECT_EQ(HR::LineCell(3, -20, 10, 1), "胜"_gbk + "      +30     -20");
    EXPECT_EQ(HR::LineCell(0, 0, 10, 1), "负"_gbk + "      +0      +0");
    EXPECT_EQ(HR::LineCell(-5, 2, 0, 0), "胜"_gbk + "      -0      +0")
        << "a scale of 0 zeroes the magnitude, the result follows the value";
    // "-1234567" fills all 8 bytes of the first column, so "-1" follows with no space.
    EXPECT_EQ(HR::LineCell(-1, -1, 1234567, 1), "负"_gbk + "      -1234567-1")
        << "a first column of seven digits meets the second";
    const int64_t least = std::numeric_limits<int64_t>::min();
    // INT64_MIN squared is 2^126, which overflows int64; the expected digits show the product is
    // computed exactly.
    EXPECT_EQ(HR::LineCell(least, 1, least, 1),
              "胜"_gbk + "      -85070591730234615865843651857942052864+1")
        << "the product is exact, not wrapped";
    // A name cell is exactly 12 bytes: shorter names are padded with spaces and longer ones are
    // cut.
    EXPECT_EQ(HR::NameCell("Bob"), "Bob         ");
    EXPECT_EQ(HR::NameCell("abcdefghijklmnop"), "abcdefghijkl");
}

TEST(HandResultText, ANameCutInsideACharacterDropsTheHalfAndPads) {
    // The "a" takes byte 0 and each character takes two bytes, so 六 starts at byte 11. Cutting
    // there would leave half a character, so the cell keeps five characters and pads byte 11 with
    // a space.
    const std::string name = "a" + "一二三四五六七"_gbk; // the 12th byte is a lead byte
    const std::string cell = HR::NameCell(name);
    EXPECT_EQ(cell.size(), 12u);
    EXPECT_EQ(cell, "a" + "一二三四五"_gbk + " ");
    EXPECT_EQ(Gbk::ToUtf8(cell), "a一二三四五 ");
}

TEST(HandResultSound, TheOwnSeatsPlayerHearsItsResultWatcherOrNot) {
    for (const bool player : {true, false}) {
        FakeTableHost host;
        host.Seat = 1;
        host.Player = player;
        TVestranoTable table(host);
        // User 77 sits at seat 1 but appears in result entry 3, and the table still raises
        // HandLost for the own seat. It does so whether the host is a player or a watcher.
        table.SeatTaken(1, 77, "P");
        GameRecordCodec::TGameHandResultRec result;
        result.Entries[0] = {66, 5, 5};
        result.Entries[3] = {77, 0, -3};
        const std::string record = GameRecordCodec::Encode(result);
        table.ApplyRecord(
            std::span(reinterpret_cast<const uint8_t *>(record.data()), record.size()));
        EXPECT_EQ(host.Events, std::vector<TTableEvent>{TTableEvent::HandLost});
        EXPECT_EQ(host.ResultsShown, 1);
        EXPECT_TRUE(table.ResultReady());
    }
}

namespace {

// Reads the result board's rendered text image to check which rows were drawn and in which colour.
class HandResultBoard : public TableViewFixture {
protected:
    // The colour of the first text pixel of board row i.
    QRgb RowColour(int row) {
        // Row i spans 20 pixels starting at y = 70 + 26·i, scanned from x = 22 to 299. The first
        // pixel that differs from 0xFFFF00FF gives the colour; if none does, the result is 0.
        const QImage &text = client->Board().TextImage();
        for (int y = 70 + 26 * row; y < 70 + 26 * row + 20; ++y)
            for (int x = 22; x < 300; ++x)
                if (text.pixel(x, y) != 0xFFFF00FF)
                    return text.pixel(x, y);
        return 0;
    }
    // A row with no pixel other than 0xFFFF00FF returns 0, which is read as blank.
    bool RowBlank(int row) { return RowColour(row) == 0; }
    // Starts play with seat 0, delivers the result and then GameOver, which is the order the board
    // needs in order to show.
    void FinishWith(const std::array<GR::ResultEntry, 4> &entries) {
        StartPlay(0);
        Record(GR::HandResult(entries));
        Deliver(PluginPackets::Sub::GameOver);
    }
};

} // namespace

TEST_F(HandResultBoard, RowsKeepTheRecordsOrderAndEmptyEntriesStayBlank) {
    SeatPlayers();
    // Entry 1 carries values but user id 0, and entry 3 is empty, so both rows stay blank. The
    // rows follow entry order, not seat order.
    FinishWith({{{GameTest::Players[2], 1, 1}, {0, 9, 9}, {GameTest::Players[0], -1, -1}, {}}});
    EXPECT_FALSE(RowBlank(0));
    EXPECT_TRUE(RowBlank(1));
    EXPECT_FALSE(RowBlank(2));
    EXPECT_TRUE(RowBlank(3));
    EXPECT_EQ(RowColour(0), 0xFF000000);
    EXPECT_EQ(RowColour(2), 0xFF800000) << "the own player's row is maroon";
}

TEST_F(HandResultBoard, AWatcherSeesTheWatchedPlayersRowHighlighted) {
    SeatPlayers(1, false);
    // The watcher sits at seat 1, so Players[1]'s row in entry 1 takes the highlight colour.
    FinishWith({{{GameTest::Players[0], 1, 1}, {GameTest::Players[1], -1, -1}}});
    EXPECT_EQ(RowColour(0), 0xFF000000);
    EXPECT_EQ(RowColour(1), 0xFF800000);
    EXPECT_TRUE(client->Board().Shown());
}

TEST_F(HandResultBoard, TheBoardShowsAfterTheGameUntilReadyAndNeverWhenHidden) {
    SeatPlayers();
    FinishWith({{{GameTest::Players[0], 1, 1}}});
    ASSERT_TRUE(client->Board().Shown());
    // The ready button both hides the board and clears the stored result.
    client->Controls().PicButtonReady->OnClick(client->Controls().PicButtonReady);
    EXPECT_FALSE(client->Board().Shown()) << "pressing ready puts the board away";
    EXPECT_FALSE(Table().ResultReady());

    Record(GR::HandResult({{{GameTest::Players[0], 1, 1}}}));
    EXPECT_TRUE(client->Board().Shown());
    // A ready notice for the own seat hides the board too, even with no GameOver in between.
    client->OnSeatReady(0);
    EXPECT_FALSE(client->Board().Shown()) << "the own seat reported ready";

    // With the hide option set, a result followed by GameOver leaves the board hidden.
    client->SetHideResult(true);
    Record(GR::HandResult({{{GameTest::Players[0], 1, 1}}}));
    Deliver(PluginPackets::Sub::GameOver);
    EXPECT_FALSE(client->Board().Shown());
    client->SetHideResult(false);
    // Clearing the option does nothing by itself until the next refresh shows the board.
    client->RefreshTable();
    EXPECT_TRUE(client->Board().Shown()) << "the option takes effect at the next refresh";
    Deliver(PluginPackets::Sub::GameStart);
    // A new game's deal snapshot takes the board down.
    Snapshot(DealTable().Join());
    EXPECT_FALSE(client->Board().Shown()) << "the next game's deal";
}
