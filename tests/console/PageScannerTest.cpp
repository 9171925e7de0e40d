#include "AuctionListData.h"
#include "PageParameters.h"
#include "ReadAuctionListThread.h"
#include "ReadIndexHtmThread.h"

#include <QHash>
#include <gtest/gtest.h>

namespace {

QHash<QString, QString> scan(const QStringList &lines, int *count = nullptr)
{
    QHash<QString, QString> out;
    const int n = ReadIndexHtmThread::scanStatements(ReadIndexHtmThread::collectStatements(lines), out);
    if (count)
        *count = n;
    return out;
}

} // namespace

TEST(PageScanner, Definitions)
{
    const QString start = "var s = \"[START VAR]\";";
    struct Case
    {
        QStringList lines; // after the start marker line
        QHash<QString, QString> expected;
    } cases[] = {
        {{"var serverBasePort = 5522; // the base port"}, {{"SERVERBASEPORT", "5522"}}},
        {{"var increments = new Array(1, 2.5, 5);"}, {{"INC1", "1"}, {"INC2", "2.5"}, {"INC3", "5"}}},
        {{"var eventNo = \"http://host//x\"; // an address"}, {{"EVENTNO", "http://host//x"}}},
        {{"var eventNo = \"EV//1\";var serverIP = \"10.0.0.1\";"},
         {{"EVENTNO", "EV//1"}, {"SERVERIP", "10.0.0.1"}}},
        {{"var eventNo = \"no closing quote;"}, {}},
        {{"var eventNo = \"no closing quote // and a comment"}, {}},
        {{"var eventNo = \"\";"}, {{"EVENTNO", ""}}},
        {{"eventNo = \"E1\";"}, {}},
        {{"var unknown = 5;"}, {}},
        {{"   ", "// only a comment", "var useRandomPort = \"yes\";"}, {{"RANDPORT", "yes"}}},
        {{"var eventNo = \"E1\"; var endVar = \"[END VAR]\"; var serverIP = \"h\";"},
         {{"EVENTNO", "E1"}, {"SERVERIP", "h"}}},
        {{"var eventNo = \"E1\";", "var e = \"[END ALLVAR]\";", "var serverIP = \"late\";"},
         {{"EVENTNO", "E1"}}},
        {{"var eventNo", "= \"E2\";"}, {{"EVENTNO", "E2"}}},
        {{"var groupNbLotsToShow = 30"}, {{"GROUPNBLOTSTOSHOW", "30"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lines.join(" | ").toStdString());
        int n = -1;
        const auto got = scan(QStringList{"<html>", start} + c.lines, &n);
        EXPECT_EQ(got, c.expected);
    }
    // The rest of the marker's own line counts; lines before the marker do not.
    EXPECT_EQ(scan({"var eventNo = \"before\";", "var s = \"[START VAR]\"; var eventNo = \"E9\";"}),
              (QHash<QString, QString>{{"EVENTNO", "E9"}}));
    int n = -1;
    EXPECT_TRUE(scan({"<html>", "var eventNo = \"E1\";", "</html>"}, &n).isEmpty())
        << "no marker, no definition";
    EXPECT_EQ(n, 0);
    scan({start, "var increments = new Array(1, 2);", "var eventNo = \"E\";"}, &n);
    EXPECT_EQ(n, 2) << "an array counts as one definition";
}

TEST(PageScanner, CommentCutKeepsQuotedSlashes)
{
    EXPECT_EQ(ReadIndexHtmThread::cutComment("var a = 1; // x"), "var a = 1; ");
    EXPECT_EQ(ReadIndexHtmThread::cutComment("var u = \"http://h/\"; // x"), "var u = \"http://h/\"; ");
    EXPECT_EQ(ReadIndexHtmThread::cutComment("// all"), "");
    EXPECT_EQ(ReadIndexHtmThread::cutComment("no comment"), "no comment");
}

TEST(AuctionList, LineFormatAndValidity)
{
    struct Case
    {
        QString line;
        bool valid;
        QString shown;
    } cases[] = {
        {"d[#]7[#]T[#]D[#]http://h/a/[#]demo", true, "      7: T  D  http://h/a/  DEMO"},
        {"  d [#] 123456789 [#] T [#] D [#] http://h/a/ [#] NONDEMO  ", true, "1234567: T  D  http://h/a/"},
        {"d[#]42[#]Spring<br>Sale[#]May<BR>1[#]http://h/b/", true,
         "     42: Spring  Sale  May  1  http://h/b/"},
        {"d[#]7[#]T[#]D[#][#]demo", false, ""},
        {"[#]7[#]T[#]D[#]http://h/a/", false, ""},
        {"d[#][#]T[#]D[#]http://h/a/", false, ""},
        {"", false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        const AuctionListData d = AuctionListData::parse(c.line);
        EXPECT_EQ(d.isValid(), c.valid);
        if (c.valid) {
            EXPECT_EQ(d.listLine(), c.shown);
        }
    }
    QList<AuctionListData> list;
    EXPECT_EQ(ReadAuctionListThread::parseLines(
                  "http://h/l.txt", {"d[#]1[#]T[#]D[#]http://h/a/", "d[#]7[#]T[#]D[#][#]demo"}, list),
              "File http://h/l.txt does not exist or contains invalid data.");
    list.clear();
    EXPECT_EQ(ReadAuctionListThread::parseLines("http://h/l.txt", {"d[#]1[#]T[#]D[#]http://h/a/"}, list), "");
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.first().kvtBaseURL, "http://h/a/");

    EXPECT_LT(AuctionListData::parse("d[#]abc[#]T[#]D[#]u")
                  .compareTo(AuctionListData::parse("d[#]ABD[#]T[#]D[#]u")),
              0);
    EXPECT_EQ(AuctionListData::parse("d[#]abc[#]T[#]D[#]u")
                  .compareTo(AuctionListData::parse("d[#]ABC[#]x[#]y[#]v")),
              0);
}

TEST(PageParametersTest, EventNumberMustBeAPlainFolderName)
{
    struct Case
    {
        const char *eventNo;
        bool ok;
    } cases[] = {
        {"EV42", true},  {"2026 Spring", true}, {"a.b", true},   {"", false},     {"   ", false},
        {".", false},    {"..", false},         {"a..b", false}, {"../x", false}, {"a/b", false},
        {"a\\b", false}, {"/abs", false},       {"C:x", false},  {"a\tb", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PageParameters::checkEventNo(c.eventNo).isEmpty(), c.ok) << c.eventNo;
}
