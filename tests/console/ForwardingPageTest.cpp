#include "ForwardingPage.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

TEST(ForwardingPage, OwnerOnlyPageForwardsToTheAddressAndGoesAway)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString address = "http://127.0.0.1:8080/auctioneer/addlots.htm?auc1%7Cpw%22%3C%7C5000%7C&x=\"<b>";
    QString error;
    const QString page = ForwardingPage::write(address, dir.path(), &error);
    ASSERT_FALSE(page.isEmpty()) << error.toStdString();
    EXPECT_EQ(QFileInfo(page).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
    EXPECT_EQ(QFileInfo(page).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner);

    QFile f(page);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    f.close();
    // The address is there once for the refresh and once for the link, escaped so that it stays a value.
    const QString escaped = address.toHtmlEscaped();
    EXPECT_TRUE(text.contains("http-equiv=\"refresh\" content=\"0; url=" + escaped + "\""));
    EXPECT_EQ(text.count(escaped), 2);
    EXPECT_FALSE(text.contains("\"<b>"));

    // Two pages never share a name.
    const QString other = ForwardingPage::write(address, dir.path(), &error);
    EXPECT_NE(other, page);

    ForwardingPage::removeLater(page, 10);
    ForwardingPage::removeLater(other, 10);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(page) && !QFile::exists(other); }, 10000));
}

TEST(ForwardingPage, AFolderThatCannotBeWrittenIsReported)
{
    QString error;
    EXPECT_TRUE(ForwardingPage::write("http://x/", "/nonexistent-folder-of-gavelstand", &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}
