/*
 * Tests the blocking wait of the plugin dialog. Execute runs until an answer, the countdown,
 * Finalize or the dialog's destruction ends it, and single-shot timers act from inside the wait.
 */
#include "plugin/TCustomPluginDialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>

#include <gtest/gtest.h>

TEST(DialogWait, AnAnswerEndsTheWaitAndTheTextIsCleared) {
    TCustomPluginDialog dialog;
    dialog.SetText("question");
    QTimer::singleShot(20, [&] {
        EXPECT_TRUE(dialog.Running());
        EXPECT_TRUE(dialog.isVisible());
        // A nested Execute while one is running returns 0 at once instead of starting a second
        // wait.
        EXPECT_EQ(dialog.Execute(), 0) << "a second wait gives 0 at once";
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &enter);
    });
    // Return gives drOk; after the wait the dialog is hidden and its text cleared.
    EXPECT_EQ(dialog.Execute(), TCustomPluginDialog::drOk);
    EXPECT_FALSE(dialog.Running());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.Text(), "");

    QTimer::singleShot(20, [&] {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &escape);
    });
    // Escape gives drCancel.
    EXPECT_EQ(dialog.Execute(), TCustomPluginDialog::drCancel);
    QTimer::singleShot(20, [&] { dialog.Finalize(); });
    // Finalize ends the wait with drClosed.
    EXPECT_EQ(dialog.Execute(), TCustomPluginDialog::drClosed) << "the stop closes it";
}

TEST(DialogWait, TheCountDownEndsAnUnansweredWaitWithZero) {
    TCustomPluginDialog dialog;
    // A count of 2 reports 2, 1 and 0 through OnLifeChange; reaching 0 ends the wait with 0 after
    // about two seconds.
    dialog.SetLifeCount(2);
    std::vector<int> seen;
    dialog.OnLifeChange = [&](TLovelyPanel *panel) {
        seen.push_back(panel->Remaining());
    };
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(dialog.Execute(), 0);
    EXPECT_GE(clock.elapsed(), 1900);
    EXPECT_EQ(seen, (std::vector<int>{2, 1, 0}));
    EXPECT_FALSE(dialog.isVisible());
}

// The boss key hides the whole game window; a question asked in it keeps its own time.
TEST(DialogWait, TheCountDownGoesOnWhileTheWindowIsHidden) {
    QWidget window;
    window.resize(400, 300);
    auto *dialog = new TCustomPluginDialog(&window);
    dialog->SetLifeCount(30);
    window.show();
    // The timers are parented to the dialog, so they can't fire once it is gone.
    QTimer::singleShot(20, dialog, [&] { window.hide(); });
    int remaining = -1;
    QTimer::singleShot(1500, dialog, [&] {
        remaining = dialog->Remaining();
        dialog->SetModalResult(TCustomPluginDialog::drOk);
    });
    EXPECT_EQ(dialog->Execute(), TCustomPluginDialog::drOk);
    // After 1.5 seconds of a count of 30, 29 remain, although the window has been hidden since 20
    // ms.
    EXPECT_EQ(remaining, 29);
}

TEST(DialogWait, DestroyingTheDialogEndsTheWait) {
    auto *dialog = new TCustomPluginDialog;
    QTimer::singleShot(20, [&] { delete dialog; });
    // Deleting the dialog during the wait ends Execute with 0.
    EXPECT_EQ(dialog->Execute(), 0);
}
