#pragma once
// A hub with recording components and a settings file (the plugin tests' fixture), the
// panels' pictures registered, and the shell's handler replaced by a recorder.

#include "../plugin/HubTestSupport.h"
#include "../widgets/WidgetTestSupport.h"
#include "platform/ShellOpen.h"
#include "resources/Resources.h"

#include <QApplication>
#include <QLineEdit>
#include <QUrl>

#include <vector>

namespace PanelTest {

class PanelFixture : public HubTest::HubFixture {
protected:
    PanelFixture() {
        Resources::Initialize();
        Platform::SetShellOpenHook([this](const QUrl &url) { opened.push_back(url.toString()); });
        Start();
        window.resize(800, 600);
        window.show();
    }
    ~PanelFixture() override { Platform::SetShellOpenHook({}); }

    // A window with an input that has the keyboard focus, as the chat input would.
    void FocusAnInput() {
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        QApplication::processEvents();
        input->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), input);
    }

    std::vector<QString> opened;
    QWidget window;
    QLineEdit *input = new QLineEdit(&window);
};

} // namespace PanelTest
