/*
 * Tests the action-template panel through the hub. The fixture registers a chat component and the
 * panel with the hub. Each test then loads options or shows the panel through the hub and clicks
 * buttons through their OnClick handlers. It checks the grid rows, the "Action" section of the
 * settings file and the log of chat calls. Rows are read back as GBK bytes from column 1, and
 * saved values are read per key, with "(none)" marking an absent key.
 */
#include "PanelTestSupport.h"
#include "common/DefaultActions.h"
#include "panels/TPluginAction50.h"
#include "widgets/QtText.h"
#include "widgets/TLovelyTextBtn.h"

#include <QMouseEvent>
#include <QTableWidget>

namespace {

class ActionPanelTest : public PanelTest::PanelFixture {
protected:
    ActionPanelTest() {
        // The chat component is registered so that a double-clicked row has a component to reach,
        // as the Chat.InsertText log entries below show.
        hub.SetPluginChat(chat);
        hub.SetPluginAction(panel);
    }
    // Column 1 holds the template text; column 0 holds the key and is zero wide.
    std::string Row(int row) const { return QtText::ToGbk(panel->Editor()->item(row, 1)->text()); }
    std::string Saved(int n) const {
        // "(none)" comes back when the key is absent, so a saved empty string and a key never
        // written stay distinguishable.
        return Settings().ReadString("Action", DefaultActions::Key(n), "(none)");
    }
    // The in-place editor of the current cell, which the grid always shows.
    QLineEdit *CellEditor() const {
        return qobject_cast<QLineEdit *>(
            panel->Editor()->indexWidget(panel->Editor()->currentIndex()));
    }
    // Calls the handler directly, so no mouse event or visibility is needed.
    void Click(TLovelyButton *button) { button->OnClick(button); }

    // Parented to the fixture's window, so Qt destroys it along with the window.
    TPluginAction50 *panel = new TPluginAction50(&window);
};

TEST_F(ActionPanelTest, AGridOfSixteenTemplatesWithTheButtonsInTheirPlaces) {
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(panel->size(), QSize(317, 379));
    EXPECT_EQ(panel->Caption(), QString::fromUtf8("编辑动作"));
    EXPECT_FALSE(panel->LockedPoint());
    QTableWidget *grid = panel->Editor();
    EXPECT_EQ(grid->geometry(), QRect(5, 34, 260, 304));
    EXPECT_EQ(grid->rowCount(), 16);
    // Column 0 keeps the keys "&1" to "&16" in the model but at zero width, so only templates
    // show.
    EXPECT_EQ(grid->columnWidth(0), 0);
    EXPECT_EQ(grid->columnWidth(1), 257);
    EXPECT_EQ(grid->item(0, 0)->text(), "&1");
    EXPECT_EQ(grid->item(15, 0)->text(), "&16");
    // Rows are 19 pixels high, so 16 rows end at exactly 16 * 19 = 304, the grid's height.
    EXPECT_EQ(grid->rowViewportPosition(15) + grid->rowHeight(15), 304) << "all rows show";

    auto *more = panel->MoreButton();
    // The three bottom buttons share one row 8 pixels above the bottom edge; Restore sits 14
    // pixels right of More, and Save is right-aligned with an 8-pixel margin.
    const int top = 379 - more->height() - 8;
    EXPECT_EQ(more->pos(), QPoint(5, top));
    EXPECT_EQ(panel->RestoreButton()->pos(), QPoint(5 + more->width() + 14, top));
    EXPECT_EQ(panel->SaveButton()->pos(), QPoint(317 - panel->SaveButton()->width() - 8, top));
    EXPECT_EQ(panel->CloseButton()->pos(), QPoint(317 - panel->CloseButton()->width() - 10, 6));

    EXPECT_EQ(panel->Defaults(), DefaultActions::Lines());
    EXPECT_EQ(DefaultActions::Lines()[4], "&5=%1兴奋地对%2说道：\"哇噻，酷毙了！\""_gbk);
    EXPECT_EQ(DefaultActions::Template("&16"),
              "%1欣赏地看着%2说道：\"果然是高手！佩服，佩服！\""_gbk);
    // A key outside 1 to 16 has no template and yields an empty string.
    EXPECT_EQ(DefaultActions::Template("&17"), "");
}

TEST_F(ActionPanelTest, RowsComeFromTheFileOrTheDefaultsAndRestoringWritesAllAtOnce) {
    Settings().WriteString("Action", "&3", "%1 dances");
    // Defaults match on the whole key: "&1=one" doesn't serve "&10", and "&2=" gives an empty
    // default rather than none.
    panel->SetDefaults({"&1=one", "&10=ten", "&2="});
    hub.LoadOptions();
    EXPECT_EQ(Row(0), "one");
    EXPECT_EQ(Row(9), "ten") << "\"&1=\" is not the default of \"&10\"";
    EXPECT_EQ(Row(1), "");
    EXPECT_EQ(Row(2), "%1 dances");
    EXPECT_EQ(Row(15), "");

    panel->SetDefaults(DefaultActions::Lines());
    hub.ShowActions();
    // Restore writes all 16 defaults to the file at once, reloads the rows from them and clears
    // the modified flag, but leaves the panel open.
    Click(panel->RestoreButton());
    EXPECT_TRUE(panel->isVisible()) << "the panel stays";
    EXPECT_FALSE(panel->Modified());
    for (int n = 1; n <= 16; ++n) {
        EXPECT_EQ(Saved(n), DefaultActions::Template(DefaultActions::Key(n)));
        EXPECT_EQ(Row(n - 1), Saved(n));
    }
}

TEST_F(ActionPanelTest, TemplatesAreKeptTo120CharactersAndSavedTo120Bytes) {
    // Each of these characters is two bytes in GBK, so ah(n) is 2n bytes long.
    const auto ah = [](int count) {
        return QtText::ToGbk(QString(count, QChar(u'啊')));
    };
    hub.ShowActions();
    ASSERT_NE(CellEditor(), nullptr) << "the editor shows at once";
    CellEditor()->selectAll();
    // 130 characters go in but the editor keeps only 120.
    CellEditor()->insert(QString(130, QChar(u'啊')));
    EXPECT_EQ(CellEditor()->text().size(), 120);
    EXPECT_EQ(Row(0), ah(120));
    EXPECT_TRUE(panel->Modified());
    Click(panel->SaveButton());
    EXPECT_TRUE(panel->isHidden());
    EXPECT_FALSE(panel->Modified());
    // 120 characters are 240 bytes; saving cuts at 120 bytes, which is 60 characters.
    EXPECT_EQ(Saved(1), ah(60)) << "120 bytes";
    EXPECT_EQ(Saved(16), DefaultActions::Template("&16"));

    // Longer values from the file are cut when saved, never inside a character.
    Settings().WriteString("Action", "&2", "x" + ah(70));
    Settings().WriteString("Action", "&3", std::string(130, 'y'));
    hub.LoadOptions();
    hub.ShowActions();
    Click(panel->SaveButton());
    EXPECT_EQ(Saved(1), ah(60));
    // "x" plus 70 characters is 141 bytes; a cut at byte 120 would fall inside the 60th character,
    // so only 59 are kept, 119 bytes in all.
    EXPECT_EQ(Saved(2), "x" + ah(59));
    // Single-byte text is cut at exactly 120 bytes.
    EXPECT_EQ(Saved(3), std::string(120, 'y'));
}

TEST_F(ActionPanelTest, UnsavedEditsGiveWayToTheFileWhenThePanelOpensAgain) {
    Settings().WriteString("Action", "&1", "saved");
    hub.LoadOptions();
    // The input gets the focus first so the test can see showing take it and closing give it back.
    FocusAnInput();
    hub.ShowActions();
    EXPECT_FALSE(panel->Modified());
    EXPECT_NE(QApplication::focusWidget(), input);
    CellEditor()->selectAll();
    CellEditor()->insert("edited");
    EXPECT_EQ(Row(0), "edited");
    EXPECT_TRUE(panel->Modified());
    // Close hides without saving; the edit lives only in the grid until the next show reloads the
    // file.
    Click(panel->CloseButton());
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(QApplication::focusWidget(), input) << "the focus goes back";
    EXPECT_EQ(Saved(1), "saved");
    hub.ShowActions();
    EXPECT_EQ(Row(0), "saved");
    EXPECT_FALSE(panel->Modified());
}

TEST_F(ActionPanelTest, ADoubleClickPutsTheCodeIntoTheChatInput) {
    Settings().WriteString("Action", "&4", "");
    hub.LoadOptions();
    hub.ShowActions();
    log.clear();
    // The signal is emitted directly instead of coming from a mouse; row 4 was emptied in the
    // file, so nothing happens.
    emit panel->Editor()->cellDoubleClicked(3, 1);
    EXPECT_TRUE(panel->isVisible()) << "an empty row does nothing";
    EXPECT_TRUE(log.empty());

    emit panel->Editor()->cellDoubleClicked(2, 1);
    EXPECT_TRUE(panel->isHidden());
    // A non-empty row puts its key and a space into the chat input and hides the panel.
    EXPECT_EQ(log, (std::vector<std::string>{"Chat.InsertText(&3 ,0)"}));

    // The same from the editor the grid shows over the current row.
    log.clear();
    hub.ShowActions();
    // Row 11, key "&12", is made current so the line editor covers it; the double-click goes to
    // that editor, not to the grid cell.
    panel->Editor()->setCurrentCell(11, 1);
    QLineEdit *editor = CellEditor();
    ASSERT_NE(editor, nullptr);
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(5, 5),
                      editor->mapToGlobal(QPointF(5, 5)), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(editor, &click);
    EXPECT_EQ(log, (std::vector<std::string>{"Chat.InsertText(&12 ,0)"}));
}

TEST_F(ActionPanelTest, MoreActionsOpensThePageOfTheSettingsFile) {
    // With no URL in the file the first click opens a default page; the file URL written later is
    // not opened, so only two pages are recorded.
    Click(panel->MoreButton());
    Settings().WriteString("URL", "ActionURL", "https://example.org/more");
    Click(panel->MoreButton());
    Settings().WriteString("URL", "ActionURL", "file:///etc/passwd");
    Click(panel->MoreButton());
    EXPECT_EQ(opened, (std::vector<QString>{"https://vestrano.example.org/actions",
                                            "https://example.org/more"}));
}

} // namespace
