#include "PasswordPage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

const QString address = QStringLiteral("http://127.0.0.1:9001/auctioneer/addaucs.htm?auc1%7Cs3cret%20pw%7C");

struct PasswordPageTest : ::testing::Test
{
    QTemporaryDir folder;
    QStringList opened;
    bool opens = true;
    PasswordPage::Opener opener = [this](const QString &local) {
        opened.append(local);
        return opens;
    };
    QStringList pagesInFolder() const
    {
        return QDir(folder.path()).entryList({QStringLiteral("*.htm")}, QDir::Files);
    }
};

} // namespace

TEST_F(PasswordPageTest, TheBrowserGetsOnlyALocalPageReadableByItsOwner)
{
    ASSERT_TRUE(folder.isValid());
    PasswordPage pages(folder.path(), opener);
    EXPECT_EQ(pages.open(address), "");
    ASSERT_EQ(opened.size(), 1);
    EXPECT_FALSE(opened.first().contains("s3cret")) << "the password stays off the command line";
    const QString path = QUrl(opened.first()).toLocalFile();
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(folder.path()).absoluteFilePath());
    ASSERT_EQ(pages.pendingFiles(), QStringList{path});

    struct stat st
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(html.contains("content=\"0; url=" + address + "\"")) << html.toStdString();
}

TEST_F(PasswordPageTest, PagesAreRemovedAfterTheirDelayOrWithTheConsole)
{
    {
        PasswordPage pages(folder.path(), opener);
        pages.setRemovalDelay(std::chrono::milliseconds(50));
        ASSERT_EQ(pages.open(address), "");
        ASSERT_EQ(pagesInFolder().size(), 1);
        EXPECT_TRUE(QTest::qWaitFor([&] { return pagesInFolder().isEmpty(); }, 10000));
        EXPECT_TRUE(pages.pendingFiles().isEmpty());

        pages.setRemovalDelay(std::chrono::hours(1));
        ASSERT_EQ(pages.open(address), "");
        ASSERT_EQ(pages.open(address), "");
        EXPECT_EQ(pagesInFolder().size(), 2);
    }
    EXPECT_TRUE(pagesInFolder().isEmpty()) << "the console's end removes what is left";
}

TEST_F(PasswordPageTest, RefusalsLeaveNoPage)
{
    PasswordPage pages(folder.path(), opener);
    for (const QString bad : {"file:///etc/passwd", "javascript:alert(1)", "", "http://exa mple.com/"})
        EXPECT_EQ(pages.open(bad), "not a web address") << bad.toStdString();
    EXPECT_TRUE(opened.isEmpty());

    opens = false;
    EXPECT_EQ(pages.open(address), "the browser could not be started");
    EXPECT_TRUE(pagesInFolder().isEmpty());

    PasswordPage nowhere(folder.path() + "/missing", opener);
    EXPECT_TRUE(nowhere.open(address).startsWith("cannot write a local page in "));
}

TEST_F(PasswordPageTest, TheAddressCannotBreakOutOfThePage)
{
    const QString page = PasswordPage::forwardingPage("http://h/p?a=\"><script>x</script>&b=<");
    EXPECT_FALSE(page.contains("<script>"));
    EXPECT_TRUE(page.contains("&quot;&gt;&lt;script&gt;x&lt;/script&gt;&amp;b=&lt;"));
}
