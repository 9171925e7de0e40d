#include "SvrUtils.h"
#include "BrowserConnection.h"
#include "RawReplyServer.h"
#include "SmallImagesScript.h"
#include "TestHttpServer.h"
#include "UtilsGfx.h"
#include "ZipFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class SvrUtilsHttp : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        server = std::make_unique<TestHttpServer>(dir.filePath("www"));
        ASSERT_TRUE(server->start());
    }
    QString url(const QString &path) const { return server->baseUrl() + path; }

    QTemporaryDir dir;
    std::unique_ptr<TestHttpServer> server;
};

} // namespace

TEST_F(SvrUtilsHttp, FetchSplitsLinesOnEveryLineEnd)
{
    struct Case
    {
        const char *body;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"one\n", {"one"}},
        {"a\nb\r\nc\rd", {"a", "b", "c", "d"}},
        {"\n\nx", {"", "", "x"}},
        {"caf\xc3\xa9\r\n", {QString::fromUtf8("caf\xc3\xa9")}},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(server->putFile("f.txt", c.body));
        QStringList lines{"kept"};
        EXPECT_EQ(SvrUtils::fetchFileHTTP(url("f.txt"), 10000, "", &lines), "") << c.body;
        EXPECT_EQ(lines, QStringList{"kept"} + c.lines) << c.body;
    }
}

TEST_F(SvrUtilsHttp, FetchWritesLocalFileOnlyWhenNamed)
{
    ASSERT_TRUE(server->putFile("f.txt", "x\r\ny"));
    const QString local = dir.filePath("copy.txt");
    {
        QFile f(local);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old content that is longer than the new one\n");
    }
    EXPECT_EQ(SvrUtils::fetchFileHTTP(url("f.txt"), 10000, local, nullptr), "");
    EXPECT_EQ(readAll(local), "x\ny\n");

    const QStringList before = QDir(dir.path()).entryList(QDir::Files);
    EXPECT_EQ(SvrUtils::fetchFileHTTP(url("f.txt"), 10000, "   ", nullptr), "");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), before);
}

TEST_F(SvrUtilsHttp, FetchFailuresCarryTheirPrefix)
{
    TestHttpServer closed(dir.filePath("closed"));
    ASSERT_TRUE(closed.start());
    const QString refused = closed.baseUrl() + "x.txt";
    closed.stop();

    struct Case
    {
        QString url;
        QString prefix;
    } cases[] = {
        {"not a url", "Invalid URL specified: "},
        {"ftp://127.0.0.1/x.txt", "Invalid URL specified: "},
        {"file:///etc/passwd", "Invalid URL specified: "},
        {url("missing.txt"), "Cannot get URLConnection/InputStream: "},
        {refused, "Cannot get URLConnection/InputStream: "},
    };
    for (const Case &c : cases) {
        QStringList lines;
        const QString answer = SvrUtils::fetchFileHTTP(c.url, 10000, "", &lines);
        EXPECT_TRUE(answer.startsWith(c.prefix)) << c.url.toStdString() << " -> " << answer.toStdString();
        EXPECT_GT(answer.size(), c.prefix.size()) << "the reason follows the prefix";
        EXPECT_TRUE(lines.isEmpty());
    }
}

TEST_F(SvrUtilsHttp, FetchRefusesAResourceAboveTheCap)
{
    ASSERT_TRUE(server->putFile("big.txt", QByteArray(5000, 'a')));
    SvrUtils::Limits limits;
    limits.maxBytes = 4096;
    QStringList lines;
    const QString answer = SvrUtils::fetchFileHTTP(url("big.txt"), 10000, "", &lines, nullptr, limits);
    EXPECT_FALSE(answer.isEmpty());
    EXPECT_TRUE(answer.contains("4096")) << answer.toStdString();
    EXPECT_TRUE(lines.isEmpty());
}

TEST_F(SvrUtilsHttp, SilentServerIsBoundedByTheTotalTimeOutAndByCancel)
{
    server->setHanging(true);
    SvrUtils::Limits limits;
    limits.totalTimeoutMs = 300;
    QStringList lines;
    const QString answer = SvrUtils::fetchFileHTTP(url("x.txt"), 10000, "", &lines, nullptr, limits);
    EXPECT_TRUE(answer.startsWith("Cannot get URLConnection/InputStream: ")) << answer.toStdString();

    std::atomic<bool> cancel{false};
    limits.totalTimeoutMs = 600000;
    limits.cancel = &cancel;
    QString cancelled;
    std::thread reader(
        [&] { cancelled = SvrUtils::fetchFileHTTP(url("x.txt"), 10000, "", &lines, nullptr, limits); });
    while (server->hangingRequests() == 0)
        std::this_thread::yield();
    cancel = true;
    reader.join();
    EXPECT_TRUE(cancelled.contains("cancelled")) << cancelled.toStdString();
    server->setHanging(false);
}

TEST_F(SvrUtilsHttp, BinaryDownloadReplacesTheFileOnlyOnSuccess)
{
    QByteArray bytes;
    for (int i = 0; i < 3 * 1024 * 1024; ++i)
        bytes.append(static_cast<char>(i * 7));
    ASSERT_TRUE(server->putFile("img/a.zip", bytes));
    const QString target = dir.filePath("a.zip");
    EXPECT_EQ(SvrUtils::readBinURLtoFile(url("img/a.zip"), target), "");
    EXPECT_EQ(readAll(target), bytes);

    const QString answer = SvrUtils::readBinURLtoFile(url("img/none.zip"), target);
    EXPECT_TRUE(answer.startsWith("IO Error:")) << answer.toStdString();
    EXPECT_EQ(readAll(target), bytes) << "a failed download leaves the earlier file as it was";
    EXPECT_TRUE(SvrUtils::readBinURLtoFile("::", target).startsWith("Bad URL: "));
}

TEST_F(SvrUtilsHttp, FetchToFileTellsEachEndApart)
{
    ASSERT_TRUE(server->putFile("a.bin", QByteArray("\x00\x01zip", 5)));
    const QString target = dir.filePath("got.bin");
    QString why;
    EXPECT_EQ(SvrUtils::fetchToFile(url("a.bin"), target, SvrUtils::Limits(), why), SvrUtils::Fetch::Done);
    EXPECT_EQ(readAll(target), QByteArray("\x00\x01zip", 5));

    TestHttpServer closed(dir.filePath("closed"));
    ASSERT_TRUE(closed.start());
    const QString refused = closed.baseUrl() + "a.bin";
    closed.stop();
    struct Case
    {
        QString url;
        QString file;
        SvrUtils::Fetch end;
    } cases[] = {
        {"not a url", target, SvrUtils::Fetch::BadUrl},
        {"file:///etc/passwd", target, SvrUtils::Fetch::BadUrl},
        {refused, target, SvrUtils::Fetch::Connect},
        {url("a.bin"), dir.filePath("no/such/folder/x.bin"), SvrUtils::Fetch::Store},
    };
    for (const Case &c : cases) {
        why.clear();
        EXPECT_EQ(SvrUtils::fetchToFile(c.url, c.file, SvrUtils::Limits(), why), c.end)
            << c.url.toStdString();
        EXPECT_FALSE(why.isEmpty()) << c.url.toStdString();
    }
    EXPECT_EQ(readAll(target), QByteArray("\x00\x01zip", 5)) << "a failed download leaves the file as it was";
}

TEST(SvrUtilsRawReply, AReplyWithoutStatusLineIsTheBodyAndTheRequestNamesHttp10)
{
    const QByteArray zip = SmallImagesScript::zip({{"1.jpg", "one"}});
    RawReplyServer raw(zip);
    ASSERT_TRUE(raw.start());
    QTemporaryDir dir;
    SvrUtils::Limits limits;
    limits.rawReply = true;
    QString why;
    const QString url = QStringLiteral("http://127.0.0.1:%1/dummy?todo=x").arg(raw.port());
    EXPECT_EQ(SvrUtils::fetchToFile(url, dir.filePath("a.zip"), limits, why), SvrUtils::Fetch::Done)
        << why.toStdString();
    EXPECT_EQ(readAll(dir.filePath("a.zip")), zip);
    ASSERT_EQ(raw.requests().size(), 1);
    EXPECT_TRUE(raw.requests().at(0).startsWith("GET /dummy?todo=x HTTP/1.0\r\n"))
        << raw.requests().at(0).toStdString();

    // Without the option such a reply is refused, as any reply that is not HTTP.
    limits.rawReply = false;
    EXPECT_NE(SvrUtils::fetchToFile(url, dir.filePath("b.zip"), limits, why), SvrUtils::Fetch::Done);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("b.zip")));
}

TEST(SvrUtilsZip, EntryNamesThatLeaveTheFolderAreRefused)
{
    struct Case
    {
        const char *name;
        const char *path; // "" = refused
    } cases[] = {
        {"a.gif", "a.gif"},
        {"Small/a.gif", "Small/a.gif"},
        {"Small\\b.gif", "Small/b.gif"},
        {"./c.gif", "c.gif"},
        {"d//e.gif", "d/e.gif"},
        {"/etc/x", ""},
        {"\\x.gif", ""},
        {"../x.gif", ""},
        {"a/../../x.gif", ""},
        {"a/../x.gif", ""},
        {"..\\x.gif", ""},
        {"a\\..\\..\\x.gif", ""},
        {"C:x.gif", ""},
        {"c:\\x.gif", ""},
        {"..", ""},
        {"", ""},
        {"./", ""},
        {"..gif", "..gif"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SvrUtils::safeEntryPath(c.name), QString(c.path)) << c.name;
}

TEST(SvrUtilsZip, HostileArchiveWritesOnlyItsSafeFiles)
{
    QTemporaryDir dir;
    const QString zip = dir.filePath("hostile.zip");
    using E = ZipFixture::Entry;
    ASSERT_TRUE(ZipFixture::writeTo(zip, {
                                             E{"pics/", {}, E::Directory, {}},
                                             E{"pics/1.gif", "one", E::File, {}},
                                             E{"2.jpg", "two", E::File, {}},
                                             E{"/tmp/abs.gif", "abs", E::File, {}},
                                             E{"../up.gif", "up", E::File, {}},
                                             E{"pics/../../up2.gif", "up2", E::File, {}},
                                             E{"..\\win.gif", "win", E::File, {}},
                                             E{"C:\\drive.gif", "drive", E::File, {}},
                                             E{"link.gif", {}, E::Symlink, "/etc/passwd"},
                                             E{"sub\\3.gif", "three", E::File, {}},
                                         }));
    const QString target = dir.filePath("out/Small");
    ASSERT_TRUE(QDir().mkpath(target));
    QString message = "before:";
    EXPECT_EQ(SvrUtils::unzipFile(zip, target, message), 3);
    EXPECT_EQ(message, "before:");
    EXPECT_EQ(readAll(target + "/pics/1.gif"), "one");
    EXPECT_EQ(readAll(target + "/2.jpg"), "two");
    EXPECT_EQ(readAll(target + "/sub/3.gif"), "three");
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("out/up.gif")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("up2.gif")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("out/up2.gif")));
    EXPECT_FALSE(QFileInfo::exists(target + "/link.gif"));
    // Nothing but the three files (and their folders) appeared anywhere under the temporary folder.
    QStringList files;
    for (const QFileInfo &fi : QDir(dir.path()).entryInfoList(QDir::Files | QDir::System | QDir::Hidden))
        files << fi.fileName();
    EXPECT_EQ(files, QStringList{"hostile.zip"});
    EXPECT_EQ(QDir(dir.filePath("out")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"Small"});
    EXPECT_EQ(QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{"2.jpg", "pics", "sub"}));
}

TEST(SvrUtilsZip, PlainNamesOnlyWritesFilesOfTheFolderItselfAndNamesWhatItRefused)
{
    QTemporaryDir dir;
    const QString zip = dir.filePath("hostile.zip");
    using E = ZipFixture::Entry;
    ASSERT_TRUE(ZipFixture::writeTo(zip, {
                                             E{"pics/", {}, E::Directory, {}},
                                             E{"1.gif", "one", E::File, {}},
                                             E{"pics/2.gif", "two", E::File, {}},
                                             E{"sub\\3.gif", "three", E::File, {}},
                                             E{"../up.gif", "up", E::File, {}},
                                             E{"/tmp/abs.gif", "abs", E::File, {}},
                                             E{"C:drive.gif", "drive", E::File, {}},
                                             E{"..", "dots", E::File, {}},
                                             E{"link.gif", {}, E::Symlink, "/etc/passwd"},
                                             E{"4 five.jpg", "four", E::File, {}},
                                             E{"1.gif", "one again", E::File, {}},
                                         }));
    const QString target = dir.filePath("out/Small");
    ASSERT_TRUE(QDir().mkpath(target));
    QStringList written;
    QStringList refused;
    SvrUtils::UnzipOptions options;
    options.plainNamesOnly = true;
    options.written = [&](const QString &name, const QString &file, qint64 bytes) {
        written << name + "=" + QString::number(bytes);
        EXPECT_EQ(QFileInfo(file).absolutePath(), QFileInfo(target).absoluteFilePath());
    };
    options.refused = [&](const QString &name, const QString &why) {
        refused << name;
        EXPECT_FALSE(why.isEmpty());
    };
    QString message;
    EXPECT_EQ(SvrUtils::unzipFile(zip, target, message, options), 3);
    EXPECT_EQ(message, "");
    EXPECT_EQ(written, (QStringList{"1.gif=3", "4 five.jpg=4", "1.gif=9"}));
    // The zip reader itself turns a backslash into a folder separator.
    EXPECT_EQ(refused, (QStringList{"pics/2.gif", "sub/3.gif", "../up.gif", "/tmp/abs.gif", "C:drive.gif",
                                    "..", "link.gif"}));
    EXPECT_EQ(readAll(target + "/1.gif"), "one again");
    EXPECT_EQ(QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
              (QStringList{"1.gif", "4 five.jpg"}));
    EXPECT_EQ(QDir(dir.filePath("out")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"Small"});
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{"hostile.zip"});
}

TEST(SvrUtilsZip, CancelEndsTheUnzipAndLeavesNoPartOfTheEntry)
{
    QTemporaryDir dir;
    const QString zip = dir.filePath("a.zip");
    QByteArray big(3 * 1024 * 1024, 'x');
    using E = ZipFixture::Entry;
    ASSERT_TRUE(ZipFixture::writeTo(zip, {E{"first.jpg", "1", E::File, {}}, E{"big.jpg", big, E::File, {}},
                                          E{"last.jpg", "3", E::File, {}}}));
    std::atomic<bool> cancel{false};
    SvrUtils::UnzipOptions options;
    options.plainNamesOnly = true;
    options.blockSize = 1024 * 1024;
    options.cancel = &cancel;
    options.written = [&](const QString &, const QString &, qint64) { cancel = true; };
    QString message;
    EXPECT_EQ(SvrUtils::unzipFile(zip, dir.filePath("out"), message, options), 1);
    EXPECT_EQ(message, "") << "a cancelled unzip is no failure of the archive";
    EXPECT_EQ(QDir(dir.filePath("out")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"first.jpg"});
}

TEST(SvrUtilsZip, UnzipReportsOpenAndFormatFailures)
{
    QTemporaryDir dir;
    QString message;
    EXPECT_EQ(SvrUtils::unzipFile(dir.filePath("none.zip"), dir.path(), message), 0);
    EXPECT_TRUE(message.startsWith("Can't open zip file " + dir.filePath("none.zip") + ": "))
        << message.toStdString();

    QFile junk(dir.filePath("junk.zip"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("this is not an archive at all");
    junk.close();
    message.clear();
    EXPECT_EQ(SvrUtils::unzipFile(junk.fileName(), dir.path(), message), 0);
    EXPECT_FALSE(message.isEmpty());
}

TEST(SvrUtilsFiles, CopyAndExistence)
{
    QTemporaryDir dir;
    const QString src = dir.filePath("src.bin");
    ASSERT_TRUE(SvrUtils::writeStringToFile("payload", src));
    EXPECT_EQ(SvrUtils::fileExists(src), 1);
    EXPECT_EQ(SvrUtils::fileExists(dir.filePath("nothing")), 0);
    EXPECT_TRUE(SvrUtils::copyFile(src, dir.filePath("dst.bin")));
    EXPECT_EQ(readAll(dir.filePath("dst.bin")), "payload");
    EXPECT_FALSE(SvrUtils::copyFile(dir.filePath("nothing"), dir.filePath("dst2.bin")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("dst2.bin")));
    EXPECT_EQ(SvrUtils::getFileExtension("a/b.c/d"), "");
    EXPECT_EQ(SvrUtils::getFileExtension("x\\lot.JPG"), "JPG");
    EXPECT_EQ(SvrUtils::getFileNameNoDir("a/b\\c.gif"), "c.gif");
}

TEST(UtilsGfxTest, FitRectangle)
{
    struct Case
    {
        QRect picture;
        bool centre;
        QRect expected;
    } cases[] = {
        {{0, 0, 400, 300}, true, {10, 45, 200, 150}},  {{0, 0, 100, 50}, true, {60, 95, 100, 50}},
        {{0, 0, 400, 300}, false, {10, 20, 200, 150}}, {{0, 0, 100, 50}, false, {10, 20, 100, 50}},
        {{0, 0, 300, 600}, true, {60, 20, 100, 200}},  {{0, 0, 200, 200}, true, {10, 20, 200, 200}},
        {{5, 6, 0, 50}, true, {5, 6, 0, 50}},          {{5, 6, 30, -1}, true, {5, 6, 30, -1}},
    };
    const QRect box(10, 20, 200, 200);
    for (const Case &c : cases) {
        QRect r = c.picture;
        UtilsGfx::fitRectangle(r, box, c.centre, c.centre);
        EXPECT_EQ(r, c.expected) << c.picture.width() << "x" << c.picture.height();
    }
}
