#include "LogViewer.h"
#include "ConsoleCapture.h"
#include "SystemLog.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

class LogViewerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.mkpath("work dir"));
        work = dir.filePath("work dir");
    }
    QString workFile(const QString &name) const { return QDir(work).filePath(name); }
    void touch(const QString &name) const
    {
        QFile f(workFile(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    static bool waitFor(const QString &fileName)
    {
        QDeadlineTimer deadline(20000);
        while (!QFile::exists(fileName) && !deadline.hasExpired())
            QThread::msleep(10);
        return QFile::exists(fileName);
    }

    QTemporaryDir tmp;
    QDir dir{tmp.path()};
    QString work;
};

} // namespace

TEST_F(LogViewerTest, WithoutAViewerOrADirectoryNothingHappens)
{
    EXPECT_EQ(
        LogViewer::showLogFile("", "qz.cfg", nullptr, work, 5),
        "No BROWSER defined, the configuration file (qz.cfg) must contain parameter BROWSER=pathtobrowser");
    EXPECT_EQ(LogViewer::showLogFile("/bin/cat", "qz.cfg", nullptr, "", 5),
              "Cannot determine the current Gavelstand directory.");
}

TEST_F(LogViewerTest, EarlierCopiesAreDeletedEvenWithoutALog)
{
    for (const char *name :
         {"syslogTMP1.txt", "SYSLOGTMP2.TXT", "syslogTMP3.txt.bak", "syslog_run.txt", "notes.txt"})
        touch(name);
    EXPECT_EQ(LogViewer::showLogFile("/bin/cat", "qz.cfg", nullptr, work, 5),
              "Cannot show log file, SystemLog is null.");
    QStringList left = QDir(work).entryList(QDir::Files);
    left.sort();
    EXPECT_EQ(left, (QStringList{"notes.txt", "syslogTMP3.txt.bak", "syslog_run.txt"}));
}

TEST_F(LogViewerTest, ViewerGetsTheCopyAsOneArgumentWithoutAShell)
{
    const QString seen = dir.filePath("seen dir");
    ASSERT_TRUE(dir.mkpath("seen dir"));
    touch("syslogTMP1.txt");
    QString error;
    ConsoleCapture console(dir.filePath("console.txt"));
    auto log = SystemLog::create(workFile("syslog_run.txt"), true, error);
    ASSERT_TRUE(log);
    const char line[] = "a line of the run\n";
    ASSERT_EQ(::write(1, line, sizeof line - 1), ssize_t(sizeof line - 1));

    // The configured command keeps its own quoted argument; the copy's name has a blank in it.
    const QString viewer = "/bin/cp -t \"" + seen + "\"";
    const qint64 now = 1767000000123;
    EXPECT_EQ(LogViewer::showLogFile(viewer, "qz.cfg", log.get(), work, now), "");
    const QString copy = QDir(seen).filePath("syslogTMP1767000000123.txt");
    ASSERT_TRUE(waitFor(copy));
    EXPECT_EQ(ConsoleCapture::readAll(workFile("syslogTMP1767000000123.txt")), line);
    EXPECT_FALSE(QFile::exists(workFile("syslogTMP1.txt")));

    // Shell syntax in the command is no command of its own.
    const QString pwned = dir.filePath("pwned");
    const QString message =
        LogViewer::showLogFile("/bin/true; touch " + pwned, "qz.cfg", log.get(), work, now + 1);
    EXPECT_TRUE(message.startsWith("Error when trying to execute the file viewer /bin/true; touch " + pwned +
                                   " " + workFile("syslogTMP1767000000124.txt") + ": "))
        << message.toStdString();
    QThread::msleep(200);
    EXPECT_FALSE(QFile::exists(pwned));
}

TEST_F(LogViewerTest, FailuresToCopyOrToStartAreReported)
{
    QString error;
    ConsoleCapture console(dir.filePath("console.txt"));
    auto log = SystemLog::create(workFile("syslog_run.txt"), true, error);
    ASSERT_TRUE(log);
    const QString message = LogViewer::showLogFile("/no/such/viewer", "qz.cfg", log.get(), work, 7);
    EXPECT_TRUE(message.startsWith("Error when trying to execute the file viewer /no/such/viewer " +
                                   workFile("syslogTMP7.txt") + ": "))
        << message.toStdString();
    EXPECT_GT(message.size(), QString("Error when trying to execute the file viewer /no/such/viewer " +
                                      workFile("syslogTMP7.txt") + ": ")
                                  .size());

    log->setLogging(false);
    EXPECT_EQ(LogViewer::showLogFile("/bin/cat", "qz.cfg", log.get(), work, 8),
              "Cannot copy log file to temporary file.");
}
