#include "EditIncMapDialogThread.h"
#include "Data.h"
#include "FakeDialogHost.h"
#include "IncMap.h"
#include "Opcodes.h"
#include "Utils.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

// The dialogs' window with the auction model behind it: the table 0-95 by 5, 100-990 by 10, 1000-99000
// by 500, and the popups recorded.
class EditorHost : public FakeDialogHost
{
public:
    EditorHost()
    {
        model.incMap = std::make_shared<IncMap>();
        EXPECT_EQ(model.incMap->readIncMapTmpStr("0,95,5|100,990,10|1000,99000,500|", nullptr), "");
        model.incMap->copyTmpToPermanent();
    }
};

struct EditorTest : DialogTest
{
    EditorHost editorHost;
    int decimalsBefore = Utils::nbDec();

    ~EditorTest() override { Utils::setNbDecimals(decimalsBefore); }
    QPointer<EditIncMapDialogThread> open()
    {
        auto *editor = new EditIncMapDialogThread(editorHost, "Edit Increment Table");
        editor->run();
        return editor;
    }
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    QStringList sent() const
    {
        QStringList out;
        for (const QString &c : editorHost.calls)
            if (c.startsWith("writeToServer("))
                out.append(c.mid(14, c.size() - 15));
        return out;
    }
    static QString request(const QString &table) { return QChar(Opcodes::setNewIncMap) + table; }
};

} // namespace

TEST_F(EditorTest, StartsWithTheTableOneRangePerLine)
{
    QPointer<EditIncMapDialogThread> editor = open();
    EXPECT_EQ(editor->taMess->toPlainText(), "0, 95, 5\n100, 990, 10\n1000, 99000, 500\n");
    EXPECT_EQ(editor->windowTitle(), "Edit Increment Table");
    EXPECT_EQ(editor->geometry(), QRect(100, 50, 400, 500));
    EXPECT_EQ(editor->taMess->geometry(), QRect(10, 80, 380, 340));
    EXPECT_EQ(editor->okButton->geometry(), QRect(210, 440, 80, 20));
    EXPECT_FALSE(editorHost.window->isEnabled());
    EXPECT_EQ(editor->parentWidget(), nullptr) << "usable while the window is disabled";
    QTest::mouseClick(editor->cancelButton, Qt::LeftButton);
    settle();

    // With two decimals only an all-zero fraction goes.
    Utils::setNbDecimals(2);
    ASSERT_EQ(editorHost.model.incMap->readIncMapTmpStr("0,97.5,2.5|100,1000,100|", nullptr), "");
    editorHost.model.incMap->copyTmpToPermanent();
    editor = open();
    EXPECT_EQ(editor->taMess->toPlainText(), "0, 97.50, 2.50\n100, 1000, 100\n");
    QTest::mouseClick(editor->cancelButton, Qt::LeftButton);
    settle();
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(EditorTest, OkSendsTheNormalisedTableWhateverTheLineEnds)
{
    const QString normalised = "0, 45, 5|50, 950, 50|1000, 99000, 1000|";
    for (const QString typed :
         {"0, 45, 5\r\n50, 950, 50\r\n1000, 99000, 1000\r\n", "0, 45, 5\r50, 950, 50\r1000, 99000, 1000",
          "  0, 45, 5\n50, 950, 50\n1000, 99000, 1000\n\n",
          // A blank line no longer ends the table: no range is dropped unsaid.
          "0, 45, 5\n\n50, 950, 50\n   \n1000, 99000, 1000"}) {
        editorHost.calls.clear();
        QPointer<EditIncMapDialogThread> editor = open();
        editor->taMess->setPlainText(typed);
        QTest::mouseClick(editor->okButton, Qt::LeftButton);
        EXPECT_EQ(sent(), QStringList{request(normalised)}) << typed.toStdString();
        EXPECT_TRUE(editorHost.window->isEnabled());
        EXPECT_TRUE(editorHost.popups.isEmpty());
        settle();
        EXPECT_TRUE(editor.isNull()) << "disposed of after the decision";
    }
    EXPECT_EQ(editorHost.model.incMap->fromVal, (QVector<double>{0, 100, 1000}))
        << "the table in use changes only with the server's answer";
}

TEST_F(EditorTest, ARefusedTableKeepsTheEditorOpen)
{
    QPointer<EditIncMapDialogThread> editor = open();
    editor->taMess->setPlainText("0, 95, 5\n100, 990, 7\n");
    QTest::mouseClick(editor->okButton, Qt::LeftButton);
    ASSERT_EQ(editorHost.popups.size(), 1);
    EXPECT_TRUE(editorHost.popups.first().startsWith("LInvalid entry in increment table: "));
    EXPECT_TRUE(sent().isEmpty());
    ASSERT_FALSE(editor.isNull());
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->taMess->toPlainText(), "0, 95, 5\n100, 990, 7\n");
    EXPECT_FALSE(editorHost.window->isEnabled());

    editor->taMess->setPlainText("   \n");
    QTest::mouseClick(editor->okButton, Qt::LeftButton);
    EXPECT_EQ(editorHost.popups.last(),
              "LInvalid data (null) in increment table (number of element in table is 0).");

    // A box answered meanwhile turns the window on; the editor keeps it off while it is up.
    editorHost.setWindowEnabled(true);
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(editorHost.window->isEnabled());

    editor->taMess->setPlainText("0, 95, 5\n100, 990, 10");
    QTest::mouseClick(editor->okButton, Qt::LeftButton);
    EXPECT_EQ(sent(), QStringList{request("0, 95, 5|100, 990, 10|")});
    EXPECT_TRUE(editorHost.window->isEnabled());
}

TEST_F(EditorTest, CancelAndClosingSendNothing)
{
    for (int way = 0; way < 3; ++way) {
        QPointer<EditIncMapDialogThread> editor = open();
        editor->taMess->setPlainText("0, 45, 5\n");
        if (way == 0)
            QTest::mouseClick(editor->cancelButton, Qt::LeftButton);
        else if (way == 1)
            editor->close();
        else
            QTest::keyClick(editor->taMess, Qt::Key_Escape);
        EXPECT_TRUE(editorHost.window->isEnabled()) << way;
        EXPECT_EQ(editor->chosenButton, EditIncMapDialogThread::BCANCEL) << way;
        settle();
        EXPECT_TRUE(editor.isNull()) << way;
    }
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(EditorTest, RulesOpenBesideTheEditor)
{
    QPointer<EditIncMapDialogThread> editor = open();
    QTest::mouseClick(editor->rulesButton, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([] { return !boxes().isEmpty(); }, 10000));
    MBox *rules = onlyBox();
    ASSERT_TRUE(rules);
    EXPECT_EQ(rules->windowTitle(), "Increment Table Rules");
    ASSERT_TRUE(rules->messTextArea);
    EXPECT_EQ(rules->messTextArea->toPlainText(), Utils::trim(IncMap::tableRulesTxt));
    EXPECT_TRUE(editor->isVisible());
    QTest::mouseClick(editor->cancelButton, Qt::LeftButton);
}

TEST_F(EditorTest, StartedFromAnotherThreadAndGoneWithItsWindow)
{
    std::thread clicker([this] { EditIncMapDialogThread::start(editorHost, "Edit Increment Table"); });
    clicker.join();
    EditIncMapDialogThread *found = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *e = qobject_cast<EditIncMapDialogThread *>(w); e && e->isVisible())
                    found = e;
            return found != nullptr;
        },
        10000));
    QPointer<EditIncMapDialogThread> editor = found;
    editorHost.window.reset();
    settle();
    EXPECT_TRUE(editor.isNull());
    EXPECT_TRUE(sent().isEmpty());
}
