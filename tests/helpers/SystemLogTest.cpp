#include "SystemLog.h"
#include "ConsoleCapture.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <iostream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

class SystemLogTest : public ::testing::Test
{
protected:
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
    static QByteArray read(const QString &fileName) { return ConsoleCapture::readAll(fileName); }
    static int modeOf(const QString &fileName)
    {
        struct stat st = {};
        return ::stat(QFile::encodeName(fileName).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    }
    static void writeFd(int fd, const char *text)
    {
        ASSERT_EQ(::write(fd, text, strlen(text)), ssize_t(strlen(text)));
    }

    QTemporaryDir tmp;
    QDir dir{tmp.path()};
};

} // namespace

TEST_F(SystemLogTest, CapturesEverythingWrittenToDescriptorsOneAndTwoInOrder)
{
    const QString logName = path("syslog_run.txt");
    QString error;
    {
        ConsoleCapture console(path("console.txt"));
        auto log = SystemLog::create(logName, true, error);
        ASSERT_TRUE(log);
        std::printf("printf %d\n", 1);
        std::fprintf(stderr, "stderr %d\n", 2);
        writeFd(1, "raw one\n");
        writeFd(2, "raw two, no line end;");
        std::cout << " cout" << std::endl;
        // A child that inherits the descriptors is captured too.
        const pid_t child = ::fork();
        if (child == 0) {
            ::execl("/bin/echo", "echo", "from a child", static_cast<char *>(nullptr));
            ::_exit(127);
        }
        ASSERT_GT(child, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        std::printf("tail without line end");
        log->closeLogStream();
        EXPECT_EQ(log->stream(), nullptr);
        std::printf(" after closing\n");
        std::fflush(stdout);
        const QByteArray expected = "printf 1\nstderr 2\nraw one\nraw two, no line end; cout\nfrom a child\n"
                                    "tail without line end";
        EXPECT_EQ(read(logName), expected);
        EXPECT_EQ(console.text(), expected + " after closing\n");
    }
    EXPECT_EQ(modeOf(logName), 0600);
}

TEST_F(SystemLogTest, ExistingFileIsTruncatedAndMadePrivate)
{
    const QString logName = path("old.txt");
    {
        QFile f(logName);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old contents that must go\n");
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::ReadGroup);
    }
    QString error;
    {
        ConsoleCapture console(path("console.txt"));
        auto log = SystemLog::create(logName, false, error);
        ASSERT_TRUE(log);
        writeFd(1, "new\n");
    }
    EXPECT_EQ(read(logName), "new\n");
    EXPECT_EQ(modeOf(logName), 0600);
}

TEST_F(SystemLogTest, OnlyOneLogAtATime)
{
    QString error;
    {
        ConsoleCapture console(path("console.txt"));
        auto first = SystemLog::create(path("first.txt"), true, error);
        ASSERT_TRUE(first);
        auto second = SystemLog::create(path("second.txt"), true, error);
        EXPECT_FALSE(second);
        EXPECT_EQ(error, SystemLog::ERRSTR);
        EXPECT_EQ(SystemLog::instance(), first.get());
        writeFd(1, "still the first\n");
    }
    EXPECT_EQ(read(path("first.txt")), "still the first\n");
    EXPECT_FALSE(QFile::exists(path("second.txt")));
    EXPECT_EQ(SystemLog::instance(), nullptr);

    // Once the first is gone a new one may be made.
    ConsoleCapture console(path("console2.txt"));
    auto third = SystemLog::create(path("third.txt"), true, error);
    EXPECT_TRUE(third);
}

TEST_F(SystemLogTest, FileThatCannotBeCreatedLeavesTheOutputsAlone)
{
    QString error;
    {
        ConsoleCapture console(path("console.txt"));
        auto log = SystemLog::create(path("no/such/folder/log.txt"), true, error);
        EXPECT_FALSE(log);
        EXPECT_EQ(SystemLog::instance(), nullptr);
        writeFd(1, "plain\n");
        EXPECT_EQ(console.text(), "plain\n");
    }
    EXPECT_FALSE(error.isEmpty());
    EXPECT_NE(error, SystemLog::ERRSTR);
}

// Closing and reopening by name is visible when the file is renamed under the log: what is written
// before the reopen lands in the renamed file, what follows in a new file of the log's name.
TEST_F(SystemLogTest, EveryWriteWithALineEndClosesAndReopensTheFile)
{
    const QString logName = path("log.txt");
    QString error;
    ConsoleCapture console(path("console.txt"));
    auto log = SystemLog::create(logName, true, error);
    ASSERT_TRUE(log);
    NewSystemStream *out = log->stream();

    out->write(QByteArray("abc"));
    ASSERT_TRUE(QFile::rename(logName, path("moved1.txt")));
    out->write('\n'); // still the open file, then reopened by name
    out->write(QByteArray("def"));
    out->write(QByteArray("x\ny"), 2, 1); // the line end lies outside the slice: no reopen
    ASSERT_TRUE(QFile::rename(logName, path("moved2.txt")));
    out->write(QByteArray("z\r"));
    out->write(QByteArray("ghi"));
    log->closeLogStream();

    EXPECT_EQ(read(path("moved1.txt")), "abc\n");
    EXPECT_EQ(read(path("moved2.txt")), "defyz\r");
    EXPECT_EQ(read(logName), "ghi");
    EXPECT_EQ(console.text(), "abc\ndefyz\rghi");
}

TEST_F(SystemLogTest, WithoutTheRuleTheFileStaysOpen)
{
    const QString logName = path("log.txt");
    QString error;
    ConsoleCapture console(path("console.txt"));
    auto log = SystemLog::create(logName, false, error);
    ASSERT_TRUE(log);
    log->stream()->write(QByteArray("abc\n"));
    ASSERT_TRUE(QFile::rename(logName, path("moved.txt")));
    log->stream()->write(QByteArray("def\n"));
    log->closeLogStream();
    EXPECT_EQ(read(path("moved.txt")), "abc\ndef\n");
    EXPECT_FALSE(QFile::exists(logName));
}

TEST_F(SystemLogTest, BadSliceIsReportedAndWritesNothing)
{
    const QString logName = path("log.txt");
    QString error;
    ConsoleCapture console(path("console.txt"));
    auto log = SystemLog::create(logName, true, error);
    ASSERT_TRUE(log);
    log->stream()->write(QByteArray("abc"), 2, 5);
    log->stream()->write(QByteArray("abc"), -1, 1);
    log->closeLogStream();
    EXPECT_EQ(read(logName), "");
    EXPECT_TRUE(console.text().startsWith("err in write(byte[], int, int) ")) << console.text().toStdString();
}

TEST_F(SystemLogTest, LoggingAndConsoleCanBeTurnedOffApart)
{
    const QString logName = path("log.txt");
    QString error;
    ConsoleCapture console(path("console.txt"));
    auto log = SystemLog::create(logName, true, error);
    ASSERT_TRUE(log);
    EXPECT_TRUE(log->isLogging());
    EXPECT_TRUE(log->isConsole());
    writeFd(1, "both\n");
    log->setLogging(false);
    writeFd(1, "console only\n");
    EXPECT_FALSE(log->copyLog(path("copy.txt")));
    log->setLogging(true);
    log->setConsole(false);
    writeFd(2, "file only\n");
    log->closeLogStream();
    EXPECT_EQ(read(logName), "both\nfile only\n");
    EXPECT_EQ(console.text(), "both\nconsole only\n");
    EXPECT_FALSE(QFile::exists(path("copy.txt")));
}

TEST_F(SystemLogTest, CopyTakesEverythingSoFarAndLoggingGoesOn)
{
    const QString logName = path("log.txt");
    QString error;
    ConsoleCapture console(path("console.txt"));
    auto log = SystemLog::create(logName, true, error);
    ASSERT_TRUE(log);
    const QByteArray big(3 * 1048576 + 17, 'q'); // more than one copy buffer
    log->stream()->write(big);
    log->stream()->write(QByteArray("\nend\n"));
    ASSERT_TRUE(log->copyLog(path("copy.txt")));
    EXPECT_EQ(read(path("copy.txt")), big + "\nend\n");
    EXPECT_EQ(modeOf(path("copy.txt")), 0600);
    EXPECT_FALSE(log->copyLog(logName)); // onto itself
    EXPECT_FALSE(log->copyLog(path("no/such/folder/copy.txt")));
    log->stream()->write(QByteArray("more\n"));
    log->closeLogStream();
    EXPECT_EQ(read(logName), big + "\nend\nmore\n");
    EXPECT_FALSE(log->copyLog(path("copy2.txt")));
}

TEST_F(SystemLogTest, ConcurrentWritersLoseNothing)
{
    const QString logName = path("log.txt");
    QString error;
    constexpr int threads = 8;
    constexpr int lines = 3000;
    {
        ConsoleCapture console(path("console.txt"));
        auto log = SystemLog::create(logName, true, error);
        ASSERT_TRUE(log);
        std::vector<std::thread> writers;
        for (int t = 0; t < threads; ++t) {
            writers.emplace_back([t] {
                for (int i = 0; i < lines; ++i) {
                    char line[96];
                    const int n =
                        std::snprintf(line, sizeof line, "writer %d line %05d of a fair length\n", t, i);
                    (void)!::write(t % 2 ? 2 : 1, line, size_t(n));
                }
            });
        }
        for (auto &w : writers)
            w.join();
    }
    const QList<QByteArray> got = read(logName).split('\n');
    ASSERT_EQ(got.size(), threads * lines + 1);
    std::vector<int> next(threads, 0);
    for (qsizetype k = 0; k + 1 < got.size(); ++k) {
        int t = -1;
        int i = -1;
        ASSERT_EQ(std::sscanf(got[k].constData(), "writer %d line %d", &t, &i), 2) << got[k].constData();
        ASSERT_TRUE(t >= 0 && t < threads);
        EXPECT_EQ(i, next[t]++);
        EXPECT_EQ(got[k], QByteArray("writer ") + QByteArray::number(t) + " line " +
                              QByteArray::number(i).rightJustified(5, '0') + " of a fair length");
    }
}

TEST_F(SystemLogTest, WhatIsPrintedBeforeExitReachesTheFile)
{
    // The child runs this test again from the start in a fresh process: it finds the parent's
    // file name in the environment.
    if (qEnvironmentVariableIsEmpty("SYSTEMLOG_EXIT_TEST_FILE"))
        qputenv("SYSTEMLOG_EXIT_TEST_FILE", QFile::encodeName(path("log.txt")));
    const QString logName = QFile::decodeName(qgetenv("SYSTEMLOG_EXIT_TEST_FILE"));
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            QString error;
            SystemLog::create(logName, true, error).release();
            std::printf("last words, still in the stdio buffer");
            // exit() skips the fixture's destructor: the child's own folder goes first.
            tmp.remove();
            std::exit(3);
        },
        ::testing::ExitedWithCode(3), "");
    qunsetenv("SYSTEMLOG_EXIT_TEST_FILE");
    EXPECT_EQ(read(logName), "last words, still in the stdio buffer");
}

TEST(SystemLogName, TimeStampWithBlanksAndColonsReplaced)
{
    const DateTime at(QDateTime(QDate(2010, 7, 1), QTime(14, 5, 9, 123)));
    EXPECT_EQ(SystemLog::logFileName(at), "syslog_2010-07-01__14.05.09.123.txt");
}
