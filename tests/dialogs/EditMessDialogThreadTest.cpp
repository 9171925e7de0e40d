#include "EditMessDialogThread.h"
#include "FakeDialogHost.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

const QString standardCode = QString(QChar(0xA0));
const QString permanentCode = QString(QChar(0x93));

struct EditMessTest : DialogTest
{
    QPointer<EditMessDialogThread> editor;

    void open(char16_t code, const QString &title = QStringLiteral("Edit Messages"))
    {
        editor = new EditMessDialogThread(host, title, code);
        editor->run();
    }
    void ok() { QTest::mouseClick(editor->okButton, Qt::LeftButton); }
    bool gone()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return editor.isNull();
    }
    QString sentOnly() const
    {
        return host.calls.size() == 1 && host.calls[0].startsWith("writeToServer(")
                   ? host.calls[0].mid(14).chopped(1)
                   : QStringLiteral("<") + host.calls.join(QStringLiteral(" ; ")) + QStringLiteral(">");
    }
    void TearDown() override
    {
        delete editor.data();
        DialogTest::TearDown();
    }
};

} // namespace

TEST_F(EditMessTest, StandardModeSendsTheTrimmedNonEmptyLines)
{
    const struct
    {
        QString area;
        QString sent;
    } cases[] = {
        {"", standardCode},
        {"\n  \n\n", standardCode},
        {"  first text  \n\nsecond\n", standardCode + "first text|second|"},
        {"a\r\nb", standardCode + "a|b|"},
    };
    for (const auto &c : cases) {
        host.calls.clear();
        open(0xA0);
        editor->taMess->setPlainText(c.area);
        ok();
        EXPECT_EQ(sentOnly(), c.sent) << c.area.toStdString();
        EXPECT_TRUE(gone());
        EXPECT_TRUE(host.window->isEnabled());
    }
}

TEST_F(EditMessTest, RefusalsKeepTheEditorOpenAndSendNothing)
{
    const struct
    {
        char16_t code;
        QString line1, area;
        QString popup;
    } cases[] = {
        {0xA0, "", "one|two", "LThe messages must not contain the vertical bar character."},
        {0xA0, "", "fine\n  ^^^reserved", "LYou can't add a message that starts with ^^^"},
        {0x93, "a|b", "", "LThe messages must not contain the vertical bar character."},
        {0x93, "", "x|y\n", "LThe messages must not contain the vertical bar character."},
        {0xA0, "", QString(70000, QLatin1Char('m')), "LThe messages are too long"},
    };
    for (const auto &c : cases) {
        host.calls.clear();
        host.popups.clear();
        open(c.code);
        if (editor->tfMessLn1)
            editor->tfMessLn1->setText(c.line1);
        editor->taMess->setPlainText(c.area);
        ok();
        EXPECT_TRUE(host.calls.isEmpty()) << c.area.left(20).toStdString();
        ASSERT_EQ(host.popups.size(), 1);
        EXPECT_TRUE(host.popups[0].startsWith(c.popup)) << host.popups[0].toStdString();
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(editor->taMess->toPlainText(), c.area); // the edits stay
        EXPECT_FALSE(host.window->isEnabled());
        delete editor.data();
    }
}

TEST_F(EditMessTest, PermanentModeSendsTheLinesUntrimmedAfterTheTwoFields)
{
    host.model.bidderPermanentLine1 = "Sale starts at ten";
    host.model.bidderPermanentLine2 = "Call us";
    host.model.vtBidderPermanentMessages = {"one", "two"};
    open(0x93, "Bidder Permanent Messages");
    EXPECT_EQ(editor->windowTitle(), "Bidder Permanent Messages");
    EXPECT_EQ(editor->width(), 685);
    EXPECT_EQ(editor->okButton->x(), 242);
    EXPECT_EQ(editor->cancelButton->x(), 362);
    EXPECT_EQ(editor->lblTitle1->text(),
              "These messages will be displayed at the bottom of the Bidder Applet");
    EXPECT_EQ(editor->tfMessLn1->text(), "Sale starts at ten");
    EXPECT_EQ(editor->tfMessLn2->text(), "Call us");
    EXPECT_EQ(editor->taMess->toPlainText(), "one\ntwo\n");

    editor->tfMessLn1->setText("  First  ");
    editor->tfMessLn2->setText("");
    editor->taMess->setPlainText(" a \n\nb");
    ok();
    EXPECT_EQ(sentOnly(), permanentCode + "First|| a ||b");
    // The console's own lists wait for the server's answer.
    EXPECT_EQ(host.model.bidderPermanentLine1, "Sale starts at ten");
    EXPECT_TRUE(gone());

    host.calls.clear();
    open(0x93);
    editor->tfMessLn1->clear();
    editor->tfMessLn2->clear();
    editor->taMess->clear();
    ok();
    EXPECT_EQ(sentOnly(), permanentCode + "||");
}

TEST_F(EditMessTest, StandardModeShowsTheCannedMessagesAndItsGeometry)
{
    host.model.vtMess = {".Welcome", "Lot 5 withdrawn"};
    open(0xA0);
    EXPECT_EQ(editor->width(), 400);
    EXPECT_EQ(editor->okButton->x(), 100);
    EXPECT_EQ(editor->cancelButton->x(), 220);
    EXPECT_EQ(editor->tfMessLn1, nullptr);
    EXPECT_EQ(editor->lblTitle1->text(), "Add/Update/Delete messages");
    EXPECT_EQ(editor->taMess->toPlainText(), ".Welcome\nLot 5 withdrawn\n");
    EXPECT_FALSE(host.window->isEnabled());
}

TEST_F(EditMessTest, CancelCloseAndEnterSendNothing)
{
    open(0x93);
    QTest::keyClick(editor->tfMessLn1, Qt::Key_Return);
    QTest::keyClick(editor->tfMessLn2, Qt::Key_Enter);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(host.calls.isEmpty());
    editor->close();
    EXPECT_TRUE(gone());
    EXPECT_TRUE(host.calls.isEmpty());
    EXPECT_TRUE(host.window->isEnabled());

    open(0xA0);
    editor->taMess->setPlainText("changed");
    QTest::mouseClick(editor->cancelButton, Qt::LeftButton);
    EXPECT_TRUE(gone());
    EXPECT_TRUE(host.calls.isEmpty());
    EXPECT_TRUE(host.window->isEnabled());
}

TEST_F(EditMessTest, StartOpensTheEditorOnTheWindowsThread)
{
    EditMessDialogThread::start(host, "Edit Messages", 0xA0);
    EditMessDialogThread *found = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *e = qobject_cast<EditMessDialogThread *>(w); e && e->isVisible())
                    found = e;
            return found != nullptr;
        },
        10000));
    editor = found;
    EXPECT_FALSE(host.window->isEnabled());
}
