#pragma once

#include <QString>
#include <QVector>

#include <functional>
#include <optional>

// The increment table: which asking amounts are valid and how the asking steps between them.
// No lock of its own: every reader and writer holds the model lock.
class IncMap
{
public:
    // Supplies the next item of the Auction State stream; nullopt at the end of the stream.
    using ItemReader = std::function<std::optional<QString>()>;

    IncMap();

    QString readIncMap(const ItemReader &nextItem);
    QString readIncMapTmpStr(const QString &text, QString *normalisedOut);
    void copyTmpToPermanent();

    QString validateIncMap() const;
    QString validateIncMapTmp() const;

    int getIndexFromAsking(double x) const;
    bool validAsking(double x) const;
    double getIncFromAsking(double x) const;
    double nextAsking(double x) const;
    double previousAsking(double x) const;
    double getNextValidAsking(double x) const;
    double getPreviousValidAsking(double x) const;
    QVector<double> getAskingList(double x, int n) const;

    bool isLoaded() const { return !fromVal.isEmpty(); }

    QString incMapFileName;
    QVector<double> fromVal;
    QVector<double> toVal;
    QVector<double> incVal;
    QVector<double> fromValTmp;
    QVector<double> toValTmp;
    QVector<double> incValTmp;
    static const QString DL;
    static const QString tableRulesTxt;
    bool enableIncMap = false;
    bool useIncMap = false;

private:
    struct Line
    {
        double from;
        double to;
        double inc;
    };
    static Line parseLine(const QString &line);
    static bool lineRejected(const Line &l, int accepted);
    static QString validate(const QVector<double> &from, const QVector<double> &to,
                            const QVector<double> &inc);
};
