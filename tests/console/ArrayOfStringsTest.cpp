#include "ArrayOfStrings.h"

#include <gtest/gtest.h>

namespace {

const QString A8 = QString(QChar(0xA8));
const QString A9 = QString(QChar(0xA9));

} // namespace

TEST(ArrayOfStrings, HeadersAndTheirRefusals)
{
    const QString bad = ArrayOfStrings::prefix + "Header String has an invalid format.";
    const QString many = ArrayOfStrings::prefix + "Too many strings in the array (at most 1,000,000).";
    struct Case
    {
        QString header;
        QString message; // "" when accepted
        int count;
        QString id;
    };
    const Case cases[] = {
        {A8 + "3|L|", "", 3, "L"},
        {A8 + " 2 |bids|ignored|", "", 2, "bids"},
        {A8 + "1000000|x|", "", 1000000, "x"},
        {A8 + "1000001|x|", many, 0, ""},
        {A8 + "2147483648|x|", bad, 0, ""}, // beyond an int: unreadable
        {A8 + "0|L|", bad, 0, ""},
        {A8 + "-1|L|", bad, 0, ""},
        {A8 + "3||", bad, 0, ""},
        {A8 + "3|", bad, 0, ""},
        {A8 + "1|L", bad, 0, ""}, // shorter than five characters
        {A8 + "x1|L|", bad, 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.header.toStdString());
        ArrayOfStrings::Header h;
        QString detail;
        EXPECT_EQ(ArrayOfStrings::readHeader(c.header, h, detail), c.message);
        if (c.message.isEmpty()) {
            EXPECT_EQ(h.count, c.count);
            EXPECT_EQ(h.arrayId, c.id);
        } else {
            EXPECT_EQ(detail, c.message + " headerLine==" + c.header);
        }
    }
}

TEST(ArrayOfStrings, ItemsAndTheirRefusals)
{
    const QString p = ArrayOfStrings::prefix;
    struct Case
    {
        QString frame;
        QString message;
        QString value;
        QString detail;
    };
    const Case cases[] = {
        {A9 + "L|lot 1|x", "", "lot 1|x", ""},
        {"  " + A9 + "L| padded ", "", " padded", ""}, // the frame is trimmed, not the value
        {A9 + "L|", "", "", ""},
        {" ", p + "String is blank.", "", p + "String is blank."},
        {"xL|v", p + "String has an invalid format.", "",
         p + "String has an invalid format. inputLine does not start with correct opcode, inputLine==xL|v"},
        {A9 + "|v", p + "String has an invalid format.", "",
         p + "String has an invalid format. inputLine==" + A9 + "|v"},
        {A9 + "M|v", p + "String has an invalid Array ID.", "",
         p + "String has an invalid Array ID. inputLine==" + A9 + "M|v"},
        {A9 + "LL|v", p + "String has an invalid Array ID.", "",
         p + "String has an invalid Array ID. inputLine==" + A9 + "LL|v"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.frame.toStdString());
        QString value, detail;
        EXPECT_EQ(ArrayOfStrings::readItem(c.frame, "L", value, detail), c.message);
        if (c.message.isEmpty())
            EXPECT_EQ(value, c.value);
        else
            EXPECT_EQ(detail, c.detail);
    }
}
